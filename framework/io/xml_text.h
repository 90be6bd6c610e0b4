#pragma once
// Small text helpers of the XML reader and writer. The XML files themselves are UTF-8, while the
// document model keeps UTF-16, so the two conversions here are direct and never pass through the
// ANSI code page.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Archi_frame
{
// True when every character is a space, tab, carriage return or line feed; true for the empty text.
bool is_blank_text(const std::u16string& text);
// True when every byte is a space, tab, carriage return or line feed; true for the empty text.
// Inline: the reader asks it of nearly every piece of character data.
inline bool is_blank_bytes(const char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
    {
        const char c = bytes[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}
// `count` spaces; the empty text for a count of 0 or less.
std::u16string make_indent(std::int32_t count);
// Exactly `length` bytes, zero bytes included; the empty text for a null buffer.
std::string string_from_buffer(const char* bytes, std::size_t length);

// UTF-8 to UTF-16, appended to `out`. Malformed sequences become U+FFFD, one per bad byte.
void append_utf8_as_wide(std::u16string& out, const char* bytes, std::size_t length);
// The same written to `out`, which has room for `length` units (never more are needed); answers the
// end of what was written.
char16_t* write_utf8_as_wide(char16_t* out, const char* bytes, std::size_t length);
std::u16string utf8_to_wide(const std::string& text);
std::u16string utf8_to_wide(const char* text); // a null text gives the empty text
// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string wide_to_utf8(const std::u16string& text);
} // namespace Archi_frame
