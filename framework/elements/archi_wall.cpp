/*
 * Implements the straight wall and what its variants share: attribute and field access on the host
 * record, plan geometry, and duplication within the host. Directions and normals derive from the
 * begin and end points flattened to z = 0, while the full plan shape is requested from the host as
 * a polygon. Duplication runs in a fixed order: copy the object, load its memo, move it, clear its
 * identity, create it in the host, and then copy the openings into the new wall's guid. Virtual
 * calls such as copy_wall and get_end_offset let the variants reuse these paths.
 */
#include "framework/elements/archi_wall.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_joinery.h"
#include "framework/elements/archi_special_walls.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/memo_handles.h"

namespace Archi_frame
{
Archi_wall::Archi_wall() : Archi_memo_element(HOST_TYPE_WALL, true) {}

// Passes false so that no default settings are read. The special walls start from here and then
// set their own geometry kind.
Archi_wall::Archi_wall(std::int32_t type_id) : Archi_memo_element(type_id, false) {}

Archi_wall::Archi_wall(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(full, drawing, neig)
{
}

Archi_wall::Archi_wall(const Archi_wall& other) : Archi_memo(), Archi_memo_element(other), Archi_gable_memo()
{
}

Archi_wall::~Archi_wall() = default;

Archi_element* Archi_wall::make_from_host(const host_element& full, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    if (full.head.type_id != HOST_TYPE_WALL)
        return nullptr;
    // The full record is only as aligned as its head: the field is read by its offset.
    std::int32_t kind = 0;
    std::memcpy(&kind, reinterpret_cast<const char*>(&full) + offsetof(host_wall_record, geometry_kind),
                sizeof kind);
    // The kind decides the class, and with it which memo parts are read. An unknown kind gives
    // null instead of being treated as a straight wall.
    switch (kind)
    {
    case 0:
        return new (std::nothrow) Archi_wall(full, drawing, neig);
    case 1:
        return new (std::nothrow) Archi_trapezoid_wall(full, drawing, neig);
    case 2:
        return new (std::nothrow) Archi_polygon_wall(full, drawing, neig);
    default:
        return nullptr;
    }
}

void register_wall_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_WALL] = &Archi_wall::make_from_host;
}

Archi_wall* Archi_wall::copy_wall() const
{
    return new (std::nothrow) Archi_wall(*this);
}

// ---- attributes

bool Archi_wall::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2, record.pen_3, record.pen_4});
}

bool Archi_wall::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

bool Archi_wall::uses_material(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.material_1, record.material_2, record.material_3});
}

bool Archi_wall::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill_or_composite});
}

bool Archi_wall::uses_composite(const Archi_attribute* attribute)
{
    // Fill and composite share this one field, so uses_fill and uses_composite compare against the
    // same index, and setting either one replaces the other.
    return uses_fields(attribute, {record.fill_or_composite});
}

void Archi_wall::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4});
}

void Archi_wall::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_wall::set_material(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1, &record.material_2, &record.material_3});
}

void Archi_wall::set_fill(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_wall::set_composite(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_wall::set_fill_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_wall::set_composite_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.fill_or_composite});
}

void Archi_wall::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_wall::set_material_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_1});
}

void Archi_wall::set_material_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_2});
}

void Archi_wall::set_material_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.material_3});
}

void Archi_wall::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_wall::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_wall::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_wall::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

// The argument is ignored: a wall has one fill or composite, whichever part is asked for.
Archi_attribute* Archi_wall::get_fill_attribute(std::int32_t)
{
    return record_steps::fill_or_composite_attribute(record.fill_or_composite);
}

std::int16_t Archi_wall::get_fill_index(std::int32_t)
{
    return record.fill_or_composite;
}

std::string Archi_wall::get_fill_name()
{
    Archi_attribute* attribute = get_fill_attribute(0);
    return attribute != nullptr ? attribute->get_head_name() : std::string();
}

double Archi_wall::get_core_thickness()
{
    // The cast yields null both for a plain fill and for a missing attribute, so in either case
    // the full record thickness counts as the core.
    if (auto* composite = dynamic_cast<Archi_comp_wall*>(get_fill_attribute(0)))
        return composite->core_thickness();
    return record.thickness;
}

// ---- element answers

bool Archi_wall::get_length(double& value)
{
    value = get_begin().distance_2d(get_end());
    return true;
}

bool Archi_wall::get_width(double& value)
{
    value = record.thickness;
    return true;
}

bool Archi_wall::get_height(double& value)
{
    value = record.height;
    return true;
}

