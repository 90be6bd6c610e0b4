/*
 * Checks how a polygon relates to a trajectory or to another polygon in plan: whether an edge
 * stays inside, where a second outline crosses it, and whether two outlines overlap. Most cases
 * sit on the boundary, where touching has to be told from crossing. The tables are run in both
 * orientations or both argument orders, since neither may change the answer.
 */
#include <gtest/gtest.h>

#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using namespace geometry_fixtures;

namespace
{
constexpr double pi = 3.141592653589793;

// Builds an edge at height 0; an angle of 0 makes it straight.
Archi_path_edge trajectory(double x1, double y1, double x2, double y2, double angle = 0)
{
    return Archi_path_edge(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0), angle);
}
} // namespace

TEST(archi_polygon_trajectory, stays_inside_allows_touching_and_ending_on_the_boundary)
{
    struct row
    {
        Archi_path_edge edge;
        bool stays;
    };
    // The boundary belongs to the inside: an edge may start on it, end on it or run along it, and
    // fails only when part of it leaves. Ending at the corner (1, 1) passes, going on to (1.5,
    // 1.5) does not. The half circles bulge to the right by their radius: 0.4 from x = 0.8 reaches
    // 1.2, while 0.1 from x = 0.4 reaches only 0.5.
    const row rows[] = {
        {trajectory(0.2, 0.5, 0.8, 0.5), true},
        {trajectory(0.5, 0.5, 1.5, 0.5), false},
        {trajectory(0.5, 0.5, 1, 0.5), true},
        {trajectory(0.5, 0, 0.5, 0.5), true},
        {trajectory(0.5, 0, 0.8, 0), true},
        {trajectory(2, 2, 0.5, 0.5), false},
        {trajectory(0.5, 0.5, 1, 1), true},
        {trajectory(0.5, 0.5, 1.5, 1.5), false},
        // A half circle bulging out through the right edge, and a small one that stays in.
        {trajectory(0.8, 0.9, 0.8, 0.1, -pi), false},
        {trajectory(0.4, 0.6, 0.4, 0.4, -pi), true},
    };
    // The second polygon is the same square written clockwise.
    for (const Archi_polygon& sq : {unit_square(), polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}})})
    {
        for (const row& r : rows)
        {
            EXPECT_EQ(sq.stays_inside(r.edge), r.stays)
                << "(" << r.edge.start().x << ", " << r.edge.start().y << ") to (" << r.edge.end().x << ", "
                << r.edge.end().y << ") angle " << r.edge.angle() << " orientation " << sq.get_orientation();
        }
    }
    // Through the notch of the L, from one arm to the other.
    EXPECT_FALSE(l_shape().stays_inside(trajectory(1.5, 0.5, 0.5, 1.5)));
    EXPECT_TRUE(l_shape().stays_inside(trajectory(1.5, 0.5, 0.5, 0.5)));
}

TEST(archi_polygon_trajectory, split_at_adds_the_crossings)
{
    // The other outline's left side, x = 1, crosses the bottom and the top of the square. The
    // square is not cut in two: it gains (1, 0) and (1, 2) in contour order, at indices 1 and 4.
    const Archi_polygon split = square(0, 0, 2).split_at(polygon({{1, -1}, {5, -1}, {5, 3}, {1, 3}}));
    ASSERT_EQ(split.vertex_count(), 6);
    EXPECT_EQ(split.find_vertex(Archi_point(1, 0, 0)), 1);
    EXPECT_EQ(split.find_vertex(Archi_point(1, 2, 0)), 4);
    EXPECT_EQ(split.hole_count(), 0);
}

TEST(archi_polygon_overlap, shared_interior_but_not_mere_touching)
{
    struct row
    {
        const char* name;
        Archi_polygon other;
        bool overlaps;
    };
    // Sharing a whole edge counts as overlapping, although the squares have no interior in common.
    // Meeting at a single point does not, be it corner to corner or a diamond's tip on an edge.
    // Moving that tip from x = 1 to 0.8 is enough to change the answer.
    const row rows[] = {
        {"shifted by half", square(0.5, 0, 1), true},
        {"inside", square(0.25, 0.25, 0.5), true},
        {"around", square(-1, -1, 3), true},
        {"far apart", square(5, 5, 1), false},
        {"sharing an edge", square(1, 0, 1), true},
        {"touching at a corner", square(1, 1, 1), false},
        {"touching at a corner, clockwise", polygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}), false},
        {"inside, sharing a vertex and resting on two edges", polygon({{1, 1}, {0, 0.5}, {0.5, 0}}), true},
        {"outside, sharing a vertex", polygon({{1, 1}, {0.5, 2}, {2, 2}, {2, 0.5}}), false},
        {"the same square", unit_square(), true},
        {"a diamond touching an edge from outside", polygon({{1, 0.5}, {1.5, 0}, {2, 0.5}, {1.5, 1}}), false},
        {"a diamond reaching in", polygon({{0.8, 0.5}, {1.5, 0}, {2, 0.5}, {1.5, 1}}), true},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(Archi_polygon::overlaps(unit_square(), r.other), r.overlaps) << r.name;
        // The static form and the member form must agree, and swapping the two polygons must not
        // matter.
        EXPECT_EQ(r.other.overlaps(unit_square()), r.overlaps) << r.name << " the other way";
    }
    // Heights play no part.
    Archi_polygon raised = square(0.5, 0, 1);
    raised.set_z(7);
    EXPECT_TRUE(unit_square().overlaps(raised));
}
