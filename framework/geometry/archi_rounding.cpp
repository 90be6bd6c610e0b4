#include "framework/geometry/archi_rounding.h"

#include <cmath>

namespace Archi_frame
{
namespace
{
// 10^n by squaring on the integer exponent, so that the counts in use give exact powers.
double power_of_ten(std::int32_t n)
{
    // Widened first: negating the smallest 32-bit integer would overflow.
    std::int64_t exponent = n < 0 ? -static_cast<std::int64_t>(n) : n;
    double base = 10.0;
    double result = 1.0;
    while (exponent > 0)
    {
        if ((exponent & 1) != 0)
        {
            result *= base;
        }
        base *= base;
        exponent >>= 1;
    }
    return n < 0 ? 1.0 / result : result;
}
} // namespace

double round_to_decimals(double x, std::int32_t decimals)
{
    const double p = power_of_ten(decimals);
    // 0.500001, not 0.5: a scaled fraction of 0.499999 already rounds up.
    return std::floor(x * p + 0.500001) / p;
}

bool equal_to_decimals(double a, double b, std::int32_t decimals)
{
    // A not-a-number result compares unequal to everything.
    return round_to_decimals(a, decimals) == round_to_decimals(b, decimals);
}

bool greater_to_decimals(double a, double b, std::int32_t decimals)
{
    return round_to_decimals(a, decimals) > round_to_decimals(b, decimals);
}

bool less_to_decimals(double a, double b, std::int32_t decimals)
{
    return round_to_decimals(a, decimals) < round_to_decimals(b, decimals);
}

std::int32_t sign_of(double x)
{
    if (round_to_decimals(x, line_decimals) == 0.0)
    {
        return 1;
    }
    const double sign = round_to_decimals(std::fabs(x) / x, 0);
    // An infinite x gives inf / inf and a NaN x stays NaN; converting either to an integer is
    // undefined, so the sign is read directly.
    if (std::isnan(sign))
    {
        return std::signbit(x) && !std::isnan(x) ? -1 : 1;
    }
    return static_cast<std::int32_t>(sign);
}
} // namespace Archi_frame
