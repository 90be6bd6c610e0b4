/*
 * Converts between a notes list and the plain rows that the schedule object's parameters hold.
 * from_notes cuts each long description to its storable length and spreads it over four cells;
 * to_notes joins the cells again and drops rows that identify no note.
 */
#include "addon/notes/notes_store_rows.h"

#include <algorithm>

#include "addon/notes/notes_list.h"
#include "addon/notes/wide_text.h"

namespace
{
bool is_high_surrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
} // namespace

std::u16string stored_long_description(const std::u16string& text)
{
    std::size_t length = std::min(text.size(), notes_store_rows::longest_description);
    // For 1001 units with a high surrogate at index 999, the cut at 1000 would separate the pair,
    // so 999 units are kept.
    if (length < text.size() && length > 0 && is_high_surrogate(text[length - 1]))
        --length;
    return text.substr(0, length);
}

notes_store_rows notes_store_rows::from_notes(notes_list* list)
{
    notes_store_rows rows;
    if (list == nullptr || list->empty())
    {
        // This blank row has neither key nor GUID, so to_notes skips it and an empty list comes
        // back empty.
        rows.desc.resize(1);
        rows.guids.resize(1);
        rows.duplicates.resize(1, false);
        return rows;
    }
    // In the order of a sorted copy, read where the list keeps the notes.
    const std::vector<notes_list::note_view> sorted = list->sorted_views();
    list->skip_to_end();
    rows.desc.reserve(sorted.size());
    rows.guids.reserve(sorted.size());
    rows.duplicates.reserve(sorted.size());
    for (const notes_list::note_view& note : sorted)
    {
        row r;
        r[key] = note.key;
        r[short_description] = note.short_description;
        const std::u16string long_text = stored_long_description(std::u16string(note.long_description));
        // 600 units fill cells of 250, 250 and 100; the fourth starts at 750, past the end, where
        // a plain substr would throw. A surrogate pair split between two cells is whole again once
        // to_notes joins them.
        for (std::size_t cell = 0; cell < long_cells; ++cell)
            r[first_long_cell + cell] = safe_substring(long_text, cell * cell_length, cell_length);
        r[specification_ref] = note.specification_ref;
        r[category] = note.category;
        rows.desc.push_back(std::move(r));
        rows.guids.emplace_back(note.guid);
        rows.duplicates.push_back(false);
    }
    return rows;
}

std::unique_ptr<notes_list> notes_store_rows::to_notes() const
{
    auto list = std::make_unique<notes_list>(0);
    for (std::size_t i = 0; i < desc.size(); ++i)
    {
        const row& r = desc[i];
        note_record note;
        note.guid = i < guids.size() ? guids[i] : std::u16string();
        note.key = r[key];
        note.short_description = r[short_description];
        for (std::size_t cell = 0; cell < long_cells; ++cell)
            note.long_description += r[first_long_cell + cell];
        note.specification_ref = r[specification_ref];
        note.category = r[category];
        if (!note.guid.empty() || !note.key.empty())
            list->add(note);
    }
    list->reset_cursor();
    return list;
}
