#pragma once
// A point of a path together with the arc angle of the edge that starts at it.
#include <cstdint>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_path_point : public Archi_point
{
  public:
    // The angle is reduced by fmod(angle, 2 pi), sign kept.
    Archi_path_point(const Archi_point& point, double angle, std::int32_t vertex_id);
    Archi_path_point(double x, double y, double z, double angle);
    Archi_path_point(const Archi_path_point& other) = default;
    Archi_path_point& operator=(const Archi_path_point& other) = default;
    ~Archi_path_point() override;

    // Position assignments: a straight edge (angle 0) and vertex id 0 follow.
    Archi_path_point& operator=(const Archi_point& point);
    Archi_path_point& operator=(const host_coord& coord);
    Archi_path_point& operator=(const host_coord_3d& coord);
    Archi_path_point& operator=(const Archi_polar& polar);

    // New path points with angle 0 and vertex id 0.
    Archi_path_point operator+(const Archi_point& v) const { return fresh(Archi_point::operator+(v)); }
    Archi_path_point operator+(const Archi_polar& v) const { return fresh(Archi_point::operator+(v)); }
    Archi_path_point operator-(const Archi_point& v) const { return fresh(Archi_point::operator-(v)); }
    Archi_path_point operator*(const Archi_matrix& m) const { return fresh(Archi_point::operator*(m)); }
    Archi_path_point operator*(double f) const { return fresh(Archi_point::operator*(f)); }
    Archi_path_point operator/(double d) const { return fresh(Archi_point::operator/(d)); }
    // In place: angle and vertex id stay.
    using Archi_point::operator+=;
    using Archi_point::operator-=;
    using Archi_point::operator*=;
    using Archi_point::operator/=;

    void set_angle(double a);
    // Radians: 0 straight, positive counter-clockwise, negative clockwise.
    double angle() const { return arc_angle; }
    double& angle() { return arc_angle; }

    // Position and angle each at 6 decimals; the vertex id is not compared.
    bool operator==(const Archi_path_point& other) const;
    bool operator!=(const Archi_path_point& other) const { return !(*this == other); }

  private:
    static Archi_path_point fresh(const Archi_point& p) { return Archi_path_point(p, 0.0, 0); }

    double arc_angle = 0.0;

  public:
    // The host's vertex identifier when read from a host polygon memo, else 0.
    std::int32_t vertex_id = 0;
};
} // namespace Archi_frame
