// Which way a polygon's outer contour turns, and whether a plan point lies inside the polygon.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
// Result of find_top. When is_vertex is set, index counts vertices and edge(index) is the edge
// leaving that vertex; otherwise index is the edge whose arc carries the point.
struct top_point
{
    bool found = false;
    bool is_vertex = false;
    std::int32_t index = 0;
    Archi_point point;
};

// The topmost point of a contour: a vertex, or the top of an arc.
top_point find_top(const Archi_path& contour)
{
    top_point top;
    const std::int32_t n = contour.edge_count();
    double best = 0.0;
    std::int32_t kept = -1;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const double y = contour.edge(i).bounding_rect().max_coordinate(1);
        // Strictly greater, so among equally high edges the first one is kept.
        if (kept < 0 || y > best)
        {
            kept = i;
            best = y;
        }
    }
    if (kept < 0)
    {
        return top;
    }
    top.found = true;
    const Archi_path_edge e = contour.edge(kept);
    // An edge's box rises above both of its ends only where an arc bulges upward, so an end that
    // matches the box's top exactly is itself the topmost point.
    if (e.start().y == best)
    {
        top.is_vertex = true;
        top.index = kept;
        top.point = e.start();
    }
    else if (e.end().y == best)
    {
        top.is_vertex = true;
        // The last edge ends at vertex 0, hence the wrapped index.
        top.index = contour.cyclic_index(kept + 1);
        top.point = e.end();
    }
    else
    {
        top.index = kept;
        // Neither end is the highest, so the arc runs through the top of its circle, straight
        // above the centre.
        top.point = e.centre() + Archi_point(0, e.radius(true), 0);
    }
    return top;
}

// Measured on the chord and after rounding, so an arc whose two ends coincide counts as zero
// length too.
bool zero_length(const Archi_path_edge& e)
{
    return round_to_decimals(e.segment().length_2d(), coordinate_decimals) == 0.0;
}

bool has_zero_length_edge(const Archi_path& contour)
{
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        if (zero_length(contour.edge(i)))
        {
            return true;
        }
    }
    return false;
}

// A doubled vertex makes an edge without direction, which no orientation or wedge can be built
// from: such edges are dropped (the start vertex of each goes, the next one keeps its own arc).
Archi_path without_zero_length_edges(const Archi_path& contour)
{
    Archi_path cleaned(contour);
    for (std::int32_t i = 0; i < cleaned.edge_count() && cleaned.point_count() > 1;)
    {
        if (zero_length(cleaned.edge(i)))
        {
            // i stays put here, because the following edge moves into the freed position and has
            // to be tested as well. The loop stops at a single remaining point.
            cleaned.remove_points(i, 1);
        }
        else
        {
            ++i;
        }
    }
    return cleaned;
}

// Returns 1 for clockwise, 2 for counterclockwise and 0 when there is no edge. The whole contour
// hangs below its topmost point, so the way it passes through that one point settles the direction
// for all of it.
std::int32_t contour_orientation(const Archi_path& contour)
{
    const top_point top = find_top(contour);
    if (!top.found)
    {
        return 0;
    }
    if (!top.is_vertex)
    {
        const Archi_path_edge e = contour.edge(top.index);
        // The tangent at the top of an arc is horizontal. Running towards +x there, with the
        // contour below, means clockwise.
        const Archi_point x = e.tangent_at(top.point).project_onto(Archi_point(1, 0, 0)).unit_vector();
        return x == Archi_point(1, 0, 0) ? 1 : 2;
    }
    const Archi_point& v = top.point;
    // For top vertex 0 this asks for edge -1, so the code depends on edge() wrapping around to the
    // last edge.
    const Archi_path_edge entry_edge = contour.edge(top.index - 1);
    const Archi_path_edge exit_edge = contour.edge(top.index);
    // Compares the angles, seen from v, of the way back along the entry edge and the way out along
    // the exit edge. For the square (0,0), (0,1), (1,1), (1,0) the top vertex is (0,1): the way
    // back points down at 3/2 pi, the way out lies along +x at 0 and is raised to 2 pi, so the
    // answer is clockwise. Without that raise the same square would come out as counterclockwise.
    const auto turns_clockwise = [&v](const Archi_point& entry, const Archi_point& exit, bool& tie)
    {
        double a_in = Archi_line_equation(v, v - entry).angle();
        double a_out = Archi_line_equation(v, v + exit).angle();
        // A direction along +x sorts after every downward direction.
        if (a_in == 0.0)
        {
            a_in = geo_two_pi;
        }
        if (a_out == 0.0)
        {
            a_out = geo_two_pi;
        }
        tie = a_in == a_out;
        return a_out > a_in;
    };
    bool tie = false;
    // Tangents are tried before chords, because close to the vertex an arc follows its tangent and
    // its chord may point elsewhere.
    bool clockwise = turns_clockwise(entry_edge.end_tangent(false), exit_edge.end_tangent(true), tie);
    if (tie && (entry_edge.is_arc() || exit_edge.is_arc()))
    {
        // An arc leaving the top vertex along the other edge's tangent: its chord tells on which
        // side it runs on.
        clockwise = turns_clockwise(entry_edge.segment().unit_direction_2d(),
                                    exit_edge.segment().unit_direction_2d(), tie);
    }
    return clockwise ? 1 : 2;
}
} // namespace

