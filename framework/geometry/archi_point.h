#pragma once
// The one point and vector type of the framework. Plan operations (suffix _2d) use x and y only.
// Coordinates are compared on a decimal grid, never with a distance tolerance.
#include <cstdint>

#include "framework/geometry/archi_matrix.h"
#include "host/coords.h"

namespace Archi_frame
{
// Axis selector of by-axis access; ++ and -- wrap around.
enum Archi_axis : std::int32_t
{
    x_axis = 0,
    y_axis = 1,
    z_axis = 2
};
Archi_axis& operator++(Archi_axis& axis);
Archi_axis operator++(Archi_axis& axis, int);
Archi_axis& operator--(Archi_axis& axis);
Archi_axis operator--(Archi_axis& axis, int);

class Archi_polar;

class Archi_point
{
  public:
    Archi_point() = default;
    Archi_point(double x, double y, double z = 0.0) : x(x), y(y), z(z) {}
    Archi_point(const host_coord& coord, double z) : x(coord.x), y(coord.y), z(z) {}
    explicit Archi_point(const host_coord_3d& coord) : x(coord.x), y(coord.y), z(coord.z) {}
    explicit Archi_point(const host_3d_vector_component& c) : x(c.x), y(c.y), z(c.z) {}
    explicit Archi_point(const host_3d_vertex_component& c) : x(c.x), y(c.y), z(c.z) {}
    explicit Archi_point(const Archi_polar& polar);
    Archi_point(const Archi_point& other) = default;
    Archi_point& operator=(const Archi_point& other) = default;
    Archi_point& operator=(const Archi_polar& polar);
    // x = r cos a, y = -r sin a: polar angles run clockwise.
    void set_from_polar(const Archi_polar& polar);
    virtual ~Archi_point();

    // A plan coordinate carries no height: z becomes 0.
    Archi_point& operator=(const host_coord& coord);
    Archi_point& operator=(const host_coord_3d& coord);
    Archi_point& operator=(const host_3d_vector_component& c);
    Archi_point& operator=(const host_3d_vertex_component& c);
    host_coord get_coord() const { return host_coord{x, y}; }
    host_coord_3d get_coord_3d() const { return host_coord_3d{x, y, z}; }

    double get_x() const { return x; }
    double get_y() const { return y; }
    double get_z() const { return z; }
    void set_x(double value) { x = value; }
    void set_y(double value) { y = value; }
    void set_z(double value) { z = value; }
    // Axis 0 is x, 1 is y, any other value z.
    double& coordinate(std::int32_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    const double& coordinate(std::int32_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    double get_coordinate(std::int32_t axis) const { return coordinate(axis); }

    // x, y and z each equal at 6 decimals.
    bool operator==(const Archi_point& other) const;
    bool operator!=(const Archi_point& other) const { return !(*this == other); }
    bool equals_2d(const Archi_point& other, std::int32_t decimals) const;
    // Each coordinate at most 1e-5, compared signed: large negative vectors count as small too.
    bool is_small() const;
    bool is_near(const Archi_point& other, double limit) const { return distance(other) < limit; }
    bool is_near_2d(const Archi_point& other, double limit) const { return distance_2d(other) < limit; }

    Archi_point operator+(const Archi_point& other) const;
    Archi_point operator+(const Archi_polar& polar) const;
    Archi_point& operator+=(const Archi_point& other);
    Archi_point operator-(const Archi_point& other) const;
    Archi_point& operator-=(const Archi_point& other);
    Archi_point operator*(double factor) const;
    Archi_point& operator*=(double factor);
    // No test for 0: the platform's infinities or not-a-number values result.
    Archi_point operator/(double divisor) const;
    Archi_point& operator/=(double divisor);
    // The matrix times this point taken as a column.
    Archi_point operator*(const Archi_matrix& m) const;
    Archi_point& operator*=(const Archi_matrix& m);
    void round(std::int32_t decimals);
    void round_coordinates(std::int32_t decimals) { round(decimals); }

    double distance(const Archi_point& other) const;
    double distance_2d(const Archi_point& other) const;
    double length() const;
    double length_2d() const;
    // (0, 0, 0) when the length is 0 at 6 decimals.
    Archi_point unit_vector() const;
    Archi_point unit_vector_2d() const;
    Archi_point plan_unit_vector() const { return unit_vector_2d(); }
    // A quarter turn clockwise in plan, z dropped; (1, 0) gives (0, -1).
    Archi_point normal_vector() const;
    Archi_point normal_vector_2d() const;
    // Counter-clockwise plan angle from +x of the vector to the other point, in [0, 2 pi).
    double angle_to(const Archi_point& other) const;
    // The height at this point's plan position on the line through a and b, linear in the plan
    // distance from a.
    double height_on_line(const Archi_point& a, const Archi_point& b) const;

    // Plan directions equal modulo pi at 3 decimals.
    bool is_parallel(const Archi_point& other) const;
    // The plan projection onto the direction, climbing with the direction's slope.
    Archi_point project_onto(const Archi_point& direction) const;
    Archi_point projection_on(const Archi_point& direction) const { return project_onto(direction); }
    // The vector along the direction that reaches the perpendicular through this vector's tip.
    Archi_point reach_along(const Archi_point& direction) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
} // namespace Archi_frame
