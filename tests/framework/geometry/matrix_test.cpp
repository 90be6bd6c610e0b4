// 3x3 matrices: rotations about z, products and element access.
#include <gtest/gtest.h>

#include <numbers>

#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

namespace
{
using Archi_frame::Archi_matrix;
using Archi_frame::Archi_point;

void expect_near(const Archi_point& got, const Archi_point& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
}

TEST(archi_matrix, rotation_about_z_turns_points_clockwise)
{
    struct row
    {
        double angle;
        Archi_point in, out;
    };
    const double q = std::numbers::pi / 2;
    // A quarter turn takes +x to -y, and a negative angle turns the other way. The z value passes
    // through unchanged.
    for (const row& r :
         {row{0, {3, -2, 1}, {3, -2, 1}}, row{q, {1, 0, 0}, {0, -1, 0}}, row{q, {0, 1, 0}, {1, 0, 0}},
          row{-q, {1, 0, 7}, {0, 1, 7}}, row{std::numbers::pi, {1, 2, 3}, {-1, -2, 3}}})
    {
        SCOPED_TRACE(r.angle);
        expect_near(r.in * Archi_matrix::rotation_z(r.angle), r.out);
        expect_near(r.in * Archi_matrix(r.angle), r.out);
    }
    const Archi_matrix m = Archi_matrix::rotation_z(0.3);
    // Elements are numbered row by row from 0. Element 1 carries y into the new x and element 3
    // carries x into the new y, so swapping their signs would reverse the turn.
    EXPECT_DOUBLE_EQ(m.element(1), std::sin(0.3));
    EXPECT_DOUBLE_EQ(m.element(3), -std::sin(0.3));
    EXPECT_EQ(m.element(8), 1.0);
}

TEST(archi_matrix, products_apply_the_right_hand_matrix_first)
{
    // The first matrix adds 2 y to x, and the second swaps x and z. The order of these two
    // matters, so a product taken the wrong way round shows up.
    const Archi_matrix a(1, 2, 0, 0, 1, 0, 0, 0, 1);
    const Archi_matrix b(0, 0, 1, 0, 1, 0, 1, 0, 0);
    const Archi_point p(1, 2, 3);
    expect_near(p * (a * b), (p * b) * a);
    expect_near(p * (b * a), (p * a) * b);
    // Element 1 is 2 in the first product and 0 in the second.
    EXPECT_NE((a * b).element(1), (b * a).element(1));
    // Rotations add up.
    const Archi_matrix sum = Archi_matrix::rotation_z(0.4) * Archi_matrix::rotation_z(0.7);
    const Archi_matrix direct = Archi_matrix::rotation_z(1.1);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(sum.element(i), direct.element(i), 1e-12);
    const Archi_matrix scaled = a * 2.5;
    EXPECT_EQ(scaled.element(1), 5.0);
    EXPECT_EQ(scaled.element(3), 0.0);
    // A copy assigned to itself stays as it was.
    Archi_matrix c = a;
    c = *&c;
    EXPECT_EQ(c.element(1), 2.0);
}
} // namespace
