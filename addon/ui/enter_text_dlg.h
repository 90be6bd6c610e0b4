#pragma once
// A small modal window asking for one line of text (the title of a favourite label style).
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"

class enter_text_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32416;
    static constexpr std::int16_t save_button = 1;
    static constexpr std::int16_t cancel_button = 2;
    static constexpr std::int16_t text_field = 4;

    enter_text_dlg();
    ~enter_text_dlg() override;

    std::string get_name() override { return "Enter Text Dialog"; }
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t item) override;
    void on_init(std::intptr_t data) override;

    // Set by the caller before the run (it fills the field); after it, the text as typed when the
    // window closed with "Save Style" (run_modal_ok answers true), else empty.
    std::string text;
};
