/*
 * Checks edges that run from a start to an end point and bend by a signed angle: positive turns
 * counter-clockwise, negative clockwise, 0 is straight. Centre, radius, area, crossings and splits
 * follow from these values, so the cases use small circles that can be worked out by hand.
 * Splitting hands its pieces on as a path. Corners, an entry and an exit edge meeting at a vertex,
 * then tell on which side another edge lies and whether two outlines touch or cross. Points
 * compare at 6 decimals, which absorbs rounding; computed angles need a tolerance of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/geometry/archi_corner.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_path_edge.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

Archi_path_edge edge(double x1, double y1, double x2, double y2, double angle = 0)
{
    return Archi_path_edge(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0), angle);
}

std::vector<Archi_point> crossings(const Archi_path_edge& a, const Archi_path_edge& b, bool extend = false)
{
    // The point at 99 stands for leftovers of an earlier call: the lists expected below match
    // because intersections empties the vector first.
    std::vector<Archi_point> out{Archi_point(99, 99, 99)};
    a.intersections(b, out, extend);
    return out;
}

std::vector<Archi_point> pts(std::initializer_list<Archi_point> list)
{
    return list;
}
} // namespace

TEST(archi_path_edge, arc_centre_radius_length_and_sweep)
{
    const Archi_path_edge quarter = edge(1, 0, 0, 1, pi / 2);
    EXPECT_EQ(quarter.centre(), Archi_point(0, 0, 0));
    EXPECT_DOUBLE_EQ(quarter.radius(false), 1);
    EXPECT_DOUBLE_EQ(quarter.length(), pi / 2);
    EXPECT_TRUE(quarter.within_sweep(Archi_point(1, 1, 0)));
    EXPECT_FALSE(quarter.within_sweep(Archi_point(-1, -1, 0)));
    EXPECT_EQ(quarter.bounding_rect().min, Archi_point(0, 0, 0));
    EXPECT_EQ(quarter.bounding_rect().max, Archi_point(1, 1, 0));
    EXPECT_EQ(quarter.tangent_at(Archi_point(1, 0, 0)), Archi_point(0, 1, 0));
    // Normals point to the right of the direction of travel. At (0, 1) the arc runs along (-1, 0),
    // so its normal is (0, 1), away from the centre.
    EXPECT_EQ(quarter.normal_at(Archi_point(0, 1, 0)), Archi_point(0, 1, 0));
    EXPECT_NEAR(quarter.arc_area(), pi / 4 - 0.5, 1e-12);

    // Bending the other way between the same ends moves the centre across the chord to (1, 1). The
    // radius carries the sign of the angle unless true asks for its absolute value.
    const Archi_path_edge clockwise = edge(1, 0, 0, 1, -pi / 2);
    EXPECT_EQ(clockwise.centre(), Archi_point(1, 1, 0));
    EXPECT_DOUBLE_EQ(clockwise.radius(false), -1);
    EXPECT_DOUBLE_EQ(clockwise.radius(true), 1);
    EXPECT_EQ(clockwise.tangent_at(Archi_point(1, 0, 0)), Archi_point(-1, 0, 0));
    // True selects the start: the tangent there is (-1, 0) and the normal (0, 1), whereas the
    // normal at the end would lie along x.
    EXPECT_EQ(clockwise.end_normal(true), Archi_point(0, 1, 0));

    // Clockwise from (-1, 0) the arc goes over the top, so the box reaches y = 1 although both
    // ends lie at 0.
    const Archi_path_edge half = edge(-1, 0, 1, 0, -pi);
    EXPECT_EQ(half.centre(), Archi_point(0, 0, 0));
    EXPECT_EQ(half.bounding_rect().max.y, 1);
    EXPECT_DOUBLE_EQ(half.arc_area(), pi / 2);
    // Larger than a half circle: the segment adds the triangle to the sector.
    EXPECT_NEAR(edge(0, 0, 2, 0, -3 * pi / 2).arc_area(), 3 * pi / 2 * 2 / 2 + 1, 1e-9);
    EXPECT_EQ(edge(0, 0, 3, 4).length(), 5);
    EXPECT_EQ(edge(0, 0, 3, 4).radius(true), 0);
}

TEST(archi_path_edge, straightness_by_the_angle_at_6_decimals)
{
    // A full turn in either direction counts as no bend, and so does an angle that rounds to 0 at
    // 6 decimals.
    for (double a : {0.0, 2 * pi, -2 * pi, 1e-7, 0.0000004})
    {
        EXPECT_TRUE(edge(0, 0, 1, 0, a).is_straight()) << a;
        EXPECT_FALSE(edge(0, 0, 1, 0, a).is_curved()) << a;
    }
    // 1e-6 is one step of that grid and already bends the edge. NaN does not compare equal to 0,
    // so it ends up among the arcs.
    for (double a : {1e-6, 0.000001, pi, std::nan("")})
    {
        EXPECT_TRUE(edge(0, 0, 1, 0, a).is_arc()) << a;
    }
    EXPECT_FALSE(edge(0, 0, 1, 0).is_clockwise());
    EXPECT_FALSE(edge(0, 0, 1, 0).is_counter_clockwise());
    const Archi_path_edge zero;
    EXPECT_TRUE(zero.is_straight());
    EXPECT_EQ(zero.length(), 0);
    EXPECT_EQ(zero.get_end(), Archi_point());

    Archi_path_edge e = edge(1, 0, 0, 1);
    // The angle follows from chord and radius: 2 * asin(1.414 / 2 / 1) = pi / 2. The sign of the
    // radius gives the direction.
    e.set_radius(1);
    EXPECT_NEAR(e.angle(), pi / 2, 1e-12);
    e.set_radius(-1);
    EXPECT_NEAR(e.angle(), -pi / 2, 1e-12);
    e.set_radius(0);
    EXPECT_TRUE(e.is_straight());
    e.set_angle(5 * pi);
    EXPECT_NEAR(e.angle(), pi, 1e-12);
    e = Archi_segment(Archi_point(), Archi_point(2, 0, 0));
    EXPECT_EQ(e.angle(), 0);
}

TEST(archi_path_edge, point_tests)
{
    const Archi_path_edge quarter = edge(1, 0, 0, 1, pi / 2);
    // The area tested lies between the chord x + y = 1 and the arc. (0.6, 0.6) has the sum 1.2 and
    // radius 0.85, so it is inside; (0.4, 0.4) is across the chord and (0.8, 0.8) beyond the arc.
    // The chord itself counts as inside.
    EXPECT_TRUE(quarter.contains(Archi_point(0.6, 0.6, 0), false));
    EXPECT_FALSE(quarter.contains(Archi_point(0.4, 0.4, 0), false));
    EXPECT_TRUE(quarter.contains(Archi_point(0.5, 0.5, 0), false));
    EXPECT_FALSE(quarter.contains(Archi_point(0.8, 0.8, 0), false));
    EXPECT_FALSE(quarter.contains(Archi_point(1, 0, 0), false));
    EXPECT_TRUE(quarter.contains(Archi_point(1, 0, 0), true));
    EXPECT_TRUE(quarter.is_on(Archi_point(0.6, 0.8, 0), false, 6));
    EXPECT_FALSE(quarter.is_on(Archi_point(-0.6, 0.8, 0), false, 6));
    EXPECT_FALSE(quarter.is_on(Archi_point(0.6, 0.8, 0.1), false, 6) &&
                 !quarter.is_on(Archi_point(0.6, 0.8, 0), false, 6));
    // Straight edges test at 5 decimals whatever they are asked.
    EXPECT_TRUE(edge(0, 0, 10, 0).is_on(Archi_point(5, 0.000004, 0), false, 6));
    EXPECT_FALSE(edge(0, 0, 10, 0).is_on(Archi_point(10, 0, 0), false, 6));

    // Equality takes the ends in either order and compares the angles with their signs.
    EXPECT_TRUE(edge(0, 0, 1, 1, 0.3) == edge(1, 1, 0, 0, 0.3));
    EXPECT_FALSE(edge(0, 0, 1, 1, 0.3) == edge(0, 0, 1, 1, 0.4));
    Archi_path_edge r = edge(0, 0, 1, 1, 0.3);
    r.reverse();
    EXPECT_EQ(r.angle(), -0.3);
    EXPECT_EQ(r.start(), Archi_point(1, 1, 0));
}

TEST(archi_path_edge, intersections_of_every_kind_in_their_order)
{
    EXPECT_EQ(crossings(edge(0, 0, 10, 0), edge(5, -5, 5, 5)), pts({{5, 0, 0}}));
    EXPECT_EQ(crossings(edge(0, 0, 10, 0), edge(5, 1, 5, 5)), pts({}));
    // Extended, the second edge acts as the whole line x = 5 and reaches (5, 0), although it
    // starts at y = 1.
    EXPECT_EQ(crossings(edge(0, 0, 10, 0), edge(5, 1, 5, 5), true), pts({{5, 0, 0}}));
    EXPECT_EQ(crossings(edge(0, 0, 10, 0), edge(0, 1, 10, 1), true), pts({}));

    const Archi_path_edge upper = edge(1, 0, -1, 0, pi);
    const Archi_path_edge lower = edge(1, 0, -1, 0, -pi);
    // The order is fixed as well: (1, 0) comes before (-1, 0) whichever edge is asked, although
    // the line runs from left to right.
    EXPECT_EQ(crossings(edge(-2, 0, 2, 0), upper), pts({{1, 0, 0}, {-1, 0, 0}}));
    EXPECT_EQ(crossings(upper, edge(-2, 0, 2, 0)), pts({{1, 0, 0}, {-1, 0, 0}}));
    EXPECT_EQ(crossings(edge(-2, 1, 2, 1), upper), pts({{0, 1, 0}}));
    EXPECT_EQ(crossings(edge(-2, 0, 2, 0), lower), pts({{1, 0, 0}, {-1, 0, 0}}));
    const double h = std::sqrt(0.75);
    EXPECT_EQ(crossings(edge(-2, -0.5, 2, -0.5), lower), pts({{h, -0.5, 0}, {-h, -0.5, 0}}));
    EXPECT_EQ(crossings(edge(-2, -0.5, 2, -0.5), upper), pts({}));
    EXPECT_EQ(crossings(edge(-2, -0.5, 2, -0.5), upper, true), pts({{h, -0.5, 0}, {-h, -0.5, 0}}));

    // Arcs with the same ends meet there, whatever their radii.
    EXPECT_EQ(crossings(edge(0, 0, 2, 0, 1), edge(2, 0, 0, 0, -2.5)), pts({{0, 0, 0}, {2, 0, 0}}));
    // Two unit circles a unit apart: only the upper crossing lies on both upper half circles.
    EXPECT_EQ(crossings(upper, edge(2, 0, 0, 0, pi)), pts({{0.5, h, 0}}));
    // Concentric arcs with different chords never meet.
    EXPECT_EQ(crossings(upper, edge(0, 2, -2, 0, pi / 2)), pts({}));
    // This arc lies on the same circle as upper. A shared stretch gives no crossing points, even
    // when extended; overlaps is the test for that case.
    EXPECT_EQ(crossings(upper, edge(0, 1, -1, 0, pi / 2), true), pts({}));
    EXPECT_TRUE(upper.intersects(edge(-2, 1, 2, 1), false));
    EXPECT_FALSE(upper.intersects(edge(-2, 2, 2, 2), true));

    std::vector<Archi_point> out;
    edge(1, 0, 0, 1, pi / 2)
        .line_intersections(Archi_line_equation(Archi_point(-5, 0.5, 0), Archi_point(5, 0.5, 0)), out, false);
    EXPECT_EQ(out, pts({{h, 0.5, 0}}));
    edge(0, 0, 4, 4)
        .line_intersections(Archi_line_equation(Archi_point(0, 1, 0), Archi_point(1, 1, 0)), out, false);
    EXPECT_EQ(out, pts({{1, 1, 0}}));
    edge(0, 0, 0.5, 0.5)
        .line_intersections(Archi_line_equation(Archi_point(0, 1, 0), Archi_point(1, 1, 0)), out, false);
    EXPECT_EQ(out, pts({}));
}

TEST(archi_path_edge, splitting_keeps_each_piece_on_its_curve)
{
    const auto points_of = [](const Archi_path& p)
    {
        std::vector<Archi_path_point> out;
        for (int i = 0; i < p.point_count(); ++i)
        {
            out.push_back(p.point(i));
        }
        return out;
    };
    using pp = Archi_path_point;
    EXPECT_EQ(points_of(edge(0, 0, 10, 0).split_at_intersections(edge(4, -1, 4, 1))),
              (std::vector<pp>{pp(0, 0, 0, 0), pp(4, 0, 0, 0), pp(10, 0, 0, 0)}));
    // A crossing at an end of the edge adds no point, which would make a piece of length 0.
    EXPECT_EQ(points_of(edge(0, 0, 10, 0).split_at_intersections(edge(0, 0, -3, 5))),
              (std::vector<pp>{pp(0, 0, 0, 0), pp(10, 0, 0, 0)}));
    const double c = std::sqrt(2.0) / 2;
    EXPECT_EQ(points_of(edge(1, 0, 0, 1, pi / 2).split_at_intersections(edge(0, 0, 2, 2))),
              (std::vector<pp>{pp(1, 0, 0, pi / 4), pp(c, c, 0, pi / 4), pp(0, 1, 0, 0)}));
    // The arc runs clockwise from (1, 0) through the bottom of the unit circle. It splits at (-1,
    // 0) after -pi, which leaves -pi / 2 for the second piece; the last point starts no edge and
    // holds 0.
    EXPECT_EQ(points_of(edge(1, 0, 0, 1, -3 * pi / 2).split_at_intersections(edge(-2, 0, 2, 0))),
              (std::vector<pp>{pp(1, 0, 0, -pi), pp(-1, 0, 0, -pi / 2), pp(0, 1, 0, 0)}));
    EXPECT_EQ(points_of(edge(1, 0, 0, 1, pi / 2).split_at(Archi_point(c, c, 0))),
              (std::vector<pp>{pp(1, 0, 0, pi / 4), pp(c, c, 0, pi / 4), pp(0, 1, 0, 0)}));
    EXPECT_EQ(points_of(edge(1, 0, 0, 1, pi / 2).split_at(Archi_point(5, 5, 0))),
              (std::vector<pp>{pp(1, 0, 0, pi / 2), pp(0, 1, 0, 0)}));

    const Archi_path_edge quarter = edge(1, 0, 0, 1, pi / 2);
    // The two points may come in either order, as the sign follows the edge. A point off the arc
    // gives 0.
    EXPECT_NEAR(quarter.part_arc_angle(Archi_point(0, 1, 0), Archi_point(1, 0, 0)), pi / 2, 1e-12);
    EXPECT_NEAR(quarter.part_arc_angle(Archi_point(1, 0, 0), Archi_point(0, 1, 0)), pi / 2, 1e-12);
    EXPECT_EQ(quarter.part_arc_angle(Archi_point(1, 0, 0), Archi_point(-1, -1, 0)), 0);
    EXPECT_NEAR(edge(1, 0, 0, 1, -pi / 2).part_arc_angle(Archi_point(1, 0, 0), Archi_point(0, 1, 0)), -pi / 2,
                1e-12);
    EXPECT_NEAR(edge(0, 0, 2, 0).angle_at(Archi_point(1, 1, 0), 2), pi / 2, 1e-12);
}

TEST(archi_path_edge, shared_stretches_of_outline)
{
    EXPECT_TRUE(edge(0, 0, 4, 0).overlaps(edge(2, 0, 6, 0)));
    EXPECT_FALSE(edge(0, 0, 2, 0).overlaps(edge(2, 0, 4, 0)));
    EXPECT_FALSE(edge(0, 0, 2, 0).overlaps(edge(0, 0, 2, 0, pi)));
    EXPECT_TRUE(edge(0, 0, 4, 0).contains_arc(edge(1, 0, 3, 0)));

    const Archi_path_edge upper = edge(1, 0, -1, 0, pi);
    EXPECT_TRUE(upper.overlaps(upper));
    EXPECT_TRUE(upper.overlaps(edge(-1, 0, 1, 0, -pi)));
    EXPECT_TRUE(upper.contains_arc(edge(0, 1, -1, 0, pi / 2)));
    EXPECT_FALSE(edge(0, 1, -1, 0, pi / 2).contains_arc(upper));
    // The two halves of one circle share only their ends.
    EXPECT_FALSE(upper.overlaps(edge(-1, 0, 1, 0, pi)));
    const double c = std::sqrt(2.0) / 2;
    // The first arc covers 0 to 90 degrees and the second 45 to 135, so they share 45 degrees.
    EXPECT_TRUE(edge(1, 0, 0, 1, pi / 2).overlaps(edge(c, c, -c, c, pi / 2)));
    EXPECT_FALSE(edge(1, 0, 0, 1, pi / 2).overlaps(edge(2, 0, 0, 2, pi / 2)));
    EXPECT_TRUE(upper.is_parallel(edge(2, 0, -2, 0, pi)));
    EXPECT_FALSE(upper.is_parallel(edge(-2, 0, 2, 0)));
    EXPECT_TRUE(edge(0, 0, 1, 0).is_parallel(edge(5, 5, 3, 5)));
}

TEST(archi_corner, turns_angles_and_normals)
{
    // Going along x and then down is a right turn. Codes 1 and 2 mean right and left of the
    // direction of travel, while sides 0 and 1 mean inner and outer. normal_code translates a side
    // into a code, so inner gives 1 here and 2 for the left turn below.
    const Archi_corner right(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, -1, 0));
    EXPECT_TRUE(right.is_concave());
    EXPECT_EQ(right.normal_code(0), 1);
    EXPECT_EQ(right.normal_code(1), 2);
    EXPECT_NEAR(right.angle(1), pi / 2, 1e-12);
    EXPECT_NEAR(right.angle(2), 3 * pi / 2, 1e-12);
    EXPECT_EQ(right.entry_normal(0), Archi_point(0, -1, 0));
    EXPECT_EQ(right.exit_normal(0), Archi_point(-1, 0, 0));

    const Archi_corner left(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, 1, 0));
    EXPECT_FALSE(left.is_concave());
    EXPECT_EQ(left.normal_code(0), 2);
    EXPECT_NEAR(left.angle(1), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(left.angle(2), pi / 2, 1e-12);
    EXPECT_EQ(left.entry_normal(0), Archi_point(0, 1, 0));

    // Without a turn there is no inner side: the bisector is the zero vector, and normals are
    // asked for by right or left.
    const Archi_corner straight(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(2, 0, 0));
    EXPECT_EQ(straight.bisector(0), Archi_point());
    EXPECT_FALSE(straight.is_concave());
    EXPECT_NEAR(straight.opening_angle(false), pi, 1e-12);
    EXPECT_EQ(straight.normal(1), Archi_point(0, -1, 0));
    EXPECT_EQ(straight.normal(2), Archi_point(0, 1, 0));

    EXPECT_TRUE(right == right);
    EXPECT_FALSE(right == left);
}

TEST(archi_corner, sides_of_edges_and_touching)
{
    const Archi_corner right(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, -1, 0));
    // The inner sector lies below and to the left of (1, 0). The direction (-0.5, -1) falls into
    // it, (1, 1) does not.
    EXPECT_TRUE(right.edge_on_side(edge(1, 0, 0.5, -1), 0));
    EXPECT_FALSE(right.edge_on_side(edge(1, 0, 2, 1), 0));
    EXPECT_TRUE(right.edge_on_side(edge(1, 0, 2, 1), 1));
    EXPECT_TRUE(right.edge_on_side(edge(2, 1, 1, 0), 1));
    // Going straight on from the entry arm counts for neither side.
    EXPECT_FALSE(right.edge_on_side(edge(1, 0, 2, 0), 0));
    EXPECT_FALSE(right.edge_on_side(edge(1, 0, 2, 0), 1));
    EXPECT_FALSE(right.edge_on_side(edge(5, 5, 6, 6), 1));
    EXPECT_TRUE(right.edge_on_side_mode(edge(1, 0, 0.5, -1), 1));

    const Archi_path_edge line = edge(0, 0, 2, 0);
    // Both arms stay above the line, so the vertex touches it. In the next case one arm goes below
    // and crosses; in the last the vertex sits on an end of the line, which does not count.
    EXPECT_TRUE(
        Archi_corner(Archi_point(0, 1, 0), Archi_point(1, 0, 0), Archi_point(2, 1, 0)).touches_edge(line));
    EXPECT_FALSE(
        Archi_corner(Archi_point(0, 1, 0), Archi_point(1, 0, 0), Archi_point(2, -1, 0)).touches_edge(line));
    EXPECT_FALSE(
        Archi_corner(Archi_point(-1, 1, 0), Archi_point(0, 0, 0), Archi_point(1, 1, 0)).touches_edge(line));

    // A V touching another V from outside, and one reaching into it.
    const Archi_corner v(Archi_point(-1, 1, 0), Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    EXPECT_TRUE(
        v.touches_corner(Archi_corner(Archi_point(-1, -1, 0), Archi_point(0, 0, 0), Archi_point(1, -1, 0))));
    EXPECT_FALSE(
        v.touches_corner(Archi_corner(Archi_point(-1, -1, 0), Archi_point(0, 0, 0), Archi_point(0, 1, 0))));
    // One arm runs along an arm of v and the other stays outside; this does not count as touching.
    EXPECT_FALSE(
        v.touches_corner(Archi_corner(Archi_point(-1, 1, 0), Archi_point(0, 0, 0), Archi_point(1, -1, 0))));
    // An arc leaving tangent to a straight edge is told apart by its centre.
    EXPECT_EQ(right.side_vector(Archi_point(), edge(0, 0, 1, 0), edge(1, 0, 2, 1, pi / 2)),
              (edge(1, 0, 2, 1, pi / 2).centre() - Archi_point(1, 0, 0)).unit_vector_2d());
    // With two straight edges in line there is no centre to go by, and the vector passed in comes
    // back.
    EXPECT_EQ(right.side_vector(Archi_point(0, 1, 0), edge(0, 0, 1, 0), edge(1, 0, 2, 0)),
              Archi_point(0, 1, 0));
}

TEST(archi_path_edge, corner_angle_from_a_point_between_the_ends)
{
    Archi_path_edge e = edge(0, 0, 2, 0);
    // Code 0 takes the direction the edge already has; a straight edge has none and stays
    // straight.
    e.set_corner_angle(Archi_point(1, 1, 0), 0);
    EXPECT_EQ(e.angle(), 0);
    // (1, 1) sees the two ends under pi / 2. Code 2 takes that angle, code 1 the rest of the full
    // turn, 3 * pi / 2.
    e.set_corner_angle(Archi_point(1, 1, 0), 2);
    EXPECT_NEAR(e.angle(), pi / 2, 1e-12);
    e.set_corner_angle(Archi_point(1, 1, 0), 1);
    EXPECT_NEAR(e.angle(), 3 * pi / 2, 1e-12);
    Archi_path_edge clockwise = edge(0, 0, 2, 0, -0.5);
    // This edge bends clockwise, so 0 works like code 1, and -0.5 gives way to a positive angle.
    clockwise.set_corner_angle(Archi_point(1, 1, 0), 0);
    EXPECT_NEAR(clockwise.angle(), 3 * pi / 2, 1e-12);
}
