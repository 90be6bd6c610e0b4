// The geometric questions asked of a whole path: normals, corners, sides, turns and crossings.
#include <cmath>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
// The point lies on the line of the edge that leaves vertex i (`leaving`), or of the edge that
// comes into it, on that edge's side of the vertex.
bool runs_along(const Archi_path& path, const Archi_point& p, std::int32_t i, bool leaving)
{
    // Both arms must point away from the vertex. The arriving edge's end tangent runs into it, so
    // that one is reversed before its angle is taken.
    const double arm = leaving ? Archi_polar(path.edge(i).end_tangent(true)).angle
                               : Archi_polar(path.edge(i - 1).end_tangent(false) * -1.0).angle;
    // Both angles come from Archi_polar and share the range [0, 2 pi), so no wrap is needed; they
    // have to match exactly, without rounding.
    return Archi_polar(p - path.point(i)).angle == arm;
}
} // namespace

// Edges are tried in index order and the first that contains p answers, so at a vertex shared by
// two edges the lower index wins. A p on no edge throws.
Archi_point Archi_path::normal_vector(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        const Archi_path_edge e = edge(i);
        if (e.contains(p, true))
        {
            return e.normal_at(p);
        }
    }
    throw Archi_except_geo("Archi_path::normal_vector");
}

// Chooses the edge by the same search as normal_vector, so tangent and normal for one p belong to
// the same edge.
Archi_point Archi_path::tangent_vector(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        const Archi_path_edge e = edge(i);
        if (e.contains(p, true))
        {
            return e.tangent_at(p);
        }
    }
    throw Archi_except_geo("Archi_path::tangent_vector");
}

// A corner needs an edge on either side, which the ends of an open path lack. On a closed path
// index 0 is valid and asks for edge(-1), so edge() has to accept an index before 0.
Archi_corner Archi_path::get_corner(std::int32_t i) const
{
    const std::int32_t n = point_count();
    if (n < 2 || (!closed && (i == 0 || i == n - 1)))
    {
        throw Archi_except_badindex("Archi_path::get_corner");
    }
    return Archi_corner(edge(i - 1), edge(i));
}

// Measures whichever of the two sectors between the arms of vertex i holds p. With arms at 0 and
// pi / 2, a p at pi / 4 gives pi / 2 and a p at pi gives 3 pi / 2. The result is 0 when p lies on
// an arm or the path has fewer than 3 points; an open end counts as straight, pi.
double Archi_path::sector_angle(const Archi_point& p, std::int32_t i) const
{
    const std::int32_t n = point_count();
    if (n < 3)
    {
        return 0.0;
    }
    if (!closed && (i == 0 || i == n - 1))
    {
        return geo_pi;
    }
    const double a1 = Archi_polar(edge(i).end_tangent(true)).angle;
    const double a2 = Archi_polar(edge(i - 1).end_tangent(false) * -1.0).angle;
    const double lo = std::min(a1, a2);
    const double hi = std::max(a1, a2);
    // A p on the vertex itself gives a zero vector, whose polar angle is 0, so it is treated as
    // lying towards +x.
    const double a = Archi_polar(p - point(i)).angle;
    if (a == hi || a == lo)
    {
        return 0.0;
    }
    if (lo < a && a < hi)
    {
        return hi - lo;
    }
    return geo_two_pi - (hi - lo);
}

// Inside means the narrower sector, whichever way the path runs. Where both sectors are pi, the
// side of the chord decides.
bool Archi_path::inside_corner(const Archi_point& p, std::int32_t i) const
{
    const double a = sector_angle(p, i);
    if (a < geo_pi)
    {
        return a != 0.0;
    }
    if (a == geo_pi)
    {
        return right_of_chord(p, i);
    }
    return false;
}

// Not the negation of inside_corner: a sector of 0 makes both false, so neither can stand in for
// the other.
bool Archi_path::outside_corner(const Archi_point& p, std::int32_t i) const
{
    const double a = sector_angle(p, i);
    if (a > geo_pi)
    {
        return true;
    }
    if (a == geo_pi)
    {
        return !right_of_chord(p, i);
    }
    return false;
}

bool Archi_path::right_of_chord(const Archi_point& p, std::int32_t i) const
{
    if (point_count() < 2)
    {
        return false;
    }
    const Archi_point n = chord(i).normal_vector();
    // Only the direction of the projection counts. With n = (0, -1), an offset (3, -2) projects to
    // (0, -2) with unit vector (0, -1), which is true; (3, 2) gives (0, 1), which is false. A p on
    // the chord projects to the zero vector, which unit_vector leaves at zero, so it is not on the
    // right.
    const Archi_point u = (p - point(i)).project_onto(n).unit_vector();
    return u == n;
}