// Works from the geometry alone and neither reads nor writes the cached orientation. Returns 0
// when there are no edges, or fewer than two once zero-length edges are dropped.
std::int32_t Archi_polygon::compute_orientation() const
{
    if (contour.edge_count() == 0)
    {
        return 0;
    }
    if (has_zero_length_edge(contour))
    {
        const Archi_path cleaned = without_zero_length_edges(contour);
        // The contour is cleaned in a copy, so vertex numbering in the polygon itself does not
        // change.
        return cleaned.edge_count() < 2 ? 0 : contour_orientation(cleaned);
    }
    return contour_orientation(contour);
}

// k from 1 to hole_count() selects a hole; any other value, 0 included, means the outer contour. A
// cached 0 stands for "not known yet", so a contour that yields 0 is computed again on each call.
std::int32_t Archi_polygon::get_orientation(std::int32_t k) const
{
    if (k >= 1 && k <= hole_count())
    {
        return holes[static_cast<std::size_t>(k - 1)]->get_orientation(0);
    }
    if (orientation == 0)
    {
        orientation = compute_orientation();
    }
    return orientation;
}

// Makes the outer contour turn the requested way, 1 or 2, and ignores other values. The early exit
// compares with the cached value and not with the geometry. Holes keep their direction.
void Archi_polygon::set_orientation(std::int32_t o)
{
    if ((o != 1 && o != 2) || o == orientation)
    {
        return;
    }
    const std::int32_t c = compute_orientation();
    orientation = o;
    // A computed 0 is handled like 2: asking for 1 reverses the contour, asking for 2 leaves it
    // alone.
    if (!((c == 1 && o == 1) || (c != 1 && o == 2)))
    {
        contour.reverse();
    }
}

// Looks at vertices only, so an arc bulging higher is not seen. Of equally high vertices the
// lowest index wins, and a contour without points gives 0.
std::int32_t Archi_polygon::top_vertex_index() const
{
    std::int32_t best = 0;
    for (std::int32_t i = 1; i < contour.point_count(); ++i)
    {
        if (contour.point(i).y > contour.point(best).y)
        {
            best = i;
        }
    }
    return best;
}

// Judges the direction from the top vertex and its two neighbours, as if all edges were straight,
// and leaves the cache untouched.
std::int32_t Archi_polygon::orientation_by_top_vertex() const
{
    if (!contour.has_points())
    {
        return 0;
    }
    const std::int32_t t = top_vertex_index();
    const Archi_point& p = vertex(t);
    const Archi_point& prev = vertex(t - 1);
    const Archi_point& next = vertex(t + 1);
    bool clockwise = false;
    // A neighbour level with the top vertex is decided by x alone, since a direction along +x has
    // angle 0 and would sort before the downward ones. With p at (0,1) and next at (1,1), 0 < 1
    // gives clockwise.
    if (equal_to_decimals(p.y, next.y, coordinate_decimals))
    {
        clockwise = p.x < next.x;
    }
    else if (equal_to_decimals(p.y, prev.y, coordinate_decimals))
    {
        clockwise = prev.x < p.x;
    }
    else
    {
        clockwise = Archi_line_equation(p, next).angle() > Archi_line_equation(p, prev).angle();
    }
    return clockwise ? 1 : 2;
}

