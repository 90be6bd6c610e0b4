/*
 * Unites two polygons by following one outline and switching to the other at vertices they share,
 * which the edge splitting has to create beforehand. The trace leaves its findings in members, the
 * outline and the holes, from which the result is then assembled. Following a loop and examining
 * the gaps beside it call each other, so gaps may lead to further gaps. Giving up anywhere in that
 * recursion sets a flag that fails the whole union, and the flag and depth are reset for each
 * pair.
 */
#include "framework/geometry/archi_poly_merge.h"

#include <algorithm>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t merge_decimals = 5;
constexpr std::int32_t short_edge_decimals = 6;
constexpr std::int32_t deepest_holes = 16;
} // namespace

poly_merge_sort::~poly_merge_sort() = default;

Archi_poly_merge::~Archi_poly_merge() = default;

bool Archi_poly_merge::merge(std::vector<Archi_polygon> list, Archi_polygon& result)
{
    std::size_t i = 0;
    while (i < list.size() && list.size() >= 2)
    {
        bool united = false;
        for (std::size_t j = i + 1; j < list.size() && !united; ++j)
        {
            if (!unite(list[i], list[j], result))
                continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the partner from j to j - 1, where the union replaces it. If A meets
            // C in A, B, C, the list becomes B, AC; i stays put, so B is tried against the union
            // next.
            list[j - 1] = result;
            united = true;
        }
        if (!united)
            ++i;
    }
    if (list.size() == 1)
        result = list.front();
    return list.size() == 1;
}

bool Archi_poly_merge::unite(Archi_polygon a, Archi_polygon b, Archi_polygon& result)
{
    if (!a.has_vertices() || !b.has_vertices())
        return false;
    // Containment is settled first, as outlines that lie one inside the other may have no common
    // point for the trace to switch at.
    if (a.contains_all_vertices(b))
    {
        result = a;
        return true;
    }
    if (b.contains_all_vertices(a))
    {
        result = b;
        return true;
    }
    // Both outlines must run the same way round, because trace_loop recognises a gap by its
    // running the opposite way.
    a.set_orientation(1);
    b.set_orientation(1);
    split_edges(a, b);
    split_edges(b, a);
    if (a.contour_path().find_common_point(b.contour_path(), 0, true) < 0)
        return false;
    cut_short = false;
    depth = 0;
    if (!trace(a, b) || cut_short)
        return false;
    return build_result(result);
}

void Archi_poly_merge::split_edges(Archi_polygon& p, const Archi_polygon& other)
{
    Archi_polygon split(p.get_is_hole(), p.vertex_count() * 2 + 1);
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
    {
        std::vector<Archi_point> crossings;
        other.intersections(p.segment(i), false, crossings);
        // Distance from the edge's start puts the crossings in travel order: on an edge from x = 0
        // to x = 10, crossings found at 7 and 3 give 0, 3, 7, 10.
        std::sort(crossings.begin(), crossings.end(), poly_merge_sort(p.vertex(i)));
        crossings.insert(crossings.begin(), p.vertex(i));
        crossings.push_back(p.vertex(i + 1));
        for (Archi_point c : crossings)
        {
            // The two polygons compute their crossings separately; rounding makes values such as
            // 1.9999999 and 2.0000001 agree, so that they can be found as common points.
            c.round_coordinates(merge_decimals);
            split.add_point(c, -1, false);
        }
    }
    // The end of each edge is added again as the start of the next, so an uncrossed square has
    // eight points by now. This drops the zero-length edges between the duplicates.
    split.remove_short_edges(short_edge_decimals);
    p = split;
}

bool Archi_poly_merge::find_start(Archi_polygon& s, const Archi_polygon& other)
{
    for (std::int32_t k = 0; k < s.vertex_count(); ++k)
    {
        const Archi_point v = s.vertex(k);
        // A vertex neither on nor inside the other polygon lies on the boundary of the union, so
        // the walk may begin there. Making it the start vertex gives it index 0.
        if (other.find_vertex(v) < 0 && !other.contains(v))
        {
            s.set_start_vertex(k);
            return true;
        }
    }
    return false;
}