bool Archi_path::touches_at(const Archi_path& other, std::int32_t other_index, std::int32_t index) const
{
    const std::int32_t n = point_count();
    const std::int32_t m = other.point_count();
    if (n < 3 || m < 3)
    {
        return false;
    }
    // An open end has only one neighbour, so this has to come before the neighbours are read. The
    // false returned here counts as a crossing in find_crossing_vertex.
    if ((!closed && (index == 0 || index == n - 1)) ||
        (!other.closed && (other_index == 0 || other_index == m - 1)))
    {
        return false;
    }
    const Archi_point before = other.point(other_index - 1);
    const Archi_point after = other.point(other_index + 1);
    // A neighbour on one of this corner's edges, reached the same way this path runs, lies on an
    // edge the two paths share: it counts as outside, with the outline they trace together. So a
    // path that joins a shared edge from outside and leaves it to the outside only touches, and
    // one that leaves it inwards crosses where it leaves.
    const bool before_along = runs_along(*this, before, index, false);
    const bool after_along = runs_along(*this, after, index, true);
    if (before_along || after_along)
    {
        return (before_along || outside_corner(before, index)) &&
               (after_along || outside_corner(after, index));
    }
    // With no shared edge, the other path touches when both its neighbours lie on one side of this
    // corner. One inside and one outside gives false, a crossing.
    if (inside_corner(before, index) && inside_corner(after, index))
    {
        return true;
    }
    return outside_corner(before, index) && outside_corner(after, index);
}

std::int32_t Archi_path::find_crossing_vertex(const Archi_path& other, std::int32_t offset, bool check) const
{
    for (std::int32_t i = 0; i < point_count(); ++i)
    {
        const Archi_point p = point(i + offset);
        for (std::int32_t j = 0; j < other.point_count(); ++j)
        {
            // The cast selects Archi_point's comparison, so vertices match by position alone and
            // their arc angles play no part.
            if (static_cast<const Archi_point&>(other.point(j)) != p)
            {
                continue;
            }
            const std::int32_t here = cyclic_index(i + offset);
            if (!check)
            {
                return here;
            }
            const std::int32_t k = other.find_point(p);
            // The roles swap here: the corner examined is the other path's at k, and the
            // neighbours judged are this path's around `here`.
            if (!other.touches_at(*this, here, k))
            {
                return here;
            }
            // This vertex only touches, so the search moves on to the next vertex of this path;
            // later matches in the other path are not tried.
            break;
        }
    }
    return -1;
}

// Gives 1 for a left turn, 2 for a right turn and 0 for straight on, for the first and last index,
// and for any index outside the path. Only vertex positions count, not arcs: (0, 0), (1, 0), (2,
// 1) leaves y = 1 and so 1, while a last point (2, -1) gives 2.
std::int32_t Archi_path::turn_at(std::int32_t i) const
{
    if (i <= 0 || i >= point_count() - 1)
    {
        return 0;
    }
    const Archi_point v = point(i) - point(i - 1);
    // Rotating the incoming edge onto +x leaves the next point's side of it in the sign of y.
    const Archi_point w = (point(i + 1) - point(i - 1)) * z_rotation(-Archi_polar(v).angle);
    const double y = round_to_decimals(w.y, line_decimals);
    if (y < 0.0)
    {
        return 2;
    }
    return y > 0.0 ? 1 : 0;
}

bool Archi_path::is_on(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        if (edge(i).is_on(p, true, coordinate_decimals))
        {
            return true;
        }
    }
    return false;
}

bool Archi_path::is_on_edge(const Archi_point& p, std::int32_t i) const
{
    return point_count() >= 2 && edge(i).is_on(p, true, coordinate_decimals);
}

bool Archi_path::any_edge_contains(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        if (edge(i).contains(p, true))
        {
            return true;
        }
    }
    return false;
}

bool Archi_path::intersects(const Archi_path_edge& e) const
{
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        if (edge(i).intersects(e, false))
        {
            return true;
        }
    }
    return false;
}

void Archi_path::intersections(const Archi_path_edge& e, std::vector<Archi_point>& out) const
{
    out.clear();
    std::vector<Archi_point> scratch;
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        // scratch is not emptied in this loop, so the edge's method has to start it afresh on each
        // call. Results are appended in edge order and repeats are not removed.
        edge(i).intersections(e, scratch, false);
        out.insert(out.end(), scratch.begin(), scratch.end());
    }
}

void Archi_path::line_intersections(const Archi_line_equation& line, std::vector<Archi_point>& out) const
{
    out.clear();
    std::vector<Archi_point> scratch;
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        edge(i).line_intersections(line, scratch, false);
        out.insert(out.end(), scratch.begin(), scratch.end());
    }
}

// Cuts the whole path by one edge of the other at a time, and the pieces of one round are the
// input of the next, so an edge crossed several times ends up split at each crossing.
Archi_path Archi_path::split_at_intersections(const Archi_path& other) const
{
    Archi_path work(*this);
    for (std::int32_t k = 0; k < other.edge_count() && work.edge_count() > 0; ++k)
    {
        const Archi_path_edge e = other.edge(k);
        Archi_path result(5);
        for (std::int32_t i = 0; i < work.edge_count(); ++i)
        {
            result += work.edge(i).split_at_intersections(e);
        }
        if (closed && result.has_points())
        {
            // The pieces are strung together as an open path, so a closed outline ends on its
            // start point again. That repeat has to go before the closed flag is set, or the
            // closing edge would have no length.
            result.points.pop_back();
        }
        // Set in every round, because the next one asks work for its edges and a closed path has
        // one more, from last point to first.
        result.closed = closed;
        work = result;
    }
    work.closed = closed;
    return work;
}
} // namespace Archi_frame
