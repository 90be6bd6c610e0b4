/*
 * Builds a plane from a line and an axis, and derives from its normal the plan rotations that
 * to_local and from_local combine with the origin shift.
 */
#include "framework/geometry/archi_plane.h"

#include <cmath>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame
{
// p1 and p2 must differ, since the scale divides by the normal's squared length. For axis 2, p1 =
// (1, 1, 5) and p2 = (4, 5, 5) give origin (1, 1, 0) and normal (0.8, -0.6, 0).
Archi_plane::Archi_plane(const Archi_point& p1, const Archi_point& p2, std::int32_t axis)
{
    Archi_matrix n_matrix;
    Archi_matrix o_matrix;
    switch (axis)
    {
    case 0:
        n_matrix = Archi_matrix(1, 0, 0, 0, 0, 1, 0, -1, 0);
        o_matrix = Archi_matrix(0, 0, 0, 0, 1, 0, 0, 0, 1);
        break;
    case 1:
        n_matrix = Archi_matrix(0, 0, 1, 0, 1, 0, -1, 0, 0);
        o_matrix = Archi_matrix(1, 0, 0, 0, 0, 0, 0, 0, 1);
        break;
    default:
        n_matrix = Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1);
        o_matrix = Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 0);
        break;
    }
    origin = p1 * o_matrix;
    normal = (p2 - p1) * n_matrix;
    const double s = std::sqrt(1.0 / (normal.x * normal.x + normal.y * normal.y + normal.z * normal.z));
    normal = normal * Archi_matrix(s, 0, 0, 0, s, 0, 0, 0, s);
}

Archi_plane::Archi_plane(const Archi_segment& segment, std::int32_t axis)
    : Archi_plane(segment.start(), segment.end(), axis)
{
}

Archi_plane::~Archi_plane() = default;

Archi_matrix Archi_plane::rotation_to_local() const
{
    // Brings the normal's clockwise angle to pi / 2, which is -y. rotation_from_local must stay
    // its exact opposite.
    return z_rotation(-(Archi_polar(normal).angle - geo_pi / 2.0));
}

Archi_matrix Archi_plane::rotation_from_local() const
{
    return z_rotation(Archi_polar(normal).angle - geo_pi / 2.0);
}

Archi_point Archi_plane::trace_direction() const
{
    Archi_point d = normal * z_rotation(-geo_pi / 2.0);
    d.z = 0.0;
    // The normal needs a plan component; a vertical one would make this length 0.
    return d / d.length_2d();
}
} // namespace Archi_frame
