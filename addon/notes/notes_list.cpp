#include "addon/notes/notes_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
// Texts this long name a note by its GUID, shorter ones by its key.
constexpr std::size_t guid_text_threshold = 33;

std::int32_t normalised_flag(std::int32_t sort_flag)
{
    return sort_flag != 0 ? 1 : 0;
}
} // namespace

notes_list::notes_list(std::int32_t sort_flag)
    : cursor(notes.end()), sort_flag(static_cast<std::uint8_t>(normalised_flag(sort_flag)))
{
}

notes_list::notes_list(notes_list& other, std::int32_t sort_flag) : notes_list(sort_flag)
{
    extra_byte = other.extra_byte;
    copy_reordered(other);
    other.cursor = other.notes.end();
    cursor = notes.begin();
}

notes_list::~notes_list()
{
    clear();
}

// The same result as adding other's notes one by one in its order, built faster: under an equal
// flag the notes are already in order; under another flag they are sorted once (stably, so that of
// several notes equal under the new order the first in other's order is kept, as add would keep it)
// and appended at the end.
void notes_list::copy_reordered(const notes_list& other)
{
    const store& source = other.notes;
    if (other.sort_flag == sort_flag)
    {
        for (const note_record& note : source)
            notes.emplace_hint(notes.end(), note);
        return;
    }
    std::vector<note_record> stamped(source.begin(), source.end());
    for (note_record& note : stamped)
        note.sort_flag = sort_flag;
    std::vector<std::uint32_t> order(stamped.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return note_less(stamped[a], stamped[b]); });
    const note_record* last = nullptr;
    for (const std::uint32_t i : order)
    {
        if (last != nullptr && !note_less(*last, stamped[i]))
            continue; // equal to the one kept before it
        last = &*notes.emplace_hint(notes.end(), std::move(stamped[i]));
    }
}

bool notes_list::get_next(note_record& out)
{
    if (cursor == notes.end())
        return false;
    out = *cursor;
    ++cursor;
    return true;
}

void notes_list::reset_cursor()
{
    cursor = notes.begin();
}

void notes_list::add(const note_record& record)
{
    note_record stamped(record);
    stamped.sort_flag = sort_flag;
    // Notes often arrive in order (from storage, from another list): try the end first.
    const std::size_t before = notes.size();
    const position placed = notes.insert(notes.end(), std::move(stamped));
    if (notes.size() != before)
        index(placed);
}

bool notes_list::find(note_record& query)
{
    const position found = locate(query);
    if (found == notes.end())
        return false;
    query = *found;
    return true;
}

void notes_list::remove(const std::u16string& text)
{
    note_record query;
    if (text.size() >= guid_text_threshold)
        query.guid = text;
    else
        query.key = text;
    const position found = locate(query);
    if (found == notes.end())
        return;
    // A cursor on the erased note would dangle; it moves on to the next one.
    if (cursor == found)
        ++cursor;
    unindex(found);
    notes.erase(found);
}

void notes_list::clear()
{
    by_key.clear();
    by_guid.clear();
    notes.clear();
    cursor = notes.end();
}

notes_list::position notes_list::locate(note_record& query)
{
    query.sort_flag = sort_flag;
    if (!query.guid.empty())
        return locate_by_guid(query);
    const position found = locate_by_key(query.key);
    cursor = found == notes.end() ? notes.end() : std::next(found);
    return found;
}

// The note equal to the query under the list's order. A note with a GUID is equal only to notes
// with the same GUID text, so the candidates are those with the query's GUID.
notes_list::position notes_list::locate_by_guid(const note_record& query)
{
    if (!guids_indexed)
    {
        for (position p = notes.begin(); p != notes.end(); ++p)
            if (!p->guid.empty())
                by_guid.emplace(p->guid, p);
        guids_indexed = true;
    }
    const auto [first, last] = by_guid.equal_range(query.guid);
    for (auto it = first; it != last; ++it)
        if (!note_less(query, *it->second) && !note_less(*it->second, query))
            return it->second;
    return notes.end();
}

// The first note in the list's order whose key is exactly `key`.
notes_list::position notes_list::locate_by_key(const std::u16string& key)
{
    if (!keys_indexed)
    {
        for (position p = notes.begin(); p != notes.end(); ++p)
            by_key.emplace(p->key, p);
        keys_indexed = true;
    }
    const auto [first, last] = by_key.equal_range(key);
    position best = notes.end();
    for (auto it = first; it != last; ++it)
        if (best == notes.end() || note_less(*it->second, *best))
            best = it->second;
    return best;
}

void notes_list::index(position note)
{
    if (keys_indexed)
        by_key.emplace(note->key, note);
    if (guids_indexed && !note->guid.empty())
        by_guid.emplace(note->guid, note);
}

void notes_list::unindex(position note)
{
    const auto drop = [note](text_index& index, const std::u16string& text)
    {
        const auto [first, last] = index.equal_range(text);
        for (auto it = first; it != last; ++it)
            if (it->second == note)
            {
                index.erase(it);
                return;
            }
    };
    if (keys_indexed)
        drop(by_key, note->key);
    if (guids_indexed && !note->guid.empty())
        drop(by_guid, note->guid);
}
