/*
 * Derives the whole geometry of one edge from two stored values, its chord and a signed arc angle;
 * centre, radius, length and area are worked out anew at each call, so moving the chord leaves
 * nothing else to update. Intersections are sorted into straight and curved cases, and the cases
 * with an arc move the geometry into a local frame, solve a right triangle there and bring the
 * accepted points back. Splitting takes those crossings, orders them along the edge and chains
 * them into an open path whose pieces carry their own angles. Comparisons work mostly on rounded
 * values.
 */
#include "framework/geometry/archi_path_edge.h"

#include <algorithm>
#include <cmath>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_corner.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
// Tolerances are expressed by rounding a difference and comparing it with 0: at 6 decimals
// 0.0000004 counts as 0 and 0.0000006 does not.
double round6(double v)
{
    return round_to_decimals(v, coordinate_decimals);
}

// The arc's candidate crossings with the x axis of a local frame in which the arc's centre lies at
// (xc, yc): the point farther along +x first. `accept` decides on each candidate (in the frame
// shifted so that the centre is at (0, yc)); accepted ones are handed back in plan coordinates.
template <typename Accept>
void arc_with_axis(const Archi_plane& plane, const Archi_path_edge& local_arc, double z, Accept accept,
                   std::vector<Archi_point>& out)
{
    const double r = local_arc.radius(true);
    const Archi_point q = local_arc.centre();
    const double xc = q.x;
    const double yc = q.y;
    // An axis farther from the centre than the radius misses the circle.
    if (std::fabs(yc) > r)
    {
        return;
    }
    const Archi_path_edge shifted = local_arc - Archi_point(xc, 0, 0);
    // A touching line can leave r^2 - yc^2 a rounding error below 0.
    const double h = std::sqrt(std::max(0.0, r * r - yc * yc));
    // With r = 5 and yc = 3, h is 4 and the candidates are (4, 0) and (-4, 0).
    for (const double x : {h, -h})
    {
        const Archi_point candidate(x, 0, 0);
        if (accept(shifted, candidate))
        {
            Archi_point p = plane.from_local(candidate + Archi_point(xc, 0, 0));
            p.z = z;
            out.push_back(p);
        }
        // With h = 0 the axis touches the circle and both candidates are one point, so the loop
        // ends before reporting it twice.
        if (round6(h) == 0.0)
        {
            return;
        }
    }
}

// Lays the straight edge on the local x axis, which leaves arc_with_axis() and a range test to do.
// The move is rigid, so the arc's angle stays valid although only coordinates are transformed.
void straight_with_arc(const Archi_path_edge& s, const Archi_path_edge& a, bool extend,
                       std::vector<Archi_point>& out)
{
    const Archi_plane plane(s.start(), s.segment().normal_vector());
    const auto local = [&plane](const Archi_path_edge& e)
    { return (e + plane.origin_shift()) * plane.rotation_to_local(); };
    const Archi_path_edge local_s = local(s);
    const Archi_path_edge local_a = local(a);
    const double xc = local_a.centre().x;
    // The ends are measured from the arc's centre because the candidates arrive in that shifted
    // frame. The range test needs s0 <= s1, so the plane's x axis has to run in the edge's
    // direction; rounding lets a crossing at an end count.
    const double s0 = round6(local_s.start().x - xc);
    const double s1 = round6(local_s.end().x - xc);
    arc_with_axis(
        plane, local_a, s.start().z,
        [&](const Archi_path_edge& arc, const Archi_point& c)
        { return extend || (round6(c.x) >= s0 && s1 >= round6(c.x) && arc.within_sweep(c)); },
        out);
}

