/*
 * Represents a polygon as one closed contour with owned hole polygons, and passes many operations
 * on to the contour first and then to the holes. Holes are numbered from 1, with 0 standing for
 * the outer contour, and a polygon flagged as a hole accepts none itself. The stored orientation
 * goes back to 0 when points are added or removed or a matrix is applied, so that a stale
 * direction is not kept; copies take it over. Copying clones the holes, so two polygons do not
 * share one.
 */
#include "framework/geometry/archi_polygon.h"

#include <utility>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_angles.h"

namespace Archi_frame
{
Archi_polygon::Archi_polygon(bool is_hole, std::int32_t capacity) : is_hole(is_hole), contour(capacity, true)
{
}

Archi_polygon::Archi_polygon(const Archi_path& path, bool is_hole) : is_hole(is_hole), contour(path)
{
    contour.set_closed(true);
}

Archi_polygon::Archi_polygon(const Archi_rect& rect, bool is_hole) : is_hole(is_hole), contour(5, true)
{
    const Archi_point& a = rect.min;
    const Archi_point& b = rect.max;
    // The corners go round in order: a box from (0, 0) to (4, 2) gives (0, 0), (4, 0), (4, 2), (0,
    // 2), which is counter-clockwise with y pointing up.
    add_point(a, -1, true);
    add_point(Archi_point(b.x, a.y, 0), -1, true);
    add_point(b, -1, true);
    add_point(Archi_point(a.x, b.y, 0), -1, true);
}

Archi_polygon::Archi_polygon(const Archi_polygon& other) : is_hole(other.is_hole), contour(5, true)
{
    copy_from(other);
}

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other)
{
    if (this != &other)
    {
        // Needed first because copy_from appends to the holes already present. The self test
        // protects the source from being emptied by this call.
        clear();
        copy_from(other);
    }
    return *this;
}

Archi_polygon& Archi_polygon::operator=(const Archi_path& path)
{
    // Given its own contour, the polygon would clear the path before reading it, so a separate
    // copy is assigned instead.
    if (&path == &contour)
    {
        const Archi_path copy(path);
        return *this = copy;
    }
    clear();
    contour = path;
    contour.set_closed(true);
    return *this;
}

Archi_polygon::~Archi_polygon()
{
    clear();
}

void Archi_polygon::copy_from(const Archi_polygon& other)
{
    contour = other.contour;
    contour.set_closed(true);
    holes.reserve(other.holes.size());
    for (const auto& h : other.holes)
    {
        // The copy constructor comes back here for the hole, so whatever the hole owns is cloned
        // as well.
        holes.push_back(std::make_unique<Archi_polygon>(*h));
    }
    is_hole = other.is_hole;
    orientation = other.orientation;
    quick = other.quick;
}

void Archi_polygon::copy_holes(const Archi_polygon& other)
{
    // Clearing the holes below would destroy the source if both were the same polygon.
    if (&other == this)
    {
        return;
    }
    holes.clear();
    for (const auto& h : other.holes)
    {
        holes.push_back(std::make_unique<Archi_polygon>(*h));
    }
}

void Archi_polygon::clear()
{
    holes.clear();
    contour.clear();
    // Set again after the clear so that a polygon refilled point by point is still closed. The
    // hole flag is left as it was.
    contour.set_closed(true);
    orientation = 0;
}

std::int32_t Archi_polygon::edge_count(bool all) const
{
    std::int32_t n = contour.edge_count();
    if (all)
    {
        for (const auto& h : holes)
        {
            n += h->edge_count(false);
        }
    }
    return n;
}

// For a square with a triangular hole, 0 gives 4, 1 gives 3, -1 gives 7 and 2 gives 0. A hole
// answers for its own contour whatever k is.
std::int32_t Archi_polygon::vertex_count(std::int32_t k) const
{
    if (is_hole || k == 0)
    {
        return contour.point_count();
    }
    if (k == -1)
    {
        std::int32_t total = contour.point_count();
        for (const auto& h : holes)
        {
            total += h->vertex_count(0);
        }
        return total;
    }
    if (k >= 1 && k <= hole_count())
    {
        return holes[static_cast<std::size_t>(k - 1)]->vertex_count(0);
    }
    return 0;
}

std::int32_t Archi_polygon::arc_count() const
{
    std::int32_t n = contour.arc_count();
    for (const auto& h : holes)
    {
        n += h->arc_count();
    }
    return n;
}

Archi_path_edge Archi_polygon::edge(std::int32_t i, bool across_holes) const
{
    const std::int32_t e0 = contour.edge_count();
    if (!across_holes || i < e0)
    {
        return contour.edge(i);
    }
    // Hole edges continue the numbering of the contour: with a square and a triangular hole, 0 to
    // 3 are the square's and 5 is edge 1 of the hole. Past the last hole edge a default edge is
    // returned.
    i -= e0;
    for (const auto& h : holes)
    {
        const std::int32_t n = h->edge_count(false);
        if (i < n)
        {
            return h->edge(i, false);
        }
        i -= n;
    }
    return Archi_path_edge();
}

Archi_segment Archi_polygon::segment(std::int32_t i) const
{
    return contour.chord(i);
}

Archi_polygon* Archi_polygon::hole(std::int32_t n)
{
    // A bad number throws here, whereas remove_hole ignores it and vertex_count answers 0.
    if (n < 1 || n > hole_count())
    {
        throw Archi_except_badindex("Polygon");
    }
    return holes[static_cast<std::size_t>(n - 1)].get();
}

