#pragma once
// The project's notes as the GDL requests read them: one immutable copy in category and key order
// with the indexes the requests look notes up by (category groups, category upper-cased, GUID text,
// exact key). While the host draws, every request shares the copy; it is built again only after
// the notes changed, so a request costs what its answer holds, not what the project holds.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "addon/notes/note_record.h"

class notes_context;
class notes_list;

struct gdl_notes_snapshot
{
    std::vector<note_record> sorted;        // category, then key, natural order
    std::vector<std::u16string> categories; // each upper-cased group once, in its first spelling
    std::unordered_map<std::u16string, std::vector<std::uint32_t>> by_category; // upper-cased
    std::unordered_map<std::u16string, std::uint32_t> by_guid;
    std::unordered_map<std::u16string, std::uint32_t> by_key; // exact text

    // The copy of `list` (sort flag 1; its cursor moves).
    static std::shared_ptr<const gdl_notes_snapshot> build(notes_list& list);
    // The holder's notes as a snapshot, loading them on first use; none without notes. The one
    // last built is kept while the holder's notes stay as they were.
    static std::shared_ptr<const gdl_notes_snapshot> of(notes_context& notes);
};