void arc_with_arc(const Archi_path_edge& a1, const Archi_path_edge& a2, bool extend,
                  std::vector<Archi_point>& out)
{
    // Arcs over the same chord share its ends whatever their angles, so these are answered
    // directly. This has to precede the concentric test, which would give no points for two
    // coinciding arcs.
    if (a1.segment() == a2.segment())
    {
        out.push_back(a1.start());
        out.push_back(a1.end());
        return;
    }
    const Archi_point q1 = a1.centre();
    const Archi_point q2 = a2.centre();
    // Concentric circles either coincide or never meet: no crossing points.
    if (round6(q1.distance_2d(q2)) == 0.0)
    {
        // Leaving here also keeps d away from 0, by which the formula for a divides.
        return;
    }
    const double r1 = a1.radius(true);
    const double r2 = a2.radius(true);
    const Archi_plane plane(q1, Archi_segment(q1, q2).normal_vector());
    const auto local = [&plane](const Archi_path_edge& e)
    { return (e + plane.origin_shift()) * plane.rotation_to_local(); };
    const Archi_path_edge l1 = local(a1);
    const Archi_path_edge l2 = local(a2);
    const double d = (q2 - q1).length_2d();
    // Either one circle lies wholly inside the other or the centres are too far apart for the
    // circles to meet.
    if (std::fabs(r1 - r2) > d || d > r1 + r2)
    {
        return;
    }
    // The common points lie at distance a along the line of centres and h to either side of it.
    // With r1 = r2 = 5 and d = 6, a = 36 / 12 = 3 and h = sqrt(25 - 9) = 4, giving (3, 4) and (3,
    // -4).
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    for (const double y : {h, -h})
    {
        const Archi_point candidate(a, y, 0);
        // The candidates are on both circles by construction, so only the angular ranges are left
        // to test.
        if (extend || (l1.within_sweep(candidate) && l2.within_sweep(candidate)))
        {
            Archi_point p = plane.from_local(candidate);
            p.z = q1.z;
            out.push_back(p);
        }
        // When a equals r1 the circles touch on the line of centres, and the second candidate
        // would repeat the first.
        if (round6(a - r1) == 0.0)
        {
            return;
        }
    }
}
} // namespace

Archi_path_edge& Archi_path_edge::operator=(const Archi_segment& segment)
{
    chord_segment = segment;
    // The old angle would otherwise bend the new chord into an arc.
    arc_angle = 0.0;
    return *this;
}

// fmod keeps the sign and with it the direction of turn: 5 pi / 2 becomes pi / 2, and -5 pi / 2
// becomes -pi / 2. A full turn becomes 0, a straight edge.
void Archi_path_edge::set_angle(double a)
{
    arc_angle = std::fmod(a, geo_two_pi);
}

// Solves half chord = r * sin(angle / 2), so the arc is at most a half circle: a chord of 2 gives
// pi for r = 1 and -pi for r = -1. The size of r must be at least half the chord, otherwise asin
// yields NaN. A radius of 0 makes the edge straight.
void Archi_path_edge::set_radius(double r)
{
    arc_angle = r != 0.0 ? 2.0 * std::asin(chord_segment.length_2d() / 2.0 / r) : 0.0;
}

void Archi_path_edge::set_corner_angle(const Archi_point& point, std::int32_t mode)
{
    // Mode 0 takes the side from the present direction of turn; a straight edge has none and stays
    // as it is. Modes other than 0 and 1 act like 2.
    if (mode == 0)
    {
        if (is_straight())
        {
            return;
        }
        mode = is_clockwise() ? 1 : 2;
    }
    const Archi_corner corner(start(), point, end());
    arc_angle = corner.angle(mode == 1 ? 2 : 1);
}

// Methods that divide by the sine or tangent of half the angle ask this first. The fmod matters
// because the constructor stores angles unreduced: 2 pi counts as straight, just like 0.
bool Archi_path_edge::is_straight() const
{
    return round6(std::fmod(arc_angle, geo_two_pi)) == 0.0;
}

// The centre lies on the chord's perpendicular bisector. For a chord from (0, 0) to (2, 0) with
// angle pi / 2, d = 1 / tan(pi / 4) = 1 and the right-hand normal is (0, -1), so the centre is (1,
// 1). The sign of the tangent moves it to the other side for clockwise arcs and again beyond a
// half turn.
Archi_point Archi_path_edge::centre() const
{
    const Archi_point m = chord_segment.mid_point();
    if (is_straight())
    {
        // Archi_edge_order and split_at_intersections() fetch the centre without testing for an
        // arc, but use it for arcs only.
        return m;
    }
    double d = 0.0;
    // Near a half circle the tangent grows without bound and the centre falls on the chord's
    // midpoint, so d stays 0.
    if (round_to_decimals(std::fabs(arc_angle), 4) != round_to_decimals(geo_pi, 4))
    {
        d = (chord_segment.length_2d() / 2.0) / std::tan(arc_angle / 2.0);
    }
    return m - chord_segment.normal_vector() * d;
}

