/*
 * Lets the user settle pairs of notes that share a key: the incoming note comes from
 * `new_duplicates`, its counterpart from `existing_duplicates`, and the outcome goes into
 * `project_notes`. Selecting a row shows both notes side by side and enables the per-key buttons,
 * which act at once and drop the pair from the window. The "all" buttons only return their item
 * number; on_close then applies the choice to the rows still listed. The three lists are held by
 * plain pointer, so they have to outlive the window.
 */
#include "addon/ui/duplicate_keys_dlg.h"

#include <utility>

#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"
#include "framework/app/addon_application.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_image.h"

namespace
{
constexpr std::int16_t note_icon = 32415;

// Items 12-19: the texts of the new note (even) and of the existing one (odd).
constexpr std::int16_t new_short_text = 12;
constexpr std::int16_t first_detail = 12;
constexpr std::int16_t last_detail = 19;
// Items 6 to 9 are the four per-key buttons, enabled and disabled as one run; the range has to
// follow the button numbers in the class.
constexpr std::int16_t first_key_button = 6;
constexpr std::int16_t last_key_button = 9;

bool find_by_key(notes_list& list, const std::u16string& key, note_record& found)
{
    // Starting from a blank record keeps a GUID left over in `found` from steering the search, so
    // that the key alone decides.
    found = note_record();
    found.key = key;
    return list.find(found);
}
} // namespace

std::optional<std::u16string> variation_key(notes_list& notes, const std::u16string& key)
{
    // One before "a", because the loop steps forward before its first try. For "W01" the
    // candidates are "W01a", "W01b" and so on. For "W01c" the search starts at "d", but the letter
    // is appended, not exchanged: "W01cd". A key ending in "z" starts past the end and gets no
    // variation.
    char16_t letter = u'a' - 1;
    if (!key.empty() && key.back() >= u'a' && key.back() <= u'z')
        letter = key.back();
    for (++letter; letter <= u'z'; ++letter)
    {
        std::u16string candidate = key + letter;
        note_record query;
        if (!find_by_key(notes, candidate, query))
            return candidate;
    }
    return std::nullopt;
}

void add_keeping_note(notes_list& notes, note_record note)
{
    // `note` is a copy, so a new GUID does not reach the caller's record.
    if (!note.guid.empty() && notes.has_guid(note.guid))
    {
        std::string fresh;
        note.guid = Archi_frame::the_application().new_guid_text(fresh) ? Archi_frame::to_wide(fresh)
                                                                        : std::u16string();
    }
    notes.add(note);
}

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

void duplicate_key_dlg::on_init(std::intptr_t)
{
    refresh_list();
    // No row is selected yet; show_pair enables these buttons once one is.
    for (std::int16_t item = first_key_button; item <= last_key_button; ++item)
        disable_item(item);
}

void duplicate_key_dlg::refresh_list()
{
    delete_list_item(keys_list, 0);
    // Rebuilt in step with the rows, so that row n belongs to row_keys[n - 1]. Rebuilding also
    // drops the selection, so selected_key answers an empty key afterwards.
    row_keys.clear();
    new_duplicates->reset_cursor();
    note_record note;
    while (new_duplicates->get_next(note))
    {
        insert_list_item(keys_list, Archi_frame::to_narrow(note.key), new Archi_frame::Archi_image(note_icon),
                         -1);
        row_keys.push_back(note.key);
    }
}

std::u16string duplicate_key_dlg::selected_key() const
{
    const std::int16_t row = get_selected_list_item(keys_list, 1);
    if (row < 1 || static_cast<std::size_t>(row) > row_keys.size())
        return {};
    return row_keys[static_cast<std::size_t>(row) - 1];
}

