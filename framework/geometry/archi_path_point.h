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

    void set_angle(double a);
    // Radians: 0 straight, positive counter-clockwise, negative clockwise.
    double angle() const { return arc_angle; }
    double& angle() { return arc_angle; }

    // Position and angle each at 6 decimals; the vertex id is not compared.
    bool operator==(const Archi_path_point& other) const;
    bool operator!=(const Archi_path_point& other) const { return !(*this == other); }

  private:
    double arc_angle = 0.0;

  public:
    // The host's vertex identifier when read from a host polygon memo, else 0.
    std::int32_t vertex_id = 0;
};
} // namespace Archi_frame
