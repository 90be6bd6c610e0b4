// Polygon measures, searches, edge intersections, validity and the clean-up of the vertex list.
#include <algorithm>
#include <cmath>

#include "GS/types.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
double Archi_polygon::perimeter(std::int32_t k) const
{
    if (k == -1)
    {
        // The total is built from the single-contour cases of this same method: 0 for the outer
        // contour, then holes 1 to hole_count().
        double total = perimeter(0);
        for (std::int32_t h = 1; h <= hole_count(); ++h)
        {
            total += perimeter(h);
        }
        return total;
    }
    if (k >= 1)
    {
        // Hole numbers start at 1 and the vector at 0. A number past the last hole measures 0
        // instead of throwing as `hole` does.
        return k <= hole_count() ? holes[static_cast<std::size_t>(k - 1)]->perimeter(0) : 0.0;
    }
    return contour.length();
}

double Archi_polygon::area(std::int32_t k) const
{
    // Heights are taken from the lowest y of the box. Over a closed contour the base cancels out,
    // but a near one keeps the products small and precise for plans far from the origin.
    const double y0 = bounding_rect().min_coordinate(1);
    const std::int32_t n = contour.edge_count();
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_edge e = contour.edge(i);
        // The signed trapezoid under the chord. For the clockwise rectangle (0,10), (0,13),
        // (4,13), (4,10) the base is 10 and the top edge gives 4 * 3 = 12; the other edges give 0.
        // Run the other way, the sum is -12.
        sum += (e.end().x - e.start().x) * ((e.start().y + e.end().y) / 2.0 - y0);
    }
    // The chord sum is the area with the sign of the turning sense, and an arc's segment lies on
    // its right when it runs counter-clockwise: so the arc's own sign decides, for contours of
    // either orientation, whether its segment is taken away or added.
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_edge e = contour.edge(i);
        if (e.is_arc())
        {
            // With an arc segment of 1.5 and a positive angle, the counter-clockwise sum -12
            // becomes -13.5, so the arc bulges outward; the clockwise sum 12 becomes 10.5, so it
            // cuts in.
            sum += e.angle() > 0.0 ? -e.arc_area() : e.arc_area();
        }
    }
    // The sign is dropped after the arcs are in, because their correction depends on it.
    double result = std::fabs(sum);
    if (k == -1)
    {
        for (const auto& h : holes)
        {
            result -= h->area(0);
        }
    }
    return result;
}

double Archi_polygon::vertex_angle(std::int32_t i, std::int32_t mode) const
{
    if (contour.edge_count() < 2)
    {
        return 0.0;
    }
    // `s` leaves vertex i and `p` arrives at it. The start of `p` is expressed in a frame set at
    // the vertex along the normal of `s`, and its polar angle there is the angle between the two
    // edges. Both enter as straight segments, so the curve of an arc is not counted.
    const Archi_segment s = segment(i);
    const Archi_segment p = segment(i - 1);
    const Archi_plane plane(vertex(i), s.normal_vector());
    const Archi_point back = plane.to_local(p.start());
    const double angle = Archi_polar(back).angle;
    // The measured angle is the interior one for a clockwise contour. Changing either the
    // orientation or the mode takes the other side, and changing both cancels out: a measured pi /
    // 2 is returned as it is for clockwise with mode 1, and as 3 pi / 2 for counter-clockwise with
    // mode 1.
    return (get_orientation() == 1) != (mode == 1) ? geo_two_pi - angle : angle;
}

Archi_point Archi_polygon::edge_normal(std::int32_t i, std::int32_t mode, const Archi_point* point) const
{
    // The fallback direction, returned when there are no edges and also the starting value when
    // `point` lies outside an arc's sweep.
    Archi_point result(1, 0, 0);
    if (contour.edge_count() == 0)
    {
        return result;
    }
    const Archi_path_edge e = edge(i);
    // Without a point an arc is treated like its chord; with one, the normal follows the curve at
    // that point.
    if (point == nullptr || e.is_straight())
    {
        result = e.segment().normal_vector();
    }
    else if (e.within_sweep(*point))
    {
        result = e.tangent_at(*point) * z_rotation(geo_pi / 2.0);
    }
    if ((get_orientation() == 1) != (mode == 1))
    {
        // Reverses x and y and sets z to 0, under the same orientation and mode condition as in
        // vertex_angle.
        result *= Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, 0);
    }
    return result;
}

