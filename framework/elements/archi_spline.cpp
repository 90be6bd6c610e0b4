/*
 * Maps attribute queries and edits of a spline onto the pen and line type fields of its host
 * record, and gives the factory the function that wraps a host spline. The general setters write
 * every matching field, while the numbered ones write a single field.
 */
#include "framework/elements/archi_spline.h"

#include <new>

namespace Archi_frame
{
Archi_spline::Archi_spline() : Archi_memo_element(HOST_TYPE_SPLINE, false) {}

Archi_spline::Archi_spline(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// The spline memo is default-constructed instead of copied, so the curve data of the other object
// is not carried over here.
Archi_spline::Archi_spline(const Archi_spline& other)
    : Archi_memo(), Archi_memo_element(other), Archi_spline_memo()
{
}

Archi_element* Archi_spline::make_from_host(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    // Gives null when the allocation fails, as no exception is thrown.
    return new (std::nothrow) Archi_spline(record, drawing, neig);
}

void register_spline_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_SPLINE] = &Archi_spline::make_from_host;
}

std::string Archi_spline::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_spline::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    // The helper above sees only the text field and not the element, so the change has to be
    // marked here.
    set_modified();
}

bool Archi_spline::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2});
}

bool Archi_spline::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

void Archi_spline::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2});
}

void Archi_spline::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_spline::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_spline::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_spline::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}
} // namespace Archi_frame