double Archi_path_edge::radius(bool absolute) const
{
    if (is_straight())
    {
        return 0.0;
    }
    // The sign comes from the sine alone: a chord of 2 with angle -pi / 2 gives about -1.414, or
    // 1.414 with `absolute`.
    const double a = absolute ? std::fabs(arc_angle) : arc_angle;
    return chord_segment.length_2d() / 2.0 / std::sin(a / 2.0);
}

double Archi_path_edge::length() const
{
    if (is_straight())
    {
        return chord_segment.length_2d();
    }
    return radius(true) * std::fabs(arc_angle);
}

// Sector minus the triangle between centre and chord, or plus it when the arc exceeds a half turn.
// A chord of 2 with angle pi / 2 has r * r = 2, a sector of 1.571 and a triangle of 1, which
// leaves 0.571.
double Archi_path_edge::arc_area() const
{
    if (is_straight())
    {
        return 0.0;
    }
    const double r = radius(true);
    const double sector = r * r * std::fabs(arc_angle) / 2.0;
    // At a half circle the triangle has no height, so the sector is the whole answer.
    if (round6(std::fmod(arc_angle, geo_pi)) == 0.0)
    {
        return sector;
    }
    const double half = chord_segment.length_2d() / 2.0;
    const double h = half / std::fabs(std::tan(arc_angle / 2.0));
    return std::fabs(arc_angle) > geo_pi ? sector + half * h : sector - half * h;
}

Archi_rect Archi_path_edge::bounding_rect() const
{
    Archi_rect rect(start(), end());
    if (is_arc())
    {
        const double r = radius(true);
        const Archi_point q = centre();
        for (const Archi_point& dir :
             {Archi_point(1, 0, 0), Archi_point(-1, 0, 0), Archi_point(0, 1, 0), Archi_point(0, -1, 0)})
        {
            // within_sweep() looks at the direction from the centre only, so a unit step is enough
            // for the test; the extreme itself lies a full radius out.
            if (within_sweep(q + dir))
            {
                rect.include(q + dir * r);
            }
        }
    }
    return rect;
}

bool Archi_path_edge::contains(const Archi_point& p, bool include_ends) const
{
    const double s = arc_angle < 0.0 ? -1.0 : 1.0;
    // The ends are settled first, so include_ends alone decides them and not the rounding in the
    // tests below.
    if (p.equals_2d(start(), coordinate_decimals) || p.equals_2d(end(), coordinate_decimals))
    {
        return include_ends;
    }
    if (is_straight())
    {
        return chord_segment.is_point_on(p, true, polar_decimals);
    }
    const Archi_point q = centre();
    if (round6(radius(true) - q.distance_2d(p)) < 0.0)
    {
        return false;
    }
    // n points to the side on which the arc bulges. For a counter-clockwise arc from (0, 0) to (2,
    // 0) it is (0, -1): the point (1, -0.2) projects onto that direction and is accepted, while
    // (1, 0.2) projects the opposite way. The zero vector stands for a point on the chord's line.
    Archi_point n = chord_segment.normal_vector() * s;
    n.z = 0.0;
    const Archi_point u = (p - start()).project_onto(n).unit_vector();
    return u == n || u == Archi_point();
}

bool Archi_path_edge::is_on(const Archi_point& p, bool include_ends, std::int32_t decimals) const
{
    if (is_straight())
    {
        return chord_segment.is_point_on(p, include_ends, polar_decimals);
    }
    if (p == start() || p == end())
    {
        return include_ends;
    }
    const Archi_point q = centre();
    // Both tests are needed: the distance puts p on the circle, the sweep on the arc's part of it.
    return round_to_decimals(q.distance_2d(p) - radius(true), decimals) == 0.0 && within_sweep(p);
}