Archi_point Archi_polygon::mitre_vector(std::int32_t i, std::int32_t mode, double distance) const
{
    if (contour.point_count() < 3)
    {
        return Archi_point(1, 0, 0);
    }
    // Always the interior angle; `mode` is applied at the end by reversing the vector.
    double a = vertex_angle(i, 1);
    const double s = get_orientation() == 1 ? 1.0 : -1.0;
    // Turning the outgoing edge by half the interior angle gives the bisector of the corner. The
    // interior lies on opposite sides for the two orientations, hence the sign.
    Archi_point d = segment(i).unit_direction_2d() * z_rotation(s * a / 2.0);
    if (a > geo_pi)
    {
        // The direction is already fixed with the full angle, so folding a reflex angle concerns
        // the length alone.
        a = geo_two_pi - a;
    }
    // Scaled so that the offset measured square to both edges equals `distance`: a right angle
    // with distance 1 gives 1 / sin(pi / 4), about 1.414, and a straight angle gives 1. The length
    // grows without limit as the corner closes, so the angle must not be 0.
    d *= distance / std::sin(a / 2.0);
    return mode == 1 ? d : d * -1.0;
}

namespace
{
// The index of the vertex with the smallest distance, the lowest on ties; -1 for no vertices.
template <typename Distance> std::int32_t nearest_by(const Archi_path& contour, Distance distance)
{
    std::int32_t best = -1;
    double best_distance = 0.0;
    for (std::int32_t i = 0; i < contour.point_count(); ++i)
    {
        const double d = distance(contour.point(i));
        // The first vertex is taken unconditionally, so the initial 0.0 is never compared with a
        // distance.
        if (best < 0 || d < best_distance)
        {
            best = i;
            best_distance = d;
        }
    }
    return best;
}
} // namespace

std::int32_t Archi_polygon::nearest_vertex(const Archi_point& p) const
{
    return nearest_by(contour, [&p](const Archi_point& v) { return v.distance_2d(p); });
}

std::int32_t Archi_polygon::nearest_vertex_3d(const Archi_point& p) const
{
    return nearest_by(contour, [&p](const Archi_point& v) { return v.distance(p); });
}

std::int32_t Archi_polygon::find_vertex(const Archi_point& p) const
{
    return contour.find_point(p);
}

std::int32_t Archi_polygon::find_vertex(const Archi_path_point& p) const
{
    for (std::int32_t i = 0; i < contour.point_count(); ++i)
    {
        if (vertex(i) == p)
        {
            return i;
        }
    }
    return -1;
}

std::int32_t Archi_polygon::find_edge(const Archi_path_edge& e) const
{
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        if (edge(i) == e)
        {
            return i;
        }
    }
    return -1;
}

std::int32_t Archi_polygon::find_segment(const Archi_segment& s) const
{
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        if (segment(i) == s)
        {
            return i;
        }
    }
    return -1;
}

void Archi_polygon::shared_segments(const Archi_polygon& other, std::vector<Archi_segment>& out) const
{
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        const Archi_segment s = segment(i);
        for (std::int32_t j = 0; j < other.contour.edge_count(); ++j)
        {
            // Found pairs are appended without a check for duplicates: a segment equal to two of
            // the other's edges is added twice.
            if (other.segment(j) == s)
            {
                out.push_back(s);
            }
        }
    }
}

void Archi_polygon::edges_parallel_to(const Archi_point& v, std::vector<Archi_segment>& out,
                                      bool include_holes) const
{
    // Only the direction of `v` counts, so it is set out from the origin.
    const Archi_segment direction(Archi_point(), v);
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        const Archi_segment s = segment(i);
        if (s.is_parallel(direction))
        {
            out.push_back(s);
        }
    }
    if (include_holes)
    {
        for (const auto& h : holes)
        {
            h->edges_parallel_to(v, out, false);
        }
    }
}

// The definition stands in this source file, so the template can be instantiated implicitly only
// here, by the two `intersections` overloads below.
template <typename Collect>
void Archi_polygon::collect_unique(bool include_holes, std::vector<Archi_point>& out, Collect collect) const
{
    // Shared by all edges of the contour. A point left in it from an earlier edge would do no
    // harm, since the search below finds it in `out` already.
    std::vector<Archi_point> scratch;
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        collect(edge(i), scratch);
        for (const Archi_point& p : scratch)
        {
            // A line through a vertex meets both edges that share it, yet the point is stored
            // once. Points the caller already had in `out` take part in the comparison too.
            if (std::find(out.begin(), out.end(), p) == out.end())
            {
                out.push_back(p);
            }
        }
    }
    if (include_holes)
    {
        for (const auto& h : holes)
        {
            h->collect_unique(false, out, collect);
        }
    }
}

void Archi_polygon::intersections(const Archi_segment& s, bool include_holes,
                                  std::vector<Archi_point>& out) const
{
    intersections(Archi_path_edge(s), include_holes, out);
}

