#include "addon/notes/notes_list.h"

#include <iterator>

namespace
{
// Texts this long name a note by its GUID, shorter ones by its key.
constexpr std::size_t guid_text_threshold = 33;

// A stored note's texts live in blocks of their own; asking for all of them as soon as the note is
// reached lets their fetches from memory overlap instead of queueing one behind the other.
void prefetch_texts(const note_record& note)
{
    for (const std::u16string* text : {&note.guid, &note.key, &note.short_description, &note.long_description,
                                       &note.specification_ref, &note.category})
        __builtin_prefetch(text->data());
}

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
    other.cursor_behind = false;
    cursor = notes.begin();
}

notes_list::~notes_list()
{
    clear();
}

// The same result as adding other's notes one by one in its order. Under an equal flag they are
// already in order and each goes straight to the end.
void notes_list::copy_reordered(const notes_list& other)
{
    if (other.sort_flag == sort_flag)
    {
        for (const note_record& note : other.notes)
            notes.emplace_hint(notes.end(), note);
        return;
    }
    for (const note_record& note : other.notes)
        add(note);
}

bool notes_list::get_next(note_record& out)
{
    if (cursor_behind)
    {
        ++cursor;
        cursor_behind = false;
    }
    if (cursor == notes.end())
        return false;
    out = *cursor;
    ++cursor;
    return true;
}

void notes_list::reset_cursor()
{
    cursor = notes.begin();
    cursor_behind = false;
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
    {
        cursor = std::next(found);
        cursor_behind = false;
    }
    unindex(found);
    notes.erase(found);
}

void notes_list::clear()
{
    by_key.clear();
    by_guid.clear();
    notes.clear();
    cursor = notes.end();
    cursor_behind = false;
}

notes_list::position notes_list::locate(note_record& query)
{
    query.sort_flag = sort_flag;
    if (!query.guid.empty())
        return locate_by_guid(query);
    const position found = locate_by_key(query.key);
    cursor = found;
    cursor_behind = found != notes.end();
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
                by_guid.insert(p);
        guids_indexed = true;
    }
    position found = notes.end();
    by_guid.for_each_candidate(guid_index::hash_of(query.guid),
                               [&](position note)
                               {
                                   prefetch_texts(*note);
                                   if (note->guid != query.guid || note_less(query, *note) ||
                                       note_less(*note, query))
                                       return false;
                                   found = note;
                                   return true;
                               });
    return found;
}

// The first note in the list's order whose key is exactly `key`.
notes_list::position notes_list::locate_by_key(const std::u16string& key)
{
    if (!keys_indexed)
    {
        for (position p = notes.begin(); p != notes.end(); ++p)
            by_key.insert(p);
        keys_indexed = true;
    }
    position best = notes.end();
    by_key.for_each_candidate(key_index::hash_of(key),
                              [&](position note)
                              {
                                  prefetch_texts(*note);
                                  if (note->key == key && (best == notes.end() || note_less(*note, *best)))
                                      best = note;
                                  return false;
                              });
    return best;
}

void notes_list::index(position note)
{
    if (keys_indexed)
        by_key.insert(note);
    if (guids_indexed && !note->guid.empty())
        by_guid.insert(note);
}

void notes_list::unindex(position note)
{
    if (keys_indexed)
        by_key.erase(note);
    if (guids_indexed && !note->guid.empty())
        by_guid.erase(note);
}
