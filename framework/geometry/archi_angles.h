#pragma once
// The angle constants of the geometry and the plan rotation every algorithm builds its frames with.
#include "framework/geometry/archi_matrix.h"

namespace Archi_frame
{
// The double the geometry takes for pi; angle comparisons depend on exactly this value.
constexpr double geo_pi = 3.141592653589793;
constexpr double geo_two_pi = 2.0 * geo_pi;

// The rotation about z by a: applied to a point it turns the point clockwise by a.
inline Archi_matrix z_rotation(double a)
{
    return Archi_matrix::rotation_z(a);
}
} // namespace Archi_frame
