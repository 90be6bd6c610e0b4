#include "addon/ui/duplicate_keys_dlg.h"

#include "addon/notes/notes_list.h"

duplicate_key_dlg::duplicate_key_dlg(notes_list* project_notes, notes_list* new_duplicates,
                                     notes_list* existing_duplicates)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false),
      project_notes(project_notes), new_duplicates(new_duplicates), existing_duplicates(existing_duplicates)
{
}

duplicate_key_dlg::~duplicate_key_dlg() = default;

void duplicate_key_dlg::run()
{
    run_modal();
}

void duplicate_key_dlg::on_init(std::intptr_t) {}
void duplicate_key_dlg::on_item_change(std::int16_t, std::intptr_t) {}
std::int16_t duplicate_key_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    return Archi_dialog::on_item_click(item, data);
}
void duplicate_key_dlg::on_close(std::int16_t) {}
void duplicate_key_dlg::on_resize(std::int16_t, std::int16_t) {}
void duplicate_key_dlg::keep(const std::u16string&) {}
void duplicate_key_dlg::overwrite(const std::u16string&, bool) {}
void duplicate_key_dlg::add_as_variation(const std::u16string&, bool) {}
void duplicate_key_dlg::keep_as_variation(const std::u16string&, bool) {}
void duplicate_key_dlg::refresh_list() {}
void duplicate_key_dlg::take_pair_out(const std::u16string&) {}
void duplicate_key_dlg::show_pair(const std::u16string&) {}