bool Archi_path_edge::within_sweep(const Archi_point& p) const
{
    const Archi_point q = centre();
    double a = Archi_polar(start() - q).angle;
    double b = Archi_polar(end() - q).angle;
    if (is_counter_clockwise())
    {
        std::swap(a, b);
    }
    const double pa = round_to_decimals(Archi_polar(p - q).angle, polar_decimals);
    const double ra = round_to_decimals(a, polar_decimals);
    const double rb = round_to_decimals(b, polar_decimals);
    // The range passes the place where polar angles wrap round, so it consists of two pieces: from
    // a = 6 to b = 1, the angles 6.2 and 0.5 are inside and 3 is not.
    if (a > b)
    {
        return pa <= rb || pa >= ra;
    }
    return ra <= pa && pa <= rb;
}

Archi_point Archi_path_edge::normal_at(const Archi_point& p) const
{
    if (is_straight())
    {
        return chord_segment.normal_vector();
    }
    // Outward from the centre is the right-hand side of counter-clockwise travel and the left-hand
    // side of clockwise travel, hence the flip. Only p's direction from the centre counts, not its
    // distance.
    const Archi_point d = Archi_segment(centre(), p).direction();
    return is_clockwise() ? d * -1.0 : d;
}

Archi_point Archi_path_edge::tangent_at(const Archi_point& p) const
{
    if (is_straight())
    {
        return chord_segment.unit_direction_2d();
    }
    const Archi_point d = Archi_segment(centre(), p).direction();
    // The radius direction turned a quarter clockwise, which is clockwise travel. At (1, 0) about
    // the origin it gives (0, -1), and the negation below gives (0, 1) for a counter-clockwise
    // arc.
    Archi_point t(d.y, -d.x, 0.0);
    if (is_counter_clockwise())
    {
        t = t * -1.0;
    }
    return t.unit_vector_2d();
}

// Both steps belong together: swapping the ends alone would throw the arc to the other side of the
// chord.
void Archi_path_edge::reverse()
{
    chord_segment.reverse();
    arc_angle = -arc_angle;
}

// Centre and radius follow from the rounded ends and angle, so they shift slightly too, and a very
// small angle can round to a straight edge.
void Archi_path_edge::round(std::int32_t decimals)
{
    chord_segment.round(decimals);
    arc_angle = round_to_decimals(arc_angle, decimals);
}

Archi_path_edge& Archi_path_edge::operator+=(const Archi_point& v)
{
    chord_segment += v;
    return *this;
}

Archi_path_edge& Archi_path_edge::operator-=(const Archi_point& v)
{
    chord_segment -= v;
    return *this;
}

// Only the chord is transformed. Plan rotations and shifts preserve the sweep, which the local
// frames used for the intersections rely on.
Archi_path_edge& Archi_path_edge::operator*=(const Archi_matrix& m)
{
    chord_segment *= m;
    return *this;
}

Archi_path_edge Archi_path_edge::operator+(const Archi_point& v) const
{
    Archi_path_edge copy = *this;
    return copy += v;
}

Archi_path_edge Archi_path_edge::operator-(const Archi_point& v) const
{
    Archi_path_edge copy = *this;
    return copy -= v;
}

Archi_path_edge Archi_path_edge::operator*(const Archi_matrix& m) const
{
    Archi_path_edge copy = *this;
    return copy *= m;
}

bool Archi_path_edge::operator==(const Archi_path_edge& other) const
{
    return round6(arc_angle - other.arc_angle) == 0.0 && chord_segment == other.chord_segment;
}

void Archi_path_edge::intersections(const Archi_path_edge& other, std::vector<Archi_point>& out,
                                    bool extend) const
{
    // The helpers only append, so earlier contents are dropped here, and an empty list means no
    // crossing.
    out.clear();
    const bool s1 = is_straight();
    const bool s2 = other.is_straight();
    if (s1 && s2)
    {
        Archi_point p;
        bool found = false;
        if (extend)
        {
            Archi_line_equation l1;
            Archi_line_equation l2;
            found = Archi_line_equation::make(start(), end(), l1) &&
                    Archi_line_equation::make(other.start(), other.end(), l2) && l1.try_intersection(l2, p);
        }
        else
        {
            found = chord_segment.try_intersection(other.chord_segment, p);
        }
        if (found)
        {
            p.z = 0.0;
            out.push_back(p);
        }
    }
    else if (s1)
    {
        straight_with_arc(*this, other, extend, out);
    }
    else if (s2)
    {
        straight_with_arc(other, *this, extend, out);
    }
    else
    {
        arc_with_arc(*this, other, extend, out);
    }
}

