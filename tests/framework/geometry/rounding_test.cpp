/*
 * Pins down rounding to a number of decimals, the comparisons built on it, and a sign function
 * that treats tiny values as zero. The tables concentrate on values next to a rounding boundary,
 * where a change of the added constant would show first. NaN and infinities are covered because
 * the comparisons and the sign must still give a defined answer for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/geometry/archi_rounding.h"

using namespace Archi_frame;

namespace
{
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(round_to_decimals, rounds_on_the_floor_of_the_value_plus_0_500001)
{
    struct row
    {
        double x;
        std::int32_t decimals;
        double expected;
    };
    // 2.4999995 scaled by 10^6 is 2499999.5; adding 0.500001 gives 2500000.000001, whose floor
    // leads back to 2.5. For -2.5 at 0 decimals the sum is -1.999999 and the floor -2.
    const row rows[] = {
        {2.4999995, 6, 2.5},
        {2.4999989, 6, 2.499999},
        // A scaled fraction of 0.499999 already rounds up.
        {0.0000004999995, 6, 0.000001},
        {0.0000004999, 6, 0.0},
        {0.0000005001, 6, 0.000001},
        {-0.0000004, 6, 0.0},
        {-0.0000006, 6, -0.000001},
        // Floor-based for negative values: -2.5 goes up, -2.6 down.
        {-2.5, 0, -2.0},
        {-2.6, 0, -3.0},
        {2.5, 0, 3.0},
        {1.23456789, 8, 1.23456789},
        {1.23456789, 3, 1.235},
        // A negative count rounds to tens, hundreds ...
        {1234.5678, -2, 1200.0},
        {1250.0, -2, 1300.0},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(round_to_decimals(r.x, r.decimals), r.expected) << r.x << " at " << r.decimals;
    }
    // NaN is unequal even to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(round_to_decimals(not_a_number, 6)));
    EXPECT_EQ(round_to_decimals(-inf, 6), -inf);
}

TEST(round_to_decimals, comparisons_use_the_rounded_values)
{
    struct row
    {
        double a;
        double b;
        std::int32_t decimals;
        bool equal;
        bool greater;
        bool less;
    };
    // Both values are rounded before they are compared: at 1 decimal 1.04 becomes 1.0 and 1.05
    // becomes 1.1. With NaN all three answers are false, so "not greater and not less" does not
    // imply equal.
    const row rows[] = {
        {1.0000004, 1.0, 6, true, false, false},
        // Close values on both sides of a grid boundary are not equal: no distance tolerance.
        {0.0000004999, 0.0000005001, 6, false, false, true},
        {1.0000006, 1.0, 6, false, true, false},
        {1.04, 1.0, 1, true, false, false},
        {1.05, 1.0, 1, false, true, false},
        {-3.0, 2.0, 0, false, false, true},
        {not_a_number, not_a_number, 6, false, false, false},
        {not_a_number, 1.0, 6, false, false, false},
        {1.0, not_a_number, 6, false, false, false},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(equal_to_decimals(r.a, r.b, r.decimals), r.equal) << r.a << " vs " << r.b;
        EXPECT_EQ(greater_to_decimals(r.a, r.b, r.decimals), r.greater) << r.a << " vs " << r.b;
        EXPECT_EQ(less_to_decimals(r.a, r.b, r.decimals), r.less) << r.a << " vs " << r.b;
    }
}

TEST(sign_of, is_one_for_values_that_vanish_at_8_decimals)
{
    struct row
    {
        double x;
        std::int32_t expected;
    };
    // There is no result of 0. -0.000000001 scaled by 10^8 is -0.1, which rounds to zero and gives
    // 1, while -0.00000001 scales to -1 and stays negative.
    const row rows[] = {
        {0.0, 1},
        {0.000000001, 1},
        {-0.000000001, 1},
        {-0.00000001, -1},
        {-3.0, -1},
        {2.5, 1},
        {1e300, 1},
        {-1e300, -1},
        // Infinities and NaN would go through an undefined conversion of NaN to an integer.
        {inf, 1},
        {-inf, -1},
        {not_a_number, 1},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(sign_of(r.x), r.expected) << r.x;
    }
}