// Starts with the box over the reference line, from the begin point up to base level plus height,
// and widens it sideways by the offsets. The result is an axis-parallel box, so for a slanting
// wall it covers more than the wall itself.
bool Archi_wall::get_outline(Archi_rect& box)
{
    const Archi_point begin = get_begin();
    const Archi_point end = get_end();
    box = Archi_rect(begin, Archi_point(end.x, end.y, record.base_level + record.height));
    // This angle points to the left of the wall's direction; subtracting pi below turns it to the
    // right.
    double a = get_direction_angle() + geo_pi / 2;
    const std::int32_t k = record.reference_line_position;
    // Position 1 has the wall on both sides of the line. For a wall along +x with offset 0.2, the
    // box first moves to y = 0.2 and the points included below reach y = -0.2, which gives a band
    // 0.4 wide.
    if (k == 1)
        box += Archi_point(std::cos(a), std::sin(a), 0) * record.offset;
    // Positions 0 and 1 extend to the right of the line, the others to the left. With offset 0.2
    // along +x, position 0 covers y from -0.2 to 0, and position 2 covers 0 to 0.2.
    if (k == 0 || k == 1)
        a -= geo_pi;
    const Archi_point across(std::cos(a), std::sin(a), 0);
    box.include(begin + across * record.offset);
    // The end has its own offset because get_end_offset is virtual: a straight wall returns the
    // same offset as at the begin, a trapezoid wall its separate end value.
    box.include(end + across * get_end_offset());
    return true;
}

bool Archi_wall::get_centre(Archi_point& centre)
{
    const Archi_point mid = Archi_segment(get_begin(), get_end()).mid_point();
    // Only x and y are written; z keeps whatever the caller had in the point.
    centre.set_x(mid.x);
    centre.set_y(mid.y);
    return true;
}

std::string Archi_wall::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_wall::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    set_modified();
}

double Archi_wall::get_end_offset()
{
    return record.offset;
}

// ---- fields

void Archi_wall::set_begin(const Archi_point& point)
{
    record.begin = point.get_coord();
    // Both ends share one base level, so the later of set_begin and set_end decides it.
    record.base_level = point.z;
}

void Archi_wall::set_end(const Archi_point& point)
{
    record.end = point.get_coord();
    record.base_level = point.z;
}

bool Archi_wall::set_height(double value)
{
    record.height = value;
    return true;
}

void Archi_wall::set_thickness(double value)
{
    record.thickness = value;
    set_modified();
}

void Archi_wall::set_end_thickness(double value)
{
    record.end_thickness = value;
    set_modified();
}

void Archi_wall::set_offset(double value)
{
    record.offset = value;
    set_modified();
}

void Archi_wall::set_fill_index(std::int16_t value)
{
    record_steps::set_fields(*this, value, {&record.fill_or_composite});
}

void Archi_wall::set_material_1_index(std::int16_t value)
{
    record_steps::set_fields(*this, value, {&record.material_1});
}

void Archi_wall::set_material_2_index(std::int16_t value)
{
    record_steps::set_fields(*this, value, {&record.material_2});
}

void Archi_wall::set_material_3_index(std::int16_t value)
{
    record_steps::set_fields(*this, value, {&record.material_3});
}

// ---- plan geometry

double Archi_wall::get_direction_angle() const
{
    return Archi_line_equation(get_begin(), get_end()).angle();
}

void Archi_wall::get_direction(Archi_point& out) const
{
    Archi_segment line;
    get_segment(line);
    out = line.direction();
    out.set_z(0.0);
}

void Archi_wall::get_right_normal(Archi_point& out) const
{
    Archi_segment line;
    get_segment(line);
    out = line.normal_vector();
    out.set_z(0.0);
}

// Flips the right normal for reference line positions 0 and 3 and keeps it for other values; the
// offset plays no part, unlike in the face normals below.
void Archi_wall::get_side_normal(Archi_point& out) const
{
    get_right_normal(out);
    const std::int32_t k = record.reference_line_position;
    if (k == 0 || k == 3)
        out *= -1.0;
}

void Archi_wall::get_face_normal_1(Archi_point& out) const
{
    get_right_normal(out);
    const double half = record.thickness / 2;
    // The test compares the offset with half the thickness, and position 2 reverses it. With
    // thickness 0.3 and offset 0.2 the half is 0.15, so position 0 keeps the right normal and
    // position 2 negates it. An offset of exactly half counts as the larger case.
    const bool right = record.reference_line_position != 2 ? record.offset >= half : half > record.offset;
    if (!right)
        out = Archi_point(-out.x, -out.y, 0.0);
}