bool Archi_path_edge::intersects(const Archi_path_edge& other, bool extend) const
{
    std::vector<Archi_point> points;
    intersections(other, points, extend);
    return !points.empty();
}

void Archi_path_edge::line_intersections(const Archi_line_equation& line, std::vector<Archi_point>& out,
                                         bool extend) const
{
    out.clear();
    if (is_straight())
    {
        try
        {
            out.push_back(extend ? line.intersection(Archi_line_equation(chord_segment))
                                 : line.intersection_with_segment(start(), end()));
        }
        catch (const Geometry_err&)
        {
        }
        return;
    }
    const Archi_point o = line.any_point();
    const double theta = line.angle();
    // The frame's origin is a point of the line and its second point is one unit along it, so that
    // the line serves as the x axis for arc_with_axis().
    const Archi_plane plane(o, o + Archi_point(std::cos(theta), std::sin(theta), 0), 2);
    const Archi_path_edge local_a = (*this + plane.origin_shift()) * plane.rotation_to_local();
    arc_with_axis(
        plane, local_a, 0.0,
        [&](const Archi_path_edge& arc, const Archi_point& c) { return extend || arc.within_sweep(c); }, out);
}

Archi_edge_order::Archi_edge_order(const Archi_path_edge& edge)
    : centre(edge.centre()), start(edge.start()), straight(edge.is_straight()), clockwise(edge.is_clockwise())
{
}

// The strict comparison puts points at equal distance or sweep in neither order, as std::sort
// requires. The sweep is measured in the direction of travel, so points come out in the order in
// which the edge passes them.
bool Archi_edge_order::operator()(const Archi_point& a, const Archi_point& b) const
{
    if (straight)
    {
        return start.distance_2d(b) > start.distance_2d(a);
    }
    const std::int32_t side = clockwise ? 2 : 1;
    return Archi_corner(start, centre, b).angle(side) > Archi_corner(start, centre, a).angle(side);
}

Archi_path Archi_path_edge::split_at_intersections(const Archi_path_edge& other) const
{
    Archi_path result(5);
    std::vector<Archi_point> v;
    intersections(other, v, false);
    for (Archi_point end_point : {start(), end()})
    {
        // Crossings at the ends are taken out because start and end are added separately below;
        // left in, they would produce pieces of no length. Clearing z matches the height of
        // crossings between straight edges.
        end_point.z = 0.0;
        const auto it = std::find(v.begin(), v.end(), end_point);
        if (it != v.end())
        {
            v.erase(it);
        }
    }
    // The order must be set before the start goes in front, as each piece runs from one entry to
    // the next.
    std::sort(v.begin(), v.end(), Archi_edge_order(*this));
    v.insert(v.begin(), start());
    const Archi_point q = centre();
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const Archi_point& p = v[i];
        const Archi_point& n = i + 1 < v.size() ? v[i + 1] : end();
        double a = 0.0;
        if (is_arc())
        {
            a = Archi_corner(p, q, n).angle(1);
            // Side 1 gives the counter-clockwise sweep, so a clockwise piece takes the rest of the
            // turn as a negative angle: 3 pi / 2 becomes -pi / 2.
            if (is_clockwise())
            {
                a -= geo_two_pi;
            }
        }
        result.add_path_point(Archi_path_point(p, a, 0), -1, false);
    }
    // The path is open, so its last point begins no edge and carries angle 0.
    result.add_path_point(Archi_path_point(end(), 0.0, 0), -1, false);
    return result;
}

Archi_path Archi_path_edge::split_at(const Archi_path_edge& other) const
{
    return split_at_intersections(other);
}

double Archi_path_edge::part_arc_angle(Archi_point a, Archi_point b) const
{
    if (!contains(a, true) || !contains(b, true))
    {
        return 0.0;
    }
    // For a part shorter than a half turn, the sum of the tangents points along the chord from the
    // earlier point to the later one. On a counter-clockwise unit circle (1, 0) and (0, 1) give
    // (0, 1) + (-1, 0), the direction of their chord; a mismatch means that a and b came in
    // reverse.
    const Archi_point m = (tangent_at(a) + tangent_at(b)).unit_vector();
    const Archi_point c = Archi_segment(a, b).direction();
    if (m != c)
    {
        std::swap(a, b);
    }
    if (is_straight())
    {
        return 0.0;
    }
    double angle = Archi_corner(a, centre(), b).angle(1);
    if (is_clockwise())
    {
        angle -= geo_two_pi;
    }
    return angle;
}

