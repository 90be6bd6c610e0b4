#pragma once
// Small UTF-16 text utilities of the notes code: trimming, cutting at a character, a substring that
// never throws, lower-case copies, character constants and the natural-order comparison that the
// notes lists sort by. Plain value code: no host state, nothing raised but out-of-memory.
#include <cstddef>
#include <cstdint>
#include <string>

// Leading (trailing) spaces, tabs, NULs and carriage returns removed; line feeds too when asked.
std::u16string trim_left(const std::u16string& text, bool with_line_feeds);
std::u16string trim_right(const std::u16string& text, bool with_line_feeds);
std::u16string trim(const std::u16string& text, bool with_line_feeds);

// The text before the last `character` (which is kept unless `exclude`); empty when it does not
// occur. The search runs from the end and never tests the first character, which matters only for
// a text that begins with the character.
std::u16string string_before_last_char(const std::u16string& text, char16_t character, bool exclude);
// The text from the last `character` to the end (the character dropped when `drop`); the whole text
// when it does not occur. Same search as above.
std::u16string string_after_last_char(const std::u16string& text, char16_t character, bool drop);

// Up to `count` characters from `position`; empty when the position is at or past the end.
std::u16string safe_substring(const std::u16string& text, std::size_t position, std::size_t count);

// Every code unit mapped through the host's lower-case mapping.
std::u16string lower_case_copy_wide(const std::u16string& text);

// A copy with every occurrence of `search`, found from left to right, replaced; with
// `ignore_case` the texts are compared lower-cased. An empty search text, or one longer than the
// text, leaves the copy unchanged.
std::u16string replace_all(const std::u16string& text, const std::u16string& search,
                           const std::u16string& replacement, bool ignore_case);

// Natural order: -1, 0 or 1. With `numeric`, runs that start with a digit in both texts are read as
// decimal numbers (the host's ucstod) and compared by value, so K9 < K10 and K01 == K1; everything
// else compares as 16-bit code units, lower-cased first unless `case_sensitive`. A text ends at its
// first NUL.
std::int32_t natural_compare(const std::u16string& a, const std::u16string& b, bool case_sensitive,
                             bool numeric);
// The same on NUL-terminated texts seen in place.
std::int32_t natural_compare(const char16_t* a, const char16_t* b, bool case_sensitive, bool numeric);

// Character constants.
constexpr char16_t make_uni_char(std::uint16_t code)
{
    return static_cast<char16_t>(code);
}
constexpr char16_t space_char()
{
    return 32;
}
constexpr char16_t tab_char()
{
    return 9;
}
constexpr char16_t line_feed_char()
{
    return 10;
}
constexpr char16_t carriage_return_char()
{
    return 13;
}
constexpr char16_t digit_zero_char()
{
    return 48;
}
constexpr char16_t digit_nine_char()
{
    return 57;
}
