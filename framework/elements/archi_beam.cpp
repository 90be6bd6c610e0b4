/*
 * Answers questions about a beam straight from its host record and writes attribute changes back
 * into that record's fields. Elements enter through make_from_host, which register_beam_creators
 * puts into the factory. The uses_ methods pass field values to uses_fields, while the set_
 * methods pass field addresses to set_fields, so a group listed in one has to match its partner in
 * the other. The geometry methods read the record and always return true.
 */
#include "framework/elements/archi_beam.h"

#include <cmath>
#include <new>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
Archi_beam::Archi_beam() : Archi_memo_element(HOST_TYPE_BEAM, true) {}

Archi_beam::Archi_beam(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// Only the element part is taken from the other beam. Archi_memo and Archi_gable_memo are built
// afresh, so the copy does not take over gables already loaded there.
Archi_beam::Archi_beam(const Archi_beam& other) : Archi_memo(), Archi_memo_element(other), Archi_gable_memo()
{
}

Archi_beam::~Archi_beam() = default;

Archi_element* Archi_beam::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_beam(record, drawing, neig);
}

void register_beam_creators(element_factory_map& factory)
{
    // Assignment replaces a creator entered earlier for the same type.
    factory[HOST_TYPE_BEAM] = &Archi_beam::make_from_host;
}

bool Archi_beam::get_length(double& value)
{
    // Length in plan only: from (0, 0) to (3, 4) dx is -3 and dy is -4, giving 5. The sign does
    // not matter because both are squared, and a beam whose ends coincide gives 0.
    const double dx = record.begin.x - record.end.x;
    const double dy = record.begin.y - record.end.y;
    value = std::sqrt(dx * dx + dy * dy);
    return true;
}

bool Archi_beam::get_width(double& value)
{
    value = record.width;
    return true;
}

bool Archi_beam::get_height(double& value)
{
    value = record.height;
    return true;
}

bool Archi_beam::get_centre(Archi_point& centre)
{
    // Only x and y are written, so z keeps whatever the caller's point held. Ends (0, 0) and (4,
    // 2) give (2, 1).
    centre.set_x((record.begin.x + record.end.x) / 2);
    centre.set_y((record.begin.y + record.end.y) / 2);
    return true;
}

std::string Archi_beam::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_beam::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    // The text helper is given the field alone and knows no element, so the change has to be
    // marked here.
    set_modified();
}

bool Archi_beam::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_3, record.pen_4, record.pen_5});
}

bool Archi_beam::uses_material(const Archi_attribute* attribute)
{
    const host_beam_record& r = record;
    return uses_fields(attribute, {r.material_1, r.material_2, r.material_3, r.material_4, r.material_5});
}

bool Archi_beam::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type_1, record.line_type_2, record.line_type_3});
}

bool Archi_beam::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill});
}

void Archi_beam::set_pen(const Archi_attribute* attribute)
{
    // The same four fields as in uses_pen; pen_2 is not among them and is reached through
    // set_pen_2.
    set_fields(attribute, {&record.pen_1, &record.pen_3, &record.pen_4, &record.pen_5});
}

void Archi_beam::set_material(const Archi_attribute* attribute)
{
    host_beam_record& r = record;
    set_fields(attribute, {&r.material_1, &r.material_2, &r.material_3, &r.material_4, &r.material_5});
}

void Archi_beam::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type_1, &record.line_type_2, &record.line_type_3});
}

void Archi_beam::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill});
}

void Archi_beam::set_fill_1(const Archi_attribute* attribute)
{
    // A beam has one fill field here, so this does the same as set_fill.
    set_fields(attribute, {&record.fill});
}

void Archi_beam::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type_1});
}

void Archi_beam::set_line_type_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type_2});
}

void Archi_beam::set_line_type_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type_3});
}

void Archi_beam::set_material_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_4});
}

void Archi_beam::set_material_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_2});
}

void Archi_beam::set_material_5(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_5});
}

void Archi_beam::set_material_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1});
}

void Archi_beam::set_material_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_3});
}

void Archi_beam::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_beam::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_beam::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_beam::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

void Archi_beam::set_pen_5(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_5});
}
} // namespace Archi_frame
