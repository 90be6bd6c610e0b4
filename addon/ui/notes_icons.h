#pragma once
// The icon resources the notes windows show: categories, notes, and the attribute kinds through
// which an element inherits notes.
#include <cstdint>

#include "addon/notes/note_record.h"

namespace notes_icons
{
constexpr std::int16_t category = 32413;
constexpr std::int16_t note = 32415;

// The icon of a note's attachment source: the attribute kind it came through, else a plain note.
constexpr std::int16_t of_source(std::int32_t source)
{
    switch (source)
    {
    case note_record::source_composite:
        return 32416;
    case note_record::source_fill:
        return 32517;
    case note_record::source_line_type:
        return 32518;
    case note_record::source_material:
        return 32519;
    case note_record::source_profile:
        return 32520;
    default:
        return note;
    }
}
} // namespace notes_icons
