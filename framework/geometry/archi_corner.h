#pragma once
// A path at one vertex: the edge that arrives there and the edge that leaves. Answers which way the
// path turns, the angles on either side and where other edges and corners lie.
#include <cstdint>

#include "framework/geometry/archi_path_edge.h"

namespace Archi_frame
{
class Archi_corner
{
  public:
    Archi_corner(const Archi_path_edge& entry, const Archi_path_edge& exit) : entry(entry), exit(exit) {}
    // The straight edges p0 to p1 and p1 to p2.
    Archi_corner(const Archi_point& p0, const Archi_point& p1, const Archi_point& p2)
        : entry(p0, p1, 0.0), exit(p1, p2, 0.0)
    {
    }

    bool operator==(const Archi_corner& other) const { return entry == other.entry && exit == other.exit; }
    const Archi_point& vertex() const { return entry.end(); }

    // The unit sum of the two tangents at the vertex; zero for a U-turn.
    Archi_point mean_tangent() const;
    // Direction 1 the right-hand normal of the mean tangent, 2 the left-hand one.
    Archi_point normal(std::int32_t dir) const;
    // Into the opening between the edges; negated for flip 1; zero for a straight run.
    Archi_point bisector(std::int32_t flip) const;
    // True exactly when the path turns right (clockwise) at the vertex.
    bool is_concave() const;
    // Side 0: 1 when the inner side of the turn is the right, 2 the left; side 1 the outer side.
    std::int32_t normal_code(std::int32_t side) const;
    Archi_point entry_normal(std::int32_t side) const;
    Archi_point exit_normal(std::int32_t side) const;

    // Folded into [0, pi], or into [pi, 2 pi] with `reflex`.
    double opening_angle(bool reflex) const;
    std::int32_t angle_flag(std::int32_t mode) const;
    // Mode 1 the angle on the right-hand side of the path, mode 2 on the left-hand side.
    double angle(std::int32_t mode) const { return opening_angle(angle_flag(mode) != 0); }

    // Whether an edge at the vertex leaves into the inner wedge of the turn (flag 0) or not.
    bool edge_on_side(const Archi_path_edge& edge, std::int32_t flag) const;
    bool edge_on_side_mode(const Archi_path_edge& edge, std::int32_t mode) const
    {
        return edge_on_side(edge, angle_flag(mode));
    }
    // The path touches the edge at the vertex without crossing it.
    bool touches_edge(const Archi_path_edge& edge) const;
    // The other corner shares the vertex and lies wholly inside or wholly outside the inner wedge.
    bool touches_corner(const Archi_corner& other) const;
    // A tie-break for an edge of the corner running tangent to another edge at the vertex.
    Archi_point side_vector(const Archi_point& v, const Archi_path_edge& own_edge,
                            const Archi_path_edge& other_edge) const;

    Archi_path_edge entry;
    Archi_path_edge exit;
};
} // namespace Archi_frame