void Archi_wall::get_face_normal_2(Archi_point& out) const
{
    get_right_normal(out);
    const double half = record.thickness / 2;
    // This is the complement of the test in get_face_normal_1, so the two normals point in
    // opposite directions. A change to one condition has to be made in the other as well.
    const bool right = record.reference_line_position != 2 ? half > record.offset : record.offset >= half;
    if (!right)
        out = Archi_point(-out.x, -out.y, 0.0);
}

void Archi_wall::get_segment(Archi_segment& out) const
{
    out = Archi_segment(Archi_point(record.begin, 0.0), Archi_point(record.end, 0.0));
}

void Archi_wall::get_edge(Archi_path_edge& out) const
{
    out = Archi_path_edge(Archi_point(record.begin, 0.0), Archi_point(record.end, 0.0), record.arc_angle);
}

double Archi_wall::get_radius(bool absolute) const
{
    Archi_path_edge edge;
    get_edge(edge);
    // A straight wall has no finite radius, so 0 stands for "not curved" and callers must not take
    // it as a real radius.
    return edge.is_straight() ? 0.0 : edge.radius(absolute);
}

// Requests the wall's plan shape from the host and copies its points into a new polygon, which the
// caller owns. Gives null when the request fails, when no vertices were found, or when the
// allocation fails.
Archi_polygon* Archi_wall::get_plan_polygon()
{
    host_element_memo memo{};
    if (host().host_database_request(host_fourcc("POLY"), &record.poly_block, &memo, nullptr) != NoError)
    {
        // The memo is disposed on failure too, since the request may have filled part of it.
        record_steps::dispose_memo(memo);
        return nullptr;
    }
    Archi_polygon polygon(false, 5);
    {
        struct coord
        {
            double x, y;
        };
        memo_array<coord> coords(memo.handles[HOST_MEMO_COORDS]);
        memo_array<std::int32_t> ends(memo.handles[HOST_MEMO_CONTOUR_ENDS]);
        // Entry k - 1 of the ends gives the index before contour k's first point, and entry k its
        // last index. The holds checks take a count, hence the + 1 on each index.
        for (std::int32_t k = 1; k <= record.polygon_counts.contours && ends.holds(k + 1); ++k)
        {
            const std::int32_t last = ends.get(static_cast<std::size_t>(k));
            for (std::int32_t i = ends.get(static_cast<std::size_t>(k - 1)) + 1;
                 i < last && coords.holds(i + 1); ++i)
            {
                const coord c = coords.get(static_cast<std::size_t>(i));
                polygon.add_point(Archi_point(c.x, c.y, 0.0), -1, true);
            }
        }
    }
    record_steps::dispose_memo(memo);
    return polygon.has_vertices() ? new (std::nothrow) Archi_polygon(polygon) : nullptr;
}

// Finds the long side across from the reference line by dropping the begin and end points from the
// plan polygon. This needs exactly two vertices to remain, so a wall whose outline has further
// corners gives false and leaves the output untouched.
bool Archi_wall::get_opposite_line(Archi_segment& out)
{
    std::unique_ptr<Archi_polygon> polygon(get_plan_polygon());
    if (polygon == nullptr)
        return false;
    const Archi_point begin(record.begin, 0.0), end(record.end, 0.0);
    std::vector<Archi_point> others;
    for (std::int32_t i = 0; i < polygon->vertex_count(0); ++i)
    {
        const Archi_point p(polygon->vertex(i).get_x(), polygon->vertex(i).get_y(), 0.0);
        if (p != begin && p != end)
            others.push_back(p);
    }
    if (others.size() != 2)
        return false;
    out = Archi_segment(others[0], others[1]);
    // Polygon order usually runs back along the far side. For a wall from (0, 0) to (10, 0) with
    // further corners (10, 0.3) and (0, 0.3), the line found runs towards -x and is reversed.
    if (out.unit_direction_2d() != Archi_segment(begin, end).unit_direction_2d())
        out.reverse();
    return true;
}

