#pragma once
// An axis-aligned box held as two corners, kept in the order given. Dialog code puts the left and
// top edge in the first corner and the right and bottom edge in the second.
#include <algorithm>
#include <cmath>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_rect
{
  public:
    Archi_rect() = default;
    Archi_rect(const Archi_point& first, const Archi_point& second) : first(first), second(second) {}

    void set_min(const Archi_point& point) { first = point; }
    void set_max(const Archi_point& point) { second = point; }
    Archi_point get_start() const { return first; }
    Archi_point get_end() const { return second; }

    // The smaller and the larger of the corners' coordinates on axis 0, 1 or 2; 0 for another axis.
    double min_coordinate(int axis) const
    {
        return valid_axis(axis) ? std::min(first.coordinate(axis), second.coordinate(axis)) : 0.0;
    }
    double max_coordinate(int axis) const
    {
        return valid_axis(axis) ? std::max(first.coordinate(axis), second.coordinate(axis)) : 0.0;
    }
    double extent(int axis) const
    {
        return valid_axis(axis) ? std::fabs(second.coordinate(axis) - first.coordinate(axis)) : 0.0;
    }

  private:
    static bool valid_axis(int axis) { return axis >= 0 && axis <= 2; }

    Archi_point first;
    Archi_point second;
};
} // namespace Archi_frame
