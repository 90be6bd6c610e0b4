/*
 * Groups font names into families with variants and walks them as a list. Names come in either by
 * file_by_words, which expects them in sorted order because it compares neighbours, or by
 * add_font_with_charset, which uses the character set as the variant. After filing, to_start must
 * set the cursors before next_name is called; variant_cursor runs over a copy of the current
 * family's variants, not over the map.
 */
#include "framework/library/font_name_list.h"

#include <algorithm>
#include <cctype>

namespace Archi_frame
{
namespace
{
std::string lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so each char has to pass through
    // unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool begins_with_ignoring_case(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && lower(text.substr(0, start.size())) == lower(start);
}

std::string first_word(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

std::string after_first_word(const std::string& text)
{
    const std::size_t space = text.find(' ');
    return space == std::string::npos ? std::string() : text.substr(space + 1);
}

std::size_t word_count(const std::string& text)
{
    if (text.empty())
        return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
}

std::string trimmed(const std::string& text)
{
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t a = 0, b = text.size();
    while (a < b && space(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && space(static_cast<unsigned char>(text[b - 1])))
        --b;
    return text.substr(a, b - a);
}
} // namespace

// ---- font names

std::int32_t font_name_list::file_by_words(const std::string& a, const std::string& b, std::int32_t k)
{
    std::string front = first_word(a);
    std::string back = after_first_word(a);
    std::int32_t n = 0;
    std::string w = front;
    std::string r = back;
    // The family grows word by word while the next name starts with it, and n counts the steps.
    // For "Arial Narrow" followed by "Arial Narrow Bold" it ends as "Arial Narrow" with an empty
    // variant, and n is 2.
    while (begins_with_ignoring_case(b, w))
    {
        front = w;
        back = r;
        ++n;
        if (r.empty())
            break;
        w = w + " " + first_word(r);
        r = after_first_word(r);
    }
    // A name that shared more words with its predecessor than with its successor joins the
    // predecessor's family. With k 2, "Arial Narrow Bold" before "Courier" starts as "Arial" and
    // is widened to "Arial Narrow", variant "Bold".
    if (k > std::max(n, 1))
        while (word_count(front) < static_cast<std::size_t>(k) && !back.empty())
        {
            front += " " + first_word(back);
            back = after_first_word(back);
        }
    add(front, back);
    return n;
}

void font_name_list::add_font_with_charset(const std::string& name)
{
    std::string base = name;
    std::string charset;
    split_charset(base, charset);
    add(base, charset);
}

void font_name_list::to_start()
{
    family_cursor = families.begin();
    variants.clear();
    if (family_cursor != families.end())
        variants = family_cursor->second;
    variant_cursor = variants.begin();
}

// Both kinds of walk share family_cursor, and the short one moves it without reloading variants,
// so call to_start before changing the value of full.
bool font_name_list::next_name(std::string& name, bool full)
{
    if (!full)
    {
        if (family_cursor == families.end())
            return false;
        name = family_cursor->first;
        ++family_cursor;
        return true;
    }
    if (family_cursor == families.end())
        return false;
    if (variant_cursor == variants.end())
    {
        if (++family_cursor == families.end())
            return false;
        // Replacing the copy invalidates variant_cursor, which is therefore reset at once.
        variants = family_cursor->second;
        variant_cursor = variants.begin();
        if (variants.empty())
            return false;
    }
    name = family_cursor->first + " " + trimmed(*variant_cursor);
    ++variant_cursor;
    return true;
}

std::set<std::string> font_name_list::variants_of(const std::string& family) const
{
    const auto it = families.find(family);
    return it != families.end() ? it->second : std::set<std::string>();
}

bool split_charset(std::string& font_name, std::string& charset)
{
    // "Traditional Chinese" must precede "Chinese": only the end of the name is tested, and the
    // shorter entry would match first and leave "Traditional" in the base name.
    static const char* const charsets[] = {"Western",
                                           "Hebrew",
                                           "Arabic",
                                           "Greek",
                                           "Turkish",
                                           "Baltic",
                                           "Central European",
                                           "Cyrillic",
                                           "Thai",
                                           "Japanese",
                                           "Traditional Chinese",
                                           "Chinese",
                                           "Korean"};
    for (const char* cs : charsets)
    {
        const std::string set_name = cs;
        // "Arial Greek" has 11 characters; taking off 5 for the set and 1 for the separator leaves
        // "Arial".
        if (font_name.size() >= set_name.size() &&
            lower(font_name.substr(font_name.size() - set_name.size())) == lower(set_name))
        {
            // A name that is the character-set name alone stays as it is.
            if (font_name.size() > set_name.size())
                font_name = font_name.substr(0, font_name.size() - set_name.size() - 1);
            charset = set_name;
            return true;
        }
    }
    charset = "Other";
    return true;
}

} // namespace Archi_frame
