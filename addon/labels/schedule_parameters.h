#pragma once
// The table parameters of a placed notes schedule ("Vantrel Quillmark Schedule"): one row per note
// in `all_keys_desc` (key, short description, the long description in four cells of 250 UTF-16
// units, specification reference, category) and its duplicate mark in `all_keys_duplicate`.
#include <cstdint>
#include <memory>

namespace Archi_frame
{
class Archi_parameter_memo;
}
class notes_list;

namespace schedule_parameters
{
constexpr std::int32_t columns = 8;

// Writes data_from_labels (true) and the table from the notes, in the list's order; the list is
// consumed. An empty list leaves one row whose cells are all empty and whose mark is false. The
// object is not stored here. A parameter the part lacks raises the parameter exception.
void write_schedule_parameters(Archi_frame::Archi_parameter_memo& schedule,
                               std::unique_ptr<notes_list> notes);
} // namespace schedule_parameters
