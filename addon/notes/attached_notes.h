#pragma once
// The attached-notes data in the user data of elements, attributes and tool defaults: fixed-width
// entries back to back, each naming one note by its GUID text or, for a note without GUID, its
// key. Version 2 records hold 37-byte entries; older ones 10-byte entries of keys only. One byte
// past the last whole entry is a flag of the tool settings, not an entry.
#include <cstdint>
#include <string>

#include "GS/types.h"

class note_record;
class notes_list;

namespace attached_notes
{
constexpr std::int16_t record_version = 2; // what every writer stores
constexpr std::uint16_t platform_sign = 0x5757;
constexpr std::uint32_t element_flags = 0x0100000D; // elements and tool defaults
constexpr std::uint32_t attribute_flags = 0;
constexpr std::int32_t entry_width = 37;     // version 2 and above
constexpr std::int32_t old_entry_width = 10; // below version 2
// A text this long or longer reads back as a GUID; keys are stored shorter so they stay keys.
constexpr std::size_t guid_length = 36;
constexpr std::size_t longest_stored_key = guid_length - 1;

// The entry width of a record version.
constexpr std::int32_t width_of(std::int32_t version)
{
    return version < 2 ? old_entry_width : entry_width;
}

// Who the data are written for: each stores "no notes" in its own way (no bytes; one byte that
// readers see as the extra byte; one empty entry).
enum class target
{
    element,
    attribute,
    tool_defaults,
};

// The narrow text an entry stores for a note: its GUID text cut at 36 characters, else its key cut
// at 35, both in the host's ANSI code page.
std::string entry_text(const note_record& note);

// The data for the notes of `list` in its order, 37-byte entries (NUL-filled); the extra byte
// after the last entry when asked. The list's cursor is moved to its start and walked to its end.
std::string encode(notes_list& list, target kind, bool extra_byte);

// The data in a new host memory handle, owned by the caller.
GSHandle make_handle(const std::string& data);
} // namespace attached_notes
