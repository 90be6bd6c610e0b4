/*
 * Describes a path's turn from two directions: the tangent with which the entry edge arrives and
 * the one with which the exit edge leaves. Their sum and difference decide whether the turn is to
 * the right, that choice fixes which normals point inwards, and edge_on_side compares other edges
 * with those normals. Where edges run tangent to each other, side_vector settles the side from
 * their curvature.
 */
#include "framework/geometry/archi_corner.h"

#include <cmath>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
// Right-hand and left-hand normals of a plan direction.
Archi_point turned_clockwise(const Archi_point& v)
{
    return v * z_rotation(geo_pi / 2.0);
}

Archi_point turned_counter_clockwise(const Archi_point& v)
{
    return v * z_rotation(-geo_pi / 2.0);
}

Archi_point entry_tangent(const Archi_path_edge& entry)
{
    return entry.end_tangent(false);
}

Archi_point exit_tangent(const Archi_path_edge& exit)
{
    return exit.end_tangent(true);
}
} // namespace

Archi_point Archi_corner::mean_tangent() const
{
    return (entry_tangent(entry) + exit_tangent(exit)).unit_vector_2d();
}

Archi_point Archi_corner::normal(std::int32_t dir) const
{
    return dir == 1 ? turned_clockwise(mean_tangent()) : turned_counter_clockwise(mean_tangent());
}

Archi_point Archi_corner::bisector(std::int32_t flip) const
{
    const Archi_point b = (exit_tangent(exit) - entry_tangent(entry)).unit_vector_2d();
    return flip == 1 ? b * -1.0 : b;
}

bool Archi_corner::is_concave() const
{
    // East and then south gives a mean tangent along (1, -1), whose right-hand normal points along
    // (-1, -1), as does exit minus entry. In a left turn the two are opposite, and on a straight
    // run the bisector is zero, so both answer false.
    return normal(1) == bisector(0);
}

std::int32_t Archi_corner::normal_code(std::int32_t side) const
{
    // A straight run is not concave, so its left side counts as the inner one.
    const std::int32_t inner = is_concave() ? 1 : 2;
    if (side == 0)
    {
        return inner;
    }
    if (side == 1)
    {
        return inner == 1 ? 2 : 1;
    }
    return 1;
}

Archi_point Archi_corner::entry_normal(std::int32_t side) const
{
    const Archi_point t = entry_tangent(entry);
    return normal_code(side) == 1 ? turned_clockwise(t) : turned_counter_clockwise(t);
}

Archi_point Archi_corner::exit_normal(std::int32_t side) const
{
    const Archi_point t = exit_tangent(exit);
    return normal_code(side) == 1 ? turned_clockwise(t) : turned_counter_clockwise(t);
}

double Archi_corner::opening_angle(bool reflex) const
{
    // The entry tangent is reversed so that both directions point away from the vertex. East then
    // south compares west with south, which gives pi / 2, or 3 pi / 2 with reflex.
    const double back = Archi_polar(entry_tangent(entry) * -1.0).angle;
    const double forward = Archi_polar(exit_tangent(exit)).angle;
    const double d = std::fabs(back - forward);
    if (reflex)
    {
        return d < geo_pi ? geo_two_pi - d : d;
    }
    return d > geo_pi ? geo_two_pi - d : d;
}

std::int32_t Archi_corner::angle_flag(std::int32_t mode) const
{
    if (mode == 1)
    {
        // In a right turn the right-hand side holds the smaller angle, so no reflex is needed.
        return is_concave() ? 0 : 1;
    }
    if (mode == 2)
    {
        return is_concave() ? 1 : 0;
    }
    return 0;
}

bool Archi_corner::edge_on_side(const Archi_path_edge& edge, std::int32_t flag) const
{
    const Archi_point n_in = entry_normal(0);
    const Archi_point n_out = exit_normal(0);
    // The direction in which the edge leaves the vertex; an edge that ends there is reversed.
    Archi_point t;
    if (edge.start() == vertex())
    {
        t = edge.end_tangent(true);
    }
    else if (edge.end() == vertex())
    {
        t = edge.end_tangent(false) * -1.0;
    }
    else
    {
        return false;
    }
    const Archi_point c_in = side_vector(t.project_onto(n_in).unit_vector(), entry, edge);
    const Archi_point c_out = side_vector(t.project_onto(n_out).unit_vector(), exit, edge);
    const Archi_point zero;
    // An undecided side answers false for either flag, so flag 1 is not simply the negation of
    // flag 0.
    if (c_in == zero || c_out == zero)
    {
        return false;
    }
    const bool inside = c_in == n_in && c_out == n_out;
    return flag == 0 ? inside : !inside;
}

bool Archi_corner::touches_edge(const Archi_path_edge& edge) const
{
    if (!edge.is_on(vertex(), false, coordinate_decimals))
    {
        return false;
    }
    if (entry.overlaps(edge) || exit.overlaps(edge))
    {
        return false;
    }
    const Archi_point n = turned_clockwise(edge.tangent_at(vertex()));
    const Archi_point a =
        side_vector((entry_tangent(entry) * -1.0).project_onto(n).unit_vector(), entry, edge);
    const Archi_point b = side_vector(exit_tangent(exit).project_onto(n).unit_vector(), exit, edge);
    return a == b;
}

bool Archi_corner::touches_corner(const Archi_corner& other) const
{
    if (vertex() != other.vertex())
    {
        return false;
    }
    if (other.entry.overlaps(entry) || other.entry.overlaps(exit) || other.exit.overlaps(entry) ||
        other.exit.overlaps(exit))
    {
        return false;
    }
    return edge_on_side(other.entry, 0) == edge_on_side(other.exit, 0);
}

Archi_point Archi_corner::side_vector(const Archi_point& v, const Archi_path_edge& own_edge,
                                      const Archi_path_edge& other_edge) const
{
    if (v != Archi_point())
    {
        return v;
    }
    const Archi_point& p = vertex();
    const bool own_curved = own_edge.is_arc();
    const bool other_curved = other_edge.is_arc();
    if (!own_curved && !other_curved)
    {
        return Archi_point();
    }
    if (!own_curved)
    {
        // The own edge follows the tangent while the other bends towards its centre.
        return (other_edge.centre() - p).unit_vector_2d();
    }
    if (!other_curved)
    {
        // The own edge bends away, leaving the straight one on the side opposite its centre.
        return (own_edge.centre() - p).unit_vector_2d() * -1.0;
    }
    const Archi_point to_own = (own_edge.centre() - p).unit_vector_2d();
    const Archi_point to_other = (other_edge.centre() - p).unit_vector_2d();
    if (to_own != to_other)
    {
        return to_other;
    }
    // Both arcs bend the same way, and the tighter one lies nearer the centre. Own radius 5
    // against 3 gives the direction to the centre, 3 against 5 the opposite.
    const double r_own = round_to_decimals(own_edge.radius(true), coordinate_decimals);
    const double r_other = round_to_decimals(other_edge.radius(true), coordinate_decimals);
    if (r_other < r_own)
    {
        return to_other;
    }
    if (r_other > r_own)
    {
        return to_other * -1.0;
    }
    return Archi_point();
}
} // namespace Archi_frame
