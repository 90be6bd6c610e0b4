#pragma once
// A straight piece of line from a start point to an end point, its measures and its relations with
// points and other segments. Relations work in plan and compare directions by polar angle.
#include <cstdint>

#include "framework/geometry/archi_point.h"
#include "host/coords.h"

namespace Archi_frame
{
class Archi_line_equation;

// Two host plan coordinates: start then end.
struct host_sector
{
    host_coord c1;
    host_coord c2;
};
static_assert(sizeof(host_sector) == 32);

class Archi_segment
{
  public:
    Archi_segment() = default;
    Archi_segment(const Archi_point& start, const Archi_point& end) : start_point(start), end_point(end) {}
    Archi_segment(const host_sector& sector, double z) : start_point(sector.c1, z), end_point(sector.c2, z) {}

    Archi_point& start() { return start_point; }
    Archi_point& end() { return end_point; }
    const Archi_point& start() const { return start_point; }
    const Archi_point& end() const { return end_point; }
    Archi_point get_start() const { return start_point; }
    Archi_point get_end() const { return end_point; }

    double min_coordinate(std::int32_t axis) const;
    double max_coordinate(std::int32_t axis) const;
    double length_2d() const;
    double length() const { return length_2d(); }
    // (end - start) / plan length: z carries the slope.
    Archi_point direction() const;
    Archi_point unit_direction_2d() const { return (end_point - start_point).unit_vector_2d(); }
    // The direction turned a quarter turn clockwise: to the right of the segment.
    Archi_point normal_vector() const;
    Archi_point mid_point() const { return start_point + (end_point - start_point) / 2.0; }
    // Moves the end along the direction; a negative distance shortens.
    void extend(double d) { end_point += direction() * d; }
    void reverse();
    bool is_horizontal() const;
    bool is_vertical() const;
    bool is_oblique() const { return !is_horizontal() && !is_vertical(); }
    void round(std::int32_t decimals);

    Archi_segment& operator+=(const Archi_point& v);
    Archi_segment& operator-=(const Archi_point& v);
    Archi_segment operator+(const Archi_point& v) const;
    Archi_segment operator-(const Archi_point& v) const;
    Archi_segment& operator*=(const Archi_matrix& m);
    Archi_segment operator*(const Archi_matrix& m) const;
    // The same ends in either order, 6 decimals.
    bool operator==(const Archi_segment& other) const;
    bool operator!=(const Archi_segment& other) const { return !(*this == other); }
    bool equals_2d(const Archi_segment& other) const;

    // Relations.
    // Throws Bad_line for a segment of zero length.
    double distance_to(const Archi_point& p) const;
    // Throws No_intersect_err or Bad_line.
    Archi_point intersection(const Archi_segment& other) const;
    // False where `intersection` throws.
    bool try_intersection(const Archi_segment& other, Archi_point& out) const;
    Archi_point intersection_with_line(const Archi_line_equation& line) const;
    bool intersects(const Archi_segment& other) const;
    bool contains_point(const Archi_point& p, bool include_ends) const;
    bool is_point_on(const Archi_point& p, bool include_ends, std::int32_t decimals) const;
    bool contains_segment(const Archi_segment& other) const;
    bool is_parallel(const Archi_segment& other) const;
    bool is_perpendicular(const Archi_segment& other) const;
    bool is_collinear(const Archi_segment& other) const;
    bool overlaps(const Archi_segment& other, std::int32_t decimals) const;
    bool overlap(const Archi_segment& other, Archi_segment& result) const;
    bool merge_collinear(const Archi_segment& other, Archi_segment& result) const;

  private:
    // Polar angle of end - start; 0 when the ends coincide in plan at 5 decimals.
    double direction_angle() const;

    Archi_point start_point;
    Archi_point end_point;
};

// Orders points along a line through the reference point.
struct segment_point_order
{
    Archi_point reference;
    bool operator()(const Archi_point& a, const Archi_point& b) const;
};
} // namespace Archi_frame