bool Archi_poly_merge::trace(Archi_polygon a, Archi_polygon b)
{
    holes.clear();
    if (find_start(a, b))
    {
        trace_loop(a.contour_path(), b.contour_path(), false);
        return true;
    }
    if (find_start(b, a))
    {
        trace_loop(b.contour_path(), a.contour_path(), false);
        return true;
    }
    return false;
}

// Follows p to a common point, then q until it meets p again, and so on, collecting the way in w.
// Returns the index on p up to which w has got, so that the caller can add the rest.
std::int32_t Archi_poly_merge::walk(const Archi_path& p, const Archi_path& q, Archi_path& w)
{
    std::int32_t i = 0;
    // Each step moves on to a later crossing; more steps than crossings can exist means the
    // walk goes round.
    const std::int32_t most_steps = p.point_count() + q.point_count() + 2;
    for (std::int32_t step = 0;; ++step)
    {
        if (step > most_steps)
        {
            cut_short = true;
            return i;
        }
        const std::int32_t k = p.find_common_point(q, i + 1, true);
        if (k <= i)
            return i;
        const std::int32_t m = q.find_point(p.point(k));
        w.append(p.sub_path(i, k));
        const std::int32_t n = q.find_common_point(p, m + 1, true);
        // Here q meets p nowhere else, so there is no detour to take and the walk stays on p.
        if (n == m)
        {
            i = k;
            continue;
        }
        const std::int32_t j = p.find_point(q.point(n));
        // The stretch of p bypassed by the detour along q may enclose a gap with it, so it is
        // examined on its own.
        trace_hole(p.sub_path(k, p.cyclic_index(j - 1)), q);
        w.append(q.sub_path(m, n));
        // The detour led back to the first point of p. An outline does not end here, since
        // find_start chose a first point that is not a vertex of the other polygon.
        if (j == 0)
        {
            w.set_closed(true);
            return k;
        }
        i = j;
    }
}

void Archi_poly_merge::trace_hole(Archi_path h, const Archi_path& q)
{
    if (!h.has_points())
        return;
    std::int32_t s = q.find_point(h.point(0));
    if (s < 0)
        return;
    // While h runs backwards along q, the two share an edge with no gap between them; those points
    // are dropped until the outlines part.
    while (h.point_count() >= 2 && q.point_count() >= 2 && h.point(0) == q.point(s) &&
           h.point(1) == q.point(s - 1))
    {
        h.remove_points(0, 1);
        s = q.cyclic_index(s - 1);
    }
    if (h.point_count() > 2)
        trace_loop(h, q, true);
}

void Archi_poly_merge::trace_loop(Archi_path p, const Archi_path& q, bool hole)
{
    // The outline itself is level 1, so gaps may nest 15 deep before the union is given up.
    if (++depth > deepest_holes)
    {
        cut_short = true;
        --depth;
        return;
    }
    Archi_path w(5);
    // For an outline, w still lacks the stretch of p from t to its end, which is appended below.
    const std::int32_t t = walk(p, q, w);
    if (hole)
    {
        // A gap the two outlines close off runs against them, counter-clockwise. A loop that runs
        // with them is a stretch of both, as where the inputs share an edge the same way: it
        // encloses their overlap, not a gap.
        if (w.point_count() > 2 && w.is_closed())
        {
            Archi_polygon h(w, true);
            bool against = true;
            try
            {
                against = h.compute_orientation() == 2;
            }
            catch (const Geometry_err&)
            {
                // A loop too degenerate to orient is kept as it was found.
            }
            if (against)
                holes.push_back(std::move(h));
        }
    }
    else
        outline = Archi_polygon(w + p.tail(t));
    --depth;
}

bool Archi_poly_merge::build_result(Archi_polygon& result)
{
    result = outline;
    result.remove_short_edges(short_edge_decimals);
    // Splitting left vertices in the middle of straight edges, and these go here.
    result.remove_collinear_points();
    for (Archi_polygon& h : holes)
    {
        h.remove_collinear_points();
        result.add_hole(std::make_unique<Archi_polygon>(h));
    }
    return result.vertex_count() >= 3;
}
} // namespace Archi_frame
