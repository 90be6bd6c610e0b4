/*
 * Supplies the arithmetic, comparisons and measurements of points and vectors. The measurements
 * build on one another: lengths are distances from the origin, unit vectors divide by the length,
 * and normals turn a unit vector, so a change to the zero test in unit_vector reaches all of them.
 * Comparisons go through the rounding helpers, while arithmetic works on the unrounded
 * coordinates.
 */
#include "framework/geometry/archi_point.h"

#include <cmath>

#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
constexpr double pi = 3.141592653589793;

// Turns a vector a quarter turn clockwise in plan and drops its height.
constexpr Archi_matrix quarter_turn_clockwise(0, 1, 0, -1, 0, 0, 0, 0, 0);
} // namespace

// Without the wrap, z_axis would step to 3, which is no axis. A loop that waits for the axis to
// pass z_axis therefore never ends.
Archi_axis& operator++(Archi_axis& axis)
{
    axis = axis == z_axis ? x_axis : static_cast<Archi_axis>(axis + 1);
    return axis;
}

Archi_axis operator++(Archi_axis& axis, int)
{
    const Archi_axis old = axis;
    ++axis;
    return old;
}

// Wraps from x_axis to z_axis, so a countdown cannot stop on a value below x_axis.
Archi_axis& operator--(Archi_axis& axis)
{
    axis = axis == x_axis ? z_axis : static_cast<Archi_axis>(axis - 1);
    return axis;
}

Archi_axis operator--(Archi_axis& axis, int)
{
    const Archi_axis old = axis;
    --axis;
    return old;
}

Archi_point::~Archi_point() = default;

Archi_point& Archi_point::operator=(const host_coord& coord)
{
    x = coord.x;
    y = coord.y;
    z = 0.0;
    return *this;
}

Archi_point& Archi_point::operator=(const host_coord_3d& coord)
{
    x = coord.x;
    y = coord.y;
    z = coord.z;
    return *this;
}

Archi_point& Archi_point::operator=(const host_3d_vector_component& c)
{
    x = c.x;
    y = c.y;
    z = c.z;
    return *this;
}

Archi_point& Archi_point::operator=(const host_3d_vertex_component& c)
{
    x = c.x;
    y = c.y;
    z = c.z;
    return *this;
}

// Each axis is compared by itself, so two points may differ by a little in all three and still be
// equal. Derived path points hide this operator with one that also compares the arc angle.
bool Archi_point::operator==(const Archi_point& other) const
{
    return equal_to_decimals(x, other.x, coordinate_decimals) &&
           equal_to_decimals(y, other.y, coordinate_decimals) &&
           equal_to_decimals(z, other.z, coordinate_decimals);
}

bool Archi_point::equals_2d(const Archi_point& other, std::int32_t decimals) const
{
    return equal_to_decimals(x, other.x, decimals) && equal_to_decimals(y, other.y, decimals);
}

bool Archi_point::is_small() const
{
    return x <= small_coordinate && y <= small_coordinate && z <= small_coordinate;
}

Archi_point Archi_point::operator+(const Archi_point& other) const
{
    return Archi_point(x + other.x, y + other.y, z + other.z);
}

Archi_point& Archi_point::operator+=(const Archi_point& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Archi_point Archi_point::operator-(const Archi_point& other) const
{
    return Archi_point(x - other.x, y - other.y, z - other.z);
}

Archi_point& Archi_point::operator-=(const Archi_point& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Archi_point Archi_point::operator*(double factor) const
{
    return Archi_point(x * factor, y * factor, z * factor);
}

Archi_point& Archi_point::operator*=(double factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Archi_point Archi_point::operator/(double divisor) const
{
    return Archi_point(x / divisor, y / divisor, z / divisor);
}

Archi_point& Archi_point::operator/=(double divisor)
{
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

// Elements 0 to 2 form the row that yields x, 3 to 5 yield y and 6 to 8 yield z. The matrix is
// written on the right but acts from the left, so p * a * b applies a first, then b.
Archi_point Archi_point::operator*(const Archi_matrix& m) const
{
    return Archi_point(m.element(0) * x + m.element(1) * y + m.element(2) * z,
                       m.element(3) * x + m.element(4) * y + m.element(5) * z,
                       m.element(6) * x + m.element(7) * y + m.element(8) * z);
}

Archi_point& Archi_point::operator*=(const Archi_matrix& m)
{
    // All three from the old values.
    *this = *this * m;
    return *this;
}

void Archi_point::round(std::int32_t decimals)
{
    x = round_to_decimals(x, decimals);
    y = round_to_decimals(y, decimals);
    z = round_to_decimals(z, decimals);
}

double Archi_point::distance(const Archi_point& other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    const double dz = z - other.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Archi_point::distance_2d(const Archi_point& other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

double Archi_point::length() const
{
    return distance(Archi_point());
}

double Archi_point::length_2d() const
{
    return distance_2d(Archi_point());
}

// The zero test uses the rounded length, so a vector of length 0.0000004 gives (0, 0, 0) instead
// of being blown up to length 1. Callers have to expect a result of length 0.
Archi_point Archi_point::unit_vector() const
{
    if (round_to_decimals(length(), coordinate_decimals) == 0.0)
    {
        return Archi_point();
    }
    return *this / length();
}

Archi_point Archi_point::unit_vector_2d() const
{
    // Height is dropped before the length is tested, so a vertical vector gives (0, 0, 0).
    return Archi_point(x, y, 0.0).unit_vector();
}

// The vector is scaled by its full length and loses its height afterwards, so a sloping one gives
// a normal shorter than 1: (3, 0, 4) becomes (0.6, 0, 0.8) and then (0, -0.6, 0). normal_vector_2d
// gives (0, -1, 0) for the same vector.
Archi_point Archi_point::normal_vector() const
{
    return unit_vector() * quarter_turn_clockwise;
}

Archi_point Archi_point::normal_vector_2d() const
{
    return unit_vector_2d() * quarter_turn_clockwise;
}

// Runs against the direction of Archi_polar's angle, so the two must not be mixed: towards (0, 1)
// this gives pi / 2 and Archi_polar 3 pi / 2.
double Archi_point::angle_to(const Archi_point& other) const
{
    if (*this == other)
    {
        return 0.0;
    }
    const double dx = other.x - x;
    const double dy = other.y - y;
    double angle = 0.0;
    // A vertical direction is handled apart because dy / dx would divide by 0.
    if (dx == 0.0)
    {
        angle = dy > 0.0 ? pi / 2.0 : -pi / 2.0;
    }
    else
    {
        angle = std::atan(dy / dx);
    }
    // atan covers only the right half plane. A vector (-1, -1) gives pi / 4 and needs pi added,
    // making 5 pi / 4; (1, -1) gives -pi / 4 and is lifted by 2 pi to 7 pi / 4.
    if (dx < 0.0)
    {
        angle += pi;
    }
    else if (angle < 0.0)
    {
        angle += 2.0 * pi;
    }
    return angle;
}

double Archi_point::height_on_line(const Archi_point& a, const Archi_point& b) const
{
    const double run = a.distance_2d(b);
    // A line that is a single point, or vertical in plan, has no slope to follow: its height at
    // a is the only one to answer (dividing by the plan length 0 would give inf or NaN).
    if (a == b || run == 0.0)
    {
        return a.z;
    }
    // With a = (0, 0, 0) and b = (4, 0, 2), a point at plan position (2, 0) gets 0 + 2 * 2 / 4 =
    // 1.
    return a.z + (b.z - a.z) * distance_2d(a) / run;
}
} // namespace Archi_frame
