/*
 * Holds the three texts from construction until on_init puts them into the dialog's items, with
 * the bar starting at 0. Items 1, 2 and 3 are the ones the header's setters write to later.
 */
#include "addon/ui/progress_bar_dlg.h"

#include "addon/notes/language_offset.h"

progress_bar_dlg::progress_bar_dlg(const std::string& title, const std::string& function_text,
                                   const std::string& phase_text)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), title(title),
      function_text(function_text), phase_text(phase_text)
{
}

void progress_bar_dlg::on_init(std::intptr_t)
{
    set_title(title);
    set_item_text(1, function_text);
    set_item_text(2, phase_text);
    set_item_value(3, 0);
    set_modeless_status(1);
}

void progress_bar_dlg::open()
{
    try
    {
        open_modeless(true);
    }
    catch (...)
    {
        // The run goes on without its window.
    }
}
