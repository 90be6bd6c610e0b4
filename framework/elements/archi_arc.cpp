/*
 * Turns host arc records into wrapper objects and maps pen questions and changes onto the record's
 * two pen fields. Objects come either from a host record through make_from_host, which
 * register_arc_creators enters in the factory, or from an arc description laid over the host's
 * defaults. Centre, radius, line type and short text are answered by the curve base class.
 */
#include "framework/elements/archi_arc.h"

#include <cstddef>
#include <new>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
Archi_arc::Archi_arc() : Archi_curve_element(HOST_TYPE_ARC, true) {}

Archi_arc::Archi_arc(std::int32_t type_id) : Archi_curve_element(type_id, false) {}

Archi_arc::Archi_arc(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_curve_element(record, drawing, neig)
{
}

Archi_arc::Archi_arc(const host_arc_description& description) : Archi_curve_element(0, false)
{
    host_element defaults;
    if (load_defaults(defaults, HOST_TYPE_ARC))
        take_back(defaults);
    // The description is copied after take_back(), so its values win over the defaults; fields it
    // does not set keep what the defaults gave.
    record.line_type = description.line_type;
    record.flag = description.flag;
    record.extra_value = description.extra_value;
    record.centre = description.centre;
    record.radius = description.radius;
    record.begin_angle = description.begin_angle;
    record.end_angle = description.end_angle;
    record.axis = description.axis;
    record.ratio = description.ratio;
}

Archi_element* Archi_arc::make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig)
{
    // A NaN ratio is not 1.0 either: an elliptic arc. The field is read by its offset: the full
    // record is no arc record.
    if (record_steps::field_at<double>(record, offsetof(host_arc_record, ratio)) == 1.0)
        return new (std::nothrow) Archi_arc(record, drawing, neig);
    // A ratio of 0.5 ends here; a failed allocation gives null instead of throwing.
    return new (std::nothrow) Archi_ellipse_arc(record, drawing, neig);
}

bool Archi_arc::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen, record.pen_2});
}

void Archi_arc::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen, &record.pen_2});
}

void register_arc_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_ARC] = &Archi_arc::make_from_host;
}
} // namespace Archi_frame
