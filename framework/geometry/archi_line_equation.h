#pragma once
// An infinite plan line a x + b y + c = 0 built from two points, with its crossings, side tests and
// direction. The coefficients are not normalised: they record the direction of construction.
#include <cstdint>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_segment;

// Side values: 0 on the line, 1 and 2 the two sides. Maps 0 to 0, 2 to 1, anything else to 2.
std::int32_t opposite_side(std::int32_t side);

class Archi_line_equation
{
  public:
    Archi_line_equation() = default;
    // Throws Bad_line when the points coincide at 8 decimals.
    Archi_line_equation(const Archi_point& p1, const Archi_point& p2);
    // The same without throwing: false where the constructor throws. The hot paths (containment,
    // edge crossings) mostly find no line or no crossing, and must not pay for an exception.
    static bool make(const Archi_point& p1, const Archi_point& p2, Archi_line_equation& out);
    explicit Archi_line_equation(const Archi_segment& segment);
    Archi_line_equation(double a, double b, double c) : a(a), b(b), c(c) {}

    // The same points, the opposite direction.
    Archi_line_equation operator-() const { return Archi_line_equation(-a, -b, -c); }
    // Counter-clockwise from +x towards the second defining point, in [0, 2 pi).
    double angle() const;
    bool operator<(const Archi_line_equation& other) const { return angle() < other.angle(); }
    bool is_parallel(const Archi_line_equation& other) const;
    bool coefficients_swapped(const Archi_line_equation& other) const;
    // On the line at 5 decimals.
    bool contains(const Archi_point& p) const;
    // 0 on the line, 1 west of (or below a horizontal line), 2 east of (or above); throws Bad_line
    // when a = b = 0.
    std::int32_t side_of(const Archi_point& p) const;
    Archi_line_equation perpendicular_through(const Archi_point& p) const;
    Archi_line_equation parallel_through(const Archi_point& p) const;
    // z 0; throws No_intersect_err for parallel lines.
    Archi_point intersection(const Archi_line_equation& other) const;
    // False for parallel lines, where `intersection` throws.
    bool try_intersection(const Archi_line_equation& other, Archi_point& out) const;
    // The crossing with the line through p1 and p2 when it lies in their box; throws Bad_line or
    // No_intersect_err.
    Archi_point intersection_with_segment(const Archi_point& p1, const Archi_point& p2) const;
    Archi_point any_point() const;
    // The point d back from p against the line's direction.
    Archi_point point_behind(const Archi_point& p, double d) const;

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// Whether P lies in the counter-clockwise range at centre from the direction towards `from` to the
// direction towards `to`; false when a line cannot be formed.
bool point_in_sector(const Archi_point& p, const Archi_point& from, const Archi_point& centre,
                     const Archi_point& to);
inline bool point_in_angle(const Archi_point& p, const Archi_point& prev, const Archi_point& vertex,
                           const Archi_point& next)
{
    return point_in_sector(p, prev, vertex, next);
}
} // namespace Archi_frame
