#pragma once
// What the palettes' pages read from the host alike: the add-on's texts of alerts and undoable
// operations, the project's plan, the notes label part and the host's selection.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api.h"

namespace Archi_frame
{
class Archi_plan;
}

namespace palette_support
{
constexpr std::int32_t label_type = 16;

// Item of the string list 32430 (with the language offset).
std::string text(std::int16_t item);
Archi_frame::Archi_plan* plan();
// The library index of "Vantrel Quillmark Label"; 0 when it is not in the loaded libraries.
std::int32_t label_part_index();
// The neighbour records of the host's selection, in order; false when the host cannot tell.
bool selection(std::vector<host_neig>& out);
} // namespace palette_support
