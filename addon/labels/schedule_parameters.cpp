/*
 * Lays a list of notes out as the two parallel table parameters of a schedule object, where row i
 * of both describes the same note. Both are sized to the list before any cell is written, and the
 * rows are then filled by walking the list's cursor.
 */
#include "addon/labels/schedule_parameters.h"

#include <algorithm>

#include "addon/labels/long_description.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"
#include "framework/library/archi_parameter_memo.h"

namespace schedule_parameters
{
void write_schedule_parameters(Archi_frame::Archi_parameter_memo& schedule, std::unique_ptr<notes_list> notes)
{
    schedule.set_boolean("data_from_labels", true, 0, 0);
    const std::int32_t count = notes != nullptr ? notes->count() : 0;
    // A table keeps at least one row: 5 notes give 5 rows, while 0 notes or a null list give 1,
    // blanked below.
    const std::int32_t rows = std::max<std::int32_t>(count, 1);
    schedule.resize_parameter("all_keys_desc", rows, columns);
    schedule.resize_parameter("all_keys_duplicate", rows, 1);
    if (count == 0)
    {
        // A schedule that listed notes before must not keep the first of them.
        for (std::int32_t c = 0; c < columns; ++c)
            schedule.set_string("all_keys_desc", std::u16string(), 0, c);
        schedule.set_boolean("all_keys_duplicate", false, 0, 0);
        return;
    }
    notes->reset_cursor();
    note_record note;
    for (std::int32_t i = 0; notes->get_next(note); ++i)
    {
        const auto pieces = long_description_pieces(note.long_description);
        // The order here is the column order: the pieces take columns 2 to 5, the category 7.
        const std::u16string cells[columns] = {
            note.key,  note.short_description, pieces[0],     pieces[1], pieces[2],
            pieces[3], note.specification_ref, note.category,
        };
        for (std::int32_t c = 0; c < columns; ++c)
            schedule.set_string("all_keys_desc", cells[c], i, c);
        schedule.set_boolean("all_keys_duplicate", note.source != 0, i, 0);
    }
}
} // namespace schedule_parameters