void duplicate_key_dlg::show_pair(const std::u16string& key)
{
    note_record incoming;
    // An empty key means no row is selected, as after a pair was settled; the texts and buttons
    // then return to their idle state.
    if (key.empty() || !find_by_key(*new_duplicates, key, incoming))
    {
        for (std::int16_t item = first_detail; item <= last_detail; ++item)
            set_item_text(item, "");
        for (std::int16_t item = first_key_button; item <= last_key_button; ++item)
            disable_item(item);
        return;
    }
    note_record existing;
    // Without a listed counterpart the right column is filled from a blank record, which wipes the
    // texts of the pair shown before. The buttons still work, as find_existing also looks in
    // `project_notes`.
    const bool has_existing = find_by_key(*existing_duplicates, key, existing);
    // The columns interleave, so a step of 2 stays within one: starting at 12 it fills 12, 14, 16
    // and 18 for the new note, starting at 13 it fills 13, 15, 17 and 19 for the existing one.
    const auto fill = [this](std::int16_t first, const note_record& note)
    {
        set_item_text(first, Archi_frame::to_narrow(note.short_description));
        set_item_text(static_cast<std::int16_t>(first + 2), Archi_frame::to_narrow(note.long_description));
        set_item_text(static_cast<std::int16_t>(first + 4), Archi_frame::to_narrow(note.category));
        set_item_text(static_cast<std::int16_t>(first + 6), Archi_frame::to_narrow(note.specification_ref));
    };
    fill(new_short_text, incoming);
    fill(new_short_text + 1, has_existing ? existing : note_record());
    for (std::int16_t item = first_key_button; item <= last_key_button; ++item)
        enable_item(item);
}

void duplicate_key_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    if (item == keys_list)
        show_pair(selected_key());
}

std::int16_t duplicate_key_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case keep_all_as_variations_button:
    case keep_all_button:
    case add_all_as_variations_button:
    case overwrite_all_button:
        // Nothing is settled here: on_close receives the item number and decides by it what to do
        // with the remaining rows.
        return item;
    case keep_as_variation_button:
    case keep_button:
    case add_as_variation_button:
    case overwrite_button:
    {
        // A copy, because settling the pair rebuilds `row_keys`.
        const std::u16string key = selected_key();
        if (!key.empty())
        {
            if (item == keep_as_variation_button)
                keep_as_variation(key, false);
            else if (item == keep_button)
                keep(key);
            else if (item == add_as_variation_button)
                add_as_variation(key, false);
            else
                overwrite(key, false);
            // The settled row is gone: no row is selected any more.
            show_pair(selected_key());
        }
        // The last pair is settled, so the number is returned as for the "all" buttons. It matches
        // none of the cases in on_close, which therefore changes no note.
        if (new_duplicates->empty())
            return item;
        return Archi_dialog::on_item_click(item, data);
    }
    default:
        return Archi_dialog::on_item_click(item, data);
    }
}

void duplicate_key_dlg::on_close(std::int16_t item)
{
    const std::vector<std::u16string> keys = row_keys;
    for (const std::u16string& key : keys)
    {
        // "Keep all", or closing in some other way, matches no branch and leaves `project_notes`
        // as it is. The calls pass true so that the list is not redrawn after each key.
        if (item == keep_all_as_variations_button)
            keep_as_variation(key, true);
        else if (item == add_all_as_variations_button)
            add_as_variation(key, true);
        else if (item == overwrite_all_button)
            overwrite(key, true);
    }
    delete_list_item(keys_list, 0);
    row_keys.clear();
}

// The working copy's note of the pair: as listed, else the working copy's own note of that key.
bool duplicate_key_dlg::find_existing(const std::u16string& key, note_record& existing)
{
    return find_by_key(*existing_duplicates, key, existing) || find_by_key(*project_notes, key, existing);
}

void duplicate_key_dlg::take_pair_out(const std::u16string& key)
{
    new_duplicates->remove_key(key);
    existing_duplicates->remove_key(key);
}

void duplicate_key_dlg::keep(const std::u16string& key)
{
    // `project_notes` is not touched: keeping the existing note just means dropping the incoming
    // one. The other three ways end with this call too, and it has to come after their last search
    // in `new_duplicates`, as the pair is gone from there afterwards.
    take_pair_out(key);
    refresh_list();
}

