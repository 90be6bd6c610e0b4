/*
 * Fixes the results of segment measurements, crossings, overlaps and merges, of vector
 * projections, and of the local frames of planes, using numbers small enough to check by hand.
 * Many cases lie in the plane z = 0; the ones with a height show which operations ignore z and
 * which do not. Degenerate or missing crossings are reported by exceptions, while the yes-or-no
 * questions answer false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_segment.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;

namespace
{
Archi_segment seg(double x1, double y1, double x2, double y2)
{
    return Archi_segment(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0));
}
} // namespace

TEST(archi_segment, measures_and_moves)
{
    const Archi_segment s(Archi_point(0, 0, 0), Archi_point(3, 4, 12));
    // The height of 12 takes no part: the length in plan is 5, where the length in space would be
    // 13.
    EXPECT_DOUBLE_EQ(s.length_2d(), 5);
    // All three components are divided by the plan length 5, so z becomes 12 / 5 = 2.4 and the
    // result is not a unit vector in space.
    EXPECT_EQ(s.direction(), Archi_point(0.6, 0.8, 2.4));
    // This is the plan direction (0.6, 0.8) turned 90 degrees clockwise, with z dropped.
    EXPECT_EQ(s.normal_vector(), Archi_point(0.8, -0.6, 0));
    EXPECT_EQ(s.mid_point(), Archi_point(1.5, 2, 6));
    EXPECT_EQ(s.min_coordinate(5), 0);
    EXPECT_EQ(s.max_coordinate(2), 12);

    Archi_segment e = seg(0, 0, 3, 4);
    e.extend(5);
    EXPECT_EQ(e.end(), Archi_point(6, 8, 0));
    e.reverse();
    EXPECT_EQ(e.start(), Archi_point(6, 8, 0));

    // The ends differ by 0.0004 in y here and by 0.0006 on the next line; the limit for level lies
    // between the two.
    EXPECT_TRUE(seg(0, 1, 10, 1.0004).is_horizontal());
    EXPECT_FALSE(seg(0, 1, 10, 1.0006).is_horizontal());
    EXPECT_TRUE(seg(2, 0, 2.0004, 9).is_vertical());
    EXPECT_TRUE(seg(0, 0, 1, 1).is_oblique());
    EXPECT_TRUE(seg(1, 1, 2, 2) == seg(2, 2, 1, 1));
    EXPECT_TRUE(Archi_segment(Archi_point(1, 1, 5), Archi_point(2, 2, 0)).equals_2d(seg(2, 2, 1, 1)));
    EXPECT_FALSE(Archi_segment(Archi_point(1, 1, 5), Archi_point(2, 2, 0)) == seg(2, 2, 1, 1));
    // The ends differ only in z, so the plan length is 0 and the division yields no finite number.
    // No exception warns the caller.
    EXPECT_FALSE(std::isfinite(Archi_segment(Archi_point(2, 2, 0), Archi_point(2, 2, 5)).direction().x));

    const host_sector sector{{1, 2}, {3, 4}};
    const Archi_segment from_host(sector, 7);
    EXPECT_EQ(from_host.end(), Archi_point(3, 4, 7));
}

TEST(archi_segment, distance_and_crossings)
{
    const Archi_segment base(Archi_point(0, 0, 0), Archi_point(10, 0, 0));
    EXPECT_DOUBLE_EQ(base.distance_to(Archi_point(5, 3, 7)), 3);
    EXPECT_DOUBLE_EQ(base.distance_to(Archi_point(13, 4, 0)), 5);
    // Past an end the distance goes to the end point in space: 3 in plan and 4 in height give 5.
    // Beside the segment, as in the first case, the height of 7 is ignored.
    EXPECT_DOUBLE_EQ(base.distance_to(Archi_point(-3, 0, 4)), 5);
    EXPECT_THROW(seg(1, 1, 1, 1).distance_to(Archi_point()), Bad_line);

    const Archi_segment rising = seg(0, 0, 2, 2);
    EXPECT_EQ(rising.intersection(seg(0, 2, 2, 0)), Archi_point(1, 1, 0));
    // The two lines meet at (1.5, 1.5), which lies on the first segment but outside the second.
    EXPECT_THROW(rising.intersection(seg(3, 0, 4, -1)), No_intersect_err);
    EXPECT_THROW(rising.intersection(seg(1, 1, 1, 1)), Bad_line);
    EXPECT_THROW(rising.intersection(seg(0, 1, 2, 3)), No_intersect_err);
    EXPECT_TRUE(rising.intersects(seg(0, 2, 2, 0)));
    EXPECT_FALSE(rising.intersects(seg(3, 0, 4, -1)));
    // Crossing exactly at an end point: the boxes are inclusive.
    EXPECT_TRUE(rising.intersects(seg(2, 2, 3, 0)));
    EXPECT_EQ(rising.intersection_with_line(Archi_line_equation(Archi_point(0, 1, 0), Archi_point(1, 1, 0))),
              Archi_point(1, 1, 0));
}

TEST(archi_segment, points_on_segments)
{
    const Archi_segment s = seg(0, 0, 4, 0);
    EXPECT_TRUE(s.contains_point(Archi_point(2, 0, 0), false));
    EXPECT_FALSE(s.contains_point(Archi_point(5, 0, 0), true));
    EXPECT_FALSE(s.contains_point(Archi_point(2, 0.01, 0), true));
    EXPECT_TRUE(s.contains_point(Archi_point(4, 0, 0), true));
    EXPECT_FALSE(s.contains_point(Archi_point(4, 0, 0), false));

    const Archi_segment diagonal = seg(0, 0, 4, 4);
    EXPECT_TRUE(diagonal.is_point_on(Archi_point(2, 2.000001, 0), false, 5));
    EXPECT_FALSE(diagonal.is_point_on(Archi_point(2, 2.0001, 0), false, 5));
    // (-1, -1) and, below, (5, 5) lie on the line of the diagonal but beyond its ends.
    EXPECT_FALSE(diagonal.is_point_on(Archi_point(-1, -1, 0), true, 5));
    EXPECT_FALSE(diagonal.is_point_on(Archi_point(5, 5, 0), true, 5));
    EXPECT_TRUE(diagonal.is_point_on(Archi_point(4, 4, 0), true, 5));
    EXPECT_TRUE(diagonal.contains_segment(seg(1, 1, 4, 4)));
    EXPECT_FALSE(diagonal.contains_segment(seg(1, 1, 5, 5)));
}

TEST(archi_segment, direction_relations_overlap_and_merge)
{
    EXPECT_TRUE(seg(0, 0, 1, 0).is_parallel(seg(5, 1, 3, 1)));
    EXPECT_FALSE(seg(0, 0, 1, 0).is_parallel(seg(0, 0, 1, 1)));
    EXPECT_TRUE(seg(0, 0, 1, 1).is_perpendicular(seg(0, 0, 1, -1)));
    EXPECT_FALSE(seg(0, 0, 1, 1).is_perpendicular(seg(0, 0, 1, 0)));
    EXPECT_TRUE(seg(0, 0, 2, 0).is_collinear(seg(2, 0, 5, 0)));
    EXPECT_FALSE(seg(0, 0, 2, 0).is_collinear(seg(3, 1, 5, 1)));

    EXPECT_TRUE(seg(0, 0, 4, 0).overlaps(seg(2, 0, 6, 0), 5));
    // Sharing only the point (2, 0) is no overlap, yet the same pair of touching segments can be
    // merged further down.
    EXPECT_FALSE(seg(0, 0, 2, 0).overlaps(seg(2, 0, 4, 0), 5));
    EXPECT_TRUE(seg(0, 0, 2, 0).overlaps(seg(2, 0, 0, 0), 5));
    Archi_segment result;
    // The common part runs from the larger start to the smaller end, x 2 to 4. The result object
    // is reused, so a failed call must stop the test before an old value is compared.
    ASSERT_TRUE(seg(0, 0, 4, 0).overlap(seg(2, 0, 6, 0), result));
    EXPECT_EQ(result, seg(2, 0, 4, 0));
    ASSERT_TRUE(seg(0, 0, 4, 0).overlap(seg(1, 0, 2, 0), result));
    EXPECT_EQ(result, seg(1, 0, 2, 0));
    EXPECT_FALSE(seg(0, 0, 1, 0).overlap(seg(3, 0, 4, 0), result));

    ASSERT_TRUE(seg(0, 0, 2, 0).merge_collinear(seg(2, 0, 4, 0), result));
    EXPECT_EQ(result, seg(0, 0, 4, 0));
    ASSERT_TRUE(seg(3, 3, 1, 1).merge_collinear(seg(0, 0, 2, 2), result));
    EXPECT_EQ(result, seg(0, 0, 3, 3));
    EXPECT_FALSE(seg(0, 0, 1, 0).merge_collinear(seg(3, 0, 4, 0), result));
}

TEST(archi_segment, vector_projections)
{
    EXPECT_EQ(Archi_point(3, 4, 7).project_onto(Archi_point(2, 0, 0)), Archi_point(3, 0, 0));
    // (1, 1, 0) is the vector along the given direction whose projection onto (1, 0, 0) gives that
    // vector back. On the next line the two are perpendicular, no such vector exists, and the
    // answer is zero.
    EXPECT_EQ(Archi_point(1, 0, 0).reach_along(Archi_point(1, 1, 0)), Archi_point(1, 1, 0));
    EXPECT_EQ(Archi_point(0, 0, 5).reach_along(Archi_point(1, 1, 0)), Archi_point(0, 0, 0));
    EXPECT_TRUE(Archi_point(1, 1, 0).is_parallel(Archi_point(-2, -2, 0)));
    segment_point_order order{Archi_point(0, 0, 0)};
    EXPECT_TRUE(order(Archi_point(0, 1, 0), Archi_point(0, -1, 0)));
    EXPECT_FALSE(order(Archi_point(0, -1, 0), Archi_point(0, 1, 0)));
}

TEST(archi_plane, frames_through_a_line)
{
    const Archi_plane p(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 2);
    EXPECT_EQ(p.origin, Archi_point(0, 0, 0));
    // For axis 2 the normal is the line's direction crossed with z: (1, 0, 0) x (0, 0, 1) = (0,
    // -1, 0).
    EXPECT_EQ(p.normal, Archi_point(0, -1, 0));
    EXPECT_EQ(Archi_point(3, 4, 5) * p.rotation_to_local(), Archi_point(3, 4, 5));
    EXPECT_EQ(p.trace_direction(), Archi_point(1, 0, 0));

    const Archi_plane q(Archi_segment(Archi_point(1, 2, 3), Archi_point(1, 5, 3)), 2);
    EXPECT_EQ(q.origin, Archi_point(1, 2, 0));
    EXPECT_EQ(q.normal, Archi_point(1, 0, 0));
    // The shift must come before the rotation: (1, 5, 7) becomes (0, 3, 7), then the line's
    // direction +y turns into local x, giving (3, 0, 7). from_local below undoes both steps.
    EXPECT_EQ((Archi_point(1, 5, 7) + q.origin_shift()) * q.rotation_to_local(), Archi_point(3, 0, 7));
    EXPECT_EQ(q.normal * q.rotation_to_local(), Archi_point(0, -1, 0));
    EXPECT_EQ(q.from_local(Archi_point(3, 0, 7)), Archi_point(1, 5, 7));
    EXPECT_EQ(Archi_plane(Archi_point(1, 2, 3), Archi_point(0, 0, 1)).origin_shift(),
              Archi_point(-1, -2, -3));

    EXPECT_EQ(Archi_plane(Archi_point(0, 0, 0), Archi_point(0, 4, 0), 0).normal, Archi_point(0, 0, -1));
    // Here the normal is the axis crossed with the direction, the reverse of the order that fits
    // axes 0 and 2.
    EXPECT_EQ(Archi_plane(Archi_point(0, 0, 0), Archi_point(3, 0, 0), 1).normal, Archi_point(0, 0, -1));
    EXPECT_EQ(Archi_plane(Archi_point(0, 0, 0), Archi_point(3, 0, 0), 1).origin, Archi_point(0, 0, 0));
}
