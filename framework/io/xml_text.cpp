/*
 * Converts text between the UTF-8 of XML files and the UTF-16 of the document model, and supplies
 * a few helpers for blanks and indents. Both routes to UTF-16 alternate two steps until the input
 * ends: a run of ASCII is widened in bulk, then one other sequence is decoded and written as one
 * or two units. The decoder moves on by at least one byte whatever it finds, so damaged input
 * cannot stall the loops. The way back copies ASCII runs and joins surrogate pairs before encoding
 * them.
 */
#include "framework/io/xml_text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Archi_frame
{
namespace
{
constexpr char16_t replacement_character = 0xFFFD;

bool is_blank(std::uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

bool is_blank_text(const std::u16string& text)
{
    for (const char16_t c : text)
        if (!is_blank(c))
            return false;
    return true;
}

std::u16string make_indent(std::int32_t count)
{
    return count > 0 ? std::u16string(static_cast<std::size_t>(count), u' ') : std::u16string();
}

std::string string_from_buffer(const char* bytes, std::size_t length)
{
    return bytes != nullptr ? std::string(bytes, length) : std::string();
}

namespace
{
// The code point of the sequence at `p`, or U+FFFD for a bad byte; `p` moves past what was read.
std::uint32_t decode_one(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p;
    // Sequence length and the smallest code point it may carry (shorter forms are overlong).
    std::size_t extra = 0;
    std::uint32_t c = 0;
    std::uint32_t minimum = 0;
    // The high bits of the lead byte tell how many bytes follow. A stray continuation byte, or a
    // lead of 0xF8 and above, matches no branch and leaves `extra` at 0, which marks it bad.
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        c = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        c = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        c = lead & 0x07u;
        minimum = 0x10000;
    }
    // The whole sequence must lie before `end`: with `extra` at 2, three bytes must remain. A
    // sequence cut off by the end is bad, and nothing past the buffer is read.
    bool good = extra != 0 && static_cast<std::size_t>(end - p) > extra;
    for (std::size_t i = 1; good && i <= extra; ++i)
    {
        good = is_continuation(p[i]);
        c = (c << 6) | (p[i] & 0x3Fu);
    }
    // Overlong forms, surrogates and values past 0x10FFFF fail here even when their bytes are well
    // formed: C0 80 decodes to 0, below the minimum of 0x80.
    if (good && c >= minimum && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF))
    {
        p += extra + 1;
        return c;
    }
    // Just the one byte is skipped, so those after it are decoded afresh: E2 41 gives U+FFFD and
    // then 'A'.
    ++p;
    return replacement_character;
}

char16_t* write_code_point(char16_t* out, std::uint32_t c)
{
    if (c < 0x10000)
        *out++ = static_cast<char16_t>(c);
    else
    {
        // The surrogate pair of U+1F600: 0xF600 is left, whose top ten bits 0x3D give 0xD83D and
        // whose low ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return out;
}

constexpr std::uint64_t high_bits = 0x8080808080808080u;

// Widens the ASCII run at `p`, eight bytes at a time where it can; stops at the first other byte.
char16_t* widen_ascii(char16_t* out, const unsigned char*& p, const unsigned char* end)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        // Interleaving with zero bytes turns each byte into a little-endian 16-bit unit, the low
        // eight bytes here and the high eight in the next store.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        out += 16;
        p += 16;
    }
#endif
    while (end - p >= 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & high_bits) != 0)
            break;
        for (int i = 0; i < 8; ++i)
            out[i] = p[i];
        out += 8;
        p += 8;
    }
    while (p < end && *p < 0x80)
        *out++ = *p++;
    return out;
}
} // namespace

// Room for `length` units is enough because no sequence yields more units than it has bytes: up to
// three bytes give one unit, four bytes give two, and a bad byte gives one.
char16_t* write_utf8_as_wide(char16_t* out, const char* bytes, std::size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    while (p < end)
    {
        // Runs of ASCII, the bulk of every file, are widened in one step.
        out = widen_ascii(out, p, end);
        if (p < end)
            out = write_code_point(out, decode_one(p, end));
    }
    return out;
}

void append_utf8_as_wide(std::u16string& out, const char* bytes, std::size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    // Grown geometrically: text that arrives in many small pieces must not be copied for each one.
    if (out.capacity() < out.size() + length)
        out.reserve(std::max(out.size() + length, 2 * out.capacity()));
    // Converted a slice at a time into a buffer of its own and appended from there, so the string
    // is never filled with zeros first. A slice ends before a sequence that would not fit.
    char16_t slice[256];
    while (p < end)
    {
        char16_t* w = slice;
        while (p < end && slice + sizeof slice / sizeof slice[0] - w >= 8)
        {
            // The ASCII run stops two units short of the end of the slice, which leaves room for a
            // surrogate pair right after it.
            const unsigned char* const stop =
                p + std::min<std::size_t>(static_cast<std::size_t>(end - p),
                                          static_cast<std::size_t>(slice + 254 - w));
            w = widen_ascii(w, p, stop);
            // The decoder gets `end`, not `stop`, so a sequence that straddles the stop is still
            // read whole.
            if (p < stop)
                w = write_code_point(w, decode_one(p, end));
        }
        out.append(slice, static_cast<std::size_t>(w - slice));
    }
}

std::u16string utf8_to_wide(const std::string& text)
{
    std::u16string out;
    append_utf8_as_wide(out, text.data(), text.size());
    return out;
}

std::u16string utf8_to_wide(const char* text)
{
    std::u16string out;
    if (text != nullptr)
        append_utf8_as_wide(out, text, std::strlen(text));
    return out;
}

std::string wide_to_utf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        std::size_t run = i;
        while (run < text.size() && text[run] < 0x80)
            ++run;
        if (run != i)
        {
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(i),
                      text.begin() + static_cast<std::ptrdiff_t>(run),
                      out.begin() + static_cast<std::ptrdiff_t>(at));
            i = run;
            if (i == text.size())
                break;
        }
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of `i`
            // passes over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = replacement_character;
        // ASCII was taken by the run above, so at least two bytes are needed. Each branch leaves
        // the last continuation byte to the shared line below: U+00E9 gives C3, then A9.
        if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}
} // namespace Archi_frame
