#pragma once
// A plane given by a point and a normal, used to set up a local frame in which the plane's plan
// trace lies on the x axis with the normal along -y.
#include <cstdint>

#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_segment;

class Archi_plane
{
  public:
    Archi_plane(const Archi_point& origin, const Archi_point& normal) : origin(origin), normal(normal) {}
    // The plane through the line from p1 to p2 running parallel to the axis (0 x, 1 y, 2 z).
    Archi_plane(const Archi_point& p1, const Archi_point& p2, std::int32_t axis);
    Archi_plane(const Archi_segment& segment, std::int32_t axis);
    Archi_plane(const Archi_plane& other) = default;
    Archi_plane& operator=(const Archi_plane& other) = default;
    virtual ~Archi_plane();

    Archi_matrix rotation_to_local() const;
    Archi_matrix rotation_from_local() const;
    Archi_point origin_shift() const { return Archi_point(-origin.x, -origin.y, -origin.z); }
    // The unit plan direction along the trace whose right-hand normal is the plane's normal.
    Archi_point trace_direction() const;

    // Into the local frame and back.
    Archi_point to_local(const Archi_point& p) const { return (p + origin_shift()) * rotation_to_local(); }
    Archi_point from_local(const Archi_point& p) const { return p * rotation_from_local() - origin_shift(); }

    Archi_point origin;
    Archi_point normal;
};
} // namespace Archi_frame
