/*
 * Measures plan segments and tests their relations with points and other segments. Most relations
 * take one of two routes: the polar value of end minus start, whose angle and radius give
 * direction and length, or line equations built from the end points, whose crossing is then
 * checked against the segments' bounding boxes. Tolerance comes from rounding to a fixed number of
 * decimals, with the count chosen per test. Overlap and merging build on is_parallel and
 * is_point_on, and merging then sorts the ends by signed distance. Three Archi_point methods that
 * need a segment's direction are defined at the end.
 */
#include "framework/geometry/archi_segment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
// Checked before a point is asked for its coordinate, so axis 3 or -1 yields 0 and does not reach
// coordinate().
bool valid_axis(std::int32_t axis)
{
    return axis >= 0 && axis <= 2;
}
} // namespace

double Archi_segment::min_coordinate(std::int32_t axis) const
{
    return valid_axis(axis) ? std::min(start_point.coordinate(axis), end_point.coordinate(axis)) : 0.0;
}

double Archi_segment::max_coordinate(std::int32_t axis) const
{
    return valid_axis(axis) ? std::max(start_point.coordinate(axis), end_point.coordinate(axis)) : 0.0;
}

double Archi_segment::length_2d() const
{
    return Archi_polar(end_point - start_point).radius;
}

// The ends must differ in plan, because the plan length is the divisor. From (0,0,0) to (3,4,5)
// the result is (0.6, 0.8, 1): z is divided by 5 as well, so the vector has unit length in plan
// only.
Archi_point Archi_segment::direction() const
{
    return (end_point - start_point) / length_2d();
}

Archi_point Archi_segment::normal_vector() const
{
    const Archi_point d = direction();
    // A direction of (1,0) gives (0,-1).
    return Archi_point(d.y, -d.x, 0.0);
}

void Archi_segment::reverse()
{
    std::swap(start_point, end_point);
}

bool Archi_segment::is_horizontal() const
{
    // The tolerance is a difference in y, not an angle, so the segment's length plays no part:
    // 0.0004 rounds to 0 and passes, 0.002 does not. A segment shorter than that passes
    // is_vertical too.
    return round_to_decimals(start_point.y - end_point.y, angle_decimals) == 0.0;
}

bool Archi_segment::is_vertical() const
{
    return round_to_decimals(start_point.x - end_point.x, angle_decimals) == 0.0;
}

void Archi_segment::round(std::int32_t decimals)
{
    start_point.round(decimals);
    end_point.round(decimals);
}

Archi_segment& Archi_segment::operator+=(const Archi_point& v)
{
    start_point += v;
    end_point += v;
    return *this;
}

Archi_segment& Archi_segment::operator-=(const Archi_point& v)
{
    start_point -= v;
    end_point -= v;
    return *this;
}

Archi_segment Archi_segment::operator+(const Archi_point& v) const
{
    Archi_segment copy = *this;
    return copy += v;
}

Archi_segment Archi_segment::operator-(const Archi_point& v) const
{
    Archi_segment copy = *this;
    return copy -= v;
}

Archi_segment& Archi_segment::operator*=(const Archi_matrix& m)
{
    start_point *= m;
    end_point *= m;
    return *this;
}

Archi_segment Archi_segment::operator*(const Archi_matrix& m) const
{
    Archi_segment copy = *this;
    return copy *= m;
}

bool Archi_segment::operator==(const Archi_segment& other) const
{
    return (start_point == other.start_point && end_point == other.end_point) ||
           (start_point == other.end_point && end_point == other.start_point);
}

bool Archi_segment::equals_2d(const Archi_segment& other) const
{
    const auto eq = [](const Archi_point& p, const Archi_point& q)
    { return p.equals_2d(q, coordinate_decimals); };
    return (eq(start_point, other.start_point) && eq(end_point, other.end_point)) ||
           (eq(start_point, other.end_point) && eq(end_point, other.start_point));
}

double Archi_segment::direction_angle() const
{
    // Without this test a segment of almost no length would take its angle from rounding noise.
    // With it, such a segment counts as pointing along the x axis in the parallel and
    // perpendicular tests.
    if (start_point.equals_2d(end_point, polar_decimals))
    {
        return 0.0;
    }
    return Archi_polar(end_point - start_point).angle;
}

double Archi_segment::distance_to(const Archi_point& p) const
{
    const Archi_line_equation line(start_point, end_point);
    const Archi_line_equation at_start = line.perpendicular_through(start_point);
    const Archi_line_equation at_end = line.perpendicular_through(end_point);
    const std::int32_t s1 = at_start.side_of(p);
    const std::int32_t s2 = at_end.side_of(p);
    // The perpendiculars at the two ends bound a strip. The same side of both means p lies beyond
    // an end, and the end is the nearer one if p is on its side of the start's perpendicular. For
    // (0,0)-(10,0), the point (13,4) is measured to (10,0) and gives 5, while (4,3) lies in the
    // strip, has its foot at (4,0) and gives 3.
    if (s1 == s2)
    {
        const Archi_point& nearer = at_start.side_of(end_point) == s1 ? end_point : start_point;
        return p.distance(nearer);
    }
    const Archi_point foot = line.intersection(line.perpendicular_through(p));
    return p.distance_2d(foot);
}

