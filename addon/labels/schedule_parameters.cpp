#include "addon/labels/schedule_parameters.h"

#include "addon/notes/notes_list.h"
#include "addon/notes/notes_store_rows.h"
#include "framework/library/archi_object.h"

void write_schedule_parameters(Archi_frame::Archi_object& schedule, notes_list& notes)
{
    schedule.ensure_loaded();
    schedule.set_boolean("data_from_labels", true);
    // The cell layout is the notes store's; the duplicate marks are the collection's.
    const notes_store_rows rows = notes_store_rows::from_notes(&notes);
    std::vector<bool> duplicates;
    notes_list sorted(notes, 1);
    note_record note;
    while (sorted.get_next(note))
        duplicates.push_back(note.source != 0);
    const auto n = static_cast<std::int32_t>(rows.desc.size());
    schedule.resize_parameter("all_keys_desc", n, static_cast<std::int32_t>(notes_store_rows::columns));
    schedule.resize_parameter("all_keys_duplicate", n, 1);
    for (std::int32_t r = 0; r < n; ++r)
    {
        const auto row = static_cast<std::size_t>(r);
        for (std::size_t c = 0; c < notes_store_rows::columns; ++c)
            schedule.set_string("all_keys_desc", rows.desc[row][c], r, static_cast<std::int32_t>(c));
        schedule.set_boolean("all_keys_duplicate", row < duplicates.size() && duplicates[row], r, 0);
    }
    notes.clear();
}
