#pragma once
// The table of a note schedule object: `data_from_labels`, `all_keys_desc` (N x 8: key, short
// description, the long description in four cells of 250 units, specification reference, category)
// and `all_keys_duplicate` (N x 1), written from a collected notes list.
class notes_list;
namespace Archi_frame
{
class Archi_object;
}

// Writes the schedule's table from the notes (at least one row; no notes: one row of empty cells
// and no duplicate mark, so nothing of an earlier table stays). The object is not stored here.
// A note whose second integer is not 0 is marked a duplicate. The list is emptied.
void write_schedule_parameters(Archi_frame::Archi_object& schedule, notes_list& notes);
