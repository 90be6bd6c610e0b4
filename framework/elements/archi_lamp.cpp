/*
 * Adds lamps to the element model as a kind of object: they share the object's record and
 * behaviour, and bring their own copy rule, a creator from the tool defaults and a factory entry.
 */
#include "framework/elements/archi_lamp.h"

#include <new>

#include "framework/library/lib_part_creators.h"

namespace Archi_frame
{
Archi_lamp::Archi_lamp(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_object(record, drawing, neig)
{
}

Archi_lamp::Archi_lamp(const Archi_object& other) : Archi_memo(), Archi_object(other)
{
    // The copy starts unloaded whatever the source's state; copying a lamp passes through here as
    // well.
    set_loaded(false);
}

Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_lamp(static_cast<const Archi_object&>(other)) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_lamp(record, drawing, neig);
}

Archi_element* Archi_lamp::create_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    return make_from_tool_defaults<Archi_lamp, host_object_record>(HOST_TYPE_LAMP, libpart, variation);
}

void register_lamp_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_LAMP] = &Archi_lamp::make_from_host;
}
} // namespace Archi_frame
