/*
 * Wraps the host's hotspots for the element model: a factory entry builds the wrapper from a host
 * record, and the pen queries, pen changes and the centre all work on that record.
 */
#include "framework/elements/archi_hotspot.h"

#include <new>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
Archi_hotspot::Archi_hotspot() : Archi_record_element(HOST_TYPE_HOTSPOT, true) {}

Archi_hotspot::Archi_hotspot(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_record_element(record, drawing, neig)
{
}

Archi_hotspot::~Archi_hotspot() = default;

Archi_element* Archi_hotspot::make_from_host(const host_element& record, Archi_drawing* drawing,
                                             const host_neig* neig)
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) Archi_hotspot(record, drawing, neig);
}

void register_hotspot_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_HOTSPOT] = &Archi_hotspot::make_from_host;
}

bool Archi_hotspot::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen});
}

void Archi_hotspot::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen});
}

void Archi_hotspot::set_pen_1(const Archi_attribute* attribute)
{
    // The record has a single pen, so this changes the same field as set_pen.
    set_fields(attribute, {&record.pen});
}

bool Archi_hotspot::get_centre(Archi_point& centre)
{
    centre = Archi_point(record.position.x, record.position.y, 0.0);
    return true;
}
} // namespace Archi_frame
