/*
 * Shows one note's fields in a modal window and, at closing, writes the result into the list it
 * was given. A click on a writing button passes two stages: the click handler only tests whether a
 * usable key exists and refuses the click if not, and the close handler then works the key out
 * again and changes the list. Until then the list holds the same notes as before, since the
 * look-up puts back what it takes out. The result reaches the caller through the changed flag that
 * run() returns.
 */
#include "addon/ui/note_editor_dlg.h"

#include <algorithm>

#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/wide_text.h"
#include "addon/ui/duplicate_keys_dlg.h"
#include "framework/app/addon_application.h"
#include "framework/core/string_utils.h"

namespace
{
constexpr std::int16_t category_entry_icon = 32413;

// " A 1b " becomes "A1b". The notes manager reads a key back from its tree text up to the first
// space, so a key with a space in it would be looked up by its first part only.
std::u16string without_blanks(const std::u16string& text)
{
    return replace_all(trim(text, false), u" ", u"", true);
}

bool key_taken(notes_list& notes, const std::u16string& key)
{
    note_record query;
    query.key = key;
    return notes.find(query);
}
} // namespace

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

void edit_note_dlg::on_init(std::intptr_t)
{
    // Left empty, this makes add_built_note() ask for a new GUID; only update_note() fills it.
    guid_text.clear();
    set_item_text(key_field, Archi_frame::to_narrow(note.key));
    set_item_text(short_description_field, Archi_frame::to_narrow(note.short_description));
    set_item_text(long_description_field, Archi_frame::to_narrow(note.long_description));
    set_item_text(specification_ref_field, Archi_frame::to_narrow(note.specification_ref));
    hide_item(category_icon);
    hide_item(category_button);
    // Both stay off until on_item_change() reports a first change.
    disable_item(add_button);
    disable_item(update_button);
    fill_categories();
}

void edit_note_dlg::fill_categories()
{
    delete_popup_item(category_popup, 0);
    categories.clear();
    // Sorting puts equal categories side by side, so comparing with the previous one is enough to
    // list each once: Roof, Roof, Wall gives entry 1 Roof and entry 2 Wall. A leading empty
    // category equals the initial previous and gets no entry.
    notes_list sorted(*notes, 1);
    sorted.reset_cursor();
    note_record each;
    std::u16string previous;
    while (sorted.get_next(each))
    {
        if (each.category == previous)
            continue;
        previous = each.category;
        insert_popup_item(category_popup, Archi_frame::to_narrow(each.category), -1, 0);
        set_popup_item_icon(category_popup, -1, category_entry_icon);
        categories.push_back(each.category);
    }
    // The note's own category, else the first entry: what the pop-up shows is what the note gets.
    const std::u16string own = trim(note.category, false);
    select_popup_item(category_popup, 1);
    for (std::size_t i = 0; i < categories.size(); ++i)
        if (trim(categories[i], false) == own)
        {
            select_popup_item(category_popup, static_cast<std::int16_t>(i + 1));
            break;
        }
}

void edit_note_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    if (item == key_field)
        while (get_item_text(key_field).find(' ') != std::string::npos)
            set_item_text(key_field, Archi_frame::to_narrow(
                                         without_blanks(Archi_frame::to_wide(get_item_text(key_field)))));
    // Items 8 to 11 are the four text fields; one that has been emptied gets the note's original
    // key as its text.
    if (item >= long_description_field && item <= specification_ref_field && get_item_text(item).empty())
        set_item_text(item, Archi_frame::to_narrow(note.key));
    enable_item(add_button);
    enable_item(update_button);
}

