#pragma once
// The host's process window: the modal progress display with a title, a number of phases, a text
// and maximum per phase and a value that grows towards it.
#include <cstdint>
#include <string>

namespace Archi_frame
{
class progress_window
{
  public:
    progress_window() = default;
    // Closes the host window only when it is open and this object's user asked for it.
    ~progress_window();
    // Copies take the prefix and the open flag but never the close-on-destruction flag: only the
    // object whose user set it closes the host window, so the window is not closed twice. A new
    // copy starts with the flag clear; an assigned object keeps its own.
    progress_window(const progress_window& other);
    progress_window& operator=(const progress_window& other);

    void open(const std::string& title, std::int16_t phases);
    // Starts the next phase; its text is the prefix followed by `text`.
    void next_phase(const std::string& text, std::int32_t maximum);
    void advance(std::int32_t increment);
    // True exactly when the host says the user cancelled.
    bool cancelled() const;
    // The prefix becomes `text` and one blank; an empty text gives no prefix.
    void set_prefix(const std::string& text);
    // Tells the host to close the window, also when it is closed already.
    void close();

    const std::string& get_prefix() const { return prefix; }
    bool is_open() const { return open_flag; }
    void set_close_on_destruction(bool close) { close_on_destruction = close; }
    bool get_close_on_destruction() const { return close_on_destruction; }

  private:
    std::string prefix;
    bool open_flag = false;
    bool close_on_destruction = false;
};
} // namespace Archi_frame
