#pragma once
// The note rows of a notes label, written from a notes list: `Keys`, `Guids`, `Descriptions` (short
// description, the long description in four pieces of 250 characters, specification reference,
// category) and `key_on`, one row per note (at least one row), and the text size labels start with.
#include <vector>

class notes_list;
namespace Archi_frame
{
class Archi_label;
}

// Row r of the list (from its start) fills row r of the label; `shown` gives key_on by row (rows
// past its end are off).
void write_label_rows(Archi_frame::Archi_label& label, notes_list& notes, const std::vector<bool>& shown);
// A text size below 0.2 becomes 2.0.
void raise_text_size(Archi_frame::Archi_label& label);
