/*
 * Checks the helpers for char16_t text: trimming, cutting at the last occurrence of a character,
 * bounded substrings, lower-casing, character constants and replacement. The tests share no state
 * and call the helpers directly with literals, so they can run in any order. Where many inputs go
 * through one check, a local table of rows holds the input beside the expected result, and a loop
 * runs through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/notes/wide_text.h"

TEST(wide_text, trims_blanks_tabs_nuls_and_carriage_returns_and_line_feeds_on_request)
{
    // The length 12 is given because the text holds NULs, at which a bare literal would end.
    // Trimming the left without line feeds takes four characters and stops at the line feed,
    // leaving 8; with line feeds it takes five and leaves 7.
    const std::u16string text(u" \t\r\0\nA B\n\0 \r", 12);
    EXPECT_EQ(trim_left(text, false), std::u16string(u"\nA B\n\0 \r", 8));
    EXPECT_EQ(trim_left(text, true), std::u16string(u"A B\n\0 \r", 7));
    EXPECT_EQ(trim_right(text, false), std::u16string(u" \t\r\0\nA B\n", 9));
    EXPECT_EQ(trim_right(text, true), std::u16string(u" \t\r\0\nA B", 8));
    EXPECT_EQ(trim(text, true), u"A B");
    EXPECT_EQ(trim(text, false), u"\nA B\n");
    EXPECT_EQ(trim(u"", true), u"");
    EXPECT_EQ(trim(u" \t ", false), u"");
}

TEST(wide_text, cuts_at_the_last_occurrence_of_a_character)
{
    struct row
    {
        std::u16string text;
        char16_t character;
        // True drops the found character from both halves, false keeps it in both. If the
        // character does not occur, the first half is empty and the second is the whole text.
        bool flag;
        std::u16string before, after;
    };
    const std::vector<row> rows = {
        {u"A\tB", u'\t', true, u"A", u"B"},
        {u"A\tB", u'\t', false, u"A\t", u"\tB"},
        {u"AB", u'\t', true, u"", u"AB"},
        {u"AB", u'\t', false, u"", u"AB"},
        {u"a.b.c", u'.', true, u"a.b", u"c"},
        {u"", u'.', false, u"", u""},
        // The first character is not searched, but it still counts when the search ends on it.
        {u".ab", u'.', true, u"", u"ab"},
        {u".ab", u'.', false, u".", u".ab"},
        {u"ab.", u'.', true, u"ab", u""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::string(r.text.begin(), r.text.end()) + (r.flag ? " flag" : ""));
        EXPECT_EQ(string_before_last_char(r.text, r.character, r.flag), r.before);
        EXPECT_EQ(string_after_last_char(r.text, r.character, r.flag), r.after);
    }
}

TEST(wide_text, safe_substring_never_runs_past_the_text)
{
    const std::u16string ten = u"0123456789";
    EXPECT_EQ(safe_substring(ten, 10, 5), u"");
    EXPECT_EQ(safe_substring(ten, 11, 5), u"");
    // The count is cut to what is left: 250 characters from index 8 give two.
    EXPECT_EQ(safe_substring(ten, 8, 250), u"89");
    EXPECT_EQ(safe_substring(ten, 2, 3), u"234");
    EXPECT_EQ(safe_substring(u"", 0, 1), u"");
}

TEST(wide_text, lower_case_copy_uses_the_host_mapping_and_character_constants_are_exact)
{
    EXPECT_EQ(lower_case_copy_wide(u"AbC \u00c4\u0130\u0391"), u"abc \u00e4i\u03b1");
    EXPECT_EQ(make_uni_char(u'-'), u'-');
    EXPECT_EQ(make_uni_char(0), 0);
    EXPECT_EQ(space_char(), 32);
    EXPECT_EQ(tab_char(), 9);
    EXPECT_EQ(line_feed_char(), 10);
    EXPECT_EQ(carriage_return_char(), 13);
    EXPECT_EQ(digit_zero_char(), 48);
    EXPECT_EQ(digit_nine_char(), 57);
}

TEST(wide_text, replace_all_replaces_every_occurrence_from_the_left)
{
    struct row
    {
        std::u16string text, search, replacement;
        bool ignore_case;
        std::u16string expected;
    };
    const row rows[] = {
        {u" A 1 b ", u" ", u"", true, u"A1b"},
        {u"aaa", u"aa", u"b", false, u"ba"}, // found from the left, not overlapping
        {u"Key KEY key", u"key", u"K", true, u"K K K"},
        {u"Key KEY key", u"key", u"K", false, u"Key KEY K"},
        {u"ab", u"abc", u"x", true, u"ab"}, // a search text longer than the text
        {u"ab", u"", u"x", true, u"ab"},
        {u"", u" ", u"", true, u""},
    };
    for (const row& r : rows)
        EXPECT_EQ(replace_all(r.text, r.search, r.replacement, r.ignore_case), r.expected);
}
