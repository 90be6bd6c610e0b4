#pragma once
// The notes as the notes schedule object's parameters hold them: one row per note in
// `all_keys_desc` (key, short description, the long description in four cells of 250 UTF-16
// units, specification reference, category), its GUID text in `all_keys_guid` and false in
// `all_keys_duplicate`. Plain values, so that reading and writing the object's parameters stays a
// copy of these rows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class notes_list;

struct notes_store_rows
{
    static constexpr std::size_t columns = 8;
    static constexpr std::size_t long_cells = 4;
    static constexpr std::size_t cell_length = 250;
    // The longest long description stored: longer ones are cut, never inside a surrogate pair.
    static constexpr std::size_t longest_description = long_cells * cell_length;

    enum column : std::size_t
    {
        key = 0,
        short_description = 1,
        first_long_cell = 2,
        specification_ref = 6,
        category = 7,
    };

    using row = std::array<std::u16string, columns>;
    std::vector<row> desc;             // all_keys_desc, rows x 8
    std::vector<std::u16string> guids; // all_keys_guid, rows x 1
    std::vector<bool> duplicates;      // all_keys_duplicate, rows x 1

    // The rows for `list` (none: no notes) ordered by category and then key; at least one row, an
    // empty one when there are no notes. The list's cursor ends at its end.
    static notes_store_rows from_notes(notes_list* list);
    // The notes of the rows, ordered by GUID (sort flag 0). A row whose key and GUID are both empty
    // is skipped; a missing GUID cell counts as empty. The cursor is at the start.
    std::unique_ptr<notes_list> to_notes() const;
};

// The long description as stored: cut to 1000 UTF-16 units, one fewer when the cut would leave the
// first half of a surrogate pair at its end.
std::u16string stored_long_description(const std::u16string& text);
