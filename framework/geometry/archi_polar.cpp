/*
 * Converts between Cartesian vectors and polar form with clockwise angles. The Archi_point members
 * that take a polar are defined here, where Archi_polar is a complete type; archi_point.h only
 * declares it. Both directions negate y, and that sign has to change in both or in neither.
 */
#include "framework/geometry/archi_polar.h"

#include <cmath>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
Archi_polar& Archi_polar::operator=(const Archi_point& point)
{
    const double x = point.x;
    const double y = point.y;
    radius = std::sqrt(x * x + y * y);
    z = point.z;
    // A vector this short has no usable direction, so its angle is fixed at 0; radius and z keep
    // their values.
    if (round_to_decimals(x, polar_decimals) == 0.0 && round_to_decimals(y, polar_decimals) == 0.0)
    {
        angle = 0.0;
    }
    else if (std::fabs(x) < small_coordinate)
    {
        // Nearly vertical directions snap to an exact quarter turn, which also keeps x = 0 out of
        // the division below.
        angle = y <= 0.0 ? geo_pi / 2.0 : 3.0 * geo_pi / 2.0;
    }
    else
    {
        // Negating y makes the angle clockwise: (1, 1) gives -pi / 4, lifted to 7 pi / 4, and (-1,
        // 1) gives pi / 4 plus pi.
        angle = std::atan(-y / x);
        if (x < 0.0)
        {
            angle += geo_pi;
        }
        if (angle < 0.0)
        {
            angle += geo_two_pi;
            // A negative angle smaller than half a step of 2 pi rounds up to 2 pi itself,
            // which is the direction 0 and outside [0, 2 pi).
            if (angle >= geo_two_pi)
            {
                angle = 0.0;
            }
        }
    }
    return *this;
}

bool Archi_polar::is_small() const
{
    return radius <= small_coordinate && angle <= small_polar_angle && z <= small_coordinate;
}

bool Archi_polar::is_angle_between(const Archi_polar& a, const Archi_polar& b) const
{
    const double p = round_to_decimals(angle, polar_decimals);
    const double lo = round_to_decimals(a.angle, polar_decimals);
    const double hi = round_to_decimals(b.angle, polar_decimals);
    // A start beyond the end means the range passes through 0: from 6.0 to 1.0 it holds 6.2 and
    // 0.5 but not 3.0. Both ends belong to the range.
    if (a.angle > b.angle)
    {
        return p <= hi || p >= lo;
    }
    return lo <= p && p <= hi;
}

Archi_point::Archi_point(const Archi_polar& polar)
{
    set_from_polar(polar);
}

Archi_point& Archi_point::operator=(const Archi_polar& polar)
{
    set_from_polar(polar);
    return *this;
}

void Archi_point::set_from_polar(const Archi_polar& polar)
{
    x = polar.radius * std::cos(polar.angle);
    y = -polar.radius * std::sin(polar.angle);
    z = polar.z;
}

Archi_point Archi_point::operator+(const Archi_polar& polar) const
{
    return *this + Archi_point(polar);
}
} // namespace Archi_frame