// Tests p against the polygon of chords, arcs ignored. Every inner point of a simple polygon sees
// at least one vertex, so p is inside once some vertex has p within its inner sector and no other
// chord blocks the line between them.
bool Archi_polygon::contains_chords(const Archi_point& p) const
{
    // The contour is walked as if it had been made clockwise, so that the inside lies to the right
    // of every edge; a clockwise contour needs no copy, the other is read backwards.
    const bool backwards = orientation != 1 && compute_orientation() != 1;
    const std::int32_t n = contour.point_count();
    // Indices run past both ends here, from -1 up to 2n - 2, so point() has to wrap. Read
    // backwards with n = 4, at(0) is point(-1), the last vertex, and at(3) is point(-4), vertex 0.
    const auto at = [&](std::int32_t i) -> const Archi_point&
    { return contour.point(backwards ? -1 - i : i); };
    for (std::int32_t i = n - 1; i >= 0; --i)
    {
        const Archi_point& v = at(i);
        if (!point_in_sector(p, at(i - 1), v, at(i + 1)))
        {
            continue;
        }
        const Archi_segment sight(p, v);
        bool visible = true;
        Archi_point crossing;
        // Covers the n - 2 chords that do not touch v; the two meeting at v would always intersect
        // the sight line there. In a triangle that leaves only the opposite side.
        for (std::int32_t k = 1; k <= n - 2 && visible; ++k)
        {
            const Archi_segment chord(at(i + k), at(i + k + 1));
            visible = !sight.try_intersection(chord, crossing);
        }
        if (visible)
        {
            return true;
        }
    }
    return false;
}

// What the full containment test computes, prepared for points that lie clearly off the boundary:
// there no tolerance of the full test can come into play, and an even-odd crossing count on the
// chords answers what its chord stage answers for a contour whose chords do not cross.
struct Archi_polygon::containment_cache
{
    // The circular piece between an arc and its chord. (sx, sy) is the start of the chord and
    // serves as the origin when testing on which side of it a point lies.
    struct arc
    {
        std::size_t edge;
        double cx;
        double cy;
        double r;
        double sx;
        double sy;
        double nx; // unit normal of the chord towards the bulge
        double ny;
        bool outward;
    };

    std::vector<double> snapshot; // x, y, z and angle of every vertex
    std::int32_t orientation = 0; // the polygon's cached orientation when it was built
    // When false, only snapshot and orientation are filled, and quick_contains leaves each point
    // to the full test until the contour or the cached orientation changes.
    bool usable = false;
    // Bounding box of the contour, already widened by boundary_margin.
    double min_x = 0;
    double min_y = 0;
    double max_x = 0;
    double max_y = 0;
    std::vector<double> xy; // chord ends, vertex after vertex
    std::vector<arc> arcs;
};