void Archi_polygon::intersections(const Archi_path_edge& e, bool include_holes,
                                  std::vector<Archi_point>& out) const
{
    collect_unique(include_holes, out,
                   [&e](const Archi_path_edge& own, std::vector<Archi_point>& scratch)
                   { own.intersections(e, scratch, false); });
}

void Archi_polygon::intersections(const Archi_line_equation& line, bool include_holes,
                                  std::vector<Archi_point>& out) const
{
    collect_unique(include_holes, out,
                   [&line](const Archi_path_edge& own, std::vector<Archi_point>& scratch)
                   { own.line_intersections(line, scratch, false); });
}

bool Archi_polygon::is_valid(bool check_crossings) const
{
    if (!check_crossings)
    {
        return has_vertices();
    }
    const std::int32_t n = contour.edge_count();
    std::vector<Archi_point> points;
    // Each pair of edges is tested once. In the outline (0,0), (2,2), (2,0), (0,2), edges 0 and 2
    // cross at (1,1), which is no end of edge 0, so it is invalid. Neighbours meeting at their
    // common vertex pass.
    for (std::int32_t i = 0; i + 1 < n; ++i)
    {
        const Archi_path_edge ei = edge(i);
        for (std::int32_t j = i + 1; j < n; ++j)
        {
            edge(j).intersections(ei, points, false);
            for (const Archi_point& p : points)
            {
                // Crossing points carry no height: compared in plan, so raised outlines stay valid.
                if (!p.equals_2d(ei.start(), coordinate_decimals) &&
                    !p.equals_2d(ei.end(), coordinate_decimals))
                {
                    return false;
                }
            }
        }
    }
    for (std::int32_t i = 0; i < n; ++i)
    {
        for (const auto& h : holes)
        {
            // Needed because the polygon's `intersections` appends: the vector may still hold
            // shared vertices from the loop above, and these would make a sound hole fail. Here
            // even a touching point counts as a crossing.
            points.clear();
            h->intersections(edge(i), true, points);
            if (!points.empty())
            {
                return false;
            }
        }
    }
    // Holes whose intersection through the host polygon library holds anything overlap. Holes the
    // library refuses to intersect (coordinates beyond its plane) cannot be shown apart.
    Archi_poly_collection shared;
    for (std::size_t i = 0; i < holes.size(); ++i)
    {
        for (std::size_t j = i + 1; j < holes.size(); ++j)
        {
            bool any = false;
            // The call on the left fills `any` before the right side reads it. It also empties
            // `shared`, so one collection serves all pairs.
            if (holes[i]->intersect_on_host(*holes[j], shared, any) != NoError || any)
            {
                return false;
            }
        }
    }
    return true;
}

bool Archi_polygon::same_shape(const Archi_polygon& other) const
{
    if (vertex_count(0) != other.vertex_count(0))
    {
        return false;
    }
    Archi_polygon copy(other);
    // The comparison is made on a copy turned to this polygon's sense, so the same outline drawn
    // the other way round can match and `other` stays unchanged. Holes are not compared.
    copy.set_orientation(compute_orientation());
    Archi_path mine(contour);
    Archi_path theirs(copy.contour);
    // Closing both local copies keeps a difference in the closed flag from deciding the result.
    mine.set_closed(true);
    theirs.set_closed(true);
    return mine == theirs;
}

void Archi_polygon::remove_short_edges(std::int32_t decimals)
{
    // 3 decimals give a limit of 0.001; an edge exactly that long stays.
    const double limit = std::pow(10.0, -decimals);
    for (std::int32_t i = 0; i < contour.edge_count();)
    {
        if (edge(i).length() < limit)
        {
            // The index stays put, because the next vertex, and with it the next edge to test, has
            // moved to i.
            remove_vertex(i);
        }
        else
        {
            ++i;
        }
    }
}

void Archi_polygon::remove_collinear_points()
{
    // The count is read anew on each round, since removals shrink the contour, and the loop stops
    // once fewer than two edges remain.
    for (std::int32_t i = 0; i < contour.edge_count() && contour.edge_count() >= 2;)
    {
        // For vertex 0 this asks for edge -1, the closing edge, so the start of the contour is
        // checked like any other vertex.
        const Archi_path_edge before = edge(i - 1);
        const Archi_path_edge after = edge(i);
        // A vertex next to an arc is kept, as removing it would change the curve.
        if (before.is_straight() && after.is_straight() && before.segment().is_parallel(after.segment()))
        {
            // In (0,0), (2,0), (4,0), (4,3), (0,3) vertex 1 goes, as the edges on both sides run
            // along x. The index then stays at 1, where (4,0) now stands and is tested against the
            // lengthened edge.
            remove_vertex(i);
        }
        else
        {
            ++i;
        }
    }
}
} // namespace Archi_frame
