#include "addon/ui/note_editor_dlg.h"

#include "addon/notes/notes_list.h"

edit_note_dlg::edit_note_dlg(notes_list* notes, const note_record& note)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), notes(notes), note(note)
{
}

edit_note_dlg::~edit_note_dlg() = default;

bool edit_note_dlg::run()
{
    run_modal();
    return changed;
}

void edit_note_dlg::on_init(std::intptr_t) {}
void edit_note_dlg::on_item_change(std::int16_t, std::intptr_t) {}
std::int16_t edit_note_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    return Archi_dialog::on_item_click(item, data);
}
void edit_note_dlg::on_close(std::int16_t) {}
void edit_note_dlg::on_resize(std::int16_t, std::int16_t) {}
bool edit_note_dlg::add_note()
{
    return true;
}
bool edit_note_dlg::update_note()
{
    return true;
}
void edit_note_dlg::fill_categories() {}
