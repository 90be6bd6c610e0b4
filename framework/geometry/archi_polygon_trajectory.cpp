// Whether an edge that starts inside a polygon stays inside, and whether two polygons share
// interior. Both work on outer contours only.
#include <algorithm>

#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
bool same_place(const Archi_point& a, const Archi_point& b)
{
    return a.equals_2d(b, coordinate_decimals);
}

// Whether the direction leaves vertex j of the contour into the polygon's inside: it must fall
// strictly inside the same one of the two sectors between the vertex's edges as a point just
// inside the corner. A direction along either edge's line, or along an edge, does not.
bool leaves_into_inside(const Archi_polygon& polygon, std::int32_t j, const Archi_point& direction)
{
    const Archi_path& contour = polygon.contour_path();
    const Archi_point& v = contour.point(j);
    const double a1 = Archi_polar(contour.edge(j).end_tangent(true)).angle;
    const double a2 = Archi_polar(contour.edge(j - 1).end_tangent(false) * -1.0).angle;
    const double lo = std::min(a1, a2);
    const double hi = std::max(a1, a2);
    const auto in_first = [lo, hi](double a) { return lo < a && a < hi; };
    const double t = Archi_polar(direction).angle;
    if (equal_to_decimals(t, lo, polar_decimals) || equal_to_decimals(t, hi, polar_decimals))
    {
        return false;
    }
    const Archi_point inside = polygon.edge_normal(j - 1, 1, &v) + polygon.edge_normal(j, 1, &v);
    if (round_to_decimals(inside.length_2d(), coordinate_decimals) == 0.0)
    {
        // A straight run: the inside is the side of the inward normal.
        const Archi_point n = polygon.edge_normal(j, 1, &v);
        return direction.project_onto(n).unit_vector() == n;
    }
    return in_first(t) == in_first(Archi_polar(inside).angle);
}
} // namespace

bool Archi_polygon::stays_inside(const Archi_path_edge& trajectory) const
{
    if (!contains(trajectory.start()))
    {
        return false;
    }
    std::vector<Archi_point> crossings;
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        const Archi_path_edge e = edge(i);
        e.intersections(trajectory, crossings, false);
        for (const Archi_point& x : crossings)
        {
            // Ending on the boundary counts as staying inside, at a vertex as on an edge.
            const bool at_end = same_place(x, trajectory.end()) && !same_place(x, trajectory.start());
            const Archi_point d = trajectory.tangent_at(x);
            if (!same_place(x, e.start()) && !same_place(x, e.end()))
            {
                if (same_place(x, trajectory.start()))
                {
                    const Archi_point n = edge_normal(i, 1, &x);
                    if (d.project_onto(n).unit_vector() != n)
                    {
                        return false;
                    }
                }
                else if (!at_end)
                {
                    const Archi_point t = e.tangent_at(x);
                    if (d != t && d != t * -1.0)
                    {
                        return false;
                    }
                }
                continue;
            }
            if (at_end)
            {
                continue;
            }
            const Archi_point n1 = edge_normal(i - 1, 1, &x);
            const Archi_point n2 = edge_normal(i, 1, &x);
            const bool heads_in_1 = d.project_onto(n1).unit_vector() == n1;
            const bool heads_in_2 = d.project_onto(n2).unit_vector() == n2;
            const Archi_point q = x + n1 + n2;
            if (!contour.is_reflex_at(q, i))
            {
                if (!heads_in_1 || !heads_in_2)
                {
                    return false;
                }
            }
            else if (!heads_in_1 && !heads_in_2)
            {
                return false;
            }
        }
    }
    return true;
}

Archi_polygon Archi_polygon::split_at(const Archi_polygon& other) const
{
    Archi_polygon work(*this);
    for (std::int32_t k = 0; k < other.contour.edge_count() && work.contour.edge_count() > 0; ++k)
    {
        const Archi_path_edge e = other.edge(k);
        Archi_path path(5);
        for (std::int32_t i = 0; i < work.contour.edge_count(); ++i)
        {
            path.append(work.edge(i).split_at_intersections(e));
        }
        path.remove_points(path.point_count() - 1, 1);
        work = path;
    }
    work.holes.clear();
    return work;
}

bool Archi_polygon::intrudes(const Archi_polygon& other) const
{
    const Archi_polygon& a = *this;
    const Archi_polygon c = other.split_at(a);
    const std::int32_t na = a.vertex_count(0);
    for (std::int32_t i = 0; i < c.vertex_count(0); ++i)
    {
        const Archi_point& p = c.vertex(i);
        if (!a.contains(p))
        {
            continue;
        }
        bool matched = false;
        for (std::int32_t j = 0; j < na && !matched; ++j)
        {
            const Archi_path_edge aj = a.edge(j);
            if (aj.is_on(p, false, coordinate_decimals))
            {
                matched = true;
                const Archi_corner k = c.contour.get_corner(i);
                if (!k.touches_edge(aj))
                {
                    return true;
                }
                const Archi_point n = a.edge_normal(j, 1, &p);
                Archi_point m = k.normal(1).project_onto(n);
                if (c.get_orientation() != 1)
                {
                    m = m * -1.0;
                }
                if (m.unit_vector() == n)
                {
                    return true;
                }
            }
            else if (static_cast<const Archi_point&>(a.vertex(j)) == p)
            {
                matched = true;
                const Archi_corner k1 = c.contour.get_corner(i);
                const Archi_corner k2 = a.contour.get_corner(j);
                if (!k1.touches_corner(k2))
                {
                    return true;
                }
                // C's outgoing edge running into A's inside. (The corner's own side test answers
                // neither side for an edge along the line of one of A's edges, which would make
                // squares touching at a corner overlap for one orientation of A and not the other.)
                if (leaves_into_inside(a, j, c.edge(i).end_tangent(true)))
                {
                    return true;
                }
            }
        }
        if (!matched)
        {
            return true;
        }
    }
    return false;
}

bool Archi_polygon::overlaps(const Archi_polygon& a, const Archi_polygon& b)
{
    Archi_polygon flat_a(a);
    Archi_polygon flat_b(b);
    flat_a.clear_z();
    flat_b.clear_z();
    return flat_a.intrudes(flat_b) || flat_b.intrudes(flat_a);
}
} // namespace Archi_frame
