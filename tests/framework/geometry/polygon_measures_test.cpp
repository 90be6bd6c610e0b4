/*
 * Checks the measuring side of the polygon class against values worked out by hand: lengths,
 * areas, angles, normals, searches, validity and clean-up. Each test builds its own polygons from
 * the shared fixtures, so none depends on another having run. Contour numbers run through the
 * whole set: 0 is the outer contour, holes count from 1, and -1 asks for the polygon as a whole.
 * An arc's signed angle sits on the vertex where its edge starts, and reversing a contour must not
 * change what is measured.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using namespace geometry_fixtures;

namespace
{
constexpr double pi = 3.141592653589793;

// Orientation 1 is clockwise and 2 counter-clockwise. The argument is taken by value, so the
// caller's polygon keeps its own order.
Archi_polygon reversed(Archi_polygon p)
{
    p.set_orientation(p.get_orientation() == 1 ? 2 : 1);
    return p;
}

// Copying into plain points drops the arc angles, so comparing two of these lists compares
// positions and order only.
std::vector<Archi_point> vertices(const Archi_polygon& p)
{
    std::vector<Archi_point> out;
    for (int i = 0; i < p.vertex_count(); ++i)
    {
        out.push_back(p.vertex(i));
    }
    return out;
}
} // namespace

TEST(archi_polygon_measures, perimeter_and_area_by_contour_number)
{
    Archi_polygon p = unit_square();
    p.add_hole(std::make_unique<Archi_polygon>(square(0.25, 0.25, 0.5)));
    // The whole perimeter adds the hole's to the outer one: 4 + 2 = 6. Contour 2 does not exist
    // and measures 0.
    EXPECT_DOUBLE_EQ(p.perimeter(-1), 6);
    EXPECT_DOUBLE_EQ(p.perimeter(0), 4);
    EXPECT_DOUBLE_EQ(p.perimeter(1), 2);
    EXPECT_DOUBLE_EQ(p.perimeter(2), 0);

    Archi_polygon q = square(0, 0, 2);
    q.add_hole(std::make_unique<Archi_polygon>(square(0.5, 0.5, 1)));
    // The whole area subtracts the hole: 4 - 1 = 3. Unlike perimeter, area answers a contour
    // number that does not exist with the outer contour's area, hence 4 for contour 5.
    EXPECT_DOUBLE_EQ(q.area(-1), 3);
    EXPECT_DOUBLE_EQ(q.area(0), 4);
    EXPECT_DOUBLE_EQ(q.area(5), 4);
    // A chord of sqrt(2) turned through pi/2 has radius 1, so the arc is pi/2 long and the two
    // straight edges add 2.
    EXPECT_NEAR(polygon({{0, 0}, {1, 0, pi / 2}, {0, 1}}).perimeter(0), 2 + pi / 2, 1e-12);
}

// An arc adds or removes the circular segment between it and its chord, r * r / 2 * (angle -
// sin(angle)). On a counter-clockwise contour a positive angle bulges outwards. For the large
// inward arc the chord is 4, so r * r = 8 and the segment is 4 * (pi / 2 - 1) = 2 * pi - 4, taken
// from 16.
TEST(archi_polygon_measures, arc_segments_count_by_their_own_direction_in_either_orientation)
{
    struct row
    {
        const char* name;
        Archi_polygon polygon;
        double area;
    };
    const row rows[] = {
        {"quarter disc", polygon({{0, 0}, {1, 0, pi / 2}, {0, 1}}), pi / 4},
        {"outward half circle", polygon({{0, 0}, {2, 0}, {2, 2, pi}, {0, 2}}), 4 + pi / 2},
        {"inward half circle", polygon({{0, 0}, {2, 0}, {2, 2, -pi}, {0, 2}}), 4 - pi / 2},
        {"outward small arc", polygon({{0, 0}, {2, 0, pi / 2}, {2, 2}, {0, 2}}), 4 + (pi / 2 - 1)},
        {"inward large arc", polygon({{0, 0}, {4, 0}, {4, 4, -pi / 2}, {0, 4}}), 16 - (2 * pi - 4)},
    };
    for (const row& r : rows)
    {
        EXPECT_NEAR(r.polygon.area(0), r.area, 1e-9) << r.name;
        const Archi_polygon other_way = reversed(r.polygon);
        // Without a real change of direction the reversed area check below would prove nothing, so
        // this stops the test.
        ASSERT_NE(other_way.compute_orientation(), r.polygon.compute_orientation()) << r.name;
        EXPECT_NEAR(other_way.area(0), r.area, 1e-9) << r.name << " reversed";
    }
    // The clockwise quarter disc written directly.
    EXPECT_NEAR(polygon({{0, 0}, {0, 1, -pi / 2}, {1, 0}}).area(0), pi / 4, 1e-9);
}

// The side argument is 1 for the inside and 2 for the outside, whichever way the contour runs. The
// two angles at a vertex therefore add up to a full turn.
TEST(archi_polygon_measures, vertex_angle_edge_normal_and_mitre_follow_the_inside)
{
    for (const Archi_polygon& sq : {unit_square(), reversed(unit_square())})
    {
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(sq.vertex_angle(i, 1), pi / 2, 1e-12) << i;
            EXPECT_NEAR(sq.vertex_angle(i, 2), 3 * pi / 2, 1e-12) << i;
        }
    }
    // Vertex 3 is the notch of the L, where the inside takes three quarters of a turn.
    EXPECT_NEAR(l_shape().vertex_angle(3, 1), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(l_shape().vertex_angle(0, 1), pi / 2, 1e-12);

    const Archi_polygon sq = unit_square();
    // The mitre is not a unit vector: (1, 1) lies at distance 1 from both edges that meet at the
    // corner, so its length is sqrt(2).
    EXPECT_EQ(sq.mitre_vector(0, 1, 1), Archi_point(1, 1, 0));
    EXPECT_EQ(sq.mitre_vector(0, 2, 1), Archi_point(-1, -1, 0));
    EXPECT_EQ(sq.edge_normal(0, 1), Archi_point(0, 1, 0));
    EXPECT_EQ(sq.edge_normal(0, 2), Archi_point(0, -1, 0));
    // After the reversal edge 0 is the top of the square, so its inward normal points down.
    EXPECT_EQ(reversed(sq).edge_normal(0, 1), Archi_point(0, -1, 0));
    // On an arc, at a point of its sweep: the inward radius direction.
    const Archi_polygon disc = polygon({{0, 0}, {1, 0, pi / 2}, {0, 1}});
    // 0.6 and 0.8 give a point on the unit circle at about 53 degrees, within the arc's sweep from
    // 0 to 90.
    const Archi_point on_arc(0.6, 0.8, 0);
    EXPECT_EQ(disc.edge_normal(1, 1, &on_arc), Archi_point(-0.6, -0.8, 0));
    // This point lies outside the sweep; the answer equals the inward radius at the arc's start,
    // (1, 0).
    const Archi_point off(-1, -1, 0);
    EXPECT_EQ(disc.edge_normal(1, 1, &off), Archi_point(-1, 0, 0));
    // An empty polygon has no edges to measure, yet it answers fixed values: the x direction and a
    // zero angle.
    EXPECT_EQ(Archi_polygon().edge_normal(0, 1), Archi_point(1, 0, 0));
    EXPECT_EQ(Archi_polygon().vertex_angle(0, 1), 0);
}

TEST(archi_polygon_measures, searches)
{
    const Archi_polygon sq = unit_square();
    EXPECT_EQ(sq.nearest_vertex(Archi_point(0.9, 0.8, 0)), 2);
    // The centre is equally far from all four corners, and the lowest index wins.
    EXPECT_EQ(sq.nearest_vertex(Archi_point(0.5, 0.5, 0)), 0);
    EXPECT_EQ(sq.nearest_vertex_3d(Archi_point(0, 1, 5)), 3);
    EXPECT_EQ(Archi_polygon().nearest_vertex_3d(Archi_point()), -1);
    // Positions match within a tolerance: 4e-7 off is still the same vertex. A path point must
    // also match in arc angle, so 0.5 finds nothing on a straight-edged square.
    EXPECT_EQ(sq.find_vertex(Archi_point(1.0000004, 1, 0)), 2);
    EXPECT_EQ(sq.find_vertex(Archi_point(2, 2, 0)), -1);
    EXPECT_EQ(sq.find_vertex(Archi_path_point(1, 1, 0, 0.5)), -1);
    // Edge 0 runs from (0, 0) to (1, 0), so an edge is found from either end, but not with a
    // different arc angle.
    EXPECT_EQ(sq.find_edge(Archi_path_edge(Archi_point(1, 0, 0), Archi_point(0, 0, 0), 0)), 0);
    EXPECT_EQ(sq.find_edge(Archi_path_edge(Archi_point(1, 0, 0), Archi_point(0, 0, 0), 0.3)), -1);
    EXPECT_EQ(sq.find_segment(Archi_segment(Archi_point(0, 0, 0), Archi_point(0, 1, 0))), 3);

    std::vector<Archi_segment> shared;
    sq.shared_segments(square(1, 0, 1), shared);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], Archi_segment(Archi_point(1, 0, 0), Archi_point(1, 1, 0)));
    std::vector<Archi_segment> parallel;
    // Only the line of the direction counts, not its sign or length: (-3, 0, 0) finds both
    // horizontal edges.
    sq.edges_parallel_to(Archi_point(-3, 0, 0), parallel, false);
    EXPECT_EQ(parallel.size(), 2u);

    std::vector<Archi_point> points;
    const Archi_line_equation line(Archi_point(-1, 0.5, 0), Archi_point(2, 0.5, 0));
    sq.intersections(line, false, points);
    EXPECT_EQ(points.size(), 2u);
    // Asking again with the same list leaves two points, not four.
    sq.intersections(line, false, points);
    EXPECT_EQ(points.size(), 2u);
    Archi_polygon with_hole = square(0, 0, 4);
    with_hole.add_hole(std::make_unique<Archi_polygon>(square(1, 1, 2)));
    points.clear();
    // With holes included, the line y = 2 meets the contours at x = 0, 1, 3 and 4.
    with_hole.intersections(Archi_segment(Archi_point(-1, 2, 0), Archi_point(5, 2, 0)), true, points);
    EXPECT_EQ(points.size(), 4u);
}

TEST(archi_polygon_measures, validity_and_shape_comparison)
{
    // The edges of this bow tie cross at (0.5, 0.5). Only the check with true looks for that; with
    // false the same polygon passes further down.
    EXPECT_FALSE(polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).is_valid(true));
    EXPECT_TRUE(unit_square().is_valid(true));
    Archi_polygon raised = unit_square();
    raised.set_z(3);
    EXPECT_TRUE(raised.is_valid(true));
    EXPECT_TRUE(polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).is_valid(false));
    EXPECT_FALSE(Archi_polygon().is_valid(false));

    Archi_polygon crossed = square(0, 0, 4);
    // This hole starts at x = -1 and so crosses the outer contour's left edge.
    crossed.add_hole(std::make_unique<Archi_polygon>(polygon({{-1, 1}, {1, 1}, {1, 2}})));
    EXPECT_FALSE(crossed.is_valid(true));
    Archi_polygon overlapping = square(0, 0, 10);
    overlapping.add_hole(std::make_unique<Archi_polygon>(square(1, 1, 3)));
    // The holes span 1 to 4 and 2 to 5 on both axes, so they share the square from 2 to 4. Holes
    // must stay clear of each other as well as of the outer contour.
    overlapping.add_hole(std::make_unique<Archi_polygon>(square(2, 2, 3)));
    EXPECT_FALSE(overlapping.is_valid(true));
    Archi_polygon apart = square(0, 0, 10);
    apart.add_hole(std::make_unique<Archi_polygon>(square(1, 1, 2)));
    apart.add_hole(std::make_unique<Archi_polygon>(square(5, 5, 2)));
    EXPECT_TRUE(apart.is_valid(true));

    const Archi_polygon sq = unit_square();
    // Neither the start vertex nor the direction is part of the shape, but an arc angle is.
    Archi_polygon started_elsewhere = sq;
    started_elsewhere.set_start_vertex(2);
    EXPECT_TRUE(sq.same_shape(started_elsewhere));
    EXPECT_TRUE(sq.same_shape(polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}})));
    EXPECT_FALSE(sq.same_shape(polygon({{0, 0}, {1, 0, 0.2}, {1, 1}, {0, 1}})));
    EXPECT_FALSE(sq.same_shape(l_shape()));
}

TEST(archi_polygon_measures, clean_up_of_collinear_points_and_short_edges)
{
    Archi_polygon p = polygon({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}});
    p.remove_collinear_points();
    EXPECT_EQ(vertices(p), vertices(polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}})));

    // The contour runs up to (2, 6) and folds back to (2, 5). Such a turning point counts as
    // collinear and goes; (2, 5) stays because the contour bends there.
    Archi_polygon spike = polygon({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 6}, {2, 5}, {0, 4}});
    spike.remove_collinear_points();
    EXPECT_EQ(spike.find_vertex(Archi_point(2, 6, 0)), -1);
    EXPECT_EQ(spike.vertex_count(), 6);

    // (1, 0) lies on the line between its neighbours but starts an arc, so removing it would lose
    // the curve.
    Archi_polygon arcs = polygon({{0, 0}, {1, 0, 0.5}, {2, 0}, {2, 1}, {0, 1}});
    arcs.remove_collinear_points();
    EXPECT_EQ(arcs.vertex_count(), 5);

    Archi_polygon short_edge = polygon({{0, 0}, {0.0005, 0}, {1, 0}, {1, 1}, {0, 1}});
    short_edge.remove_short_edges(3);
    EXPECT_EQ(short_edge.vertex_count(), 4);
    // The vertex that starts the short edge is the one dropped, so (0, 0) goes and (0.0005, 0)
    // remains.
    EXPECT_EQ(short_edge.find_vertex(Archi_point(0, 0, 0)), -1);
    Archi_polygon long_enough = polygon({{0, 0}, {0.002, 0}, {1, 0}, {1, 1}, {0, 1}});
    long_enough.remove_short_edges(3);
    EXPECT_EQ(long_enough.vertex_count(), 5);
}
