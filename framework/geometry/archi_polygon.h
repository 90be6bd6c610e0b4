#pragma once
// A plan polygon: one closed outer contour of straight and circular edges, and the holes it owns.
// Holes are numbered from 1; copies are deep. The orientation is a cache: 0 not determined,
// 1 clockwise, 2 counter-clockwise.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_rect.h"

namespace Geometry
{
struct Polygon2DData;
}

namespace Archi_frame
{
class Archi_line_equation;
class Archi_poly_collection;

class Archi_polygon
{
  public:
    // An empty polygon whose contour is closed and has room for `capacity` points.
    explicit Archi_polygon(bool is_hole = false, std::int32_t capacity = 5);
    // The contour a closed copy of the path.
    explicit Archi_polygon(const Archi_path& path, bool is_hole = false);
    // The rectangle's corners: first, (second.x, first.y), second, (first.x, second.y), each added
    // as unique, so a flat rectangle gives fewer vertices.
    explicit Archi_polygon(const Archi_rect& rect, bool is_hole = false);
    Archi_polygon(const Archi_polygon& other);
    Archi_polygon& operator=(const Archi_polygon& other);
    // Holes dropped, contour closed, orientation 0; the hole flag stays.
    Archi_polygon& operator=(const Archi_path& path);
    virtual ~Archi_polygon();

    // Replaces this polygon's holes by deep copies of the other's.
    void copy_holes(const Archi_polygon& other);
    // Deletes every hole and empties the contour (which stays closed); orientation 0; the hole
    // flag stays.
    void clear();

    bool get_is_hole() const { return is_hole; }

    // Counts.
    // The outer contour's edges; with `all` the holes' too.
    std::int32_t edge_count(bool all = false) const;
    // k = 0: the outer contour's vertices; k >= 1: hole k's (0 when there is none); k = -1: all
    // contours together. A hole counts its own contour whatever k is.
    std::int32_t vertex_count(std::int32_t k = 0) const;
    // Vertices of every contour whose angle is not 0 at 6 decimals.
    std::int32_t arc_count() const;
    std::int32_t hole_count() const { return static_cast<std::int32_t>(holes.size()); }
    bool has_vertices() const { return contour.has_points(); }

    // Access.
    // The outer contour's vertex at a cyclic index; the contour must not be empty.
    Archi_path_point& vertex(std::int32_t i) { return contour.point(i); }
    const Archi_path_point& vertex(std::int32_t i) const { return contour.point(i); }
    std::int32_t vertex_index(std::int32_t i) const { return contour.cyclic_index(i); }
    // Outer edge i; with `across_holes`, i past the outer edges is a global edge number.
    Archi_path_edge edge(std::int32_t i, bool across_holes = false) const;
    Archi_segment segment(std::int32_t i) const;
    // Hole n, 1-based, still owned by this polygon; any other n throws Archi_except_badindex.
    Archi_polygon* hole(std::int32_t n);
    const Archi_polygon* hole(std::int32_t n) const;
    // 0 for an outer edge (or one past the last hole), else the number of the hole holding it.
    std::int32_t contour_of_edge(std::int32_t i) const;
    Archi_path get_contour() const { return contour; }
    const Archi_path& contour_path() const { return contour; }
    Archi_path sub_path(std::int32_t first, std::int32_t last) const;
    Archi_path_edge longest_edge() const;

    // Building and editing. Changing the vertices forgets the cached orientation.
    // Add a vertex to the outer contour before `index`, or at the end for -1. With `unique`, a
    // point equal to an existing vertex at 6 decimals is refused and the call answers false.
    bool add_point(const Archi_point& point, std::int32_t index = -1, bool unique = false);
    bool add_path_point(const Archi_path_point& point, std::int32_t index = -1, bool unique = false);
    bool add_points(const std::vector<Archi_point>& points, std::int32_t index = -1, bool unique = false);
    // Takes the polygon as a hole, marking it a hole with orientation 0. A polygon that is itself
    // a hole takes no holes: then `hole` is left with the caller, untouched.
    void add_hole(std::unique_ptr<Archi_polygon>&& hole);
    // Nothing when n is out of range.
    void remove_hole(std::int32_t n);
    void remove_vertex(std::int32_t i);

