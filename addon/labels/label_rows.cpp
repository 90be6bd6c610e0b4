/*
 * Fills a label's row arrays from a notes list, one row per note in list order, and raises text
 * sizes that are too small. The arrays are resized before the cells are written, and nothing is
 * stored here, so that is left to the caller.
 */
#include "addon/labels/label_rows.h"

#include <algorithm>

#include "addon/notes/notes_list.h"
#include "addon/notes/wide_text.h"
#include "framework/elements/archi_label.h"

void write_label_rows(Archi_frame::Archi_label& label, notes_list& notes, const std::vector<bool>& shown)
{
    // The pieces start at characters 0, 250, 500 and 750, so a long description is written up to
    // its 1000th character.
    constexpr std::size_t piece = 250;
    const std::int32_t rows = std::max(notes.count(), 1);
    label.resize_parameter("Keys", rows, 1);
    label.resize_parameter("Guids", rows, 1);
    label.resize_parameter("Descriptions", rows, 7);
    label.resize_parameter("key_on", rows, 1);
    // The list is walked with a cursor, which must stand at the start for row 0 to get the first
    // note.
    notes.reset_cursor();
    note_record note;
    for (std::int32_t r = 0; notes.get_next(note); ++r)
    {
        label.set_string("Keys", note.key, r, 0);
        label.set_string("Guids", note.guid, r, 0);
        label.set_string("Descriptions", note.short_description, r, 0);
        for (std::int32_t k = 0; k < 4; ++k)
            label.set_string("Descriptions", safe_substring(note.long_description, piece * k, piece), r,
                             1 + k);
        label.set_string("Descriptions", note.specification_ref, r, 5);
        label.set_string("Descriptions", note.category, r, 6);
        // The size is tested first, so a short `shown` is not read past its end.
        const auto row = static_cast<std::size_t>(r);
        label.set_boolean("key_on", row < shown.size() && shown[row], r, 0);
    }
}

void raise_text_size(Archi_frame::Archi_label& label)
{
    if (label.get_text_size() < 0.2)
        label.set_text_size(2.0);
}
