// A collection merge whose host union comes out empty.
#include <gtest/gtest.h>

#include "GS/memory.h"
#include "framework/geometry/archi_poly_collection.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using geometry_fixtures::square;

namespace
{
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

TEST(poly_collection_merge, polygons_beyond_the_library_s_plane_stay_apart)
{
    // Overlapping squares whose coordinates the host library refuses.
    const Archi_polygon a = square(5e12, 5e12, 1e6);
    const Archi_polygon b = square(5e12 + 5e5, 5e12 + 5e5, 1e6);
    ASSERT_TRUE(Archi_polygon::overlaps(a, b));
    Archi_poly_collection pair(std::vector<Archi_polygon>{a, b});
    EXPECT_NO_THROW(pair.merge_overlapping());
    ASSERT_EQ(pair.count(), 2);
    EXPECT_EQ(pair.polygon(0).vertex_count(), 4);
    EXPECT_EQ(pair.polygon(1).vertex_count(), 4);
}
} // namespace