    // Transformations of the contour and every hole.
    Archi_polygon& operator+=(const Archi_point& v);
    Archi_polygon& operator-=(const Archi_point& v);
    // Arc angles unchanged; orientation forgotten here and in every hole.
    Archi_polygon& operator*=(const Archi_matrix& m);
    Archi_polygon operator+(const Archi_point& v) const;
    Archi_polygon operator-(const Archi_point& v) const;
    Archi_polygon operator*(const Archi_matrix& m) const;
    // A copy turned counter-clockwise about the centre.
    Archi_polygon rotated(const Archi_point& centre, double angle) const;
    void round_coordinates(std::int32_t decimals);
    void round(std::int32_t decimals) { round_coordinates(decimals); }
    void clear_z() { set_z(0.0); }
    void set_z(double z);
    void set_start_vertex(std::int32_t k);

    // The box of every edge (arcs included) and of every hole; the default box for fewer than two
    // outer vertices.
    Archi_rect bounding_rect() const;

    // Orientation and containment.
    // 1 or 2 from the geometry, 0 without edges; the cache is not touched. Edges without plan
    // length are left out first (0 when fewer than two remain), so no geometry error escapes.
    std::int32_t compute_orientation() const;
    // k from 1 to the hole count: that hole's orientation; else the cached one, filled when 0.
    std::int32_t get_orientation(std::int32_t k = 0) const;
    // Makes the outer contour run clockwise (1) or counter-clockwise (2); 0 does nothing.
    void set_orientation(std::int32_t o);
    // From the topmost vertex and its neighbours, chords only.
    std::int32_t orientation_by_top_vertex() const;
    std::int32_t top_vertex_index() const;
    // Inside the outer contour or on its boundary; holes are not consulted.
    bool contains(const Archi_point& p) const;
    // The same answer without the precomputed shortcut for points clearly off the boundary.
    bool contains_full(const Archi_point& p) const;
    // With `exclude_holes`, false inside or on a hole.
    bool contains(const Archi_point& p, bool exclude_holes) const;
    // 0 on the outer boundary, 1 inside, 2 outside.
    std::int32_t classify(const Archi_point& p, bool exclude_holes) const;
    bool on_boundary(const Archi_point& p) const;
    bool contains_any_vertex(const Archi_polygon& other) const;
    bool contains_all_vertices(const Archi_polygon& other) const;
    bool contains_polygon(const Archi_polygon& other) const { return contains_all_vertices(other); }

    // Measures. k = 0 the outer contour, k >= 1 hole k, k = -1 all.
    double perimeter(std::int32_t k) const;
    // k = -1 the outer area less the holes'; any other k the outer area.
    double area(std::int32_t k) const;
    // Mode 1 the interior angle at outer vertex i, any other mode 2 pi minus it.
    double vertex_angle(std::int32_t i, std::int32_t mode) const;
    // Mode 1 pointing into the polygon, any other mode out of it.
    Archi_point edge_normal(std::int32_t i, std::int32_t mode, const Archi_point* point = nullptr) const;
    Archi_point mitre_vector(std::int32_t i, std::int32_t mode, double distance) const;

