/*
 * Checks how a polygon stores and edits its contours: numbering of edges, holes and vertices, the
 * cached orientation, transformations, path assignment and the bounding box. Vertices and edges
 * count from 0, holes from 1, and edge numbers can run on from the outer contour through the holes
 * in order. Orientation is remembered once known, so edits through the polygon's own methods must
 * keep it right, while writes through a vertex reference go unnoticed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using namespace geometry_fixtures;

namespace
{
constexpr double pi = 3.141592653589793;

// Returning a plain point drops the arc angle, so the comparisons below look at the position only.
Archi_point at(const Archi_polygon& p, int i)
{
    return p.vertex(i);
}

// A 4-edge contour with two triangular holes: global edges 0-3 outer, 4-6 hole 1, 7-9 hole 2.
Archi_polygon square_with_triangles()
{
    Archi_polygon p = square(0, 0, 10);
    p.add_hole(std::make_unique<Archi_polygon>(polygon({{1, 1}, {2, 1}, {1, 2}})));
    p.add_hole(std::make_unique<Archi_polygon>(polygon({{5, 1}, {6, 1}, {5, 2}})));
    return p;
}
} // namespace

TEST(archi_polygon_model, rectangle_gives_four_corners_counter_clockwise_or_fewer_when_flat)
{
    const Archi_polygon p(Archi_rect(Archi_point(0, 0, 0), Archi_point(2, 1, 0)));
    ASSERT_EQ(p.vertex_count(), 4);
    const Archi_point expected[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(at(p, i), expected[i]) << i;
        EXPECT_TRUE(p.edge(i).is_straight());
    }
    EXPECT_EQ(p.get_orientation(), 2);
    // A rectangle of zero width has only two distinct corners, and the repeats are left out.
    EXPECT_EQ(Archi_polygon(Archi_rect(Archi_point(0, 0, 0), Archi_point(0, 3, 0))).vertex_count(), 2);
}

TEST(archi_polygon_model, edges_are_numbered_across_contours)
{
    const Archi_polygon p = square_with_triangles();
    EXPECT_EQ(p.edge_count(), 4);
    EXPECT_EQ(p.edge_count(true), 10);
    // Edge 5 less the 4 outer edges is edge 1 of the first hole, from (2, 1) to (1, 2).
    const Archi_path_edge e = p.edge(5, true);
    EXPECT_EQ(e.start(), Archi_point(2, 1, 0));
    EXPECT_EQ(e.end(), Archi_point(1, 2, 0));
    // With the flag set numbers do not wrap: past the tenth edge the answer is a default edge.
    EXPECT_EQ(p.edge(12, true), Archi_path_edge());
    // Without the flag the outer contour is taken cyclically.
    EXPECT_EQ(p.edge(5).start(), Archi_point(10, 0, 0));
    struct row
    {
        int edge;
        int contour;
    };
    // Edge 10 is past the last hole and answers 0, the same as an edge of the outer contour, so a
    // caller must check the range itself.
    for (const row r : {row{0, 0}, row{3, 0}, row{4, 1}, row{6, 1}, row{7, 2}, row{9, 2}, row{10, 0}})
    {
        EXPECT_EQ(p.contour_of_edge(r.edge), r.contour) << r.edge;
    }
    // The last segment closes the contour by running back to vertex 0.
    EXPECT_EQ(p.segment(3).end(), Archi_point(0, 0, 0));
    EXPECT_EQ(Archi_polygon().segment(0).end(), Archi_point());
    EXPECT_EQ(Archi_polygon().edge(0), Archi_path_edge());
}

TEST(archi_polygon_model, remove_hole_and_vertex_ignore_out_of_range_numbers)
{
    Archi_polygon p = square_with_triangles();
    // Holes count from 1, so with two holes both 0 and 3 are out of range.
    p.remove_hole(0);
    p.remove_hole(3);
    EXPECT_EQ(p.hole_count(), 2);
    p.remove_hole(1);
    ASSERT_EQ(p.hole_count(), 1);
    // Later holes move down by one: the former hole 2, starting at x = 5, is now hole 1.
    EXPECT_EQ(p.hole(1)->vertex(0).x, 5);

    p.remove_vertex(-1);
    p.remove_vertex(4);
    EXPECT_EQ(p.vertex_count(), 4);
    p.remove_vertex(1);
    // Removing (10, 0) brings the next corner down to index 1.
    EXPECT_EQ(at(p, 1), Archi_point(10, 10, 0));

    Archi_polygon target = square(0, 0, 1);
    // Only the holes are taken over; the target keeps its own outer contour.
    target.copy_holes(square_with_triangles());
    EXPECT_EQ(target.hole_count(), 2);
    EXPECT_EQ(target.vertex_count(), 4);
}

TEST(archi_polygon_model, orientation_cache_follows_vertex_edits_and_transformations)
{
    // Cached clockwise, then rebuilt counter-clockwise through the vertex operations.
    Archi_polygon p = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // This call fills the cache, so the edits below start from a remembered clockwise answer.
    ASSERT_EQ(p.get_orientation(), 1);
    // The steps leave (0, 0), (1, 1), (1, 0), then (0, 0), (1, 1); inserting (1, 0) at index 1 and
    // appending (0, 1) gives the counter-clockwise square.
    p.remove_vertex(1);
    p.remove_vertex(2);
    p.add_point(Archi_point(1, 0, 0), 1);
    p.add_point(Archi_point(0, 1, 0));
    EXPECT_EQ(p.get_orientation(), 2);
    EXPECT_TRUE(p.contains(Archi_point(0.5, 0.5, 0)));

    // A translation keeps the cache; a mirror forgets it.
    Archi_polygon q = unit_square();
    ASSERT_EQ(q.get_orientation(), 2);
    q += Archi_point(5, 5, 0);
    EXPECT_EQ(q.get_orientation(), 2);
    // The matrix negates x, which turns counter-clockwise into clockwise.
    q *= Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(q.get_orientation(), 1);

    // A hole taken in gets its orientation computed afresh.
    Archi_polygon hole = polygon({{2, 2}, {3, 2}, {3, 3}});
    // Reverses the vertices and leaves clockwise in the cache.
    hole.set_orientation(1);
    // Written back counter-clockwise behind the cache's back.
    hole.vertex(0) = Archi_point(2, 2, 0);
    hole.vertex(1) = Archi_point(3, 2, 0);
    hole.vertex(2) = Archi_point(3, 3, 0);
    // Confirms that the cache is now stale; otherwise the check after add_hole would not show a
    // fresh computation.
    ASSERT_EQ(hole.get_orientation(), 1);
    Archi_polygon outer = square(0, 0, 10);
    outer.add_hole(std::make_unique<Archi_polygon>(hole));
    EXPECT_EQ(outer.get_orientation(1), 2);
}

TEST(archi_polygon_model, transformations_reach_every_contour)
{
    Archi_polygon p = square_with_triangles();
    const Archi_polygon moved = p + Archi_point(1, 2, 3);
    EXPECT_EQ(at(moved, 0), Archi_point(1, 2, 3));
    // The second hole starts at (5, 1, 0), which moves by (1, 2, 3) to (6, 3, 3).
    EXPECT_EQ(at(*moved.hole(2), 0), Archi_point(6, 3, 3));
    EXPECT_EQ(at(moved - Archi_point(1, 2, 3), 2), Archi_point(10, 10, 0));

    const Archi_polygon turned = p.rotated(Archi_point(0, 0, 0), pi / 2);
    // The angle is in radians and turns counter-clockwise: (10, 0) goes to (0, 10), and the hole's
    // (2, 1) to (-1, 2).
    EXPECT_EQ(at(turned, 1), Archi_point(0, 10, 0));
    EXPECT_EQ(at(*turned.hole(1), 1), Archi_point(-1, 2, 0));

    p.set_z(4);
    EXPECT_EQ(p.hole(1)->vertex(2).z, 4);
    p.clear_z();
    EXPECT_EQ(p.vertex(3).z, 0);

    Archi_polygon r = polygon({{0.1234567, 0}, {1, 0}, {1, 1}});
    r.add_hole(std::make_unique<Archi_polygon>(polygon({{0.5555555, 0.1}, {0.6, 0.1}, {0.6, 0.2}})));
    r.round_coordinates(2);
    EXPECT_DOUBLE_EQ(r.vertex(0).x, 0.12);
    EXPECT_DOUBLE_EQ(r.hole(1)->vertex(0).x, 0.56);
}

TEST(archi_polygon_model, start_vertex_sub_path_and_path_assignment)
{
    Archi_polygon p = polygon({{0, 0}, {1, 0, 0.5}, {1, 1}, {0, 1}});
    // The index is taken cyclically: -3 on four vertices is vertex 1. The arc angle moves along
    // with its vertex.
    p.set_start_vertex(-3);
    EXPECT_EQ(at(p, 0), Archi_point(1, 0, 0));
    EXPECT_EQ(p.vertex(0).angle(), 0.5);
    EXPECT_TRUE(p.get_contour().is_closed());

    // The contour now starts at (1, 0), so going from vertex 2 to vertex 0 wraps past the end: (0,
    // 1), (0, 0), (1, 0).
    const Archi_path run = p.sub_path(2, 0);
    ASSERT_EQ(run.point_count(), 3);
    EXPECT_FALSE(run.is_closed());
    EXPECT_EQ(static_cast<const Archi_point&>(run.point(0)), Archi_point(0, 1, 0));
    EXPECT_EQ(static_cast<const Archi_point&>(run.point(2)), Archi_point(1, 0, 0));

    Archi_polygon q = square_with_triangles();
    // Assigning a path replaces the outer contour, drops both holes and closes the open run.
    q = run;
    EXPECT_EQ(q.hole_count(), 0);
    EXPECT_EQ(q.vertex_count(), 3);
    EXPECT_TRUE(q.get_contour().is_closed());
    // The closing edge from (1, 0) to (0, 1) is the longest, with a chord of sqrt(2). Its angle of
    // 0.5 came along on the last point of the open run.
    EXPECT_EQ(q.longest_edge().angle(), 0.5);
}

TEST(archi_polygon_model, bounding_box_covers_arcs_and_holes)
{
    // The closing edge is a half circle over its chord from (2, 0) to (0, 0).
    const Archi_polygon half = polygon({{0, 0}, {2, 0, pi}});
    const Archi_rect box = half.bounding_rect();
    EXPECT_EQ(box.min, Archi_point(0, 0, 0));
    // The chord is 2 long, so the radius is 1 and the arc reaches y = 1, above both vertices.
    EXPECT_EQ(box.max, Archi_point(2, 1, 0));

    Archi_polygon p = unit_square();
    // The hole lies outside the outer contour on purpose: the box can reach (4, 5) only by
    // counting it.
    p.add_hole(std::make_unique<Archi_polygon>(polygon({{3, 3}, {4, 3}, {4, 5}})));
    EXPECT_EQ(p.bounding_rect().max, Archi_point(4, 5, 0));
    EXPECT_EQ(Archi_polygon().bounding_rect().max, Archi_point());
    EXPECT_EQ(p.arc_count() + half.arc_count(), 1);
}
