#pragma once
// An open or closed run of path points, each allocated on its own and owned by the path. Edge i
// runs from point i to point i + 1 and takes point i's angle; a closed path has an extra edge from
// its last point back to its first and does not repeat its first point.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_corner.h"
#include "framework/geometry/archi_path_edge.h"
#include "framework/geometry/archi_path_point.h"
#include "framework/geometry/archi_rect.h"

namespace Archi_frame
{
class Archi_line_equation;

class Archi_path
{
  public:
    // Room for `capacity` points is reserved; scratch paths pass 5.
    explicit Archi_path(std::int32_t capacity);
    Archi_path(std::int32_t capacity, bool closed);
    // One new path point per element: from points with angle 0, from path points as copies.
    Archi_path(const std::vector<Archi_point>& points, bool closed);
    Archi_path(const std::vector<const Archi_point*>& points, bool closed);
    Archi_path(const std::vector<const Archi_path_point*>& points, bool closed);
    Archi_path(const Archi_path& other);
    Archi_path& operator=(const Archi_path& other);
    virtual ~Archi_path();

    // Deletes every point and opens the path.
    void clear();
    bool is_closed() const { return closed; }
    void set_closed(bool flag) { closed = flag; }
    bool has_points() const { return !points.empty(); }
    std::int32_t point_count() const { return static_cast<std::int32_t>(points.size()); }
    // 0 for fewer than two points, else the point count (closed) or one less (open).
    std::int32_t edge_count() const;
    // Points whose angle is not 0 at 6 decimals (the last point of an open path included).
    std::int32_t arc_count() const;

    // Any index taken modulo the point count into 0 .. count - 1. An empty path answers 0.
    std::int32_t cyclic_index(std::int32_t i) const;
    // The point at cyclic_index(i). An empty path has none: throws Archi_except_badindex.
    Archi_path_point& point(std::int32_t i);
    const Archi_path_point& point(std::int32_t i) const;
    // Edge i with point i's angle; an open path takes i modulo its edge count. Fewer than two
    // points give the zero edge.
    Archi_path_edge edge(std::int32_t i) const;
    // The straight chord of edge i.
    Archi_segment chord(std::int32_t i) const;
    Archi_segment segment(std::int32_t i) const { return chord(i); }

    // Adds a copy before the point at `index`; -1, the point count or any index outside the path
    // appends. With `unique`, a point equal in position to an existing one (the angle not
    // compared) is refused and the call answers false.
    bool add_path_point(const Archi_path_point& point, std::int32_t index, bool unique);
    // The same with a straight edge (angle 0) and vertex id 0.
    bool add_point(const Archi_point& point, std::int32_t index, bool unique);
    // Removes up to `count` points from `index`; indices outside the path remove nothing.
    void remove_points(std::int32_t index, std::int32_t count);
    // The first point equal at 6 decimals (x, y, z or plan only), else -1.
    std::int32_t find_point(const Archi_point& p) const;
    std::int32_t find_point_2d(const Archi_point& p) const;

    // Reverses the direction of travel; every edge keeps its curve.
    void reverse();
    // The point at cyclic_index(k) becomes the first.
    void rotate_start(std::int32_t k);
    // Copies of points i to j inclusive, wrapping past the end when j < i; empty when either index
    // lies outside the path.
    Archi_path sub_path(std::int32_t i, std::int32_t j) const;
    Archi_path sub_path_from(std::int32_t i) const;
    Archi_path tail(std::int32_t i) const { return sub_path_from(i); }
    void round(std::int32_t decimals);
    void round_coordinates(std::int32_t decimals) { round(decimals); }
    void flatten();

    Archi_path& operator+=(const Archi_point& v);
    Archi_path& operator-=(const Archi_point& v);
    // Angles stay: a mirroring matrix does not flip the arcs' signs.
    Archi_path& operator*=(const Archi_matrix& m);
    Archi_path operator+(const Archi_point& v) const;
    Archi_path operator-(const Archi_point& v) const;
    Archi_path operator*(const Archi_matrix& m) const;
    // Appends the other path; a joint point shared by both occurs once, as the other's.
    Archi_path& operator+=(const Archi_path& other);
    Archi_path& append(const Archi_path& other) { return *this += other; }
    Archi_path operator+(const Archi_path& other) const;
    // The same points and angles in the same cyclic order; closed paths may start anywhere.
    bool operator==(const Archi_path& other) const;
    bool equals(const Archi_path& other) const { return *this == other; }

    Archi_rect bounding_rect() const;
    double length() const;
    // Mode 1 the longest edge; any other mode the longest chord as a straight edge.
    Archi_path_edge longest_edge(std::int32_t mode) const;
    Archi_segment longest_chord() const;
    // Turned counter-clockwise by a about the centre.
    Archi_path rotated_about(const Archi_point& centre, double a) const;

    // Geometric queries.
    // The normal and direction of travel at a point of the path; throw Archi_except_geo when no
    // edge holds the point.
    Archi_point normal_vector(const Archi_point& p) const;
    Archi_point tangent_vector(const Archi_point& p) const;
    // Edges i - 1 and i; throws Archi_except_badindex for fewer than two points or an open path's
    // first or last vertex.
    Archi_corner get_corner(std::int32_t i) const;
    // The angle of the sector at vertex i that holds the direction towards the point.
    double sector_angle(const Archi_point& p, std::int32_t i) const;
    bool inside_corner(const Archi_point& p, std::int32_t i) const;
    bool outside_corner(const Archi_point& p, std::int32_t i) const;
    bool is_reflex_at(const Archi_point& p, std::int32_t i) const { return outside_corner(p, i); }
    // Strictly on the right of chord i.
    bool right_of_chord(const Archi_point& p, std::int32_t i) const;
    // The other path meets this one at vertex `index` (its vertex other_index) without crossing:
    // its neighbours there lie both inside or both outside this corner. A neighbour on an edge of
    // the corner that both paths run the same way counts as outside.
    bool touches_at(const Archi_path& other, std::int32_t other_index, std::int32_t index) const;
    // The first common vertex counted from offset (with `check`, skipping mere touches), or -1.
    std::int32_t find_crossing_vertex(const Archi_path& other, std::int32_t offset, bool check) const;
    std::int32_t find_common_point(const Archi_path& other, std::int32_t offset, bool crossing_only) const
    {
        return find_crossing_vertex(other, offset, crossing_only);
    }
    // 1 left, 2 right, 0 straight on or at the first or last point.
    std::int32_t turn_at(std::int32_t i) const;
    bool is_on(const Archi_point& p) const;
    bool on_boundary(const Archi_point& p) const { return is_on(p); }
    bool is_on_edge(const Archi_point& p, std::int32_t i) const;
    bool any_edge_contains(const Archi_point& p) const;
    bool intersects(const Archi_path_edge& e) const;
    void intersections(const Archi_path_edge& e, std::vector<Archi_point>& out) const;
    void line_intersections(const Archi_line_equation& line, std::vector<Archi_point>& out) const;
    // This path with a vertex inserted wherever one of its edges meets an edge of the other.
    Archi_path split_at_intersections(const Archi_path& other) const;

  private:
    std::vector<std::unique_ptr<Archi_path_point>> points;
    bool closed = false;
};
} // namespace Archi_frame