std::int16_t edit_note_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    if (item == add_button || item == update_button)
    {
        // A taken key without a free variation: nothing is changed and the user chooses another
        // key, rather than the edits being dropped (or, for "Update", the note being taken out).
        if (!key_to_use(item == update_button))
        {
            const std::string key = Archi_frame::to_narrow(typed_key());
            const auto id = static_cast<std::int16_t>(texts_list + language_offset);
            Archi_frame::the_application().alert(-2, load_localised_string(id, text_key_in_use_title),
                                                 load_localised_string(id, text_key_in_use, key),
                                                 load_localised_string(id, text_ok), "", "");
            // Answering 0 keeps the window open with the fields as typed.
            return 0;
        }
        return item;
    }
    // The close box would end with the framework's answer 2, which is "Add" here.
    if (item == cancel_button || item == -1)
        return cancel_button;
    return Archi_dialog::on_item_click(item, data);
}

void edit_note_dlg::on_close(std::int16_t item)
{
    if (item == add_button)
        changed = add_note();
    else if (item == update_button)
        changed = update_note();
}

std::u16string edit_note_dlg::typed_key() const
{
    // Kept as typed, less its blanks: only the writers of attached notes bound what they store.
    return without_blanks(field_text(key_field, note.key));
}

std::u16string edit_note_dlg::field_text(std::int16_t item, const std::u16string& original) const
{
    // The original is narrowed the same way as on_init() did to fill the field, so an untouched
    // field compares equal.
    const std::string shown = get_item_text(item);
    return shown == Archi_frame::to_narrow(original) ? original : Archi_frame::to_wide(shown);
}

std::optional<std::u16string> edit_note_dlg::key_to_use(bool updating)
{
    // While updating, the edited note is out of the list for the look-up and goes back unchanged.
    if (updating)
        notes->remove_note(note);
    // With note A1 edited and its key left alone, updating finds A1 free, because the note is out
    // of the list, and keeps it; adding finds A1 taken and looks for a variation.
    const std::u16string key = typed_key();
    std::optional<std::u16string> chosen;
    if (!key_taken(*notes, key))
        chosen = key;
    else
        chosen = variation_key(*notes, key);
    // Put back even when no key was found, because the click handler calls this just to ask.
    if (updating)
        notes->add(note);
    return chosen;
}

void edit_note_dlg::add_built_note(const std::u16string& key)
{
    note_record built;
    built.key = key;
    built.short_description = field_text(short_description_field, note.short_description);
    built.long_description = field_text(long_description_field, note.long_description);
    built.specification_ref = field_text(specification_ref_field, note.specification_ref);
    const std::int16_t entry = get_popup_selected(category_popup);
    // Without categories in use the pop-up is empty and so is the category.
    if (entry >= 1 && static_cast<std::size_t>(entry) <= categories.size())
        built.category = categories[static_cast<std::size_t>(entry) - 1];
    if (!guid_text.empty())
        built.guid = guid_text;
    else
    {
        // If no GUID can be made, the note goes in without one.
        std::string fresh;
        if (Archi_frame::the_application().new_guid_text(fresh))
            built.guid = Archi_frame::to_wide(fresh);
    }
    add_keeping_note(*notes, built);
}

bool edit_note_dlg::add_note()
{
    if (const std::optional<std::u16string> key = key_to_use(false))
        add_built_note(*key);
    return true;
}

bool edit_note_dlg::update_note()
{
    guid_text = note.guid;
    // Without a key to take the note stays as it was (the click handler has told the user).
    if (const std::optional<std::u16string> key = key_to_use(true))
    {
        // The old note leaves first, so the new one does not meet its own GUID or key in the list.
        notes->remove_note(note);
        add_built_note(*key);
    }
    return true;
}

void edit_note_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    // Extra width goes to the short and long descriptions and the pop-up, extra height to the long
    // description alone; the other items listed here only move.
    move_grow_item(short_description_field, 0, 0, dx, 0);
    move_item(specification_ref_field, dx, 0);
    move_grow_item(long_description_field, 0, 0, dx, dy);
    move_item(category_icon, 0, dy);
    move_grow_item(category_popup, 0, dy, dx, 0);
    for (std::int16_t item : {category_button, std::int16_t{7}, update_button, add_button, cancel_button})
        move_item(item, dx, dy);
    end_move_grow();
}
