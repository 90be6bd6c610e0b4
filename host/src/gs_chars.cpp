// Character services: copies, fixed case tables and comparisons of narrow text (bytes of the
// Windows-1252 code page) and UTF-16 code units. Case never depends on the process locale.
#include <cstring>

#include "GS/chars.h"

namespace
{
// Narrow case pairs beyond ASCII and Latin-1: S/Z with caron, the OE ligature and Y with diaeresis.
unsigned char byte_upper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // Latin-1 keeps each lower case letter 0x20 above its capital, so 0xE9 becomes 0xC9. 0xF7 is
    // the division sign and has no case; sharp s, 0xDF, lies below the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c)
    {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

// Mirrors byte_upper: the ranges and the four switch pairs of both must stay matched, or text
// raised and lowered again would not come back.
unsigned char byte_lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c)
    {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

// A negative count runs to the terminator; otherwise count is an upper bound and a zero byte still
// ends the loop earlier. The tables map one byte to one byte, so the length is kept and the text
// can change in place.
template <typename F> void change_case(char* text, std::int32_t count, F f)
{
    if (text == nullptr)
        return;
    for (std::int32_t i = 0; (count < 0 || i < count) && text[i] != 0; ++i)
        text[i] = static_cast<char>(f(static_cast<unsigned char>(text[i])));
}

// Latin Extended-A alternates upper/lower in pairs; which member is upper flips at 0x0139 and
// back at 0x014A, and again at 0x0179.
bool latin_ext_a_upper_is_even(char16_t c)
{
    return (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
}
// Leaves out 0x0130, 0x0131, 0x0138, 0x0149, 0x0178 and 0x017F, whose neighbours are not their
// case partners; stepping by one from them would give an unrelated letter.
bool latin_ext_a_paired(char16_t c)
{
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x0139 && c <= 0x0148) ||
           (c >= 0x014A && c <= 0x0177) || (c >= 0x0179 && c <= 0x017E);
}
} // namespace

// No capacity is passed, so dst must have room for the text and its terminator. The two ranges may
// overlap.
void CHCopyC(const char* src, char* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    std::memmove(dst, src, std::strlen(src) + 1);
}

void CHtoUpper(char* text, GSCharCode, std::int32_t count)
{
    change_case(text, count, byte_upper);
}

void CHtoLower(char* text, GSCharCode, std::int32_t count)
{
    change_case(text, count, byte_lower);
}

// Orders by unsigned byte value, so accented letters sort after ASCII even where char is signed.
// Null counts as empty text. Ignoring case compares lowered bytes, which puts '_' (0x5F) before
// 'Z', taken as 0x7A.
std::int32_t CHCompareTexts(const char* a, const char* b, std::int32_t flags)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    const bool ignore_case = (flags & CH_IGNORE_CASE) != 0;
    for (;; ++pa, ++pb)
    {
        const unsigned char ca = ignore_case ? byte_lower(*pa) : *pa;
        const unsigned char cb = ignore_case ? byte_lower(*pb) : *pb;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // The bytes are equal here and only zero lowers to zero, so testing one side finds the end
        // of both.
        if (ca == 0)
            return 0;
    }
}

namespace GS
{
char16_t touupper(char16_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? char16_t(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    if (c == 0xFF)
        return 0x0178;
    // Dotless i becomes plain 'I', which toulower turns into 'i': this mapping does not round
    // trip.
    if (c == 0x0131)
        return 'I';
    if (latin_ext_a_paired(c))
    {
        // 0x013A is even in a run where odd values are upper case, so it is lower and gives
        // 0x0139.
        const bool even = (c & 1) == 0;
        const bool is_upper = latin_ext_a_upper_is_even(c) ? even : !even;
        return is_upper ? c : char16_t(c - 1);
    }
    // Final sigma, 0x03C2, shares its capital with 0x03C3; subtracting 0x20 would land on the
    // unassigned 0x03A2.
    if (c >= 0x03B1 && c <= 0x03C9)
        return c == 0x03C2 ? char16_t(0x03A3) : char16_t(c - 0x20);
    // Accented Greek vowels have no common distance to their capitals, so each pair is listed here
    // and, reversed, in toulower.
    switch (c)
    {
    case 0x03AC:
        return 0x0386;
    case 0x03AD:
        return 0x0388;
    case 0x03AE:
        return 0x0389;
    case 0x03AF:
        return 0x038A;
    case 0x03CC:
        return 0x038C;
    case 0x03CD:
        return 0x038E;
    case 0x03CE:
        return 0x038F;
    default:
        break;
    }
    if (c >= 0x0430 && c <= 0x044F)
        return char16_t(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F)
        return char16_t(c - 0x50);
    return c;
}

char16_t toulower(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 0x20);
    if (c == 0x0178)
        return 0x00FF;
    if (c == 0x0130)
        return 'i';
    if (latin_ext_a_paired(c))
    {
        const bool even = (c & 1) == 0;
        const bool is_upper = latin_ext_a_upper_is_even(c) ? even : !even;
        return is_upper ? char16_t(c + 1) : c;
    }
    // Capital sigma always lowers to 0x03C3, since the position of a letter in its word is not
    // known here.
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
        return char16_t(c + 0x20);
    switch (c)
    {
    case 0x0386:
        return 0x03AC;
    case 0x0388:
        return 0x03AD;
    case 0x0389:
        return 0x03AE;
    case 0x038A:
        return 0x03AF;
    case 0x038C:
        return 0x03CC;
    case 0x038E:
        return 0x03CD;
    case 0x038F:
        return 0x03CE;
    default:
        break;
    }
    if (c >= 0x0410 && c <= 0x042F)
        return char16_t(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return char16_t(c + 0x50);
    return c;
}

std::size_t ucslen(const char16_t* s)
{
    if (s == nullptr)
        return 0;
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// A null src counts as empty and leaves dst an empty string. The length is taken before any unit
// moves, so overlapping buffers work.
char16_t* ucscpy(char16_t* dst, const char16_t* src)
{
    if (dst == nullptr)
        return dst;
    const std::size_t n = ucslen(src);
    if (n > 0)
        std::memmove(dst, src, n * sizeof(char16_t));
    dst[n] = 0;
    return dst;
}

// As strncpy: copies at most n units and pads with zeros up to n; no terminator when src is longer.
char16_t* ucsncpy(char16_t* dst, const char16_t* src, std::size_t n)
{
    if (dst == nullptr)
        return dst;
    std::size_t i = 0;
    for (; src != nullptr && i < n && src[i] != 0; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

// Compares code units, not characters: a surrogate pair starts at 0xD800 or above and so sorts
// before units from 0xE000 up. Null equals the empty string.
std::int32_t ucscmp(const char16_t* a, const char16_t* b)
{
    const char16_t* pa = a != nullptr ? a : u"";
    const char16_t* pb = b != nullptr ? b : u"";
    for (;; ++pa, ++pb)
    {
        if (*pa != *pb)
            return *pa < *pb ? -1 : 1;
        if (*pa == 0)
            return 0;
    }
}
} // namespace GS
