/*
 * Checks the flat geometry types with small worked cases: polar coordinates, bounding boxes and
 * directed lines. Two senses of rotation meet here: polar angles run clockwise from +x, while line
 * angles and sectors run counter-clockwise, so an angle cannot be carried from one to the other
 * unchanged. Many cases sit just inside or just outside a tolerance, and their tiny offsets are
 * the point of the check. Each test builds its own operands, so the tests do not depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_polar.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

// For results that pass through sines, cosines or roots and so carry rounding errors.
void expect_point_near(const Archi_point& actual, const Archi_point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}
} // namespace

TEST(archi_polar, conversion_runs_clockwise_from_plus_x)
{
    struct row
    {
        Archi_point point;
        double radius;
        double angle;
    };
    // The last two rows show small coordinates being dropped for the angle but not for the radius.
    // With x and y both 0.000004 there is no direction left and the angle is 0, not 7 pi / 4. With
    // x = 0.000009 the angle is pi / 2 to 1e-12, although the true direction is about 3e-6 away
    // from it.
    const row rows[] = {
        {{3, 0, 7}, 3, 0},
        {{0, -2, 0}, 2, pi / 2},
        {{0, 2, 0}, 2, 3 * pi / 2},
        {{-1, 0, 0}, 1, pi},
        {{1, 1, 0}, std::sqrt(2.0), 7 * pi / 4},
        {{0.000004, 0.000004, 5}, std::sqrt(2.0) * 0.000004, 0},
        {{0.000009, -3, 0}, std::sqrt(9 + 0.000009 * 0.000009), pi / 2},
    };
    for (const row& r : rows)
    {
        const Archi_polar polar(r.point);
        EXPECT_NEAR(polar.radius, r.radius, 1e-12) << r.point.x << "," << r.point.y;
        EXPECT_NEAR(polar.angle, r.angle, 1e-12) << r.point.x << "," << r.point.y;
        EXPECT_EQ(polar.z, r.point.z);
        const Archi_point back(polar);
        // The tiny point was given angle 0, so it comes back on the x axis with y = 0 and would
        // miss the y tolerance by far. The first row also has angle 0, but its x of 3 keeps it in
        // the check.
        if (polar.angle != 0 || r.point.x > 0.001)
        {
            // The tolerance for x is wider because the last row returns x as about 0 instead of
            // 0.000009.
            EXPECT_NEAR(back.x, r.point.x, 1e-5);
            EXPECT_NEAR(back.y, r.point.y, 1e-9);
        }
    }
    // Scaling multiplies the radius and z and leaves the angle alone.
    EXPECT_EQ(Archi_polar(1, pi, 3) * 2, Archi_polar(2, pi, 6));
    // The z value does not count towards being small, but an angle does, even with radius 0.
    EXPECT_TRUE(Archi_polar(0, 0, -4).is_small());
    EXPECT_FALSE(Archi_polar(0, 0.001, 0).is_small());
    // Radius 2 at pi / 2 clockwise is the offset (0, -2), so (1, 1) moves to (1, -1).
    expect_point_near(Archi_point(1, 1, 1) + Archi_polar(2, pi / 2, 1), Archi_point(1, -1, 2));
}

TEST(archi_polar, a_tiny_negative_angle_wraps_to_zero_not_to_two_pi)
{
    // atan gives a tiny negative angle here; adding 2 pi to it rounds up to 2 pi itself.
    const Archi_point points[] = {{1, 1e-17, 0}, {1, 1e-16, 0}, {3, 2e-16, 0}, {1e6, 1e-10, 0}};
    // Doubles just below 2 pi are about 9e-16 apart. Each of these angles is at most 1e-16 in
    // size, so the sum cannot differ from 2 pi.
    for (const Archi_point& p : points)
    {
        const double angle = polar_angle(p);
        EXPECT_GE(angle, 0.0) << p.x << "," << p.y;
        EXPECT_LT(angle, 2 * pi) << p.x << "," << p.y;
        EXPECT_EQ(angle, 0.0) << p.x << "," << p.y;
    }
    // A small angle that 2 pi can still hold apart stays just below 2 pi.
    const double just_below = polar_angle(Archi_point(1, 1e-9, 0));
    EXPECT_LT(just_below, 2 * pi);
    EXPECT_NEAR(just_below, 2 * pi - 1e-9, 1e-15);
}

TEST(archi_polar, angle_range_is_clockwise_and_may_wrap)
{
    // The arguments are the tested angle, then the start and the end of the range. A start greater
    // than the end means that the range passes through 0, so swapping the two bounds selects the
    // other half of the circle.
    const auto between = [](double p, double a, double b)
    { return Archi_polar(1, p, 0).is_angle_between(Archi_polar(1, a, 0), Archi_polar(1, b, 0)); };
    EXPECT_TRUE(between(0, 3 * pi / 2, pi / 2));
    EXPECT_TRUE(between(7 * pi / 4, 3 * pi / 2, pi / 2));
    EXPECT_FALSE(between(pi, 3 * pi / 2, pi / 2));
    EXPECT_TRUE(between(pi, pi / 2, 3 * pi / 2));
    EXPECT_FALSE(between(0, pi / 2, 3 * pi / 2));
}

TEST(archi_rect, containment_normalises_a_copy_at_6_decimals)
{
    // The corners are given the wrong way round. The test still finds the point between them, yet
    // min keeps its value of 5 afterwards. The point's z of 9 plays no part.
    const Archi_rect reversed(Archi_point(5, 5, 0), Archi_point(1, 1, 0));
    EXPECT_TRUE(reversed.contains(Archi_point(3, 3, 9)));
    EXPECT_EQ(reversed.min, Archi_point(5, 5, 0));
    const Archi_rect box(Archi_point(0, 0, 0), Archi_point(10, 10, 0));
    // At six decimals 10.0000004 becomes 10, which is on the border and counts as inside;
    // 10.000001 stays outside.
    EXPECT_TRUE(box.contains(Archi_point(10.0000004, 5, 0)));
    EXPECT_FALSE(box.contains(Archi_point(10.000001, 5, 0)));
    EXPECT_TRUE(box.contains(Archi_segment(Archi_point(0, 0, 0), Archi_point(10, 10, 0))));
    EXPECT_FALSE(box.contains(Archi_segment(Archi_point(0, 0, 0), Archi_point(11, 10, 0))));
    EXPECT_EQ(box.upper_left(), Archi_point(0, 10, 0));
    // Corners taken from the box have z = 0, whatever heights the box spans.
    const Archi_rect tall(Archi_point(0, 0, 5), Archi_point(2, 1, 7));
    EXPECT_EQ(tall.upper_left(), Archi_point(0, 1, 0));
    EXPECT_EQ(tall.lower_right(), Archi_point(2, 0, 0));
}

TEST(archi_rect, measures_include_and_unite)
{
    Archi_rect box(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    box.include(Archi_point(-2, 4, 1));
    EXPECT_EQ(box.min, Archi_point(-2, 0, 0));
    EXPECT_EQ(box.max, Archi_point(1, 4, 1));
    // Axes are numbered 0 to 2; a number outside that range gives 0 rather than an error.
    EXPECT_EQ(box.extent(3), 0);
    EXPECT_EQ(box.extent(1), 4);
    EXPECT_EQ(box.min_coordinate(7), 0);
    EXPECT_EQ(Archi_rect(Archi_point(0, 0, 0), Archi_point(2, 3, 0)).volume(), 0);
    EXPECT_EQ(Archi_rect(Archi_point(0, 0, 0), Archi_point(2, 3, 0)).area(), 6);

    Archi_rect a(Archi_point(0, 0, 0), Archi_point(1, 1, 1));
    a.unite(Archi_rect(Archi_point(2, -1, 0), Archi_point(3, 0, 0)));
    EXPECT_EQ(a.min, Archi_point(0, -1, 0));
    EXPECT_EQ(a.max, Archi_point(3, 1, 1));
    // The second box has its corners swapped, and its larger one, (3, 3), still sets the maximum.
    const Archi_rect sum = Archi_rect(Archi_point(0, 0, 0), Archi_point(1, 1, 0)) +
                           Archi_rect(Archi_point(3, 3, 0), Archi_point(2, 2, 0));
    EXPECT_EQ(sum.max, Archi_point(3, 3, 0));
    // Adding a point shifts the box. Including it would have left the minimum at 0.
    EXPECT_EQ((sum + Archi_point(1, 1, 1)).min, Archi_point(1, 1, 1));
}

TEST(archi_rect, grow_for_rotation_moves_each_side_by_half_the_growth)
{
    // Turned by pi/4 the 2 by 2 box spans 2 sqrt 2 about the same centre.
    Archi_rect square(Archi_point(0, 0, 0), Archi_point(2, 2, 0));
    square.grow_for_rotation(pi / 4);
    // The side grows from 2 to about 2.83, so each border moves out by about 0.41.
    const double half = (2 * std::sqrt(2.0) - 2) / 2;
    expect_point_near(square.min, Archi_point(-half, -half, 0));
    expect_point_near(square.max, Archi_point(2 + half, 2 + half, 0));

    // The 4 by 2 box turned a quarter turn becomes 2 by 4 about its centre (2, 1).
    Archi_rect wide(Archi_point(0, 0, 3), Archi_point(4, 2, 3));
    // Growth may be negative: x shrinks from 4 to 2, so its borders move in by 1, while y grows
    // from 2 to 4 and its borders move out by 1.
    wide.grow_for_rotation(pi / 2);
    expect_point_near(wide.min, Archi_point(1, -1, 3));
    expect_point_near(wide.max, Archi_point(3, 3, 3));
}

TEST(archi_line_equation, construction_keeps_the_direction_in_the_coefficients)
{
    struct row
    {
        Archi_point p1;
        Archi_point p2;
        double a;
        double b;
        double c;
    };
    // The coefficients satisfy a * x + b * y + c = 0. A line running towards +x has b = -1 and one
    // running towards -x has b = 1, so the second and third rows differ only in sign. An upward
    // vertical has a = 1 and b = 0. In the last row, (1, 1) gives 0.5 - 1 + 0.5 = 0.
    const row rows[] = {
        {{0, 0, 0}, {2, 1, 0}, 0.5, -1, 0},   {{0, 0, 0}, {3, 0, 0}, 0, -1, 0},
        {{3, 0, 0}, {0, 0, 0}, 0, 1, 0},      {{0, 0, 0}, {0, 5, 0}, 1, 0, 0},
        {{1, 1, 0}, {3, 2, 0}, 0.5, -1, 0.5},
    };
    for (const row& r : rows)
    {
        const Archi_line_equation line(r.p1, r.p2);
        EXPECT_DOUBLE_EQ(line.a, r.a);
        EXPECT_DOUBLE_EQ(line.b, r.b);
        EXPECT_DOUBLE_EQ(line.c, r.c);
    }
    // Points 4e-9 apart count as one point, and one point gives no direction.
    EXPECT_THROW(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(0.000000004, 0, 0)), Bad_line);
    try
    {
        Archi_line_equation(Archi_point(1, 1, 0), Archi_point(1, 1, 0));
        ADD_FAILURE();
    }
    catch (const Geometry_err&)
    {
    }
    EXPECT_NEAR(Archi_line_equation(Archi_point(1, 1, 0), Archi_point(0, 2, 0)).angle(), 3 * pi / 4, 1e-12);
    EXPECT_NEAR(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(0, -1, 0)).angle(), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(Archi_line_equation(Archi_point(1, 0, 0), Archi_point(0, 0, 0)).angle(), pi, 1e-12);
    // Negating a line keeps its points and turns its direction by pi, here from pi / 4 to 5 pi /
    // 4.
    EXPECT_NEAR((-Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 1, 0))).angle(), 5 * pi / 4,
                1e-12);
}

TEST(archi_line_equation, sides_parallels_and_crossings)
{
    const Archi_line_equation vertical(Archi_point(0, 0, 0), Archi_point(0, 5, 0));
    EXPECT_EQ(vertical.side_of(Archi_point(-1, 2, 0)), 1);
    EXPECT_EQ(vertical.side_of(Archi_point(1, 2, 0)), 2);
    EXPECT_EQ(vertical.side_of(Archi_point(0.000000004, 3, 0)), 0);
    // Both directions must give the same sides, below as 1 and above as 2: the side does not
    // depend on which way the line runs.
    for (const Archi_line_equation& horizontal :
         {Archi_line_equation(Archi_point(0, 0, 0), Archi_point(3, 0, 0)),
          Archi_line_equation(Archi_point(3, 0, 0), Archi_point(0, 0, 0))})
    {
        EXPECT_EQ(horizontal.side_of(Archi_point(1, -1, 0)), 1);
        EXPECT_EQ(horizontal.side_of(Archi_point(1, 1, 0)), 2);
    }
    // With a and b both 0 there is no line to be on a side of.
    EXPECT_THROW(Archi_line_equation(0, 0, 1).side_of(Archi_point()), Bad_line);
    EXPECT_EQ(opposite_side(0), 0);
    EXPECT_EQ(opposite_side(1), 2);
    EXPECT_EQ(opposite_side(2), 1);

    const Archi_line_equation rising(Archi_point(0, 0, 0), Archi_point(2, 2, 0));
    EXPECT_EQ(rising.intersection(Archi_line_equation(Archi_point(0, 2, 0), Archi_point(2, 0, 0))),
              Archi_point(1, 1, 0));
    EXPECT_THROW(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 1, 0))
                     .intersection(Archi_line_equation(Archi_point(0, 1, 0), Archi_point(2, 3, 0))),
                 No_intersect_err);
    // This line runs the opposite way, towards (-2, -2), and still counts as parallel.
    EXPECT_TRUE(rising.is_parallel(Archi_line_equation(Archi_point(5, 0, 0), Archi_point(3, -2, 0))));
    EXPECT_FALSE(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 0, 0))
                     .is_parallel(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 1, 0))));
    // The segment's own line meets y = x at (1.5, 1.5), which lies outside the segment, so there
    // is no intersection.
    EXPECT_THROW(rising.intersection_with_segment(Archi_point(3, 0, 0), Archi_point(4, -1, 0)),
                 No_intersect_err);
    EXPECT_EQ(rising.intersection_with_segment(Archi_point(0, 2, 0), Archi_point(2, 0, 0)),
              Archi_point(1, 1, 0));
    // An offset of 1e-6 is accepted as on the line, and 1e-4 is not.
    EXPECT_TRUE(rising.contains(Archi_point(7, 7.000001, 0)));
    EXPECT_FALSE(rising.contains(Archi_point(7, 7.0001, 0)));
    EXPECT_TRUE(rising.perpendicular_through(Archi_point(1, 1, 0)).contains(Archi_point(0, 2, 0)));
    EXPECT_TRUE(rising.parallel_through(Archi_point(0, 1, 0)).contains(Archi_point(3, 4, 0)));
    EXPECT_TRUE(rising.contains(rising.any_point()));
    // Behind means against the line's direction: sqrt 2 back from (2, 2) is (1, 1).
    EXPECT_EQ(rising.point_behind(Archi_point(2, 2, 0), std::sqrt(2.0)), Archi_point(1, 1, 0));
}

TEST(archi_line_equation, point_in_sector_runs_counter_clockwise_from_the_first_direction)
{
    const Archi_point c(0, 0, 0);
    EXPECT_TRUE(point_in_sector(Archi_point(1, 1, 0), Archi_point(1, 0, 0), c, Archi_point(0, 1, 0)));
    EXPECT_FALSE(point_in_sector(Archi_point(-1, -1, 0), Archi_point(1, 0, 0), c, Archi_point(0, 1, 0)));
    // Swapping the two directions selects the remaining three quarters of the circle.
    EXPECT_TRUE(point_in_sector(Archi_point(-1, -1, 0), Archi_point(0, 1, 0), c, Archi_point(1, 0, 0)));
    // The centre has no direction of its own and belongs to no sector.
    EXPECT_FALSE(point_in_sector(c, Archi_point(1, 0, 0), c, Archi_point(0, 1, 0)));
}
