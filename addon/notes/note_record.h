#pragma once
// One note of the project's notes database, and the ordering by which a notes list keeps its notes.
#include <cstdint>
#include <string>
#include <string_view>

namespace Archi_frame
{
class memory_stream;
}

class note_record
{
  public:
    // What a note was reached through when it was collected for an element.
    enum attachment_source : std::int32_t
    {
        source_element = 0,
        source_composite = 1,
        source_fill = 2,
        source_line_type = 3,
        source_material = 4,
        source_profile = 5,
    };

    std::u16string key;
    std::u16string short_description;
    std::u16string long_description;
    std::u16string specification_ref;
    std::u16string category;
    std::u16string guid; // 36 characters, or empty for a note that never received one
    // 1 in a list ordered by category and key, 0 in one ordered by GUID; stamped by the list.
    std::int32_t sort_flag = 0;
    std::int32_t source = source_element;

    std::u16string get_key() const { return key; }
    std::u16string get_short_description() const { return short_description; }
    std::u16string get_long_description() const { return long_description; }
    std::u16string get_specification_ref() const { return specification_ref; }
    std::u16string get_category() const { return category; }
    std::u16string get_guid() const { return guid; }

    // The same note: the five texts equal code unit for code unit, and the GUIDs equal or at least
    // one of them missing.
    static bool matches(const note_record& a, const note_record& b);
    bool matches(const note_record& other) const { return matches(*this, other); }

    // One note of a notes block of the given version, normalised: every text trimmed (line feeds
    // kept) and the key's inner spaces removed. Versions 12 and above hold six UTF-16 texts from
    // the GUID on, version 11 the same as narrow texts, older ones five narrow texts from the key on
    // (no GUID). Sort flag and source become 0. A stream that runs out leaves it failed.
    static void read(note_record& record, Archi_frame::memory_stream& stream, std::int32_t version);
};

// True when a sorts before b. Only a's sort flag is consulted. Flag 1: category, then key, both in
// natural order without regard to case, then GUID text; flag 0: GUID text, the notes without GUID
// first and among themselves by key in natural order.
bool note_less(const note_record& a, const note_record& b);

// The three texts the order looks at, seen in place, so that a list can order copies of notes it
// keeps in a form of its own. Each text must be followed by a NUL in memory (as the text of a
// std::u16string is): the natural comparison reads up to the first NUL.
struct note_order_key
{
    std::u16string_view category;
    std::u16string_view key;
    std::u16string_view guid;
};

// The same order as note_less, for notes of a list with the given sort flag.
bool note_less(std::int32_t sort_flag, const note_order_key& a, const note_order_key& b);

// Two categories are one category as the order groups them: naturally equal without regard to
// letter case. Placing labels per category and refreshing a placed label both go by it, so a
// category spelled two ways is shown on one label and stays on it.
bool same_category(const std::u16string& a, const std::u16string& b);
