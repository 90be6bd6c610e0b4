/*
 * Rebuilds a label's rows from the current notes and decides whether the label has changed or
 * should go. The old rows are first reduced to distinct notes and, in the single modes, yield a
 * reference note; then each current note gets a row whose switch follows from the mode, the
 * reference or its old row.
 */
#include "addon/notes/label_note_rows.h"

#include <optional>

#include "addon/notes/notes_list.h"

namespace
{
struct old_row
{
    note_record note;
    bool on;
};

// Two rows name the same note as a notes list ordered by GUID sees it: equal GUIDs, or both
// without GUID and naturally equal keys.
bool same_note(const note_record& a, const note_record& b)
{
    return !note_less(a, b) && !note_less(b, a);
}

// The old row of a note: by its GUID when it has one, else by its key.
const old_row* find_old(const std::vector<old_row>& rows, const note_record& note)
{
    for (const old_row& row : rows)
        if (note.guid.empty() ? row.note.key == note.key : row.note.guid == note.guid)
            return &row;
    return nullptr;
}
} // namespace

label_refresh_mode refresh_mode(const std::u16string& view_type, bool project_has_notes)
{
    if (view_type == u"Single Key")
        return label_refresh_mode::single_key;
    // Without project notes this view type falls through to custom; refresh_label_rows relies on
    // that when it uses project_notes unchecked in this mode.
    if (view_type == u"Single Category" && project_has_notes)
        return label_refresh_mode::single_category;
    if (view_type == u"All Keys")
        return label_refresh_mode::all_keys;
    return label_refresh_mode::custom;
}

label_refresh refresh_label_rows(const std::u16string& view_type, const label_note_rows& old_rows,
                                 notes_list* project_notes, notes_list& notes)
{
    const label_refresh_mode mode = refresh_mode(view_type, project_notes != nullptr);

    std::optional<note_record> reference;
    std::vector<old_row> old;
    for (std::size_t r = 0; r < old_rows.keys.size(); ++r)
    {
        note_record row;
        row.key = old_rows.keys[r];
        row.guid = r < old_rows.guids.size() ? old_rows.guids[r] : std::u16string();
        const bool on = r < old_rows.key_on.size() && old_rows.key_on[r];
        // A later switched-on row replaces an earlier reference. If none is found, the single
        // modes switch every row off and the label goes.
        if (on && mode == label_refresh_mode::single_key)
            reference = row;
        else if (on && mode == label_refresh_mode::single_category)
        {
            note_record found = row;
            if (project_notes->find(found))
                reference = found;
        }
        bool seen = false;
        for (const old_row& earlier : old)
            seen = seen || same_note(earlier.note, row);
        // The first of several equal rows keeps its switch. Dropping the others lets the size be
        // compared with the note count: old rows A, A, B against notes A, B are no change.
        if (!seen)
            old.push_back({row, on});
    }

    label_refresh result;
    const std::size_t count = static_cast<std::size_t>(notes.count());
    if (count == 0)
    {
        result.rows.keys.assign(1, u"");
        result.rows.guids.assign(1, u"");
        result.rows.key_on.assign(1, false);
        result.remove = true;
        return result;
    }

    bool any_on = false;
    bool all_known = true;
    notes.reset_cursor();
    note_record note;
    while (notes.get_next(note))
    {
        bool on = false;
        const old_row* before = find_old(old, note);
        all_known = all_known && before != nullptr;
        switch (mode)
        {
        case label_refresh_mode::single_key:
            on = reference && note.key == reference->key;
            break;
        case label_refresh_mode::single_category:
            on = reference && same_category(note.category, reference->category);
            break;
        case label_refresh_mode::all_keys:
        case label_refresh_mode::custom:
            // A note without an old row starts switched on.
            on = before == nullptr || before->on;
            break;
        }
        any_on = any_on || on;
        result.rows.keys.push_back(note.key);
        result.rows.guids.push_back(note.guid);
        result.rows.key_on.push_back(on);
    }
    // The size catches removed notes (A, B, C becoming A, B) and all_known catches exchanged ones
    // (A, B becoming A, D). A different order or switch alone does not count as a change.
    result.changed = old.size() != count || !all_known;
    result.remove = !any_on;
    return result;
}
