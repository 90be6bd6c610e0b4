#include "framework/elements/archi_roof.h"

#include <cmath>
#include <new>

#include "framework/elements/archi_polygon_answers.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
Archi_roof::Archi_roof() : Archi_memo_element(HOST_TYPE_ROOF, false) {}

Archi_roof::Archi_roof(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_roof::Archi_roof(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing)
    : Archi_memo_element(record, drawing, nullptr)
{
    set_loaded(Archi_roof_memo::read_from_host_memo(this->record.polygon, memo));
}

Archi_roof& Archi_roof::operator=(const Archi_roof& other)
{
    if (this == &other)
        return *this;
    record = other.record;
    Archi_element::operator=(other);
    Archi_roof_memo::operator=(other);
    return *this;
}

Archi_roof::~Archi_roof() = default;

Archi_element* Archi_roof::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_roof(record, drawing, neig);
}

Archi_roof* Archi_roof::from_element(Archi_element* element)
{
    return dynamic_cast<Archi_roof*>(element);
}

void register_roof_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_ROOF] = &Archi_roof::make_from_host;
}

// ---- element operations

Archi_attribute* Archi_roof::get_fill_attribute(std::int32_t)
{
    return record_steps::fill_or_composite_attribute(record.fill_or_composite);
}

std::int16_t Archi_roof::get_fill_index(std::int32_t)
{
    return record.fill_or_composite;
}

bool Archi_roof::get_polygon(Archi_poly_collection& polygons)
{
    return polygon_answers::append(get_polygon(), polygons);
}

bool Archi_roof::get_extra_value(double& value)
{
    value = record.slope_angle;
    return true;
}

bool Archi_roof::get_length(double& value)
{
    return polygon_answers::extent(get_polygon(), 0, value);
}

bool Archi_roof::get_width(double& value)
{
    return polygon_answers::extent(get_polygon(), 1, value);
}

bool Archi_roof::get_centre(Archi_point& centre)
{
    return polygon_answers::centre(get_polygon(), centre);
}

std::string Archi_roof::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_roof::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    set_modified();
}

// ---- attributes

bool Archi_roof::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2, record.pen_3, record.pen_4});
}

bool Archi_roof::uses_material(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.material_1, record.material_2, record.material_3});
}

bool Archi_roof::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

bool Archi_roof::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_or_composite});
}

bool Archi_roof::uses_composite(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_or_composite});
}

void Archi_roof::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4});
}

void Archi_roof::set_material(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1, &record.material_2, &record.material_3});
}

void Archi_roof::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_roof::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_roof::set_composite(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_roof::set_fill_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_roof::set_composite_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_roof::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_roof::set_material_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1});
}

void Archi_roof::set_material_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_2});
}

void Archi_roof::set_material_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_3});
}

void Archi_roof::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_roof::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_roof::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_roof::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

// ---- the roof plane

std::string Archi_roof::get_fill_name()
{
    const Archi_attribute* fill = get_fill_attribute(0);
    return fill != nullptr ? fill->get_head_name() : std::string();
}

Archi_segment Archi_roof::get_pivot_segment() const
{
    return Archi_segment(Archi_point(record.pivot_begin, record.pivot_height),
                         Archi_point(record.pivot_end, record.pivot_height));
}

void Archi_roof::set_pivot_segment(const Archi_segment& segment)
{
    const host_sector sector = segment_to_sector(segment);
    record.pivot_begin = sector.c1;
    record.pivot_end = sector.c2;
    record.pivot_height = (segment.start().z + segment.end().z) / 2.0;
}

host_sector Archi_roof::segment_to_sector(const Archi_segment& segment)
{
    return host_sector{{segment.start().x, segment.start().y}, {segment.end().x, segment.end().y}};
}

Archi_point Archi_roof::pivot_normal() const
{
    const Archi_segment pivot(Archi_point(record.pivot_begin, 0.0), Archi_point(record.pivot_end, 0.0));
    // A pivot line without length has no side: the normal stays on the plan's x axis.
    if (round_to_decimals(pivot.length_2d(), coordinate_decimals) == 0.0)
        return Archi_point(1, 0, 0);
    const Archi_point d = pivot.direction();
    return Archi_point(d.y, -d.x, 0);
}

Archi_point Archi_roof::fall_direction() const
{
    const Archi_point n = pivot_normal();
    if ((record.side_flag == 1) != (record.slope_angle < 0.0))
        return n;
    return Archi_point(-n.x, -n.y, 0);
}

Archi_point Archi_roof::rise_direction() const
{
    const Archi_point n = pivot_normal();
    if ((record.side_flag == 0) != (record.slope_angle < 0.0))
        return n;
    return Archi_point(-n.x, -n.y, 0);
}

double Archi_roof::height_at(Archi_point point) const
{
    const Archi_plane plane(Archi_point(record.pivot_begin, 0.0), fall_direction());
    point += plane.origin_shift();
    point *= plane.rotation_to_local();
    return point.y * std::tan(std::fabs(record.slope_angle)) + record.pivot_height + record.height_offset;
}

double Archi_roof::level_at(Archi_point point) const
{
    story_list stories;
    return height_at(point) + stories.find_story(get_floor_index()).get_level();
}

double Archi_roof::top_level()
{
    const Archi_polygon* polygon = get_polygon();
    if (polygon == nullptr)
        return level_at(Archi_point(record.pivot_begin, 0.0));
    Archi_polygon turned(*polygon);
    const Archi_plane plane(Archi_point(0, 0, 0), rise_direction());
    turned += plane.origin_shift();
    turned *= plane.rotation_to_local();
    Archi_point highest = turned.bounding_rect().min;
    highest *= plane.rotation_from_local();
    highest -= plane.origin_shift();
    return level_at(highest);
}

// ---- memo

bool Archi_roof::memo_defaults()
{
    return Archi_roof_memo::load_defaults();
}

bool Archi_roof::read_memo_parts(const host_element_memo& memo)
{
    return Archi_roof_memo::read_from_host_memo(record.polygon, memo);
}

bool Archi_roof::write_memo_parts(host_element_memo& memo)
{
    return Archi_roof_memo::write_to_host_memo(record.polygon, memo);
}
} // namespace Archi_frame
