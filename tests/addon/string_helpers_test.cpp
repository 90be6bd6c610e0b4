/*
 * Checks the narrow and wide string helpers: trimming, cutting at a character, substrings, code
 * page conversion and lower-casing. The trimming and cutting tests run tables of inputs with their
 * expected results, and a scoped trace names the failing row. The cutting rows also settle what a
 * missing, leading or trailing character gives. The conversion test differs in that it first binds
 * the host's function table.
 */
#include <gtest/gtest.h>

#include <string>

#include "addon/notes/string_helpers.h"
#include "framework/core/host_binding.h"

namespace
{
TEST(string_helpers, trim_removes_blanks_tabs_nuls_and_returns_and_line_feeds_on_request)
{
    struct row
    {
        std::string text;
        bool with_line_feeds;
        std::string left, right, both;
    };
    // Built by count, because a "\0" literal would end at its first character and give an empty
    // string.
    const std::string nul(1, '\0');
    // Trimming stops at the first character outside the set. Without line feeds, "\t a b \r\n"
    // keeps its whole right end: the final \n stops the scan before the \r is reached.
    const row rows[] = {
        {"\t a b \r\n", true, "a b \r\n", "\t a b", "a b"},
        {"\t a b \r\n", false, "a b \r\n", "\t a b \r\n", "a b \r\n"},
        {"\n x", false, "\n x", "\n x", "\n x"},
        {nul + " x" + nul, false, "x" + nul, nul + " x", "x"},
        {" \t\r", false, "", "", ""},
        {"", true, "", "", ""},
        {"a", true, "a", "a", "a"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(::testing::PrintToString(r.text) + (r.with_line_feeds ? " with LF" : ""));
        EXPECT_EQ(trim_left(r.text, r.with_line_feeds), r.left);
        EXPECT_EQ(trim_right(r.text, r.with_line_feeds), r.right);
        EXPECT_EQ(trim(r.text, r.with_line_feeds), r.both);
    }
}

TEST(string_helpers, cutting_at_the_first_character)
{
    struct row
    {
        std::string text;
        char c;
        bool flag;
        std::string up_to, from;
    };
    // With the flag the character is left out of both parts; without it both parts hold it, so
    // "key.txt" gives "key." and ".txt". If it does not occur, the first part is the whole text
    // and the second is empty.
    const row rows[] = {
        {"key.txt", '.', true, "key", "txt"},   {"key.txt", '.', false, "key.", ".txt"},
        {"key.txt", '/', false, "key.txt", ""}, {"key.txt", '/', true, "key.txt", ""},
        {"a.b.c", '.', false, "a.", ".b.c"},    {".abc", '.', true, "", "abc"},
        {"abc.", '.', true, "abc", ""},         {"", '.', false, "", ""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.text + " / " + r.c + (r.flag ? " flag" : ""));
        EXPECT_EQ(string_up_to_char(r.text, r.c, r.flag), r.up_to);
        EXPECT_EQ(string_from_char(r.text, r.c, r.flag), r.from);
        // The wide forms follow the same rules.
        const std::u16string wide(r.text.begin(), r.text.end());
        // Widening char by char is enough here because the rows hold only ASCII.
        EXPECT_EQ(string_up_to_char(wide, static_cast<char16_t>(r.c), r.flag),
                  std::u16string(r.up_to.begin(), r.up_to.end()));
        EXPECT_EQ(string_from_char(wide, static_cast<char16_t>(r.c), r.flag),
                  std::u16string(r.from.begin(), r.from.end()));
    }
}

TEST(string_helpers, cutting_at_the_last_character_never_tests_position_0)
{
    struct row
    {
        std::string text;
        char c;
        bool flag;
        std::string before, after;
    };
    // A missing character works the other way round from the first-character cut: "abc" gives an
    // empty part before and the whole text after.
    const row rows[] = {
        {"a/b/c", '/', true, "a/b", "c"}, {"a/b/c", '/', false, "a/b/", "/c"}, {"abc", '/', false, "", "abc"},
        {"abc", '/', true, "", "abc"},    {"/abc", '/', false, "/", "/abc"},   {"/abc", '/', true, "", "abc"},
        {"abc/", '/', true, "abc", ""},   {"/", '/', false, "/", "/"},         {"", '/', false, "", ""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.text + (r.flag ? " flag" : ""));
        EXPECT_EQ(string_before_last_char(r.text, r.c, r.flag), r.before);
        EXPECT_EQ(string_after_last_char(r.text, r.c, r.flag), r.after);
    }
}

TEST(string_helpers, substrings_and_right_characters)
{
    EXPECT_EQ(safe_substring("abc", 3, 1), "");
    // A start past the end gives an empty string, where std::string::substr would throw.
    EXPECT_EQ(safe_substring("abc", 7, 1), "");
    EXPECT_EQ(safe_substring("abcdef", 2, 2), "cd");
    EXPECT_EQ(safe_substring("abcdef", 4, 250), "ef");
    EXPECT_EQ(right_chars("abcdef", 2), "ef");
    EXPECT_EQ(right_chars("ab", 5), "ab");
    EXPECT_EQ(right_chars("ab", 2), "ab");
    EXPECT_EQ(right_chars("ab", 0), "");
    // A negative count returns the whole text, unlike 0, which returns nothing.
    EXPECT_EQ(right_chars("ab", -1), "ab");
}

TEST(string_helpers, conversions_use_the_hosts_ansi_code_page)
{
    Archi_frame::bind_host(vqhost_function_table());
    const std::u16string wide = u"Caf\u00e9 \u20ac";
    const std::string narrow = "Caf\xE9 \x80"; // the ANSI code page's forms of é and €
    EXPECT_EQ(to_std_string(wide), narrow);
    EXPECT_EQ(to_std_string(wide.c_str()), narrow);
    // The cast picks the pointer overload; null converts to an empty string.
    EXPECT_EQ(to_std_string(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(wide_to_std_string(wide), narrow);
    EXPECT_EQ(to_std_string(narrow), narrow);
    // The old content shows that assigning replaces the target and does not append.
    std::string target = "old";
    assign_narrow(target, wide);
    EXPECT_EQ(target, narrow);
    std::u16string wide_target = u"old";
    assign_wide(wide_target, narrow.c_str());
    EXPECT_EQ(wide_target, wide);
    EXPECT_EQ(concat_wide(u"K-", u"01"), u"K-01");
    // The narrow second part is widened through the code page before it is joined.
    EXPECT_EQ(concat_wide(u"Caf", "\xE9"), u"Caf\u00e9");
    // Letters beyond ASCII are lowered too: \xC9 becomes \xE9.
    EXPECT_EQ(lower_case_copy("Key \xC9TAGE A1"), "key \xE9tage a1");
    const std::string original = "ABC";
    EXPECT_EQ(lower_case_copy(original), "abc");
    EXPECT_EQ(original, "ABC");
}
} // namespace
