#pragma once
// The model element behind a section element: the GUID and type of the element it was cut from.
#include <cstdint>

#include "host/api.h"

namespace Archi_frame
{
class Archi_element;
}

// False when the element is no section element or names no parent.
bool section_parent(Archi_frame::Archi_element& element, host_guid& parent, std::int32_t& parent_type);
