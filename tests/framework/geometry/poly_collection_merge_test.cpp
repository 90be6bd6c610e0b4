// Merging a collection's overlapping polygons through the host polygon library.
#include <gtest/gtest.h>

#include "GS/memory.h"
#include "framework/geometry/archi_poly_collection.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using geometry_fixtures::square;

namespace
{
TEST(poly_collection_merge, overlapping_polygons_become_one_and_disjoint_ones_stay)
{
    Archi_poly_collection disjoint(std::vector<Archi_polygon>{square(0, 0, 1), square(3, 0, 1)});
    disjoint.merge_overlapping();
    ASSERT_EQ(disjoint.count(), 2);
    EXPECT_EQ(disjoint.polygon(0).vertex(0), Archi_point(3, 0)); // (second, first)
    EXPECT_EQ(disjoint.polygon(1).vertex(0), Archi_point(0, 0));

    Archi_poly_collection chain(
        std::vector<Archi_polygon>{square(0, 0, 2), square(4, 0, 2), square(1.5, 0.5, 3)});
    chain.merge_overlapping();
    ASSERT_EQ(chain.count(), 1);
    EXPECT_NEAR(std::fabs(chain.polygon(0).area(-1)), 4 + 4 + 9 - 0.75 - 0.75, 1e-9);
}

TEST(poly_collection_merge, a_union_that_comes_out_empty_keeps_both_polygons)
{
    Archi_poly_collection pair(std::vector<Archi_polygon>{square(0, 0, 2), square(1, 1, 2)});
    // The host library can answer nothing, here for want of memory.
    vqhost::set_allocation_failure_after(0);
    pair.merge_overlapping();
    vqhost::set_allocation_failure_after(-1);
    ASSERT_EQ(pair.count(), 2);
    EXPECT_EQ(pair.polygon(0).vertex_count(), 4);
    EXPECT_EQ(pair.polygon(1).vertex_count(), 4);
}
} // namespace
