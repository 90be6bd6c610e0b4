#include "framework/elements/archi_slab.h"

#include <cmath>
#include <new>

#include "framework/elements/archi_polygon_answers.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
Archi_slab::Archi_slab() : Archi_memo_element(HOST_TYPE_SLAB, true) {}

Archi_slab::Archi_slab(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_slab::Archi_slab(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing)
    : Archi_memo_element(record, drawing, nullptr)
{
    set_loaded(Archi_polygon_memo::read_from_host_memo(this->record.polygon, memo));
}

Archi_slab::~Archi_slab() = default;

Archi_element* Archi_slab::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_slab(record, drawing, neig);
}

void register_slab_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_SLAB] = &Archi_slab::make_from_host;
}

// ---- element operations

Archi_attribute* Archi_slab::get_fill_attribute(std::int32_t)
{
    return record_steps::fill_or_composite_attribute(record.fill_or_composite);
}

std::int16_t Archi_slab::get_fill_index(std::int32_t)
{
    return record.fill_or_composite;
}

bool Archi_slab::get_polygon(Archi_poly_collection& polygons)
{
    return polygon_answers::append(get_polygon(), polygons);
}

bool Archi_slab::get_length(double& value)
{
    return polygon_answers::extent(get_polygon(), 0, value);
}

bool Archi_slab::get_width(double& value)
{
    return polygon_answers::extent(get_polygon(), 1, value);
}

bool Archi_slab::get_height(double& value)
{
    value = record.height;
    return true;
}

bool Archi_slab::get_centre(Archi_point& centre)
{
    return polygon_answers::centre(get_polygon(), centre);
}

std::string Archi_slab::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_slab::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    set_modified();
}

// ---- attributes

bool Archi_slab::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2, record.pen_3, record.pen_4});
}

bool Archi_slab::uses_material(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.material_1, record.material_2, record.material_3});
}

bool Archi_slab::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

bool Archi_slab::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_or_composite});
}

bool Archi_slab::uses_composite(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_or_composite});
}

void Archi_slab::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4});
}

void Archi_slab::set_material(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1, &record.material_2, &record.material_3});
}

void Archi_slab::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_slab::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_slab::set_composite(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_slab::set_fill_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_slab::set_composite_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_slab::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_slab::set_material_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1});
}

void Archi_slab::set_material_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_2});
}

void Archi_slab::set_material_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_3});
}

void Archi_slab::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_slab::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_slab::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_slab::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

// ---- helpers

std::string Archi_slab::get_fill_name()
{
    const Archi_attribute* fill = get_fill_attribute(0);
    return fill != nullptr ? fill->get_head_name() : std::string();
}

Archi_point Archi_slab::direction_vector() const
{
    const double a = record.direction[0];
    const double b = record.direction[1];
    const double length = std::sqrt(a * a + b * b);
    // A zero pair names no direction: the slab keeps the plan's x axis.
    if (record.direction_flag == 0 || round_to_decimals(length, coordinate_decimals) == 0.0)
        return Archi_point(1, 0, 0);
    return Archi_point(-b / length, a / length, 0);
}

// ---- memo

bool Archi_slab::memo_defaults()
{
    return has_polygon();
}

bool Archi_slab::read_memo_parts(const host_element_memo& memo)
{
    return Archi_polygon_memo::read_from_host_memo(record.polygon, memo);
}

bool Archi_slab::write_memo_parts(host_element_memo& memo)
{
    return Archi_polygon_memo::write_to_host_memo(record.polygon, memo, false, false);
}
} // namespace Archi_frame
