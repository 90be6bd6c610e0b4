/*
 * Builds the input polygons at z = 0, and lets GoogleTest print points in failure messages. The
 * ready-made shapes run counter-clockwise and all go through polygon(), which keeps the listed
 * order, so tests may rely on vertex indexes.
 */
#pragma once
// Small polygons shared by the geometry tests.
#include <initializer_list>
#include <ostream>

#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
// Has to stay in the namespace of Archi_point, where GoogleTest finds it by argument-dependent
// lookup.
inline void PrintTo(const Archi_point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
} // namespace Archi_frame

namespace geometry_fixtures
{
struct vertex
{
    double x;
    double y;
    // Sweep in radians of the edge leaving this vertex, positive counter-clockwise; 0 is straight.
    double angle = 0.0;
};

inline Archi_frame::Archi_polygon polygon(std::initializer_list<vertex> vertices)
{
    Archi_frame::Archi_polygon p;
    for (const vertex& v : vertices)
    {
        p.add_path_point(Archi_frame::Archi_path_point(v.x, v.y, 0, v.angle));
    }
    return p;
}

// The unit square, counter-clockwise.
inline Archi_frame::Archi_polygon unit_square()
{
    return polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

inline Archi_frame::Archi_polygon square(double x0, double y0, double side)
{
    return polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

// (0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2): the notch is the square (1, 1)-(2, 2).
inline Archi_frame::Archi_polygon l_shape()
{
    return polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}
} // namespace geometry_fixtures
