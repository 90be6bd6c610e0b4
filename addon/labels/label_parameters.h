#pragma once
// The note rows of a placed notes label ("Vantrel Quillmark Label"): `Keys`, `Guids`,
// `Descriptions` (short description, the long description in four pieces of 250 characters,
// specification reference, category) and `key_on`, how a row is written, and the rebuilding of a
// placed label's rows from the notes now attached to its element.
#include <cstdint>
#include <memory>

namespace Archi_frame
{
class Archi_label;
class Archi_parameter_memo;
} // namespace Archi_frame
class note_record;
class notes_context;
class notes_list;

namespace label_parameters
{
constexpr std::int32_t description_columns = 7;
constexpr double smallest_text_size = 0.2;
constexpr double raised_text_size = 2.0;

// Row r of every row parameter from the note, and its key_on.
void write_note_row(Archi_frame::Archi_parameter_memo& label, std::int32_t r, const note_record& note,
                    bool on);
// A text size below 0.2 becomes 2.0.
void raise_text_size(Archi_frame::Archi_label& label);
// True when the label is a symbol label of the notes label part (looked up by name, no alert).
bool is_notes_label(const Archi_frame::Archi_label* label);

// Rebuilds the label's rows from `notes` (consumed) and keeps its choice of shown notes by its
// view type; a label left with no note or no shown row is removed. Answers whether the rows
// changed; false, with nothing written, for anything that is not a notes label.
bool update_label_parameters(notes_context* context, Archi_frame::Archi_label* label,
                             std::unique_ptr<notes_list> notes);
} // namespace label_parameters
