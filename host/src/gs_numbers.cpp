// Number parsing of UTF-16 text with the C library's contract (white space skipped, longest numeric
// prefix, end position) but decimal only and always with the C locale's '.', whatever the
// process locale says.
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "GS/chars.h"

namespace
{
bool is_space(char16_t c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}
bool is_digit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// Sign of the decimal exponent of a number text that does not fit a double: > 0 overflow.
long magnitude_of(const std::string& text)
{
    long exponent = 0;
    long leading = 0;
    bool seen_point = false;
    bool seen_digit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '.')
            seen_point = true;
        else if (c >= '1' && c <= '9' && !seen_digit)
            seen_digit = true;
        else if (c == '0' && !seen_digit)
        {
            if (seen_point)
                --leading;
        }
        else if (c >= '0' && c <= '9')
        {
            if (!seen_point)
                ++leading;
        }
        else
            break;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        std::size_t j = i + 1;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9' && exponent < 100000; ++j)
            exponent = exponent * 10 + (text[j] - '0');
        if (negative)
            exponent = -exponent;
    }
    return leading + exponent;
}
} // namespace

namespace GS
{
double ucstod(const char16_t* s, char16_t** end)
{
    if (end != nullptr)
        *end = const_cast<char16_t*>(s);
    if (s == nullptr)
        return 0.0;
    const char16_t* p = s;
    while (is_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // A digit, or a point followed by a digit, must start the number: no "inf", "nan" or lone sign.
    if (!is_digit(*p) && !(*p == '.' && is_digit(p[1])))
        return 0.0;

    std::string ascii;
    for (const char16_t* q = p; *q != 0 && *q < 0x80; ++q)
        ascii.push_back(static_cast<char>(*q));
    double value = 0.0;
    const auto [stop, ec] =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
    {
        value =
            magnitude_of(ascii.substr(0, static_cast<std::size_t>(stop - ascii.data()))) > 0 ? HUGE_VAL : 0.0;
        errno = ERANGE;
    }
    else if (ec != std::errc())
        return 0.0;
    if (end != nullptr)
        *end = const_cast<char16_t*>(p + (stop - ascii.data()));
    return negative ? -value : value;
}

long ucstol(const char16_t* s, char16_t** end, int base)
{
    if (end != nullptr)
        *end = const_cast<char16_t*>(s);
    if (s == nullptr || base < 0 || base == 1 || base > 36)
        return 0;
    if (base == 0)
        base = 10; // decimal only: no octal or hexadecimal prefixes
    const char16_t* p = s;
    while (is_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    auto digit_of = [base](char16_t c) -> int
    {
        int d = 99;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            d = c - 'A' + 10;
        return d < base ? d : -1;
    };
    if (digit_of(*p) < 0)
        return 0;
    // Accumulate as a negative number so that LONG_MIN is reachable.
    long value = 0;
    bool overflow = false;
    for (int d; (d = digit_of(*p)) >= 0; ++p)
    {
        if (overflow)
            continue;
        if (value < (LONG_MIN + d) / base)
            overflow = true;
        else
            value = value * base - d;
    }
    if (end != nullptr)
        *end = const_cast<char16_t*>(p);
    if (overflow)
    {
        errno = ERANGE;
        return negative ? LONG_MIN : LONG_MAX;
    }
    if (!negative)
        return value == LONG_MIN ? (errno = ERANGE, LONG_MAX) : -value;
    return value;
}
} // namespace GS
