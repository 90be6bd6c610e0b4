#pragma once
// The add-on's small string helpers: conversions, concatenation, substrings, trimming and cutting at
// a character. Each answers a new value and leaves its arguments as they were, except assign_narrow
// and assign_wide, which assign to their target. Narrow text is in the host's ANSI code page.
#include <cstddef>
#include <cstdint>
#include <string>

std::string to_std_string(const std::string& text);
std::string to_std_string(const std::u16string& text);
std::string to_std_string(const char16_t* text); // zero-terminated; null gives the empty text
std::string wide_to_std_string(const std::u16string& text);
void assign_narrow(std::string& target, const std::u16string& source);
void assign_wide(std::u16string& target, const char* source);
std::u16string concat_wide(const std::u16string& a, const std::u16string& b);
std::u16string concat_wide(const std::u16string& a, const char* b);

std::string lower_case_copy(const std::string& text);

// At most `count` characters from `position`; empty when the position is at or past the end. (The
// UTF-16 form is in wide_text.h.)
std::string safe_substring(const std::string& text, std::size_t position, std::size_t count);
// The last n characters; the whole text when it is not longer than n or n is negative.
std::string right_chars(const std::string& text, std::int32_t n);

// Trim characters: space, tab, NUL and carriage return, and line feed too when with_line_feeds.
std::string trim_left(const std::string& text, bool with_line_feeds);
std::string trim_right(const std::string& text, bool with_line_feeds);
std::string trim(const std::string& text, bool with_line_feeds);

// From the first c to the end, without c when drop; empty when c does not occur.
std::string string_from_char(const std::string& text, char c, bool drop);
std::u16string string_from_char(const std::u16string& text, char16_t c, bool drop);
// Up to and including the first c, or up to it when exclude; the whole text when c does not occur.
std::string string_up_to_char(const std::string& text, char c, bool exclude);
std::u16string string_up_to_char(const std::u16string& text, char16_t c, bool exclude);
// Up to and including the last c, or up to it when exclude; empty when c does not occur. A c only at
// position 0 gives c alone (empty with exclude).
std::string string_before_last_char(const std::string& text, char c, bool exclude);
// From the last c to the end, or after it when drop; the whole text when c does not occur.
std::string string_after_last_char(const std::string& text, char c, bool drop);
