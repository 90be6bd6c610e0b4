/*
 * Keeps the arc angle and vertex id consistent with the position: constructors bring the angle
 * into range through set_angle, and the assignments from a bare position, host coordinate or polar
 * all end in operator=(const Archi_point&), which resets both.
 */
#include "framework/geometry/archi_path_point.h"

#include <cmath>

#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
constexpr double two_pi = 2.0 * 3.141592653589793;
} // namespace

Archi_path_point::Archi_path_point(const Archi_point& point, double angle, std::int32_t vertex_id)
    : Archi_point(point), vertex_id(vertex_id)
{
    set_angle(angle);
}

Archi_path_point::Archi_path_point(double x, double y, double z, double angle) : Archi_point(x, y, z)
{
    set_angle(angle);
}

Archi_path_point::~Archi_path_point() = default;

Archi_path_point& Archi_path_point::operator=(const Archi_point& point)
{
    Archi_point::operator=(point);
    arc_angle = 0.0;
    vertex_id = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const host_coord& coord)
{
    return *this = Archi_point(coord, 0.0);
}

Archi_path_point& Archi_path_point::operator=(const host_coord_3d& coord)
{
    return *this = Archi_point(coord);
}

Archi_path_point& Archi_path_point::operator=(const Archi_polar& polar)
{
    return *this = Archi_point(polar);
}

void Archi_path_point::set_angle(double a)
{
    // A clockwise arc stays clockwise: -7.0 becomes about -0.717. A full turn of exactly two_pi
    // becomes 0, a straight edge. Writes through the non-const angle() skip this reduction.
    arc_angle = std::fmod(a, two_pi);
}

bool Archi_path_point::operator==(const Archi_path_point& other) const
{
    return equal_to_decimals(arc_angle, other.arc_angle, coordinate_decimals) &&
           Archi_point::operator==(other);
}
} // namespace Archi_frame
