/*
 * Answers questions about a line from its record: length and midpoint are computed from the two
 * end points, while pens and line type are compared or written through the field helpers of the
 * base. Two answers need more than the record: the line type's attribute is looked up in the
 * project's cache, and a dimension point is requested from the host with the element's index and
 * GUID. New wrappers come from the creator registered for the line type.
 */
#include "framework/elements/archi_line.h"

#include <new>

#include "framework/core/application_services.h"
#include "framework/geometry/archi_point.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/neig_dimension_point.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
Archi_line::Archi_line() : Archi_record_element(HOST_TYPE_LINE, true) {}

Archi_line::Archi_line(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_record_element(record, drawing, neig)
{
}

Archi_element* Archi_line::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    // The nothrow form gives null when memory runs out, so a caller has to check the result.
    return new (std::nothrow) Archi_line(record, drawing, neig);
}

bool Archi_line::get_length(double& value)
{
    // Measured in plan with both z values at 0: ends (0, 0) and (3, 4) give 5.
    value = Archi_point(record.begin, 0.0).distance_2d(Archi_point(record.end, 0.0));
    return true;
}

bool Archi_line::get_centre(Archi_point& centre)
{
    // Only x and y are written, so the point keeps the z it came in with.
    centre.set_x((record.begin.x + record.end.x) / 2);
    centre.set_y((record.begin.y + record.end.y) / 2);
    return true;
}

bool Archi_line::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen, record.pen_2});
}

bool Archi_line::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

void Archi_line::set_pen(const Archi_attribute* attribute)
{
    // Both pens take the same attribute; set_pen_1 and set_pen_2 change one alone.
    set_fields(attribute, {&record.pen, &record.pen_2});
}

void Archi_line::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

Archi_attribute* Archi_line::get_line_type_attribute()
{
    project_services* project = current_project();
    if (project == nullptr || project->get_spec_cache() == nullptr)
        return nullptr;
    return project->get_spec_cache()->get_attribute(record.line_type, HOST_ATTR_LINE_TYPE);
}

std::string Archi_line::get_line_type_name()
{
    const Archi_attribute* line_type = get_line_type_attribute();
    return line_type != nullptr ? line_type->get_head_name() : std::string();
}

bool Archi_line::get_dimension_point(std::int32_t point_index, Archi_dimension_point& point)
{
    host_dimension_point record_of_point{};
    // The host fills a local record, and the caller's point is assigned only after success.
    if (!neig_dimension_point(HOST_NEIG_LINE_POINT, HOST_TYPE_LINE, get_index(), get_guid(), point_index,
                              record_of_point))
        return false;
    point = Archi_dimension_point(record_of_point);
    return true;
}

void register_line_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_LINE] = &Archi_line::make_from_host;
}
} // namespace Archi_frame
