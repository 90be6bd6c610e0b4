/*
 * Builds circles and ellipses over one record layout and keeps the pen and centre in it. The
 * factory path picks the class by the ratio alone, so the constructors that describe a true circle
 * set the ratio to 1 themselves.
 */
#include "framework/elements/archi_circle.h"

#include <cstddef>
#include <new>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
Archi_circle::Archi_circle() : Archi_curve_element(HOST_TYPE_CIRCLE, true)
{
    // Runs after the base has read the defaults, so size and place left from the host's settings
    // do not survive, while pen and line type do.
    record.centre = host_coord{0.0, 0.0};
    record.radius = 0.0;
    record.axis = 0.0;
    record.ratio = 1.0;
}

Archi_circle::Archi_circle(Archi_point centre, double radius) : Archi_curve_element(HOST_TYPE_CIRCLE, false)
{
    record.centre = host_coord{centre.get_x(), centre.get_y()};
    record.radius = radius;
    record.axis = 0.0;
    // With no defaults read the ratio would stay 0, and make_from_host would take such a record
    // for an ellipse.
    record.ratio = 1.0;
}

Archi_circle::Archi_circle(std::int32_t type_id) : Archi_curve_element(type_id, false) {}

Archi_circle::Archi_circle(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_curve_element(record, drawing, neig)
{
}

Archi_element* Archi_circle::make_from_host(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    // A NaN ratio is not 1.0 either: an ellipse. The field is read by its offset: the full record
    // is no circle record.
    if (record_steps::field_at<double>(record, offsetof(host_circle_record, ratio)) == 1.0)
        return new (std::nothrow) Archi_circle(record, drawing, neig);
    return new (std::nothrow) Archi_ellipse(record, drawing, neig);
}

bool Archi_circle::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen});
}

void Archi_circle::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen});
}

void Archi_circle::set_centre(Archi_point centre)
{
    record.centre = host_coord{centre.get_x(), centre.get_y()};
}

void register_circle_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_CIRCLE] = &Archi_circle::make_from_host;
}
} // namespace Archi_frame