namespace
{
// Clearly off the boundary: far beyond every rounding of the full test.
constexpr double boundary_margin = 1e-4;

// Four values per vertex, in the order matches_snapshot reads them back; the two must change
// together.
void take_snapshot(const Archi_path& contour, std::vector<double>& out)
{
    out.clear();
    out.reserve(static_cast<std::size_t>(contour.point_count()) * 4);
    for (std::int32_t i = 0; i < contour.point_count(); ++i)
    {
        const Archi_path_point& v = contour.point(i);
        out.insert(out.end(), {v.x, v.y, v.z, v.angle()});
    }
}

// Compares exactly and without tolerance, so even a tiny edit of the contour causes a rebuild.
bool matches_snapshot(const Archi_path& contour, const std::vector<double>& snapshot)
{
    if (snapshot.size() != static_cast<std::size_t>(contour.point_count()) * 4)
    {
        return false;
    }
    const double* s = snapshot.data();
    for (std::int32_t i = 0; i < contour.point_count(); ++i, s += 4)
    {
        const Archi_path_point& v = contour.point(i);
        if (v.x != s[0] || v.y != s[1] || v.z != s[2] || v.angle() != s[3])
        {
            return false;
        }
    }
    return true;
}

double segment_distance_squared(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment, clamped to its ends. For a
    // = (0,0), b = (4,0), p = (6,0) it is 1.5, cut to 1, and the result is 4. A segment of no
    // length gives the distance to a.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px;
    const double ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

// Tries every pair of chords, so the cost grows with the square of the vertex count;
// quick_contains pays it only when it rebuilds its cache.
bool chords_cross(const Archi_path& contour)
{
    const std::int32_t n = contour.point_count();
    Archi_point crossing;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_segment a = contour.chord(i);
        for (std::int32_t j = i + 1; j < n; ++j)
        {
            const Archi_segment b = contour.chord(j);
            if (!a.try_intersection(b, crossing))
            {
                continue;
            }
            // Neighbouring chords, the last and the first among them, meet at their shared vertex,
            // and that is allowed. Meeting anywhere else, as when one folds back over the other,
            // counts as crossing.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (!adjacent || (crossing != a.start() && crossing != a.end()))
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Returns 1 for inside, 0 for outside and -1 when the full test has to decide.
std::int32_t Archi_polygon::quick_contains(const Archi_point& p) const
{
    if (!quick || quick->orientation != orientation || !matches_snapshot(contour, quick->snapshot))
    {
        auto built = std::make_shared<containment_cache>();
        take_snapshot(contour, built->snapshot);
        built->orientation = orientation;
        // A cached orientation of 1 that the geometry contradicts (left stale by an edit) decides the
        // full test's chord stage: that is left to the full test.
        built->usable = contour.point_count() >= 3 && !has_zero_length_edge(contour) &&
                        !chords_cross(contour) && (orientation != 1 || compute_orientation() == 1);
        if (built->usable)
        {
            const Archi_rect box = contour.bounding_rect();
            built->min_x = box.min_coordinate(0) - boundary_margin;
            built->min_y = box.min_coordinate(1) - boundary_margin;
            built->max_x = box.max_coordinate(0) + boundary_margin;
            built->max_y = box.max_coordinate(1) + boundary_margin;
            const bool clockwise = compute_orientation() == 1;
            for (std::int32_t i = 0; i < contour.point_count(); ++i)
            {
                const Archi_path_edge e = contour.edge(i);
                built->xy.insert(built->xy.end(), {e.start().x, e.start().y});
                if (e.is_arc())
                {
                    const Archi_point c = e.centre();
                    const double s = e.angle() < 0.0 ? -1.0 : 1.0;
                    const Archi_point n = e.segment().normal_vector() * s;
                    // On a clockwise contour the inside lies to the right. An edge going up from
                    // (0,0) to (0,1) with a positive angle turns counterclockwise and bulges to
                    // the right, so it cuts into the polygon.
                    const bool inward = clockwise ? e.angle() > 0.0 : e.angle() < 0.0;
                    built->arcs.push_back({static_cast<std::size_t>(i), c.x, c.y, e.radius(true), e.start().x,
                                           e.start().y, n.x, n.y, !inward});
                }
            }
        }
        quick = std::move(built);
    }
    const containment_cache& q = *quick;
    if (!q.usable)
    {
        return -1;
    }
    if (p.x < q.min_x || p.x > q.max_x || p.y < q.min_y || p.y > q.max_y)
    {
        return 0;
    }
    const double margin2 = boundary_margin * boundary_margin;
    const std::size_t n = q.xy.size() / 2;
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double ax = q.xy[2 * i];
        const double ay = q.xy[2 * i + 1];
        const std::size_t k = i + 1 < n ? i + 1 : 0;
        const double bx = q.xy[2 * k];
        const double by = q.xy[2 * k + 1];
        if (segment_distance_squared(p.x, p.y, ax, ay, bx, by) < margin2)
        {
            return -1;
        }
        // Counts chords crossed by a ray from p towards +x. As one end must be above p.y and the
        // other not, a vertex exactly at that height is not counted twice, and horizontal chords
        // drop out before the division by by - ay.
        if ((ay > p.y) != (by > p.y) && p.x < ax + (p.y - ay) * (bx - ax) / (by - ay))
        {
            inside = !inside;
        }
    }
    for (const containment_cache::arc& a : q.arcs)
    {
        const double dx = p.x - a.cx;
        const double dy = p.y - a.cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Measured against the whole circle and not just the arc, so some points far from the arc
        // also go to the full test; that costs time but does not change the answer.
        if (std::fabs(d - a.r) < boundary_margin)
        {
            return -1;
        }
        // Inside the circle and on the bulge side of the chord, p lies between chord and arc.
        // There the arc decides and overrides the chord count: an outward bulge adds the area, an
        // inward one removes it.
        if (d < a.r && (p.x - a.sx) * a.nx + (p.y - a.sy) * a.ny > 0.0)
        {
            inside = a.outward;
        }
    }
    return inside ? 1 : 0;
}

// Concerns the outer contour only; the overload with exclude_holes takes holes into account.
bool Archi_polygon::contains(const Archi_point& p) const
{
    if (contour.edge_count() == 0)
    {
        return false;
    }
    const std::int32_t quick_answer = quick_contains(p);
    if (quick_answer >= 0)
    {
        return quick_answer == 1;
    }
    return contains_full(p);
}

// Starts from the chord polygon, accepts p at once if it equals a vertex, then corrects the result
// for each arc whose region holds p.
bool Archi_polygon::contains_full(const Archi_point& p) const
{
    if (contour.edge_count() == 0)
    {
        return false;
    }
    if (has_zero_length_edge(contour))
    {
        Archi_polygon cleaned(*this);
        cleaned.contour = without_zero_length_edges(contour);
        // Clears the copied orientation so that contains_chords works out the direction from the
        // cleaned contour.
        cleaned.orientation = 0;
        return cleaned.contains_full(p);
    }
    bool inside = contains_chords(p);
    const bool clockwise = compute_orientation() == 1;
    const std::int32_t n = contour.edge_count();
    for (std::int32_t i = 0; i < n; ++i)
    {
        // The cast compares the position only and leaves out the arc angle that a path point also
        // carries.
        if (static_cast<const Archi_point&>(contour.point(i)) == p)
        {
            return true;
        }
    }
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_edge e = contour.edge(i);
        if (e.is_straight() || !e.contains(p, true))
        {
            continue;
        }
        const bool bulges_inward = clockwise ? e.angle() > 0.0 : e.angle() < 0.0;
        if (bulges_inward)
        {
            // Cut away from the chord polygon, the arc itself staying inside.
            if (!e.is_on(p, true, coordinate_decimals))
            {
                inside = false;
            }
        }
        else
        {
            // Added to the chord polygon. The chord is shared by both, so it must not cancel.
            inside = true;
        }
    }
    return inside;
}

// A point that a hole's own contains() accepts is rejected. Only the outer contour of each hole is
// looked at, not holes nested within it.
bool Archi_polygon::contains(const Archi_point& p, bool exclude_holes) const
{
    if (exclude_holes)
    {
        for (const auto& h : holes)
        {
            if (h->contains(p))
            {
                return false;
            }
        }
    }
    return contains(p);
}

bool Archi_polygon::on_boundary(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        if (contour.edge(i).is_on(p, true, coordinate_decimals))
        {
            return true;
        }
    }
    return false;
}

// Returns 0 on the outer contour, 1 inside and 2 outside. The boundary is tested first because
// contains() also accepts vertices. The rim of a hole does not give 0.
std::int32_t Archi_polygon::classify(const Archi_point& p, bool exclude_holes) const
{
    if (on_boundary(p))
    {
        return 0;
    }
    return contains(p, exclude_holes) ? 1 : 2;
}

// Checks vertices only: two bars crossing like a plus sign overlap, yet neither holds a vertex of
// the other. An empty other gives false.
bool Archi_polygon::contains_any_vertex(const Archi_polygon& other) const
{
    for (std::int32_t i = 0; i < other.vertex_count(0); ++i)
    {
        if (contains(other.vertex(i)))
        {
            return true;
        }
    }
    return false;
}

// An empty other gives true. With a concave polygon, edges of other may still run outside although
// all its vertices are inside.
bool Archi_polygon::contains_all_vertices(const Archi_polygon& other) const
{
    for (std::int32_t i = 0; i < other.vertex_count(0); ++i)
    {
        if (!contains(other.vertex(i)))
        {
            return false;
        }
    }
    return true;
}
} // namespace Archi_frame
