#pragma once
// The geometry's one rounding rule. Doubles are never compared with an epsilon: both sides are
// brought to a fixed number of decimals and the results compared exactly.
#include <cstdint>

namespace Archi_frame
{
// Decimal counts of the geometric comparisons.
constexpr std::int32_t coordinate_decimals = 6; // point equality, box containment, zero lengths
constexpr std::int32_t polar_decimals = 5;      // polar zero tests, line-equation tests
constexpr std::int32_t angle_decimals = 3;      // parallel, perpendicular, same direction
constexpr std::int32_t line_decimals = 8;       // line construction, side tests, sign_of

// Absolute thresholds.
constexpr double small_coordinate = 1e-5;   // a coordinate nearly 0 (polar conversion, is_small)
constexpr double small_polar_angle = 1e-10; // the angle part of a polar value's is_small

// floor(x * 10^decimals + 0.500001) / 10^decimals; floor-based for negative values too.
double round_to_decimals(double x, std::int32_t decimals);
// Rounded values equal; false when either is not a number.
bool equal_to_decimals(double a, double b, std::int32_t decimals);
bool greater_to_decimals(double a, double b, std::int32_t decimals);
bool less_to_decimals(double a, double b, std::int32_t decimals);
// 1 for positive x and for x that is 0 at 8 decimals, -1 for negative x.
std::int32_t sign_of(double x);
} // namespace Archi_frame
