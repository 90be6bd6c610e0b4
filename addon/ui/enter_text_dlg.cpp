#include "addon/ui/enter_text_dlg.h"

enter_text_dlg::enter_text_dlg() : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false)
{
}

enter_text_dlg::~enter_text_dlg() = default;

void enter_text_dlg::on_init(std::intptr_t)
{
    set_item_text(text_field, text);
}

std::int16_t enter_text_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    if (item == save_button || item == cancel_button)
        return item;
    return Archi_dialog::on_item_click(item, data);
}

// The text is taken as typed: a title may begin or end with blanks.
void enter_text_dlg::on_close(std::int16_t item)
{
    text = item == save_button ? get_item_text(text_field) : std::string();
}