Archi_point Archi_segment::intersection(const Archi_segment& other) const
{
    Archi_line_equation line;
    Archi_line_equation own;
    // Both equations are built here only to tell a zero-length segment, reported as Bad_line, from
    // two proper segments that do not meet. try_intersection answers false for either.
    if (!Archi_line_equation::make(other.start_point, other.end_point, line) ||
        !Archi_line_equation::make(start_point, end_point, own))
    {
        throw Bad_line();
    }
    Archi_point p;
    if (!try_intersection(other, p))
    {
        throw No_intersect_err();
    }
    return p;
}

bool Archi_segment::try_intersection(const Archi_segment& other, Archi_point& out) const
{
    Archi_line_equation line;
    Archi_line_equation own;
    if (!Archi_line_equation::make(other.start_point, other.end_point, line) ||
        !Archi_line_equation::make(start_point, end_point, own) || !line.try_intersection(own, out))
    {
        return false;
    }
    // The equations describe endless lines, so their crossing must also lie in both boxes.
    // (0,0)-(1,1) and (3,0)-(0,3) cross as lines at (1.5,1.5), outside the first box, and give
    // false. The crossing is already in out by then, so out counts only after true.
    return Archi_rect(start_point, end_point).contains(out) &&
           Archi_rect(other.start_point, other.end_point).contains(out);
}

Archi_point Archi_segment::intersection_with_line(const Archi_line_equation& line) const
{
    return line.intersection_with_segment(start_point, end_point);
}

bool Archi_segment::intersects(const Archi_segment& other) const
{
    try
    {
        const Archi_point p = Archi_line_equation(start_point, end_point)
                                  .intersection_with_segment(other.start_point, other.end_point);
        // Only this segment's box is tested here; the limits of the other one rest on
        // intersection_with_segment. An exception from either step is turned into false below.
        return Archi_rect(start_point, end_point).contains(p);
    }
    catch (...)
    {
        return false;
    }
}

bool Archi_segment::contains_point(const Archi_point& p, bool include_ends) const
{
    if (p == start_point || p == end_point)
    {
        return include_ends;
    }
    // Compares the direction from the start to p with the segment's own, then the distances. The
    // tolerance is an angle, so the sideways offset it admits grows with the distance: 0.0004
    // radians is 0.4 at a distance of 1000. is_point_on measures the offset as a length instead.
    const Archi_polar e(end_point - start_point);
    const Archi_polar q(p - start_point);
    return round_to_decimals(e.angle - q.angle, angle_decimals) == 0.0 && e.radius >= q.radius;
}

bool Archi_segment::is_point_on(const Archi_point& p, bool include_ends, std::int32_t decimals) const
{
    if (p.equals_2d(start_point, coordinate_decimals) || p.equals_2d(end_point, coordinate_decimals))
    {
        return include_ends;
    }
    // Turns everything about the start so that the segment lies along positive x: q.y is then the
    // offset from the line and q.x the distance along it. For (0,0)-(0,10) the point (0,4) becomes
    // (4,0), and 4 lies between 0 and 10. The decimals argument governs the offset only; the
    // distance along uses 6.
    const Archi_matrix turn = z_rotation(-direction_angle());
    const Archi_point along = (end_point - start_point) * turn;
    const Archi_point q = (p - start_point) * turn;
    if (round_to_decimals(q.y, decimals) != 0.0)
    {
        return false;
    }
    const double t = round_to_decimals(q.x, coordinate_decimals);
    const double l = round_to_decimals(along.x, coordinate_decimals);
    if (t > l)
    {
        return false;
    }
    return t >= 0.0;
}

bool Archi_segment::contains_segment(const Archi_segment& other) const
{
    return is_point_on(other.start_point, true, polar_decimals) &&
           is_point_on(other.end_point, true, polar_decimals);
}

bool Archi_segment::is_parallel(const Archi_segment& other) const
{
    // The remainder by pi makes opposite directions equal. A difference just under pi keeps its
    // full value, so it is compared with pi as well: 3.1415 rounds to 3.142, as pi does.
    const double d = round_to_decimals(
        std::fmod(std::fabs(direction_angle() - other.direction_angle()), geo_pi), angle_decimals);
    return d == 0.0 || d == round_to_decimals(geo_pi, angle_decimals);
}

bool Archi_segment::is_perpendicular(const Archi_segment& other) const
{
    // Each angle is folded by pi first, so the sense of either segment does not matter: 3*pi/2 and
    // 0 fold to pi/2 and 0, a quarter turn apart.
    const double d =
        std::fabs(std::fmod(direction_angle(), geo_pi) - std::fmod(other.direction_angle(), geo_pi));
    return round_to_decimals(d - geo_pi / 2.0, angle_decimals) == 0.0;
}