// The existing note is taken out as the note it is (by its GUID when it has one), so a long key or
// a second note of the same key does not decide which note goes.
void duplicate_key_dlg::overwrite(const std::u16string& key, bool for_all)
{
    note_record existing;
    // Removal comes before the addition so that the old note's GUID is free again: an incoming
    // note with the same GUID then keeps it instead of being given a new one.
    if (find_existing(key, existing))
        project_notes->remove_note(existing);
    note_record incoming;
    if (find_by_key(*new_duplicates, key, incoming))
        add_keeping_note(*project_notes, incoming);
    if (!for_all)
        keep(key); // settled: the pair leaves the list
}

void duplicate_key_dlg::add_as_variation(const std::u16string& key, bool for_all)
{
    const std::optional<std::u16string> variation = variation_key(*project_notes, key);
    // With no letter left nothing changes, and the pair stays listed for another choice.
    if (!variation)
        return;
    note_record incoming;
    if (find_by_key(*new_duplicates, key, incoming))
    {
        // The existing "W01" stays untouched and the incoming note goes in beside it, as "W01a" if
        // that key is free.
        incoming.key = *variation;
        add_keeping_note(*project_notes, incoming);
    }
    if (!for_all)
        keep(key); // settled: the pair leaves the list
}

// The existing note goes back first, so it keeps its GUID; the new note takes a fresh one when it
// came with the same GUID.
void duplicate_key_dlg::keep_as_variation(const std::u16string& key, bool for_all)
{
    // The mirror image of add_as_variation: the existing "W01" becomes "W01a" and the incoming
    // note takes "W01". The free key is looked up before anything is removed, so a failure leaves
    // all lists as they were.
    const std::optional<std::u16string> variation = variation_key(*project_notes, key);
    if (!variation)
        return;
    note_record existing;
    if (find_existing(key, existing))
    {
        // Has to happen before the key changes: a note without a GUID is found by its key, and
        // under the new one it would not be in the list.
        project_notes->remove_note(existing);
        existing.key = *variation;
        add_keeping_note(*project_notes, existing);
    }
    note_record incoming;
    if (find_by_key(*new_duplicates, key, incoming))
        add_keeping_note(*project_notes, incoming);
    if (!for_all)
        keep(key); // settled: the pair leaves the list
}

// L and R split the growth between the two columns; a pixel more goes to the narrower one, so
// repeated resizing keeps them within a pixel of each other.
void duplicate_key_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    std::int16_t new_width = 0, existing_width = 0, height = 0;
    // Items 14 and 15 are the long texts of the new and the existing note; their widths stand for
    // the two columns.
    get_item_size(14, new_width, height);
    get_item_size(15, existing_width, height);
    std::int16_t left = static_cast<std::int16_t>(dx / 2);
    if (existing_width > new_width)
        ++left;
    else if (existing_width < new_width)
        --left;
    // Taken as the remainder so that both shares add up to dx: with equal columns and dx = 7, left
    // is 3 and right is 4, and the next 7 split as 4 and 3.
    const auto right = static_cast<std::int16_t>(dx - left);
    begin_move_grow();
    // The list takes all of the added height, so everything below it just moves down by dy.
    move_grow_item(keys_list, 0, 0, dx, dy);
    move_item(10, 0, dy);
    for (std::int16_t item : {12, 14, 16})
        move_grow_item(item, 0, dy, left, 0);
    // These keep their width and follow the right edge of the left column, as item 19 below
    // follows that of the right column.
    for (std::int16_t item : {18, 11})
        move_item(item, left, dy);
    for (std::int16_t item : {13, 15, 17})
        move_grow_item(item, left, dy, right, 0);
    move_item(19, dx, dy);
    move_grow_item(5, 0, dy, dx, 0);
    // Each per-key button moves with its "all" counterpart, whose number is 5 lower: 9 with 4, 8
    // with 3, 7 with 2, 6 with 1. The outer pairs hold to the window's edges, the inner ones to
    // the border between the columns.
    for (std::int16_t item : {9, 4})
        move_item(item, 0, dy);
    for (std::int16_t item : {8, 7, 3, 2})
        move_item(item, left, dy);
    for (std::int16_t item : {6, 1})
        move_item(item, dx, dy);
    end_move_grow();
}
