/*
 * Answers questions about a hatch, changes its attributes and splits it into pieces. The outline
 * lies in the polygon memo and the pens, line type, fill and direction in the record;
 * polygon_counts in the record links the two when the memo is read or written. Length, width and
 * centre all come from the polygon's bounding box. For a cut, make_cutter gives an empty cutter,
 * set_element hands it the hatch's polygon, and make_piece turns a resulting piece into a hatch of
 * its own.
 */
#include "framework/elements/archi_hatch.h"

#include <cmath>
#include <new>

#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/neig_dimension_point.h"

namespace Archi_frame
{
Archi_hatch::Archi_hatch() : Archi_memo_element(HOST_TYPE_HATCH, true) {}

Archi_hatch::Archi_hatch(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_hatch::Archi_hatch(const Archi_hatch& other)
    : Archi_memo(), Archi_memo_element(other), Archi_polygon_memo(other)
{
}

Archi_element* Archi_hatch::make_from_host(const host_element& record, Archi_drawing* drawing,
                                           const host_neig* neig)
{
    return new (std::nothrow) Archi_hatch(record, drawing, neig);
}

void register_hatch_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_HATCH] = &Archi_hatch::make_from_host;
}

// ---- memo

bool Archi_hatch::read_memo_parts(const host_element_memo& memo)
{
    return Archi_polygon_memo::read_from_host_memo(record.polygon_counts, memo);
}

bool Archi_hatch::write_memo_parts(host_element_memo& memo)
{
    return Archi_polygon_memo::write_to_host_memo(record.polygon_counts, memo, false, true);
}

// ---- geometry

bool Archi_hatch::polygon_box(Archi_rect& box)
{
    // The memo class is named because the get_polygon of this class, which fills a collection,
    // hides the one without arguments.
    const Archi_polygon* polygon = Archi_polygon_memo::get_polygon();
    if (polygon == nullptr)
        return false;
    box = polygon->bounding_rect();
    return true;
}

// The result is true even without a polygon; the collection is then left as it was, so a caller
// who needs one must look at what was added.
bool Archi_hatch::get_polygon(Archi_poly_collection& polygons)
{
    if (const Archi_polygon* polygon = Archi_polygon_memo::get_polygon())
        polygons.add(*polygon);
    return true;
}

bool Archi_hatch::get_length(double& value)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    // Measured along the x axis, not along the hatch's own direction: a box from (1, 2) to (5, 4)
    // has length 4 and width 2.
    value = box.extent(0);
    return true;
}

bool Archi_hatch::get_width(double& value)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    value = box.extent(1);
    return true;
}

bool Archi_hatch::get_centre(Archi_point& centre)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    // The middle of the box, (3, 3) for a box from (1, 2) to (5, 4). For an L-shaped polygon it
    // can lie outside the outline.
    centre = Archi_segment(box.min, box.max).mid_point();
    return true;
}

void Archi_hatch::get_normal(Archi_point& normal) const
{
    Archi_point vector(1.0, 0.0, 0.0);
    // A quarter turn takes (x, y) to (-y, x). A direction of (3, 4) gives (-4, 3), whose square is
    // 25, so f is 0.2 and the normal is (-0.8, 0.6). Without an own direction the x axis itself
    // passes through unchanged.
    if (record.own_direction != 0)
        vector = Archi_point(-record.direction.y, record.direction.x, 0.0);
    const double square = vector.x * vector.x + vector.y * vector.y;
    // A direction of no length has no normal: the x axis stays.
    if (square > 0.0)
    {
        const double f = std::sqrt(1.0 / square);
        vector *= Archi_matrix(f, 0.0, 0.0, 0.0, f, 0.0, 0.0, 0.0, 0.0);
    }
    else
        vector = Archi_point(1.0, 0.0, 0.0);
    normal = vector;
}

bool Archi_hatch::get_dimension_point(std::int32_t vertex, Archi_dimension_point& point) const
{
    // The host finds the hatch by index and GUID and is not given the polygon held here. The
    // vertex is narrowed to 16 bits, so it has to fit that range to arrive as given.
    host_dimension_point record_of_point{};
    if (!neig_dimension_point(HOST_NEIG_HATCH_VERTEX, HOST_TYPE_HATCH, get_index(), get_guid(),
                              static_cast<std::int16_t>(vertex), record_of_point))
        return false;
    point = Archi_dimension_point(record_of_point);
    return true;
}

// ---- attributes

Archi_attribute* Archi_hatch::get_fill_attribute(std::int32_t)
{
    // A composite in the field names no fill.
    return record.fill > 0 ? record_steps::fill_or_composite_attribute(record.fill) : nullptr;
}

// This is the raw field, which may also hold a composite. A value that is not positive is one for
// which get_fill_attribute gives null.
std::int16_t Archi_hatch::get_fill_index(std::int32_t)
{
    return record.fill;
}

std::string Archi_hatch::get_fill_name()
{
    // The side is ignored by get_fill_attribute, so 0 is as good as another value.
    const Archi_attribute* fill = get_fill_attribute(0);
    return fill != nullptr ? fill->get_head_name() : std::string();
}

std::string Archi_hatch::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_hatch::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    // The helper sees just the text field, so the element has to be marked as modified here.
    set_modified();
}

// The cutter does not know this hatch yet: until set_element is called with it, make_piece gives
// null.
Archi_hatch_cutter* Archi_hatch::make_cutter()
{
    return new (std::nothrow) Archi_hatch_cutter();
}

bool Archi_hatch::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2, record.pen_3, record.pen_4});
}

bool Archi_hatch::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

bool Archi_hatch::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill});
}

bool Archi_hatch::uses_composite(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill});
}

void Archi_hatch::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4});
}

void Archi_hatch::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_hatch::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill});
}

// Fill and composite share one field, so a hatch has one or the other and setting either replaces
// what was there.
void Archi_hatch::set_composite(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill});
}

void Archi_hatch::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_hatch::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_hatch::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_hatch::set_fill_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill});
}

void Archi_hatch::set_composite_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill});
}

void Archi_hatch::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_hatch::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

// ---- the cutter

bool Archi_hatch_cutter::set_element(Archi_element* element)
{
    // Assigned before the test, so an element of another kind also drops the hatch of an earlier
    // call. The pointer is not owned: the hatch must outlive the making of the pieces.
    hatch = Archi_hatch::cast(element);
    if (hatch == nullptr)
        return false;
    const Archi_polygon* polygon = static_cast<Archi_polygon_memo*>(hatch)->get_polygon();
    if (polygon == nullptr)
        return false;
    set_polygon(*polygon);
    return true;
}

Archi_element* Archi_hatch_cutter::make_piece(std::int32_t side, std::int32_t index)
{
    const Archi_polygon* piece = get_piece(side, index);
    if (piece == nullptr || hatch == nullptr)
        return nullptr;
    // Copying the source hatch gives the piece its pens, line type, fill and text; the polygon is
    // replaced below.
    auto* made = new (std::nothrow) Archi_hatch(*hatch);
    if (made == nullptr)
        return nullptr;
    // The copy still carries the source's identity in the host. Without this step it would stand
    // for the source hatch instead of a new one.
    made->clear_host_identity();
    static_cast<Archi_polygon_memo*>(made)->set_polygon(*piece);
    return made;
}
} // namespace Archi_frame
