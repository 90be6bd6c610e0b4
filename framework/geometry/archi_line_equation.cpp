/*
 * Builds plan lines from point pairs and answers questions of direction, side, crossing and sector
 * from three coefficients. The signs that make gives to a and b let angle recover the direction of
 * travel, and point_in_sector relies on that. Crossings go through try_intersection, which turns
 * parallel lines away before it divides.
 */
#include "framework/geometry/archi_line_equation.h"

#include <cmath>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame
{
std::int32_t opposite_side(std::int32_t side)
{
    return side == 0 ? 0 : side == 2 ? 1 : 2;
}

Archi_line_equation::Archi_line_equation(const Archi_point& p1, const Archi_point& p2)
{
    if (!make(p1, p2, *this))
    {
        throw Bad_line();
    }
}

bool Archi_line_equation::make(const Archi_point& p1, const Archi_point& p2, Archi_line_equation& out)
{
    // Rounding first means that a difference which passes the zero tests below is large enough to
    // divide by.
    const double dx = round_to_decimals(p2.x - p1.x, line_decimals);
    const double dq = round_to_decimals(p1.y - p2.y, line_decimals);
    if (dx == 0.0 && dq == 0.0)
    {
        return false;
    }
    double a = 0.0;
    double b = 0.0;
    if (dq == 0.0)
    {
        a = 0.0;
        b = -dx / std::fabs(dx);
    }
    else if (dx == 0.0)
    {
        a = -dq / std::fabs(dq);
        b = 0.0;
    }
    else
    {
        // The reciprocals satisfy a dx + b dy = 0, and a takes the sign of dx. From (0, 0) to (2,
        // -2), dx and dq are both 2, giving a = b = 0.5 and c = 0.
        a = 1.0 / dx;
        b = 1.0 / dq;
    }
    out = Archi_line_equation(a, b, -p1.x * a - p1.y * b);
    return true;
}

Archi_line_equation::Archi_line_equation(const Archi_segment& segment)
    : Archi_line_equation(segment.start(), segment.end())
{
}

double Archi_line_equation::angle() const
{
    const double t = b != 0.0 ? std::atan(a / -b) : geo_pi / 2.0;
    // atan covers only half a turn, so a line built westwards or straight down gets pi added. For
    // a = b = 0.5, atan(-1) is -pi / 4, which the last step turns into 7 pi / 4.
    if (a < 0.0 || (a == 0.0 && b > 0.0))
    {
        return t + geo_pi;
    }
    return t < 0.0 ? t + geo_two_pi : t;
}

bool Archi_line_equation::is_parallel(const Archi_line_equation& other) const
{
    // Scales this line to the other's a, as coefficients are not normalised. Horizontal lines
    // compare b unscaled, which suits the 1 or -1 that make gives them.
    const double k = (a != 0.0 && other.a != 0.0) ? std::fabs(other.a / a) : 1.0;
    if (!equal_to_decimals(std::fabs(k * a), std::fabs(other.a), polar_decimals) ||
        !equal_to_decimals(std::fabs(k * b), std::fabs(other.b), polar_decimals))
    {
        return false;
    }
    if (a == 0.0)
    {
        return true;
    }
    // The absolute values above cannot tell a rising slope from a falling one; the signed ratio
    // can.
    return equal_to_decimals(b / a, other.b / other.a, polar_decimals);
}

bool Archi_line_equation::coefficients_swapped(const Archi_line_equation& other) const
{
    // Signs are ignored: (2, 3) answers true for (3, -2) and also for (3, 2).
    return round_to_decimals(std::fabs(other.a) - std::fabs(b), polar_decimals) == 0.0 &&
           round_to_decimals(std::fabs(other.b) - std::fabs(a), polar_decimals) == 0.0;
}

bool Archi_line_equation::contains(const Archi_point& p) const
{
    const double x = a != 0.0 ? (-b * p.y - c) / a : p.x;
    const double y = b != 0.0 ? (-a * p.x - c) / b : p.y;
    return equal_to_decimals(p.x, x, polar_decimals) && equal_to_decimals(p.y, y, polar_decimals);
}

std::int32_t Archi_line_equation::side_of(const Archi_point& p) const
{
    double v = 0.0;
    double w = 0.0;
    if (a != 0.0)
    {
        v = p.x;
        // The line's x at the height of p. Dividing by a cancels its sign, so reversing the line
        // does not swap the sides.
        w = (-b * p.y - c) / a;
    }
    else
    {
        if (b == 0.0)
        {
            throw Bad_line();
        }
        v = p.y;
        w = -c / b;
    }
    if (equal_to_decimals(v, w, line_decimals))
    {
        return 0;
    }
    return w > v ? 1 : 2;
}

Archi_line_equation Archi_line_equation::perpendicular_through(const Archi_point& p) const
{
    return Archi_line_equation(b, -a, -(b * p.x - a * p.y));
}

Archi_line_equation Archi_line_equation::parallel_through(const Archi_point& p) const
{
    return Archi_line_equation(a, b, -(a * p.x + b * p.y));
}

Archi_point Archi_line_equation::intersection(const Archi_line_equation& other) const
{
    Archi_point p;
    if (!try_intersection(other, p))
    {
        throw No_intersect_err();
    }
    return p;
}

bool Archi_line_equation::try_intersection(const Archi_line_equation& other, Archi_point& out) const
{
    if (is_parallel(other))
    {
        return false;
    }
    const double y = (a * other.c - c * other.a) / (b * other.a - a * other.b);
    const double x = a != 0.0 ? (-b * y - c) / a : (-other.b * y - other.c) / other.a;
    out = Archi_point(x, y, 0.0);
    return true;
}

Archi_point Archi_line_equation::intersection_with_segment(const Archi_point& p1, const Archi_point& p2) const
{
    const Archi_point p = intersection(Archi_line_equation(p1, p2));
    // The crossing is already on the line through p1 and p2, so the box test places it between
    // them.
    if (!Archi_rect(p1, p2).contains(p))
    {
        throw No_intersect_err();
    }
    return p;
}

Archi_point Archi_line_equation::any_point() const
{
    return b == 0.0 ? Archi_point(-c / a, 0, 0) : Archi_point(0, -c / b, 0);
}

Archi_point Archi_line_equation::point_behind(const Archi_point& p, double d) const
{
    const double t = angle();
    return Archi_point(p.x - d * std::cos(t), p.y - d * std::sin(t), 0.0);
}

bool point_in_sector(const Archi_point& p, const Archi_point& from, const Archi_point& centre,
                     const Archi_point& to)
{
    Archi_line_equation l1;
    Archi_line_equation l2;
    Archi_line_equation l3;
    if (!Archi_line_equation::make(centre, from, l1) || !Archi_line_equation::make(centre, to, l2) ||
        !Archi_line_equation::make(centre, p, l3))
    {
        return false;
    }
    const double a1 = l1.angle();
    const double a2 = l2.angle();
    const double a3 = l3.angle();
    // The range passes through the +x direction. From 3 pi / 2 to pi / 2, an angle of 0 is inside
    // by the second test, while pi fails both.
    if (a1 > a2)
    {
        return a3 >= a1 || a3 <= a2;
    }
    return a1 <= a3 && a3 <= a2;
}
} // namespace Archi_frame