const Archi_polygon* Archi_polygon::hole(std::int32_t n) const
{
    return const_cast<Archi_polygon*>(this)->hole(n);
}

// Uses the same running numbers as edge with across_holes set: for a square with a triangular
// hole, 3 gives 0 and 5 gives 1. An index past the last edge also gives 0, so the caller has to
// check the range to tell it from the outer contour.
std::int32_t Archi_polygon::contour_of_edge(std::int32_t i) const
{
    const std::int32_t e0 = contour.edge_count();
    if (i < e0)
    {
        return 0;
    }
    i -= e0;
    for (std::int32_t k = 0; k < hole_count(); ++k)
    {
        const std::int32_t n = holes[static_cast<std::size_t>(k)]->edge_count(false);
        if (i < n)
        {
            return k + 1;
        }
        i -= n;
    }
    return 0;
}

Archi_path Archi_polygon::sub_path(std::int32_t first, std::int32_t last) const
{
    // Without points there is nothing for the cyclic indices to wrap around.
    if (!contour.has_points())
    {
        return Archi_path(5);
    }
    return contour.sub_path(contour.cyclic_index(first), contour.cyclic_index(last));
}

Archi_path_edge Archi_polygon::longest_edge() const
{
    return contour.longest_edge(1);
}

bool Archi_polygon::add_point(const Archi_point& point, std::int32_t index, bool unique)
{
    const bool added = contour.add_point(point, index, unique);
    // A point that was not added leaves the contour as it was, so the stored orientation still
    // holds.
    if (added)
    {
        orientation = 0;
    }
    return added;
}

bool Archi_polygon::add_path_point(const Archi_path_point& point, std::int32_t index, bool unique)
{
    const bool added = contour.add_path_point(point, index, unique);
    if (added)
    {
        orientation = 0;
    }
    return added;
}

bool Archi_polygon::add_points(const std::vector<Archi_point>& points, std::int32_t index, bool unique)
{
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        add_point(points[k], index == -1 ? -1 : index + static_cast<std::int32_t>(k), unique);
    }
    return true;
}

void Archi_polygon::add_hole(std::unique_ptr<Archi_polygon>&& hole)
{
    // Nothing has been moved out of the reference yet, so a refused hole stays with the caller.
    // The containment walk in Archi_poly_collection::nest relies on this to keep the polygon.
    if (is_hole || !hole)
    {
        return;
    }
    hole->is_hole = true;
    hole->orientation = 0;
    holes.push_back(std::move(hole));
}

void Archi_polygon::remove_hole(std::int32_t n)
{
    if (n >= 1 && n <= hole_count())
    {
        // Later holes move down by one, so a loop that removes several must count down or keep
        // taking the same number.
        holes.erase(holes.begin() + (n - 1));
    }
}

void Archi_polygon::remove_vertex(std::int32_t i)
{
    if (i >= 0 && i < contour.point_count())
    {
        contour.remove_points(i, 1);
        orientation = 0;
    }
}

Archi_polygon& Archi_polygon::operator+=(const Archi_point& v)
{
    // The orientation is kept, since a shift does not change the direction of travel.
    contour += v;
    for (auto& h : holes)
    {
        *h += v;
    }
    return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& v)
{
    contour -= v;
    for (auto& h : holes)
    {
        *h -= v;
    }
    return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& m)
{
    contour *= m;
    // A matrix can mirror the contour, which reverses its direction, so the stored value no longer
    // counts.
    orientation = 0;
    for (auto& h : holes)
    {
        *h *= m;
    }
    return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& v) const
{
    Archi_polygon copy(*this);
    return copy += v;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& v) const
{
    Archi_polygon copy(*this);
    return copy -= v;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& m) const
{
    Archi_polygon copy(*this);
    return copy *= m;
}

Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double angle) const
{
    // The rotation matrix turns about the origin, so the centre is moved there first and back
    // afterwards. A vertex at the centre becomes (0, 0), stays there and returns to its place.
    Archi_polygon copy = *this - centre;
    copy *= z_rotation(-angle);
    copy += centre;
    return copy;
}

void Archi_polygon::round_coordinates(std::int32_t decimals)
{
    contour.round(decimals);
    for (auto& h : holes)
    {
        h->round_coordinates(decimals);
    }
}

void Archi_polygon::set_z(double z)
{
    for (std::int32_t i = 0; i < contour.point_count(); ++i)
    {
        contour.point(i).z = z;
    }
    for (auto& h : holes)
    {
        h->set_z(z);
    }
}

void Archi_polygon::set_start_vertex(std::int32_t k)
{
    // Only the numbering of the vertices changes, not the direction, so the orientation is kept.
    // Vertex indices obtained earlier no longer match.
    contour.rotate_start(k);
    contour.set_closed(true);
}

Archi_rect Archi_polygon::bounding_rect() const
{
    if (contour.point_count() < 2)
    {
        return Archi_rect();
    }
    Archi_rect box = contour.bounding_rect();
    for (const auto& h : holes)
    {
        // A hole with fewer than two points would answer with a default box, and uniting that
        // would stretch a box from (10, 10) to (20, 20) down to the origin.
        if (h->contour.point_count() >= 2)
        {
            box.unite(h->bounding_rect());
        }
    }
    return box;
}
} // namespace Archi_frame
