#include "addon/labels/section_parent.h"

#include "framework/model/archi_element.h"

bool section_parent(Archi_frame::Archi_element& element, host_guid& parent, std::int32_t& parent_type)
{
    // Section elements have no wrapper class yet: none names a parent.
    (void)element;
    parent = host_guid{};
    parent_type = 0;
    return false;
}
