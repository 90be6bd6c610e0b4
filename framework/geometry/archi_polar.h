#pragma once
// The plan length and clockwise direction angle of a vector, with its height carried along.
#include <cstdint>

#include "framework/geometry/archi_point.h"
#include "host/coords.h"

namespace Archi_frame
{
class Archi_polar
{
  public:
    Archi_polar() = default;
    Archi_polar(double radius, double angle, double z) : radius(radius), angle(angle), z(z) {}
    explicit Archi_polar(const Archi_point& point) { *this = point; }
    explicit Archi_polar(const host_coord& coord) { *this = coord; }
    explicit Archi_polar(const host_coord_3d& coord) { *this = coord; }
    explicit Archi_polar(const host_3d_vector_component& c) { *this = c; }
    explicit Archi_polar(const host_3d_vertex_component& c) { *this = c; }

    Archi_polar& operator=(const Archi_point& point);
    Archi_polar& operator=(const host_coord& coord) { return *this = Archi_point(coord, 0.0); }
    Archi_polar& operator=(const host_coord_3d& coord) { return *this = Archi_point(coord); }
    Archi_polar& operator=(const host_3d_vector_component& c) { return *this = Archi_point(c); }
    Archi_polar& operator=(const host_3d_vertex_component& c) { return *this = Archi_point(c); }

    // 0 radius, 1 angle, any other index z.
    double& component(std::int32_t index) { return index == 0 ? radius : index == 1 ? angle : z; }
    double get_component(std::int32_t index) const { return index == 0 ? radius : index == 1 ? angle : z; }

    // Exact comparison of the three fields.
    bool operator==(const Archi_polar& other) const
    {
        return radius == other.radius && angle == other.angle && z == other.z;
    }
    // Signed comparisons, like Archi_point::is_small.
    bool is_small() const;
    Archi_polar& operator*=(double factor)
    {
        radius *= factor;
        z *= factor;
        return *this;
    }
    Archi_polar operator*(double factor) const
    {
        Archi_polar copy = *this;
        return copy *= factor;
    }
    // Whether this angle lies in the clockwise range from a's angle to b's, at 5 decimals.
    bool is_angle_between(const Archi_polar& a, const Archi_polar& b) const;

    double radius = 0.0;
    double angle = 0.0; // clockwise from +x, in [0, 2 pi)
    double z = 0.0;
};

// The polar angle of a vector, clockwise from +x.
inline double polar_angle(const Archi_point& v)
{
    return Archi_polar(v).angle;
}
} // namespace Archi_frame
