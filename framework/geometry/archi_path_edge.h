#pragma once
// One edge of a path on its own: a straight chord or a circular arc between two points, with its
// geometry, its intersections with other edges and lines, and its splitting.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame
{
class Archi_line_equation;
class Archi_path;

class Archi_path_edge
{
  public:
    Archi_path_edge() = default;
    // The angle is stored as given, not reduced.
    Archi_path_edge(const Archi_point& start, const Archi_point& end, double angle)
        : chord_segment(start, end), arc_angle(angle)
    {
    }
    explicit Archi_path_edge(const Archi_segment& segment) : chord_segment(segment) {}
    Archi_path_edge& operator=(const Archi_segment& segment);

    const Archi_point& start() const { return chord_segment.start(); }
    const Archi_point& end() const { return chord_segment.end(); }
    Archi_point& start() { return chord_segment.start(); }
    Archi_point& end() { return chord_segment.end(); }
    Archi_point get_start() const { return chord_segment.start(); }
    Archi_point get_end() const { return chord_segment.end(); }
    const Archi_segment& segment() const { return chord_segment; }
    // 0 straight, positive counter-clockwise, negative clockwise.
    double angle() const { return arc_angle; }
    void set_angle(double a);
    // r != 0: the arc of that radius over the chord (a negative radius gives a clockwise arc).
    void set_radius(double r);
    void set_corner_angle(const Archi_point& point, std::int32_t mode);

    // Straight when the angle modulo 2 pi is 0 at 6 decimals; a NaN angle counts as an arc.
    bool is_straight() const;
    bool is_arc() const { return !is_straight(); }
    bool is_curved() const { return is_arc(); }
    bool is_clockwise() const { return arc_angle < 0.0; }
    bool is_counter_clockwise() const { return arc_angle > 0.0; }

    Archi_point centre() const;
    // Clockwise arcs give a negative radius unless `absolute`; straight edges 0.
    double radius(bool absolute) const;
    double length() const;
    // The area between the arc and its chord.
    double arc_area() const;
    double segment_area() const { return arc_area(); }
    // The box of the ends, widened to every axis extreme the arc passes.
    Archi_rect bounding_rect() const;
    // On the straight edge, or inside the region between the arc and its chord (chord included).
    bool contains(const Archi_point& p, bool include_ends) const;
    bool in_circular_segment(const Archi_point& p, bool include_ends) const
    {
        return contains(p, include_ends);
    }
    // On the edge itself; straight edges always test at 5 decimals.
    bool is_on(const Archi_point& p, bool include_ends, std::int32_t decimals) const;
    bool passes_through(const Archi_point& p, bool ends_count, std::int32_t decimals) const
    {
        return is_on(p, ends_count, decimals);
    }
    // The direction from the centre to the point lies within the arc's angular range.
    bool within_sweep(const Archi_point& p) const;
    bool spans_point(const Archi_point& p) const { return within_sweep(p); }
    // The right-hand normal and the direction of travel at a point.
    Archi_point normal_at(const Archi_point& p) const;
    Archi_point tangent_at(const Archi_point& p) const;
    Archi_point end_normal(bool at_start) const { return normal_at(at_start ? start() : end()); }
    Archi_point end_tangent(bool at_start) const { return tangent_at(at_start ? start() : end()); }
    // The same curve run the other way.
    void reverse();
    void round(std::int32_t decimals);
    Archi_path_edge& operator+=(const Archi_point& v);
    Archi_path_edge& operator-=(const Archi_point& v);
    Archi_path_edge& operator*=(const Archi_matrix& m);
    Archi_path_edge operator+(const Archi_point& v) const;
    Archi_path_edge operator-(const Archi_point& v) const;
    Archi_path_edge operator*(const Archi_matrix& m) const;
    // Angles at 6 decimals and the same ends in either order.
    bool operator==(const Archi_path_edge& other) const;
    bool operator!=(const Archi_path_edge& other) const { return !(*this == other); }

    // Intersections. With `extend` a straight edge counts as its line and an arc as its circle.
    void intersections(const Archi_path_edge& other, std::vector<Archi_point>& out, bool extend) const;
    bool intersects(const Archi_path_edge& other, bool extend) const;
    void line_intersections(const Archi_line_equation& line, std::vector<Archi_point>& out,
                            bool extend) const;
    void intersections(const Archi_line_equation& line, std::vector<Archi_point>& out, bool extend) const
    {
        line_intersections(line, out, extend);
    }
    // An open path from start to end through every crossing with the other edge; each piece keeps
    // its own arc angle.
    Archi_path split_at_intersections(const Archi_path_edge& other) const;
    Archi_path split_at(const Archi_path_edge& other) const;
    Archi_path split_at(const Archi_point& p) const;
    // The signed arc angle of the part between a and b, in the edge's direction.
    double part_arc_angle(Archi_point a, Archi_point b) const;
    double angle_at(const Archi_point& p, std::int32_t mode) const;
    // The other edge lies on this one.
    bool contains_arc(const Archi_path_edge& other) const;
    // The two edges share a stretch of outline.
    bool overlaps(const Archi_path_edge& other) const;
    bool is_parallel(const Archi_path_edge& other) const;
    // This edge's end lies on the other edge (6 decimals).
    bool ends_on(const Archi_path_edge& other, bool ends_count) const
    {
        return other.is_on(end(), ends_count, 6);
    }
    bool same_end(const Archi_path_edge& other) const { return end() == other.end(); }

  private:
    Archi_segment chord_segment;
    double arc_angle = 0.0;
};

// Orders points along an edge: along the chord, or by the sweep from the start about the centre.
class Archi_edge_order
{
  public:
    explicit Archi_edge_order(const Archi_path_edge& edge);
    bool operator()(const Archi_point& a, const Archi_point& b) const;

  private:
    Archi_point centre;
    Archi_point start;
    bool straight;
    bool clockwise;
};
} // namespace Archi_frame