    // Searches; -1 when not found.
    std::int32_t nearest_vertex(const Archi_point& p) const;
    std::int32_t nearest_vertex_3d(const Archi_point& p) const;
    std::int32_t find_vertex(const Archi_point& p) const;
    std::int32_t find_vertex(const Archi_path_point& p) const;
    std::int32_t find_edge(const Archi_path_edge& e) const;
    std::int32_t find_segment(const Archi_segment& s) const;
    void shared_segments(const Archi_polygon& other, std::vector<Archi_segment>& out) const;
    void edges_parallel_to(const Archi_point& v, std::vector<Archi_segment>& out, bool include_holes) const;
    // Crossing points appended unless an equal one (6 decimals) is already in `out`.
    void intersections(const Archi_segment& s, bool include_holes, std::vector<Archi_point>& out) const;
    void intersections(const Archi_path_edge& e, bool include_holes, std::vector<Archi_point>& out) const;
    void intersections(const Archi_line_equation& line, bool include_holes,
                       std::vector<Archi_point>& out) const;
    void collect_intersections(const Archi_segment& s, bool include_holes,
                               std::vector<Archi_point>& out) const
    {
        intersections(s, include_holes, out);
    }

    // Checks and clean-up.
    bool is_valid(bool check_crossings) const;
    bool same_shape(const Archi_polygon& other) const;
    void remove_short_edges(std::int32_t decimals);
    void remove_collinear_points();

    // Trajectory and overlap tests, outer contours only.
    // The edge starts inside and does not cross the outer contour.
    bool stays_inside(const Archi_path_edge& trajectory) const;
    // This contour with a vertex added wherever one of the other's outer edges crosses it.
    Archi_polygon split_at(const Archi_polygon& other) const;
    // Some part of the other's interior lies inside this polygon.
    bool intrudes(const Archi_polygon& other) const;
    // The two polygons, flattened to height 0, share interior.
    static bool overlaps(const Archi_polygon& a, const Archi_polygon& b);
    bool overlaps(const Archi_polygon& other) const { return overlaps(*this, other); }

    // The host polygon library. Each operation converts the polygons it needs, calls the library
    // and frees every record it converted or was answered.
    // The library's record of this polygon; the caller frees it with Geometry::FreePolygon2DData.
    // Contours without vertices are left out.
    void to_host_data(Geometry::Polygon2DData& record) const;
    explicit Archi_polygon(const Geometry::Polygon2DData& record);
    // The record's 1-based coordinate index where global edge i starts.
    std::int32_t host_coordinate_index(std::int32_t i) const;
    // `out` becomes the first polygon of the union (unchanged when there is none), less its
    // collinear vertices; true. False, with `out` untouched, when the library refuses the call.
    bool unite(Archi_polygon other, Archi_polygon& out) const;
    // The outer contour moved by `distance`; whether `out` has vertices.
    bool resize(double distance, Archi_polygon& out) const;
    // Shrunk by `distance`, then grown back: narrow parts vanish.
    bool open(double distance, Archi_polygon& out) const;
    // Outer edge i moved by `distance`; whether `out` has vertices.
    bool offset_edge(std::int32_t i, double distance, Archi_polygon& out) const;
    // Every polygon of the intersection (difference), in an emptied collection; whether there is any.
    bool intersection(Archi_polygon other, Archi_poly_collection& out) const;
    bool difference(Archi_polygon other, Archi_poly_collection& out) const;

  private:
    void copy_from(const Archi_polygon& other);
    // `intersection`, answering the library's status too: it refuses geometry it cannot work on.
    std::int32_t intersect_on_host(Archi_polygon other, Archi_poly_collection& out, bool& any) const;
    // The chord-polygon stage of `contains`.
    bool contains_chords(const Archi_point& p) const;
    template <typename Collect>
    void collect_unique(bool include_holes, std::vector<Archi_point>& out, Collect collect) const;

    // Precomputed edges for containment tests far from the boundary. Checked before each use against
    // everything the full test reads (every vertex with its angle, and the cached orientation), so
    // edits through any path leave no stale answers.
    struct containment_cache;
    // The answer of the precomputed test, or -1 where only the full test can tell.
    std::int32_t quick_contains(const Archi_point& p) const;

    bool is_hole;
    mutable std::int32_t orientation = 0;
    mutable std::shared_ptr<const containment_cache> quick;
    Archi_path contour;
    std::vector<std::unique_ptr<Archi_polygon>> holes;
};
} // namespace Archi_frame
