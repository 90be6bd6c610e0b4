#pragma once
// An axis-aligned box held as two corners, kept in the order given: operations that need min <= max
// normalise first. Dialog code puts the left and top edge in the first corner and the right and
// bottom edge in the second.
#include <cstdint>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_segment;

class Archi_rect
{
  public:
    Archi_rect() = default;
    Archi_rect(const Archi_point& first, const Archi_point& second) : min(first), max(second) {}

    void set_min(const Archi_point& point) { min = point; }
    void set_max(const Archi_point& point) { max = point; }
    Archi_point get_start() const { return min; }
    Archi_point get_end() const { return max; }
    // (first x, second y) and (second x, first y), z 0; not normalised.
    Archi_point upper_left() const { return Archi_point(min.x, max.y, 0); }
    Archi_point lower_right() const { return Archi_point(max.x, min.y, 0); }

    // The smaller value to min and the larger to max on each axis.
    void normalise();
    // Plan test on a normalised copy at 6 decimals, bounds included.
    bool contains(const Archi_point& p) const;
    bool contains(const Archi_segment& s) const;

    // The smaller and the larger of the corners' coordinates on axis 0, 1 or 2; 0 for another axis.
    double min_coordinate(std::int32_t axis) const;
    double max_coordinate(std::int32_t axis) const;
    double extent(std::int32_t axis) const;
    double area() const { return extent(0) * extent(1); }
    double volume() const { return extent(0) * extent(1) * extent(2); }

    // Normalises, then widens per axis to take in the point (exact comparisons).
    void include(const Archi_point& p);
    void include(const Archi_rect& other);
    // Grows to the union; the other box may be unnormalised.
    void unite(const Archi_rect& other);
    Archi_rect operator+(const Archi_rect& other) const;
    Archi_rect& operator+=(const Archi_point& v);
    Archi_rect operator+(const Archi_point& v) const;
    // Both corners multiplied; the result is not normalised.
    Archi_rect& operator*=(const Archi_matrix& m);
    // Grows a normalised box in plan to the bounding box of itself turned by the angle about its
    // centre: each side moves by half the growth.
    void grow_for_rotation(double angle);

    Archi_point min;
    Archi_point max;
};
} // namespace Archi_frame
