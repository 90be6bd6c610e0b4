// The framework's own pairwise polygon union.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/geometry/archi_poly_merge.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using geometry_fixtures::polygon;
using geometry_fixtures::square;

namespace
{
std::vector<Archi_point> contour(const Archi_polygon& p)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        points.push_back(p.vertex(i));
    return points;
}

TEST(poly_merge, overlapping_squares_unite_into_their_outline_clockwise)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.unite(square(0, 0, 1), square(0.5, 0.5, 1), result));
    const std::vector<Archi_point> outline{{0, 0},     {0, 1},     {0.5, 1}, {0.5, 1.5},
                                           {1.5, 1.5}, {1.5, 0.5}, {1, 0.5}, {1, 0}};
    // The same closed outline, running clockwise; where it starts follows the reversal of the
    // first square.
    const Archi_path expected(outline, true);
    EXPECT_EQ(result.contour_path(), expected);
    EXPECT_EQ(result.compute_orientation(), 1);
    Archi_polygon merged;
    ASSERT_TRUE(merger.merge({square(0, 0, 1), square(0.5, 0.5, 1)}, merged));
    EXPECT_EQ(merged.contour_path(), expected);
}

// Squares whose top and bottom edges run on one line: the outline runs along the shared stretch
// and goes on round the second square, whichever is passed first.
TEST(poly_merge, squares_overlapping_along_collinear_edges_unite_into_their_union)
{
    const Archi_polygon pairs[][2] = {{square(0, 0, 2), square(1, 0, 2)},
                                      {square(1, 0, 2), square(0, 0, 2)},
                                      {square(0, 0, 2), square(0, 1, 2)},
                                      {square(0, 0, 2), polygon({{1, 0}, {3, 0}, {3, 3}, {1, 3}})},
                                      {polygon({{1, 0}, {3, 0}, {3, 3}, {1, 3}}), square(0, 0, 2)}};
    const double unions[] = {6, 6, 6, 8, 8};
    for (std::size_t k = 0; k < std::size(unions); ++k)
    {
        SCOPED_TRACE(k);
        Archi_poly_merge merger;
        Archi_polygon result;
        ASSERT_TRUE(merger.unite(pairs[k][0], pairs[k][1], result));
        EXPECT_NEAR(result.area(-1), unions[k], 1e-9);
        EXPECT_EQ(result.hole_count(), 0);
    }
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.unite(square(0, 0, 2), square(1, 0, 2), result));
    EXPECT_EQ(result.contour_path(),
              Archi_path(std::vector<Archi_point>{{0, 2}, {3, 2}, {3, 0}, {0, 0}}, true));
    Archi_polygon merged;
    ASSERT_TRUE(merger.merge({square(0, 0, 2), square(1, 0, 2)}, merged));
    EXPECT_NEAR(merged.area(-1), 6, 1e-9);
    // Edge to edge, the shared side runs the opposite way in each and drops out.
    ASSERT_TRUE(merger.unite(square(0, 0, 1), square(1, 0, 1), result));
    EXPECT_NEAR(result.area(-1), 2, 1e-9);
    EXPECT_EQ(result.vertex_count(), 4);
}

// A bar across the arms of a U closes off the gap between them: that gap is the one hole.
TEST(poly_merge, a_gap_closed_off_by_both_outlines_becomes_the_hole)
{
    const Archi_polygon u = polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    const Archi_polygon bar = polygon({{-1, 2}, {4, 2}, {4, 2.5}, {-1, 2.5}});
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.unite(u, bar, result));
    ASSERT_EQ(result.hole_count(), 1);
    EXPECT_NEAR(std::fabs(result.hole(1)->area(0)), 1, 1e-9);
    EXPECT_TRUE(result.hole(1)->contains(Archi_point(1.5, 1.5, 0)));
}

TEST(poly_merge, containment_disjointness_and_short_lists)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.unite(square(0, 0, 4), square(1, 1, 1), result));
    EXPECT_EQ(contour(result), contour(square(0, 0, 4))); // the larger one, unchanged
    ASSERT_TRUE(merger.unite(square(1, 1, 1), square(0, 0, 4), result));
    EXPECT_EQ(contour(result), contour(square(0, 0, 4)));

    Archi_polygon untouched = square(7, 7, 1);
    EXPECT_FALSE(merger.unite(square(0, 0, 1), square(3, 0, 1), untouched));
    EXPECT_FALSE(merger.merge({square(0, 0, 1), square(3, 0, 1)}, untouched));
    EXPECT_FALSE(merger.unite(Archi_polygon(), square(0, 0, 1), untouched));

    ASSERT_TRUE(merger.merge({square(2, 2, 1)}, result));
    EXPECT_EQ(contour(result), contour(square(2, 2, 1)));
    EXPECT_FALSE(merger.merge({}, result));
}

TEST(poly_merge, three_squares_in_a_row_merge_into_one)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.merge({square(0, 0, 2), square(1, 0.5, 2), square(2, 1, 2)}, result));
    EXPECT_NEAR(result.area(-1), 4 + 4 + 4 - 1.5 - 1.5, 1e-9);
}

TEST(poly_merge, merge_sort_orders_by_plan_distance)
{
    const poly_merge_sort closer(Archi_point(0, 0, 0));
    EXPECT_TRUE(closer(Archi_point(1, 0, 9), Archi_point(0, 2, 0)));
    EXPECT_FALSE(closer(Archi_point(0, 2, 0), Archi_point(1, 0, 9)));
    EXPECT_FALSE(closer(Archi_point(1, 0, 0), Archi_point(0, 1, 0)));
}
} // namespace

namespace
{
TEST(poly_merge, a_walk_that_would_go_round_for_ever_gives_up)
{
    // A crossed outline against one that runs back over a doubled vertex.
    const Archi_polygon crossed = polygon({{2, 4}, {0, 0}, {3, 3}, {3, 4}});
    const Archi_polygon doubled = polygon({{1, 3}, {2, 1}, {1, 3}, {0, 0}});
    Archi_poly_merge merger;
    Archi_polygon result = square(7, 7, 1);
    EXPECT_FALSE(merger.unite(crossed, doubled, result));
}
} // namespace
