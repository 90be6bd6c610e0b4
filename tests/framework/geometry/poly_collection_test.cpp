/*
 * Puts a polygon collection through editing, copying, whole-collection transforms, hole nesting
 * and the merging of overlaps. Rows of small squares serve as input, and polygons are mostly told
 * apart by the x of their first vertex, so checks on order read that one number. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/geometry/archi_poly_collection.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using namespace geometry_fixtures;

namespace
{
double first_x(const Archi_polygon& p)
{
    return p.vertex(0).x;
}

// Unit squares standing on y = 0. Each starts at its lower left corner, so first_x gives back the
// origin passed in here.
Archi_poly_collection squares(std::initializer_list<double> origins)
{
    Archi_poly_collection c;
    for (double x : origins)
    {
        c.add(square(x, 0, 1));
    }
    return c;
}
} // namespace

TEST(archi_poly_collection, cyclic_access_insertion_and_removal)
{
    Archi_poly_collection c = squares({0, 10, 20});
    // Indexes wrap round the count of 3 in both directions: -1 and -4 land on 2, and 7 lands on 1.
    EXPECT_EQ(first_x(c.polygon(-1)), 20);
    EXPECT_EQ(first_x(c.polygon(7)), 10);
    EXPECT_EQ(first_x(c.polygon(-4)), 20);

    // The second argument is the index the new polygon takes: 0, 5, 10, 20. The list then goes in
    // at the front in its own order.
    c.add(square(5, 0, 1), 1);
    c.add_all({square(7, 0, 1), square(8, 0, 1)}, 0);
    std::vector<double> order;
    for (int i = 0; i < c.count(); ++i)
    {
        order.push_back(first_x(c.polygon(i)));
    }
    EXPECT_EQ(order, (std::vector<double>{7, 8, 0, 5, 10, 20}));

    Archi_poly_collection three = squares({0, 10, 20});
    // A count that runs past the end takes only what is there, here the squares at 10 and 20.
    three.remove(1, 5);
    ASSERT_EQ(three.count(), 1);
    EXPECT_EQ(first_x(three.polygon(0)), 0);
    // Removal does not wrap as access does: a start outside the collection changes nothing.
    three.remove(3, 1);
    three.remove(-1, 1);
    EXPECT_EQ(three.count(), 1);
}

TEST(archi_poly_collection, copies_are_deep_and_operations_reach_every_polygon)
{
    const Archi_poly_collection original = squares({0, 10});
    Archi_poly_collection copy = original;
    copy.polygon(0).vertex(0).x = 99;
    copy += Archi_point(1, 0, 0);
    EXPECT_EQ(first_x(original.polygon(0)), 0);
    EXPECT_EQ(first_x(copy.polygon(1)), 11);
    EXPECT_EQ(first_x((original - Archi_point(1, 0, 0)).polygon(1)), 9);
    EXPECT_EQ((original + original).count(), 4);
    // The source is also the target here: assignment must not empty it first, and appending must
    // stop at the 2 polygons it began with.
    copy = copy;
    EXPECT_EQ(copy.count(), 2);
    copy += copy;
    EXPECT_EQ(copy.count(), 4);

    // Negating x mirrors the squares, so counter-clockwise outlines become clockwise (1).
    Archi_poly_collection turned = original * Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(turned.polygon(0).get_orientation(), 1);
    turned.set_orientation(2);
    EXPECT_EQ(turned.polygon(1).compute_orientation(), 2);

    // With three holes, a removal that skipped an entry after each deletion would leave some
    // behind.
    Archi_poly_collection holed(square(0, 0, 10));
    for (double x : {1, 4, 7})
    {
        holed.polygon(0).add_hole(std::make_unique<Archi_polygon>(square(x, 1, 1)));
    }
    holed.remove_holes();
    EXPECT_EQ(holed.polygon(0).hole_count(), 0);

    Archi_poly_collection fine(polygon({{0.123456, 0}, {1, 0}, {1, 1}}));
    fine.round(2);
    EXPECT_DOUBLE_EQ(first_x(fine.polygon(0)), 0.12);

    std::vector<Archi_point> crossings;
    // The line at y = 0.5 crosses the upright sides at x = 0, 1, 10 and 11.
    original.collect_intersections(Archi_segment(Archi_point(-1, 0.5, 0), Archi_point(20, 0.5, 0)), false,
                                   crossings);
    EXPECT_EQ(crossings.size(), 4u);
}

TEST(archi_poly_collection, box_and_highest_point)
{
    EXPECT_EQ(Archi_poly_collection().bounding_rect().max, Archi_point());
    EXPECT_EQ(Archi_poly_collection().highest_point(), Archi_point());
    Archi_poly_collection c = squares({0, 10});
    EXPECT_EQ(c.bounding_rect().min, Archi_point(0, 0, 0));
    EXPECT_EQ(c.bounding_rect().max, Archi_point(11, 1, 0));
    // Equal tops: the earlier polygon's vertex.
    EXPECT_EQ(c.highest_point(), Archi_point(1, 1, 0));
    c.add(polygon({{20, 0}, {21, 0}, {20.5, 3}}));
    EXPECT_EQ(c.highest_point(), Archi_point(20.5, 3, 0));
}

TEST(archi_poly_collection, nested_polygons_become_holes_or_go)
{
    // Either order must leave the large square at index 0, also when the small one came first and
    // is taken out from before it.
    for (bool large_first : {true, false})
    {
        Archi_poly_collection c;
        if (large_first)
        {
            c.add(square(0, 0, 10));
        }
        c.add(square(2, 2, 3));
        if (!large_first)
        {
            c.add(square(0, 0, 10));
        }
        c.add(square(20, 0, 1));

        Archi_poly_collection nested = c;
        nested.nest_holes();
        ASSERT_EQ(nested.count(), 2) << large_first;
        const Archi_polygon& big = nested.polygon(0);
        EXPECT_EQ(big.hole_count(), 1) << large_first;
        EXPECT_TRUE(big.hole(1)->get_is_hole());
        EXPECT_EQ(big.hole(1)->vertex(0).x, 2);

        // The nesting worked on a copy, so c still has three polygons; here the inner one is
        // dropped without becoming a hole.
        c.keep_outermost();
        ASSERT_EQ(c.count(), 2) << large_first;
        EXPECT_EQ(c.polygon(0).vertex(0).x, 0);
        EXPECT_EQ(c.polygon(0).hole_count() + c.polygon(1).hole_count(), 0);
    }
    // Crossing polygons are left alone.
    Archi_poly_collection crossing = squares({0});
    crossing.add(square(0.5, 0.5, 1));
    crossing.nest_holes();
    EXPECT_EQ(crossing.count(), 2);
}

TEST(archi_poly_collection, merge_unites_overlapping_polygons_pass_after_pass)
{
    // With nothing to unite the polygons still come back in reverse order, so an index held across
    // the merge may point at another polygon.
    Archi_poly_collection apart = squares({0, 10});
    apart.merge_overlapping();
    ASSERT_EQ(apart.count(), 2);
    EXPECT_EQ(first_x(apart.polygon(0)), 10);
    EXPECT_EQ(first_x(apart.polygon(1)), 0);

    // The second square overlaps only the union of the first and the third, which the first pass
    // forms after passing it by: a later pass takes it in.
    Archi_poly_collection chain;
    // The spans in x are 0 to 2, 3 to 5, 1.5 to 3.5 and 20 to 22. The first three unite to 0 to 5
    // at height 2, hence the area of 10.
    for (double x : {0.0, 3.0, 1.5, 20.0})
    {
        chain.add(square(x, 0, 2));
    }
    chain.merge();
    ASSERT_EQ(chain.count(), 2);
    EXPECT_EQ(first_x(chain.polygon(1)), 20);
    const Archi_polygon& united = chain.polygon(0);
    EXPECT_NEAR(united.area(-1), 10, 1e-9);
    EXPECT_EQ(united.vertex_count(), 4);
    EXPECT_EQ(united.bounding_rect().max, Archi_point(5, 2, 0));

    Archi_poly_collection single = squares({0});
    single.merge_overlapping();
    EXPECT_EQ(single.count(), 1);
}