bool Archi_segment::is_collinear(const Archi_segment& other) const
{
    Archi_segment link(end_point, other.start_point);
    // A link between coinciding points has no direction of its own, so the far end of the other
    // segment is used when the two touch here.
    if (end_point == other.start_point)
    {
        link = Archi_segment(end_point, other.end_point);
    }
    return is_parallel(other) && is_parallel(link);
}

bool Archi_segment::overlaps(const Archi_segment& other, std::int32_t decimals) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    // Ends are excluded, so segments that merely touch, such as 0 to 5 and 5 to 9 on one line, do
    // not overlap. Equal segments fail these four tests for the same reason and are caught by
    // equals_2d below.
    if (is_point_on(other.start_point, false, decimals) || is_point_on(other.end_point, false, decimals) ||
        other.is_point_on(start_point, false, decimals) || other.is_point_on(end_point, false, decimals))
    {
        return true;
    }
    return equals_2d(other);
}

bool Archi_segment::overlap(const Archi_segment& other, Archi_segment& result) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    if (other.contains_segment(*this))
    {
        result = *this;
        return true;
    }
    if (contains_segment(other))
    {
        result = other;
        return true;
    }
    // Neither contains the other, so the common part runs from an end of the other segment to an
    // end of this one. For 0 to 6 and 4 to 9 it is 4 to 6. For 0 to 6 and -3 to 2 it is 2 to 0,
    // against this segment's direction. Use result only after true.
    if (is_point_on(other.start_point, false, polar_decimals))
    {
        result.start_point = other.start_point;
    }
    else if (is_point_on(other.end_point, false, polar_decimals))
    {
        result.start_point = other.end_point;
    }
    else
    {
        return false;
    }
    if (other.is_point_on(start_point, false, polar_decimals))
    {
        result.end_point = start_point;
    }
    else if (other.is_point_on(end_point, false, polar_decimals))
    {
        result.end_point = end_point;
    }
    else
    {
        return false;
    }
    return true;
}

bool Archi_segment::merge_collinear(const Archi_segment& other, Archi_segment& result) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    // Two hits are needed for one joined piece. Segments 0 to 5 and 5 to 9 have exactly two, since
    // the shared point counts once from each side, and merge into 0 to 9.
    const int on = static_cast<int>(is_point_on(other.start_point, true, polar_decimals)) +
                   static_cast<int>(is_point_on(other.end_point, true, polar_decimals)) +
                   static_cast<int>(other.is_point_on(start_point, true, polar_decimals)) +
                   static_cast<int>(other.is_point_on(end_point, true, polar_decimals));
    if (on < 2)
    {
        return false;
    }
    // The ends are copied before result is written, so result may be one of the two inputs. It
    // runs from the lowest sort key to the highest, which can reverse this segment's direction.
    std::array<Archi_point, 4> ends{start_point, end_point, other.start_point, other.end_point};
    std::stable_sort(ends.begin(), ends.end(), segment_point_order{start_point});
    result = Archi_segment(ends.front(), ends.back());
    return true;
}

// The key is the distance from the reference, negative for angles from pi up to 2*pi: on the x
// axis, points 3 to the left and 4 to the right get -3 and 4. The order is meaningful only for
// points on one line through the reference.
bool segment_point_order::operator()(const Archi_point& a, const Archi_point& b) const
{
    const auto key = [this](const Archi_point& q)
    {
        const Archi_polar polar(q - reference);
        const double s = (polar.angle >= geo_pi && polar.angle < geo_two_pi) ? -1.0 : 1.0;
        return polar.radius * s;
    };
    return key(a) < key(b);
}

bool Archi_point::is_parallel(const Archi_point& other) const
{
    return Archi_segment(Archi_point(), *this).is_parallel(Archi_segment(Archi_point(), other));
}

// Turning by minus the direction's angle leaves the signed projected length in x: (3,4) onto (2,0)
// gives 3, hence (3,0). The direction must have a plan length, as direction() divides by it.
Archi_point Archi_point::project_onto(const Archi_point& direction) const
{
    const double theta = Archi_polar(direction).angle;
    const Archi_point turned = *this * z_rotation(-theta);
    return Archi_segment(Archi_point(), direction).direction() * turned.x;
}

// Gives the vector along the direction whose projection onto this one is this vector itself: (2,0)
// along (1,1) has length 2 / cos 45 degrees, about 2.83, and reaches (2,2). The two must not be
// perpendicular, as the cosine is the divisor.
Archi_point Archi_point::reach_along(const Archi_point& direction) const
{
    const double l = length_2d();
    if (l == 0.0)
    {
        return Archi_point();
    }
    const double alpha = Archi_polar(direction).angle - Archi_polar(*this).angle;
    return direction.unit_vector() * (l / std::cos(alpha));
}
} // namespace Archi_frame
