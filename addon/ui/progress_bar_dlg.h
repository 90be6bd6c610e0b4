#pragma once
// The small modeless window of a long run: a title, two text lines and a bar up to 100. It has no
// button: nothing in it stops the run.
#include <cstdint>
#include <string>

#include "framework/ui/archi_dialog.h"

class progress_bar_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32404;

    progress_bar_dlg(const std::string& title, const std::string& function_text,
                     const std::string& phase_text);
    std::string get_name() override { return "Progress Bar Dialog"; }
    void on_init(std::intptr_t data) override;

    // Opens it modeless, or brings it to the front when it is open; a failure to open leaves the run
    // going without the window.
    void open();
    void set_progress(std::int32_t value) { set_item_value(3, value); }
    void set_function_text(const std::string& text) { set_item_text(1, text); }
    void set_phase_text(const std::string& text) { set_item_text(2, text); }

  private:
    std::string title;
    std::string function_text;
    std::string phase_text;
};
