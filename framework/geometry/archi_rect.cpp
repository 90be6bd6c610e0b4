/*
 * Handles an axis-aligned box held as two opposite corners, which may be in either order on an
 * axis. Reading a coordinate or an extent and testing containment cope with both orders and leave
 * the box unchanged, while including a point first sorts the corners in place. Moving and
 * transforming act on the two corners alone.
 */
#include "framework/geometry/archi_rect.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry/archi_rounding.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame
{
namespace
{
// Axes are 0 for x, 1 for y and 2 for z; the readers below return 0.0 for any other number.
bool valid_axis(std::int32_t axis)
{
    return axis >= 0 && axis <= 2;
}
} // namespace

void Archi_rect::normalise()
{
    for (std::int32_t axis = 0; axis <= 2; ++axis)
    {
        double& a = min.coordinate(axis);
        double& b = max.coordinate(axis);
        if (b < a)
        {
            std::swap(a, b);
        }
    }
}

// A plan test that ignores z. Both sides are rounded alike, so a point on the edge counts as
// inside despite small numeric noise.
bool Archi_rect::contains(const Archi_point& p) const
{
    Archi_rect box = *this;
    box.normalise();
    const auto r = [](double v) { return round_to_decimals(v, coordinate_decimals); };
    return r(p.x) >= r(box.min.x) && r(box.max.x) >= r(p.x) && r(p.y) >= r(box.min.y) &&
           r(box.max.y) >= r(p.y);
}

bool Archi_rect::contains(const Archi_segment& s) const
{
    // The box is convex, so two contained ends imply the whole segment.
    return contains(s.start()) && contains(s.end());
}

double Archi_rect::min_coordinate(std::int32_t axis) const
{
    return valid_axis(axis) ? std::min(min.coordinate(axis), max.coordinate(axis)) : 0.0;
}

double Archi_rect::max_coordinate(std::int32_t axis) const
{
    return valid_axis(axis) ? std::max(min.coordinate(axis), max.coordinate(axis)) : 0.0;
}

double Archi_rect::extent(std::int32_t axis) const
{
    return valid_axis(axis) ? std::fabs(min.coordinate(axis) - max.coordinate(axis)) : 0.0;
}

void Archi_rect::include(const Archi_point& p)
{
    // The else-if below relies on min not exceeding max.
    normalise();
    for (std::int32_t axis = 0; axis <= 2; ++axis)
    {
        const double v = p.coordinate(axis);
        if (v < min.coordinate(axis))
        {
            min.coordinate(axis) = v;
        }
        else if (v > max.coordinate(axis))
        {
            max.coordinate(axis) = v;
        }
    }
}

void Archi_rect::include(const Archi_rect& other)
{
    include(other.min);
    include(other.max);
}

void Archi_rect::unite(const Archi_rect& other)
{
    for (std::int32_t axis = 0; axis <= 2; ++axis)
    {
        min.coordinate(axis) = std::min({min.coordinate(axis), max.coordinate(axis),
                                         other.min.coordinate(axis), other.max.coordinate(axis)});
    }
    for (std::int32_t axis = 0; axis <= 2; ++axis)
    {
        max.coordinate(axis) = std::max({min.coordinate(axis), max.coordinate(axis),
                                         other.min.coordinate(axis), other.max.coordinate(axis)});
    }
}

Archi_rect Archi_rect::operator+(const Archi_rect& other) const
{
    Archi_rect copy = *this;
    copy.unite(other);
    return copy;
}

Archi_rect& Archi_rect::operator+=(const Archi_point& v)
{
    min += v;
    max += v;
    return *this;
}

Archi_rect Archi_rect::operator+(const Archi_point& v) const
{
    Archi_rect copy = *this;
    return copy += v;
}

// The corners are not sorted again, so a mirroring matrix can leave min above max.
Archi_rect& Archi_rect::operator*=(const Archi_matrix& m)
{
    min *= m;
    max *= m;
    return *this;
}

// Expects ordered corners and an angle in radians; z stays as it is. A 4 by 2 box turned by a
// quarter gets dx = -1 and dy = 1 and becomes 2 by 4.
void Archi_rect::grow_for_rotation(double angle)
{
    const double w = std::fabs(max.x - min.x);
    const double h = std::fabs(max.y - min.y);
    // Half the growth on each side: the turned box stays centred on this one.
    const double dx = (std::fabs(w * std::cos(angle)) + std::fabs(h * std::sin(angle)) - w) / 2.0;
    const double dy = (std::fabs(w * std::sin(angle)) + std::fabs(h * std::cos(angle)) - h) / 2.0;
    min += Archi_point(-dx, -dy, 0);
    max += Archi_point(dx, dy, 0);
}
} // namespace Archi_frame
