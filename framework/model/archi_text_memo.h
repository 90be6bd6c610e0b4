#pragma once
// The text content of an element's memo (a text label's text), and its conversion to and from the
// host memo's text handle.
#include <string>

#include "framework/model/archi_memo.h"

namespace Archi_frame
{
class Archi_text_memo : public virtual Archi_memo
{
  public:
    Archi_text_memo() = default;
    Archi_text_memo(const Archi_text_memo& other) = default;
    Archi_text_memo& operator=(const Archi_text_memo& other);

    bool has_text() const { return !text.empty(); }
    // The text after making the memo current; null when it cannot be loaded.
    const std::string* get_text();
    // An empty text is ignored; otherwise the memo is made current and the text replaced.
    void set_text(const std::string& value);

    // The text handle's bytes up to its first zero byte (so a load and a store keep the text's
    // size); always true. Disposes of the host memo.
    bool read_from_host_memo(host_element_memo& memo);
    // The same, leaving the memo to the caller.
    void read_text_handle(const host_element_memo& memo);
    // Zero-fills the memo and gives it a zero-terminated text handle; false without memory.
    bool write_to_host_memo(host_element_memo& memo) override;

  protected:
    std::string text;
};
} // namespace Archi_frame
