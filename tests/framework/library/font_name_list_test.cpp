/*
 * Tests how font names are grouped into families by the leading words they share with their
 * neighbours, and how a character set at the end of a name is split off. The helper filed builds a
 * list from sorted names, and enumerate reads it back from the start, either by family or with
 * full names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/library/font_name_list.h"

using namespace Archi_frame;

namespace
{
// The names filed in order as the font list files them, each against the next one.
font_name_list filed(const std::vector<std::string>& sorted_names)
{
    font_name_list list;
    std::int32_t shared = 0;
    // Each name is compared with its follower, the last one with an empty text, and the number
    // returned goes into the next call. The grouping therefore depends on sorted input and on this
    // unbroken chain.
    for (std::size_t i = 0; i < sorted_names.size(); ++i)
        shared = list.file_by_words(sorted_names[i], i + 1 < sorted_names.size() ? sorted_names[i + 1] : "",
                                    shared);
    list.to_start();
    return list;
}

std::vector<std::string> enumerate(font_name_list& list, bool full)
{
    std::vector<std::string> out;
    list.to_start();
    for (std::string name; list.next_name(name, full);)
        out.push_back(name);
    return out;
}

TEST(font_name_list, names_are_filed_under_the_leading_words_they_share)
{
    font_name_list list = filed({"Arial", "Arial Black", "Arial Narrow", "Times New Roman"});
    EXPECT_EQ(list.variants_of("Arial"), (std::set<std::string>{"", "Black", "Narrow"}));
    EXPECT_EQ(list.variants_of("Times"), std::set<std::string>{"New Roman"});
    EXPECT_TRUE(list.variants_of("Courier").empty());
    EXPECT_EQ(enumerate(list, false), (std::vector<std::string>{"Arial", "Times"}));
    // A full name is the family, a space and the variant, so the plain font with its empty variant
    // comes back as "Arial " with a trailing space.
    EXPECT_EQ(enumerate(list, true),
              (std::vector<std::string>{"Arial ", "Arial Black", "Arial Narrow", "Times New Roman"}));
}

TEST(font_name_list, a_family_of_several_words_keeps_them_for_its_neighbours)
{
    font_name_list list = filed({"Segoe UI", "Segoe UI Light", "Segoe UI Semibold"});
    // The two words shared with the next name make up the family, so "UI" does not end up in the
    // variants.
    EXPECT_EQ(list.variants_of("Segoe UI"), (std::set<std::string>{"", "Light", "Semibold"}));
}

struct charset_row
{
    const char* name;
    const char* base;
    const char* charset;
};

TEST(font_name_list, a_trailing_character_set_is_split_off)
{
    // The longer "Traditional Chinese" has to win over "Chinese", a name without a known set gets
    // "Other", and a name that is nothing but a set keeps it as its base too. Case is ignored, and
    // the set comes back in its standard spelling.
    const charset_row rows[] = {
        {"Arial Cyrillic", "Arial", "Cyrillic"},
        {"MingLiU Traditional Chinese", "MingLiU", "Traditional Chinese"},
        {"SimSun Chinese", "SimSun", "Chinese"},
        {"Verdana", "Verdana", "Other"},
        {"Greek", "Greek", "Greek"},
        {"Arial central european", "Arial", "Central European"},
    };
    for (const charset_row& row : rows)
    {
        // split_charset shortens the name in place, so each row works on its own copy.
        std::string name = row.name, charset;
        EXPECT_TRUE(split_charset(name, charset));
        EXPECT_EQ(name, row.base) << row.name;
        EXPECT_EQ(charset, row.charset) << row.name;
    }
    font_name_list list;
    list.add_font_with_charset("Arial Cyrillic");
    list.add_font_with_charset("Arial Greek");
    EXPECT_EQ(list.variants_of("Arial"), (std::set<std::string>{"Cyrillic", "Greek"}));
}
} // namespace
