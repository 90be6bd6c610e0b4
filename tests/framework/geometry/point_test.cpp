/*
 * Checks the point arithmetic that paths and edges rest on: comparing and rounding on a decimal
 * grid, matrix products, lengths, unit and normal vectors, angles, heights, and conversion to and
 * from the host's coordinate records. Many operations come in two forms, one in space and one in
 * plan that ignores z, and the cases show where their answers part. Several tests walk a table of
 * inputs and expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

// Compares the doubles exactly; == on whole points would hide differences that vanish at 6
// decimals.
void expect_coordinates(const Archi_point& p, double x, double y, double z)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}
} // namespace

TEST(archi_point, equality_is_a_test_on_the_6_decimal_grid)
{
    struct row
    {
        Archi_point a;
        Archi_point b;
        bool equal;
    };
    // Both sides are rounded and then compared, so being close is not enough: 0.0000004999 becomes
    // 0 and 0.0000005001 becomes 0.000001. NaN equals nothing, itself included.
    const row rows[] = {
        {{1.0000004, 2, 3}, {1, 2, 3}, true},  {{0.0000004999, 0, 0}, {0.0000005001, 0, 0}, false},
        {{0, 2.9999996, 0}, {0, 3, 0}, true},  {{0, 0, 0}, {0, 0, 0.000001}, false},
        {{-0.0000004, 0, 0}, {0, 0, 0}, true}, {{-0.0000006, 0, 0}, {0, 0, 0}, false},
        {{5, 5, 7}, {5, 5, 7.0000011}, false}, {{std::nan(""), 0, 0}, {std::nan(""), 0, 0}, false},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(r.a == r.b, r.equal) << r.a.x << "," << r.a.y << "," << r.a.z;
        EXPECT_EQ(r.b == r.a, r.equal);
        EXPECT_EQ(r.a != r.b, !r.equal);
    }

    // Plan equality ignores z and takes its grid from the caller.
    const Archi_point a(1.04, 2.04, 5);
    const Archi_point b(1.0, 2, 0);
    // At 1 decimal 1.04 becomes 1.0 and 2.04 becomes 2.0; at 2 decimals both keep their 4.
    EXPECT_TRUE(a.equals_2d(b, 1));
    EXPECT_FALSE(a.equals_2d(b, 2));
    EXPECT_FALSE(a == b);
}

TEST(archi_point, round_brings_every_coordinate_to_the_grid)
{
    Archi_point p(1.0000004, 2.4999995, -0.0000006);
    p.round(6);
    expect_coordinates(p, 1.0, 2.5, -0.000001);
    p = Archi_point(-2.5, -2.6, 2.5);
    // Halves go up, not away from 0: -2.5 becomes -2 and 2.5 becomes 3.
    p.round(0);
    expect_coordinates(p, -2.0, -3.0, 3.0);
}

TEST(archi_point, matrix_product_reads_the_matrix_row_by_row)
{
    struct row
    {
        Archi_matrix m;
        Archi_point p;
        Archi_point expected;
    };
    // A default matrix is filled with 0 and is not the identity. In the third row y = 4 - 5 + 2 *
    // 6 = 11 and z = 7 - 8 + 2 * 9 = 17.
    const row rows[] = {
        {Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 1), {1.5, -2, 3}, {1.5, -2, 3}},
        {Archi_matrix(), {1, 2, 3}, {0, 0, 0}},
        // Row 0 gives x: 1*1 + 2*-1 + 3*2.
        {Archi_matrix(1, 2, 3, 4, 5, 6, 7, 8, 9), {1, -1, 2}, {5, 11, 17}},
        // A quarter turn clockwise in plan, height kept.
        {Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1), {1, 0, 5}, {0, -1, 5}},
        // Exchanging axes needs every result from the old values.
        {Archi_matrix(0, 1, 0, 0, 0, 1, 1, 0, 0), {1, 2, 3}, {2, 3, 1}},
        {Archi_matrix(2, 0, 0, 0, 2, 0, 0, 0, 0), {1, 2, 3}, {2, 4, 0}},
    };
    for (const row& r : rows)
    {
        const Archi_point original = r.p;
        const Archi_point product = r.p * r.m;
        expect_coordinates(product, r.expected.x, r.expected.y, r.expected.z);
        // The product must leave its operand alone; *= below overwrites it and must still reach
        // the same numbers.
        expect_coordinates(r.p, original.x, original.y, original.z);

        Archi_point in_place = r.p;
        in_place *= r.m;
        expect_coordinates(in_place, r.expected.x, r.expected.y, r.expected.z);
    }
}

TEST(archi_matrix, element_outside_0_to_8_answers_0)
{
    const Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.element(0), 1);
    EXPECT_EQ(m.element(8), 9);
    // An index outside the nine elements gives 0 instead of reading past them; the lowest 32-bit
    // number tests the negative end.
    EXPECT_EQ(m.element(9), 0);
    EXPECT_EQ(m.element(-1), 0);
    EXPECT_EQ(m.element(std::numeric_limits<std::int32_t>::min()), 0);
    for (std::int32_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(Archi_matrix().element(i), 0) << i;
    }
}

TEST(archi_point, arithmetic_is_componentwise_and_leaves_operands_alone)
{
    const Archi_point a(1, 2, 3);
    const Archi_point b(0.5, -4, 10);
    expect_coordinates(a + b, 1.5, -2, 13);
    expect_coordinates(a - b, 0.5, 6, -7);
    expect_coordinates(a * 2.0, 2, 4, 6);
    expect_coordinates(a / 4.0, 0.25, 0.5, 0.75);
    expect_coordinates(a, 1, 2, 3);
    expect_coordinates(b, 0.5, -4, 10);

    Archi_point c = a;
    c += b;
    expect_coordinates(c, 1.5, -2, 13);
    c -= b;
    expect_coordinates(c, 1, 2, 3);
    c *= -2.0;
    expect_coordinates(c, -2, -4, -6);
    c /= 2.0;
    expect_coordinates(c, -1, -2, -3);
    // No guard against 0: the floating-point rules apply.
    c /= 0.0;
    EXPECT_TRUE(std::isinf(c.x));
}

TEST(archi_point, measures)
{
    const Archi_point a(1, 2, 3);
    const Archi_point b(4, 6, 15);
    // The differences are 3, 4 and 12, so the plan distance is 5 and the one in space 13, both
    // without rounding.
    EXPECT_EQ(a.distance(b), 13.0);
    EXPECT_EQ(b.distance(a), 13.0);
    EXPECT_EQ(a.distance_2d(b), 5.0);
    EXPECT_EQ(Archi_point(3, 4, 12).length(), 13.0);
    EXPECT_EQ(Archi_point(3, 4, 12).length_2d(), 5.0);

    // Strictly below the limit; the plan form ignores z.
    const Archi_point o(0, 0, 0);
    EXPECT_FALSE(o.is_near(Archi_point(3, 4, 0), 5.0));
    EXPECT_TRUE(o.is_near(Archi_point(3, 4, 0), 5.0001));
    EXPECT_FALSE(o.is_near(Archi_point(3, 4, 100), 5.1));
    EXPECT_TRUE(o.is_near_2d(Archi_point(3, 4, 100), 5.1));
    EXPECT_FALSE(o.is_near_2d(Archi_point(3, 4, 100), 5.0));
}

TEST(archi_point, is_small_compares_signed_values_against_1e_5)
{
    struct row
    {
        Archi_point p;
        bool small;
    };
    // No absolute value is taken, so -5 passes. The limit 1e-5 itself still counts as small, and
    // one coordinate above it is enough to fail.
    const row rows[] = {
        {{0, 0, 0}, true},        {{1e-5, 1e-5, 1e-5}, true},  {{-5, -5, -5}, true},
        {{0, 0, 0.00002}, false}, {{0, 1.00001e-5, 0}, false}, {{2e-5, 0, 0}, false},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(r.p.is_small(), r.small) << r.p.x << "," << r.p.y << "," << r.p.z;
    }
}

TEST(archi_point, unit_and_normal_vectors)
{
    struct row
    {
        Archi_point v;
        Archi_point unit;
        Archi_point unit_2d;
        Archi_point normal;
        Archi_point normal_2d;
    };
    // The normal is the unit vector turned right in plan: (x, y) gives (y, -x), with z 0. For (0,
    // 3, 4) the unit vector in space is (0, 0.6, 0.8), hence (0.6, 0, 0); the plan form divides by
    // 3 and gives (1, 0, 0).
    const row rows[] = {
        // Length 0 at 6 decimals gives the zero vector.
        {{0.0000003, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0.000001, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, -1, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{3, 4, 0}, {0.6, 0.8, 0}, {0.6, 0.8, 0}, {0.8, -0.6, 0}, {0.8, -0.6, 0}},
        // A height component shortens the 3D normal in plan; the plan normal stays a unit.
        {{0, 3, 4}, {0, 0.6, 0.8}, {0, 1, 0}, {0.6, 0, 0}, {1, 0, 0}},
        {{0, 2, 9},
         {0, 2 / std::sqrt(85.0), 9 / std::sqrt(85.0)},
         {0, 1, 0},
         {2 / std::sqrt(85.0), 0, 0},
         {1, 0, 0}},
        // Only a height: no plan direction at all.
        {{0, 0, 7}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(r.v.unit_vector(), r.unit) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_EQ(r.v.unit_vector_2d(), r.unit_2d) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_EQ(r.v.normal_vector(), r.normal) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_EQ(r.v.normal_vector_2d(), r.normal_2d) << r.v.x << "," << r.v.y << "," << r.v.z;
        // Checked apart, as == on points would accept a tiny height.
        EXPECT_EQ(r.v.normal_vector().z, 0.0);
    }
}

TEST(archi_point, angle_to_runs_counter_clockwise_in_0_to_2_pi)
{
    struct row
    {
        Archi_point from;
        Archi_point to;
        double expected;
    };
    // Heights do not change the angle, as the row from z 9 to z -4 shows. They do count in the
    // test for equal points, so the last row is not 0.
    const row rows[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.0},
        {{0, 0, 0}, {1, 1, 0}, pi / 4},
        {{0, 0, 0}, {0, 1, 0}, pi / 2},
        {{0, 0, 0}, {-1, 1, 0}, 3 * pi / 4},
        {{0, 0, 0}, {-1, 0, 0}, pi},
        {{0, 0, 0}, {-1, -1, 0}, 5 * pi / 4},
        {{0, 0, 0}, {0, -1, 0}, 3 * pi / 2},
        {{0, 0, 0}, {1, -1, 0}, 7 * pi / 4},
        {{2, 3, 9}, {2, 5, -4}, pi / 2},
        // Equal at 6 decimals: no direction.
        {{0, 0, 0}, {0, 0.0000004, 0}, 0.0},
        // Equal in plan but not in height: x difference exactly 0, y not above 0.
        {{1, 1, 0}, {1, 1, 5}, 3 * pi / 2},
    };
    for (const row& r : rows)
    {
        EXPECT_DOUBLE_EQ(r.from.angle_to(r.to), r.expected) << r.to.x << "," << r.to.y;
    }
}

TEST(archi_point, height_on_line_follows_the_plan_distance_from_a)
{
    const Archi_point a(0, 0, 1);
    const Archi_point b(10, 0, 3);
    struct row
    {
        Archi_point at;
        double expected;
    };
    // The line rises by 2 over a plan length of 10, or 0.2 per unit: at distance 5 the height is 1
    // + 0.2 * 5 = 2.
    const row rows[] = {
        {{0, 0, 99}, 1.0},
        {{10, 0, 0}, 3.0},
        {{5, 0, 0}, 2.0},
        // The distance is unsigned: beyond a mirrors the near side.
        {{-5, 0, 0}, 2.0},
        // Off the line: only the plan distance from a counts.
        {{0, 5, 0}, 2.0},
    };
    for (const row& r : rows)
    {
        EXPECT_DOUBLE_EQ(r.at.height_on_line(a, b), r.expected) << r.at.x << "," << r.at.y;
    }
    // Both ends agree at 6 decimals, so there is no slope to follow and the height of a is
    // returned.
    EXPECT_EQ(Archi_point(4, 4, 0).height_on_line(a, Archi_point(0.0000004, 0, 1.0000002)), 1.0);
    // A line vertical in plan has no slope; its height at a is answered, not NaN or inf.
    EXPECT_EQ(Archi_point(3, 0, 0).height_on_line(a, Archi_point(0, 0, 5)), 1.0);
    EXPECT_EQ(Archi_point(0, 0, 0).height_on_line(a, Archi_point(0, 0, 5)), 1.0);
}

TEST(archi_point, host_records_and_coordinates)
{
    Archi_point p(1, 2, 7);
    p = host_coord{4, 5};
    // A plan coordinate sets z to 0 rather than keeping the old 7; the constructor below takes a
    // height beside it.
    expect_coordinates(p, 4, 5, 0);
    expect_coordinates(Archi_point(host_coord{4, 5}, 9), 4, 5, 9);
    expect_coordinates(Archi_point(host_coord_3d{1, 2, 3}), 1, 2, 3);
    p = host_coord_3d{-1, -2, -3};
    expect_coordinates(p, -1, -2, -3);

    // The three coordinates are taken over from the host records; the leading header values do not
    // show up in the point.
    const host_3d_vector_component vector{{7, 1, {0, 0}}, 1.5, 2.5, 3.5};
    const host_3d_vertex_component vertex{{8, 2, {0, 0}}, -1.5, -2.5, -3.5};
    expect_coordinates(Archi_point(vector), 1.5, 2.5, 3.5);
    expect_coordinates(Archi_point(vertex), -1.5, -2.5, -3.5);
    p = vector;
    expect_coordinates(p, 1.5, 2.5, 3.5);
    p = vertex;
    expect_coordinates(p, -1.5, -2.5, -3.5);

    const host_coord c = Archi_point(1, 2, 3).get_coord();
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 2);
    const host_coord_3d c3 = Archi_point(1, 2, 3).get_coord_3d();
    EXPECT_EQ(c3.z, 3);

    // Through the reference the point is assigned to itself and must keep its values.
    Archi_point& self = p;
    p = self;
    expect_coordinates(p, -1.5, -2.5, -3.5);

    // Axis 0 is x, 1 is y, anything else z.
    Archi_point q(1, 2, 3);
    // coordinate returns a reference that can be written through.
    q.coordinate(7) = 8;
    q.coordinate(x_axis) = 4;
    expect_coordinates(q, 4, 2, 8);
    EXPECT_EQ(q.get_coordinate(y_axis), 2);
    EXPECT_EQ(q.get_coordinate(-1), 8);
    q.set_x(0);
    q.set_y(-1);
    expect_coordinates(q, 0, -1, 8);
}

TEST(archi_axis, increments_and_decrements_wrap_around)
{
    Archi_axis a = z_axis;
    // Prefix forms return the new axis and postfix forms the old one: a++ answers x_axis and
    // leaves y_axis behind.
    EXPECT_EQ(++a, x_axis);
    EXPECT_EQ(a++, x_axis);
    EXPECT_EQ(a, y_axis);
    a = x_axis;
    EXPECT_EQ(--a, z_axis);
    EXPECT_EQ(a--, z_axis);
    EXPECT_EQ(a, y_axis);
}
