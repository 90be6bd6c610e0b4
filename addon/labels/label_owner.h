#pragma once
// The owner GUID of a notes label: the model element behind the section element a label was placed
// on, kept in the label's user data (version 2, flags 0, the 16 GUID bytes), because the host does
// not link labels to section elements. Older labels keep an element reference of an older release
// instead, which is converted once.
#include "host/api.h"

namespace Archi_frame
{
class Archi_element;
}

namespace label_owner
{
constexpr std::int16_t version = 2;

// True when the host stored it.
bool set_label_owner_guid(const Archi_frame::Archi_element& label, const host_guid& owner);
// The null GUID when the label names no owner, or when its data are too short to hold one.
host_guid get_label_owner_guid(const Archi_frame::Archi_element& label);
} // namespace label_owner