// Tests in plan whether a point lies in a strip around the reference line. The heights are dropped
// first, so z never affects the answer.
bool Archi_wall::contains_point(const Archi_point& p, double margin, double half_width) const
{
    const Archi_point begin(record.begin, 0.0), end(record.end, 0.0), point(p.x, p.y, 0.0);
    const Archi_matrix turn = Archi_plane(begin, end, 2).rotation_to_local();
    const Archi_point along = (end - begin) * turn;
    // Taking begin off before the turn puts the local origin at the wall's begin, with the wall
    // along local x. For length 10, margin 0.5 and half width 0.2, x may run from -0.5 to 10.5 and
    // y from -0.2 to 0.2.
    const Archi_point local = (point - begin) * turn;
    return Archi_rect(Archi_point(-margin, -half_width, 0),
                      Archi_point(along.length_2d() + margin, half_width, 0))
        .contains(local);
}

// ---- duplication

Archi_wall* Archi_wall::duplicate(bool with_openings)
{
    return duplicate_moved(with_openings, nullptr);
}

Archi_wall* Archi_wall::duplicate_at(const Archi_point& at)
{
    // A placed copy takes the openings along in every case; only duplicate lets the caller leave
    // them out.
    return duplicate_moved(true, &at);
}

Archi_wall* Archi_wall::duplicate_moved(bool with_openings, const Archi_point* at)
{
    std::unique_ptr<Archi_wall> copy(copy_wall());
    // Gables and polygon are not copied with the object but read from the host on first use, so
    // they are loaded while the copy still carries the source wall's identity.
    if (copy == nullptr || !copy->ensure_loaded())
        return nullptr;
    if (at != nullptr)
    {
        // The end is the target plus the source's own span, which keeps length and direction: a
        // wall from (0, 0) to (4, 3) placed at (10, 10) ends at (14, 13).
        copy->set_end(*at + (get_end() - get_begin()));
        copy->set_begin(*at);
    }
    copy->clear_host_identity();
    // The openings need the guid of a wall that exists in the host, so creation comes before
    // copy_openings_into.
    if (!copy->create(nullptr))
        return nullptr;
    const bool has_openings = get_opening_flag_1() || get_opening_flag_2();
    if (!with_openings)
    {
        // The flags came over with the record and would otherwise announce openings that the new
        // wall does not have.
        copy->set_opening_flag_1(0);
        copy->set_opening_flag_2(0);
    }
    else if (has_openings)
    {
        // A failure from here on leaves nothing in the host: the new wall goes, and its openings
        // with it.
        if (!copy_openings_into(copy->get_guid()) || (at != nullptr && !copy->reload()))
        {
            copy->remove();
            return nullptr;
        }
    }
    // The working copy is deleted on return, so the caller receives a fresh object of the same
    // wall kind and owns it.
    return copy->copy_wall();
}

bool Archi_wall::copy_openings_into(const host_guid& wall_guid)
{
    // Only the kinds flagged on this wall are requested: the first flag stands for windows, the
    // second for doors.
    const std::uint32_t mask = (get_opening_flag_1() ? HOST_MEMO_MASK_WINDOWS : 0u) |
                               (get_opening_flag_2() ? HOST_MEMO_MASK_DOORS : 0u);
    host_element_memo memo{};
    if (host().host_element_get_memo(&head.guid, &memo, mask) != NoError)
    {
        record_steps::dispose_memo(memo);
        return false;
    }
    // Doors first, then windows.
    for (const auto& [slot, type] : {std::pair{HOST_MEMO_WALL_DOORS, HOST_TYPE_DOOR},
                                     std::pair{HOST_MEMO_WALL_WINDOWS, HOST_TYPE_WINDOW}})
    {
        // The guids are gathered first so that the view of the memo is closed before the loop
        // below starts creating elements in the host.
        std::vector<host_guid> guids;
        {
            memo_array<host_guid> list(memo.handles[slot]);
            for (std::size_t i = 0; i < list.size(); ++i)
                guids.push_back(list.get(i));
        }
        for (const host_guid& guid : guids)
            copy_opening(wall_guid, guid, type);
    }
    record_steps::dispose_memo(memo);
    return true;
}

// Wraps the source opening, has it copy itself into the given wall and reports whether a copy came
// back. Both wrappers are temporary and are freed on return. An element that is not a door or
// window wrapper gives false.
bool Archi_wall::copy_opening(const host_guid& wall_guid, const host_guid& opening_guid, std::int32_t type_id)
{
    Archi_plan* plan = current_project()->get_plan(0, false);
    std::unique_ptr<Archi_element> element(plan->make_element_by_guid(opening_guid, type_id));
    Archi_joinery* opening = Archi_joinery::cast(element.get());
    if (opening == nullptr)
        return false;
    std::unique_ptr<Archi_element> copy(opening->copy_to_wall(wall_guid));
    return copy != nullptr;
}
} // namespace Archi_frame
