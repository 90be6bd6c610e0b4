/*
 * Reads and changes a column through its host record. Sizes, short text and attribute indexes map
 * straight to fields; the fill lookup goes further and asks the current project's spec cache for
 * the attribute behind an index. Each of the two sides has one field that serves fills and
 * composites alike, so the fill and composite methods work on the same storage. Gables are kept
 * outside the record and are not copied with it.
 */
#include "framework/elements/archi_column.h"

#include <new>

#include "framework/core/application_services.h"
#include "framework/geometry/archi_point.h"
#include "framework/library/archi_spec_cache.h"

namespace Archi_frame
{
Archi_column::Archi_column() : Archi_memo_element(HOST_TYPE_COLUMN, true) {}

Archi_column::Archi_column(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// The memo parts are built empty and only the record element is copied. Archi_memo is named here
// because, as a virtual base, it is constructed by the most derived class.
Archi_column::Archi_column(const Archi_column& other)
    : Archi_memo(), Archi_memo_element(other), Archi_gable_memo()
{
}

Archi_column::~Archi_column() = default;

Archi_element* Archi_column::make_from_host(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    return new (std::nothrow) Archi_column(record, drawing, neig);
}

void register_column_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_COLUMN] = &Archi_column::make_from_host;
}

Archi_attribute* Archi_column::get_fill_attribute(std::int32_t side)
{
    // Always a fill: a composite's negated index names no fill.
    project_services* project = current_project();
    // Without a project or a cache there is nothing to look up in; callers have to expect null.
    if (project == nullptr || project->get_spec_cache() == nullptr)
        return nullptr;
    return project->get_spec_cache()->cached_attribute(get_fill_index(side), HOST_ATTR_FILL);
}

std::int16_t Archi_column::get_fill_index(std::int32_t side)
{
    // Side 0 is the first field; any other number, 2 or -1 included, gives the second.
    return side == 0 ? record.fill_side_0 : record.fill_side_1;
}

bool Archi_column::get_length(double& value)
{
    value = record.length;
    return true;
}

bool Archi_column::get_width(double& value)
{
    value = record.width;
    return true;
}

bool Archi_column::get_height(double& value)
{
    value = record.height;
    return true;
}

bool Archi_column::get_centre(Archi_point& centre)
{
    // The whole point is replaced, so z becomes 0 whatever it held before.
    centre = Archi_point(record.origin.x, record.origin.y, 0.0);
    return true;
}

std::string Archi_column::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_column::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    set_modified();
}

bool Archi_column::uses_pen(const Archi_attribute* attribute)
{
    const host_column_record& r = record;
    // All six pens are compared, and set_pen() writes the same six, so a pen field added to one
    // list belongs in both.
    return uses_fields(attribute, {r.pen_1, r.pen_2, r.pen_3, r.pen_4, r.pen_5, r.pen_6});
}

bool Archi_column::uses_material(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.material});
}

bool Archi_column::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

bool Archi_column::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_side_0, record.fill_side_1});
}

bool Archi_column::uses_composite(const Archi_attribute* attribute)
{
    // The same fields as in uses_fill(), since a side holds either a fill's index or a composite's
    // negated one.
    return uses_fields(attribute, {record.fill_side_0, record.fill_side_1});
}

void Archi_column::set_pen(const Archi_attribute* attribute)
{
    host_column_record& r = record;
    set_fields(attribute, {&r.pen_1, &r.pen_2, &r.pen_3, &r.pen_4, &r.pen_5, &r.pen_6});
}

void Archi_column::set_material(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material});
}

void Archi_column::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_column::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_side_0, &record.fill_side_1});
}

void Archi_column::set_composite(const Archi_attribute* attribute)
{
    // Overwrites both sides, including fills set before by set_fill(): the later call wins because
    // the storage is shared.
    set_fields(attribute, {&record.fill_side_0, &record.fill_side_1});
}

void Archi_column::set_fill_1(const Archi_attribute* attribute)
{
    // The setter numbers start at 1 and the sides at 0: this field is what get_fill_index(0)
    // returns.
    set_fields(attribute, {&record.fill_side_0});
}

void Archi_column::set_composite_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_side_0});
}

void Archi_column::set_fill_2(const Archi_attribute* attribute)
{
    // The field that get_fill_index(1) reads.
    set_fields(attribute, {&record.fill_side_1});
}

void Archi_column::set_composite_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_side_1});
}

void Archi_column::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_column::set_material_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material});
}

void Archi_column::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_column::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_column::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_column::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

void Archi_column::set_pen_5(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_5});
}

void Archi_column::set_pen_6(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_6});
}
} // namespace Archi_frame
