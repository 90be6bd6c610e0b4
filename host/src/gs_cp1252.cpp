// Conversion between the ANSI code page (Windows-1252, the only one the stand-in knows) and UTF-16.
// The table is total in both directions for the 256 bytes: the five bytes the code page leaves
// unassigned map to the C1 controls of the same value, so any byte survives a round trip.
#include <cstring>

#include "GS/chars.h"

namespace
{
// Unicode of the bytes 0x80..0x9F; every other byte is its own code point.
constexpr char16_t high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t byte_to_unit(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? high_block[b - 0x80] : char16_t(b);
}

// The byte of a code unit, or -1 when the code page has none.
int unit_to_byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (high_block[i] == u)
            return 0x80 + i;
    return -1;
}

bool is_high_surrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}
} // namespace

std::int32_t CHANSI2Unicode(const char* src, std::int32_t src_len, char16_t* dst, std::int32_t dst_capacity,
                            GSCharCode, void*)
{
    if (src == nullptr || dst == nullptr || dst_capacity <= 0)
        return 0;
    const std::size_t length = src_len < 0 ? std::strlen(src) : static_cast<std::size_t>(src_len);
    std::int32_t written = 0;
    for (std::size_t i = 0; i < length && written < dst_capacity; ++i)
        dst[written++] = byte_to_unit(static_cast<unsigned char>(src[i]));
    if (written < dst_capacity)
        dst[written] = 0;
    return written;
}

std::int32_t CHUnicode2ANSI(const char16_t* src, std::int32_t src_len, char* dst, std::int32_t dst_capacity,
                            GSCharCode, bool, void*)
{
    if (dst == nullptr || dst_capacity <= 0)
        return 0;
    std::int32_t written = 0;
    if (src != nullptr)
    {
        std::size_t length = 0;
        if (src_len < 0)
            while (src[length] != 0)
                ++length;
        else
            length = static_cast<std::size_t>(src_len);
        for (std::size_t i = 0; i < length && written < dst_capacity - 1; ++i)
        {
            const char16_t u = src[i];
            // A surrogate pair is one character the code page lacks: one '?'.
            if (is_high_surrogate(u) && i + 1 < length && is_low_surrogate(src[i + 1]))
                ++i;
            const int b = unit_to_byte(u);
            dst[written++] = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    dst[written] = 0;
    return written;
}
