#pragma once
// The user's notes library as the stand-in loads it: the library parts "Vantrel Quillmark
// Schedule" (the table of notes, also the project's notes store) and "Vantrel Quillmark Label"
// (the notes label), with the parameters the add-on reads and writes. The parts' drawing scripts
// are not modelled; the label's script work that the add-on depends on is a C++ function here.
#include <cstdint>
#include <vector>

#include "host/library_parts.h"

namespace vqhost
{
constexpr const char16_t* quillmark_schedule_name = u"Vantrel Quillmark Schedule";
constexpr const char16_t* quillmark_label_name = u"Vantrel Quillmark Label";

VQHOST_API library_part quillmark_schedule_part();
VQHOST_API library_part quillmark_label_part();

// Both parts added to the loaded libraries (parts already there by name are kept); answers the
// schedule's library index.
VQHOST_API std::int32_t load_quillmark_parts();
// Both parts taken out of the loaded libraries, so that the add-on meets its "not in the loaded
// libraries" paths. Library indexes of the other parts do not change (the slots stay, unnamed).
VQHOST_API void unload_quillmark_parts();

// What the label's script keeps of the rows it shows: the all_ arrays, grouped by category in the
// order of the rows, from Keys, Guids, Descriptions and key_on.
VQHOST_API void evaluate_quillmark_label(std::vector<stored_parameter>& parameters);
} // namespace vqhost
