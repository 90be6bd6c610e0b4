#pragma once
// A plan polygon: one closed outer contour of straight and circular edges, and the holes it owns.
// Holes are numbered from 1; copies are deep.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_path.h"

namespace Archi_frame
{
class Archi_polygon
{
  public:
    // An empty polygon whose contour is closed and has room for `capacity` points.
    explicit Archi_polygon(bool is_hole = false, std::int32_t capacity = 5);
    Archi_polygon(const Archi_polygon& other);
    Archi_polygon& operator=(const Archi_polygon& other);
    virtual ~Archi_polygon();

    // Deletes every hole and empties the contour (which stays closed); orientation 0; the hole
    // flag stays.
    void clear();

    bool get_is_hole() const { return is_hole; }
    // 0 not determined, 1 clockwise, 2 counter-clockwise.
    std::int32_t get_orientation() const { return orientation; }

    // k = 0: the outer contour's vertices; k >= 1: hole k's (0 when there is none); k = -1: all
    // contours together. A hole counts its own contour whatever k is.
    std::int32_t vertex_count(std::int32_t k = 0) const;
    bool has_vertices() const { return contour.has_points(); }
    // The outer contour's vertex at a cyclic index; the contour must not be empty.
    Archi_path_point& vertex(std::int32_t i) { return contour.point(i); }
    const Archi_path_point& vertex(std::int32_t i) const { return contour.point(i); }

    std::int32_t hole_count() const { return static_cast<std::int32_t>(holes.size()); }
    // Hole n, 1-based, still owned by this polygon; any other n throws Archi_except_badindex.
    Archi_polygon* hole(std::int32_t n);
    const Archi_polygon* hole(std::int32_t n) const;

    // Add a vertex to the outer contour before `index`, or at the end for -1. With `unique`, a
    // point equal to an existing vertex at 6 decimals is refused and the call answers false.
    bool add_point(const Archi_point& point, std::int32_t index = -1, bool unique = false);
    bool add_path_point(const Archi_path_point& point, std::int32_t index = -1, bool unique = false);

    // Takes the polygon as a hole, marking it a hole with orientation 0. A polygon that is itself
    // a hole takes no holes: then `hole` is left with the caller, untouched.
    void add_hole(std::unique_ptr<Archi_polygon>&& hole);

  private:
    void copy_from(const Archi_polygon& other);

    bool is_hole;
    std::int32_t orientation = 0;
    Archi_path contour;
    std::vector<std::unique_ptr<Archi_polygon>> holes;
};
} // namespace Archi_frame
