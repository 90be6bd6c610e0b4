/*
 * Drives name_pattern through two tables of cases, one for matching and one for the text it gives
 * back. Both tables pass "*" as the wildcard, and a failing row prints its pattern. Together they
 * pin down which pieces of a pattern survive construction: what text() shows is also all that
 * matches() compares.
 */
#include <gtest/gtest.h>

#include "framework/io/name_pattern.h"

using Archi_frame::name_pattern;

TEST(NamePattern, MatchesAsATable)
{
    // An empty pattern accepts every name here, just as "*" does. A fixed end must fit whole:
    // "*.gsm" needs four characters, so ".gs" with three fails.
    struct
    {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "", true},
        {"*", "anything", true},
        {"", "", true},
        {"", "anything", true},
        {"abc*", "abc", true},
        {"abc*", "abcdef", true},
        {"abc*", "xabc", false},
        {"*.gsm", "door.gsm", true},
        {"*.gsm", "gsm", false},
        {"*.gsm", ".gs", false},
        {"*.gsm", "door.GSM", false}, // case-sensitive
        {"*.gsm", ".gsm", true},
        {"a*b", "ab", true},
        {"a*b", "axxb", true},
        {"a*b", "a", false},
        {"a*b", "b", false},
        {"a*b", "aba", false},
        {"aa*aa", "aaa", false}, // prefix and suffix must not overlap
        {"aa*aa", "aaaa", true},
        {"*mid*", "mid", true},
        {"*mid*", "xmidy", true},
        {"*mid*", "mi", false},
        {"*mid*", "", false},
        {"a*mid*b", "amidb", true},
        {"a*mid*b", "amib", false},
        {"a*mid*b", "amidmidb", true},
        {"exact", "exact", true},
        {"exact", "exactly", false},
        {"exact", "Exact", false},
        {"a*b*c*d", "aXbYd", true}, // keeps a, b and d only
        {"a*b*c*d", "aXcYd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_pattern(c.pattern, "*").matches(c.name), c.matches)
            << "pattern " << c.pattern << " name " << c.name;
    EXPECT_TRUE(name_pattern().matches(""));
    EXPECT_TRUE(name_pattern().matches("x.y"));
}

TEST(NamePattern, TextRebuildsThePattern)
{
    // With several wildcards only the first middle piece stays: "a*b*c*d" gives back "a*b*d". The
    // empty pattern and "**" both come back as "*".
    struct
    {
        const char* pattern;
        const char* text;
    } cases[] = {{"abc*", "abc*"},   {"*abc", "*abc"},     {"*abc*", "*abc*"},
                 {"a*b*c", "a*b*c"}, {"a*b*c*d", "a*b*d"}, {"exact", "exact"},
                 {"", "*"},          {"*", "*"},           {"**", "*"}};
    for (const auto& c : cases)
        EXPECT_EQ(name_pattern(c.pattern, "*").text(), c.text) << c.pattern;
    // A default-built pattern knows no wildcard: its text is empty, and it still matches all.
    EXPECT_EQ(name_pattern().text(), "");
    const name_pattern copy = name_pattern();
    EXPECT_EQ(copy.text(), "");
    EXPECT_TRUE(copy.matches("any.name"));
}