Archi_path Archi_path_edge::split_at(const Archi_point& p) const
{
    Archi_path result(5);
    // A point at an end, or one that contains() refuses, leaves the edge whole: the result then
    // has two points and the original angle.
    if (contains(p, true) && p != start() && p != end())
    {
        result.add_path_point(Archi_path_point(start(), part_arc_angle(start(), p), 0), -1, false);
        result.add_path_point(Archi_path_point(p, part_arc_angle(p, end()), 0), -1, false);
    }
    else
    {
        result.add_path_point(Archi_path_point(start(), arc_angle, 0), -1, false);
    }
    result.add_path_point(Archi_path_point(end(), 0.0, 0), -1, false);
    return result;
}

double Archi_path_edge::angle_at(const Archi_point& p, std::int32_t mode) const
{
    // Mode 2 reads side 1 and other values side 2, whereas set_corner_angle() reads side 2 for
    // mode 1.
    double angle = Archi_corner(start(), p, end()).angle(mode == 2 ? 1 : 2);
    if (is_clockwise())
    {
        angle -= geo_two_pi;
    }
    return angle;
}

bool Archi_path_edge::contains_arc(const Archi_path_edge& other) const
{
    const bool s1 = is_straight();
    const bool s2 = other.is_straight();
    if (s1 && s2)
    {
        return chord_segment.contains_segment(other.chord_segment);
    }
    if (s1 || s2)
    {
        return false;
    }
    // Arcs can share a stretch only on the same circle, so centre and radius are compared before
    // the ends.
    if (centre() != other.centre() || round6(radius(true)) != round6(other.radius(true)))
    {
        return false;
    }
    if (!is_on(other.start(), true, coordinate_decimals) || !is_on(other.end(), true, coordinate_decimals))
    {
        return false;
    }
    // The middle of the other arc: with both its ends on this arc, it lies on this arc exactly when
    // the other arc runs within this one rather than round the rest of the circle.
    const double s = other.is_clockwise() ? -1.0 : 1.0;
    // The arc's middle lies one radius from the centre on the side of the bulge. For the arc from
    // (0, 0) to (2, 0) with angle pi / 2 and centre (1, 1), that is about (1, -0.414).
    Archi_point n = other.chord_segment.normal_vector() * s;
    n.z = 0.0;
    const Archi_point middle = other.centre() + n * other.radius(true);
    return is_on(middle, true, coordinate_decimals);
}

bool Archi_path_edge::overlaps(const Archi_path_edge& other) const
{
    const bool s1 = is_straight();
    const bool s2 = other.is_straight();
    if (s1 && s2)
    {
        return chord_segment.overlaps(other.chord_segment, polar_decimals);
    }
    if (s1 || s2)
    {
        return false;
    }
    // Radii computed from different chords of one circle differ in their last bits: compared at
    // 6 decimals like the centres.
    if (centre() != other.centre() || round6(radius(true)) != round6(other.radius(true)))
    {
        return false;
    }
    // Containment is asked separately because the end test below ignores shared ends and would
    // miss two identical arcs.
    if (contains_arc(other) || other.contains_arc(*this))
    {
        return true;
    }
    // Ends do not count here, so arcs that merely follow one another on a circle, such as 0 to 90
    // and 90 to 180 degrees, do not overlap.
    return is_on(other.start(), false, coordinate_decimals) || is_on(other.end(), false, coordinate_decimals);
}

bool Archi_path_edge::is_parallel(const Archi_path_edge& other) const
{
    const bool s1 = is_straight();
    const bool s2 = other.is_straight();
    if (s1 && s2)
    {
        return chord_segment.is_parallel(other.chord_segment);
    }
    if (s1 || s2)
    {
        return false;
    }
    // Arcs are parallel when concentric, whatever their radii and ranges.
    return centre() == other.centre();
}
} // namespace Archi_frame
