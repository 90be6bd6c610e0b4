/*
 * Supplies the two wall variants that Archi_wall::make_from_host builds for geometry kinds 1 and
 * 2. The trapezoid wall answers with its end thickness and end offset where the straight wall
 * gives its single values. The polygon wall adds a polygon to the wall's memo and takes length,
 * width and centre from that polygon's box instead of the begin and end points. Both override
 * copy_wall, so that duplication in the base class yields an object of the same kind.
 */
#include "framework/elements/archi_special_walls.h"

#include <new>

#include "framework/geometry/archi_rect.h"

namespace Archi_frame
{
// ---- trapezoid wall

// The zeroed record names its own kind, so that the wall is created as one.
Archi_trapezoid_wall::Archi_trapezoid_wall() : Archi_wall(HOST_TYPE_WALL)
{
    record.geometry_kind = 1;
}

Archi_trapezoid_wall::Archi_trapezoid_wall(const host_element& full, Archi_drawing* drawing,
                                           const host_neig* neig)
    : Archi_wall(full, drawing, neig)
{
}

// Archi_memo is a virtual base, so the most derived class has to construct it; the initialiser in
// Archi_wall's own copy constructor has no effect here.
Archi_trapezoid_wall::Archi_trapezoid_wall(const Archi_trapezoid_wall& other)
    : Archi_memo(), Archi_wall(other)
{
}

Archi_trapezoid_wall::~Archi_trapezoid_wall() = default;

Archi_wall* Archi_trapezoid_wall::copy_wall() const
{
    return new (std::nothrow) Archi_trapezoid_wall(*this);
}

bool Archi_trapezoid_wall::get_width(double& value)
{
    value = get_end_thickness();
    return true;
}

double Archi_trapezoid_wall::get_end_offset()
{
    return record.end_offset;
}

// ---- polygon wall

Archi_polygon_wall::Archi_polygon_wall() : Archi_wall(HOST_TYPE_WALL)
{
    record.geometry_kind = 2;
}

Archi_polygon_wall::Archi_polygon_wall(const host_element& full, Archi_drawing* drawing,
                                       const host_neig* neig)
    : Archi_wall(full, drawing, neig)
{
}

Archi_polygon_wall::Archi_polygon_wall(const Archi_polygon_wall& other)
    : Archi_memo(), Archi_wall(other), Archi_polygon_memo()
{
}

Archi_polygon_wall::~Archi_polygon_wall() = default;

Archi_wall* Archi_polygon_wall::copy_wall() const
{
    return new (std::nothrow) Archi_polygon_wall(*this);
}

bool Archi_polygon_wall::memo_defaults()
{
    return Archi_wall::memo_defaults() && has_polygon();
}

bool Archi_polygon_wall::read_memo_parts(const host_element_memo& memo)
{
    // The wall's part goes first, and its failure skips the polygon. The counts come from the
    // record, so the record must already belong to this memo.
    return Archi_wall::read_memo_parts(memo) &&
           Archi_polygon_memo::read_from_host_memo(record.polygon_counts, memo);
}

bool Archi_polygon_wall::write_memo_parts(host_element_memo& memo)
{
    return Archi_wall::write_memo_parts(memo) &&
           Archi_polygon_memo::write_to_host_memo(record.polygon_counts, memo, false, false);
}

bool Archi_polygon_wall::get_polygon(Archi_poly_collection& polygons)
{
    if (const Archi_polygon* polygon = Archi_polygon_memo::get_polygon();
        polygon != nullptr && polygon->has_vertices())
        polygons.add(*polygon);
    return true;
}

bool Archi_polygon_wall::polygon_box(Archi_rect& box)
{
    const Archi_polygon* polygon = Archi_polygon_memo::get_polygon();
    if (polygon == nullptr || !polygon->has_vertices())
        return false;
    box = polygon->bounding_rect();
    return true;
}

bool Archi_polygon_wall::get_length(double& value)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    // Axis 0 is the length and axis 1 the width, whichever is larger: a box of 2 by 8 gives length
    // 2.
    value = box.extent(0);
    return true;
}

bool Archi_polygon_wall::get_width(double& value)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    value = box.extent(1);
    return true;
}

bool Archi_polygon_wall::get_centre(Archi_point& centre)
{
    Archi_rect box;
    if (!polygon_box(box))
        return false;
    // Start plus half the diagonal: a box from (2, 0) to (10, 4) has its centre at (6, 2).
    centre = box.get_start() + (box.get_end() - box.get_start()) / 2.0;
    return true;
}
} // namespace Archi_frame
