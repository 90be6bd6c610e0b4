/*
 * Converts, joins, trims and cuts short texts. The conversions hand over to the framework's string
 * utilities, while the cutting is done here on positions found in the text. Cuts at the first
 * character share one template for narrow and UTF-16 text; cuts at the last one share scan_back,
 * which needs a text that is not empty. No state is kept between calls.
 */
#include "addon/notes/string_helpers.h"

#include "addon/notes/wide_text.h"
#include "framework/core/string_utils.h"

std::string to_std_string(const std::string& text)
{
    return text;
}

std::string to_std_string(const std::u16string& text)
{
    return Archi_frame::to_narrow(text);
}

// The pointer is passed on untested, so the empty answer for null rests on to_narrow_c.
std::string to_std_string(const char16_t* text)
{
    return Archi_frame::to_narrow_c(text);
}

// Takes another framework conversion than to_std_string does for the same type, so do not merge
// the two without comparing them.
std::string wide_to_std_string(const std::u16string& text)
{
    return Archi_frame::convert_to_narrow(text);
}

void assign_narrow(std::string& target, const std::u16string& source)
{
    target = Archi_frame::to_narrow(source);
}

void assign_wide(std::u16string& target, const char* source)
{
    target = Archi_frame::to_wide_c(source);
}

std::u16string concat_wide(const std::u16string& a, const std::u16string& b)
{
    return a + b;
}

std::u16string concat_wide(const std::u16string& a, const char* b)
{
    return a + Archi_frame::to_wide_c(b);
}

std::string lower_case_copy(const std::string& text)
{
    return Archi_frame::convert_to_lower(text);
}

namespace
{
// NUL counts because a std::string can hold it like any other character.
bool is_trim_char(char c, bool with_line_feeds)
{
    return c == ' ' || c == '\t' || c == '\0' || c == '\r' || (with_line_feeds && c == '\n');
}

// When c is the last character and is dropped, i + 1 equals the size, which substr accepts and
// answers with an empty text.
template <typename Text, typename Char> Text from_char(const Text& text, Char c, bool drop)
{
    const std::size_t i = text.find(c);
    if (i == Text::npos)
        return Text();
    return text.substr(drop ? i + 1 : i);
}

template <typename Text, typename Char> Text up_to_char(const Text& text, Char c, bool exclude)
{
    const std::size_t i = text.find(c);
    if (i == Text::npos)
        return text;
    // The count equals the position found: "key=value" cut at '=' has i = 3, which gives "key"
    // with exclude and "key=" without.
    return safe_substring(text, 0, exclude ? i : i + 1);
}

// The position where the backward scan for c stops: the last c after position 0, else 0, which is
// never tested.
std::size_t scan_back(const std::string& text, char c)
{
    // On an empty text this would wrap to a huge index, so both callers return before they get
    // here.
    std::size_t i = text.size() - 1;
    while (i > 0 && text[i] != c)
        --i;
    return i;
}
} // namespace

std::string safe_substring(const std::string& text, std::size_t position, std::size_t count)
{
    // substr throws for a position past the end, but cuts a count that is too large by itself.
    if (position >= text.size())
        return std::string();
    return text.substr(position, count);
}

std::string right_chars(const std::string& text, std::int32_t n)
{
    if (n < 0 || text.size() <= static_cast<std::size_t>(n))
        return text;
    // The test above leaves n below the size, so the subtraction cannot wrap: "abcdef" with n = 2
    // is cut from 4, giving "ef".
    return text.substr(text.size() - static_cast<std::size_t>(n));
}

std::string trim_left(const std::string& text, bool with_line_feeds)
{
    std::size_t start = 0;
    while (start < text.size() && is_trim_char(text[start], with_line_feeds))
        ++start;
    return text.substr(start);
}

std::string trim_right(const std::string& text, bool with_line_feeds)
{
    std::size_t end = text.size();
    while (end > 0 && is_trim_char(text[end - 1], with_line_feeds))
        --end;
    return text.substr(0, end);
}

// Without with_line_feeds a line feed stops the trimming, and blanks on its inner side stay.
std::string trim(const std::string& text, bool with_line_feeds)
{
    return trim_right(trim_left(text, with_line_feeds), with_line_feeds);
}

std::string string_from_char(const std::string& text, char c, bool drop)
{
    return from_char(text, c, drop);
}

std::u16string string_from_char(const std::u16string& text, char16_t c, bool drop)
{
    return from_char(text, c, drop);
}

std::string string_up_to_char(const std::string& text, char c, bool exclude)
{
    return up_to_char(text, c, exclude);
}

std::u16string string_up_to_char(const std::u16string& text, char16_t c, bool exclude)
{
    return up_to_char(text, c, exclude);
}

std::string string_before_last_char(const std::string& text, char c, bool exclude)
{
    if (text.empty())
        return text;
    const std::size_t i = scan_back(text, c);
    // "a.b.c" cut at '.' has i = 3: "a.b." or, with exclude, "a.b". Without a match i is 0 and
    // text[0] is not c, so nothing is kept.
    return text.substr(0, !exclude && text[i] == c ? i + 1 : i);
}

std::string string_after_last_char(const std::string& text, char c, bool drop)
{
    if (text.empty())
        return text;
    const std::size_t i = scan_back(text, c);
    // The test of text[i] tells a match from a scan that ran out at 0: "abc" stays whole even with
    // drop, while ".abc" loses its dot.
    return text.substr(drop && text[i] == c ? i + 1 : i);
}
