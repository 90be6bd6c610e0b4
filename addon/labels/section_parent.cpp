/*
 * Finds what a section element was cut from through a checked downcast.
 */
#include "addon/labels/section_parent.h"

#include <cstring>

#include "framework/elements/archi_section_element.h"
#include "framework/model/archi_element.h"

bool section_parent(Archi_frame::Archi_element& element, host_guid& parent, std::int32_t& parent_type)
{
    // Cleared first, so an element of another kind leaves no stale parent behind.
    parent = host_guid{};
    parent_type = 0;
    const auto* section = dynamic_cast<const Archi_frame::Archi_section_element*>(&element);
    if (section == nullptr)
        return false;
    parent = section->get_parent_guid();
    parent_type = section->get_parent_type();
    const host_guid none{};
    // An all-zero GUID counts as no parent.
    return std::memcmp(&parent, &none, sizeof none) != 0;
}
