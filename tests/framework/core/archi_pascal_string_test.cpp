/*
 * Checks a string type that holds at most 255 characters, through assignment, concatenation,
 * comparison and guarded access. Most cases are table rows: a small helper builds the value from a
 * std::string, and to_string() brings the result back for comparison with the expected text. Text
 * that does not fit is cut without an error, while a bad index or length raises
 * Archi_except_badindex.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/core/archi_exception.h"
#include "framework/core/archi_pascal_string.h"

using namespace Archi_frame;

namespace
{
// Goes through assign(), so a longer text arrives already cut to 255 characters; the tests rely on
// this to build full values.
Archi_pascal_string pascal(const std::string& text)
{
    Archi_pascal_string p;
    p.assign(text);
    return p;
}

TEST(archi_pascal_string, assignment_cuts_to_255_characters)
{
    struct row
    {
        std::string text;
        std::string expected;
    };
    const std::string long_text = std::string(200, 'a') + std::string(100, 'b');
    // The long text has 300 characters, so the expected value is the 200 'a' and the first 55 'b'.
    // The explicit size 3 in the last row is needed because a std::string built from a bare
    // literal would stop at the NUL.
    const row rows[] = {
        {"", ""},
        {"abc", "abc"},
        {std::string(255, 'x'), std::string(255, 'x')},
        {long_text, long_text.substr(0, 255)},
        {std::string("a\0b", 3), std::string("a\0b", 3)}, // NULs are characters like any other
    };
    for (const row& r : rows)
    {
        const Archi_pascal_string p = pascal(r.text);
        EXPECT_EQ(p.length(), static_cast<std::int32_t>(r.expected.size()));
        EXPECT_EQ(p.to_string(), r.expected);
    }
    Archi_pascal_string copy;
    copy.assign(pascal("abc"));
    EXPECT_EQ(copy.to_string(), "abc");
    EXPECT_EQ(Archi_pascal_string().length(), 0);
}

TEST(archi_pascal_string, concatenation_keeps_what_fits)
{
    struct row
    {
        std::string a, b;
        std::string expected;
    };
    const std::string a200(200, 'a');
    // After 200 'a' there is room for 255 - 200 = 55 characters, exactly the 'b' part. A single
    // 'c' in a result would show that the cut came too late.
    const std::string b100 = std::string(55, 'b') + std::string(45, 'c');
    const row rows[] = {
        {"", "", ""},
        {"ab", "", "ab"},
        {"", "cd", "cd"},
        {"ab", "cd", "abcd"},
        {a200, b100, a200 + std::string(55, 'b')},
        {std::string(255, 'z'), "more", std::string(255, 'z')},
    };
    for (const row& r : rows)
    {
        const Archi_pascal_string left = pascal(r.a);
        EXPECT_EQ((left + pascal(r.b)).to_string(), r.expected);
        EXPECT_EQ((left + r.b).to_string(), r.expected);
        EXPECT_EQ(left.to_string(), r.a); // + leaves its operand alone

        Archi_pascal_string appended = pascal(r.a);
        // Captures what += returns, so that the answer is checked as well as the changed object.
        const Archi_pascal_string answered = appended += r.b;
        EXPECT_EQ(appended.to_string(), r.expected);
        EXPECT_EQ(answered.to_string(), r.expected);
        // Starts from a fresh value because the one above has already been extended.
        Archi_pascal_string appended_value = pascal(r.a);
        appended_value += pascal(r.b);
        EXPECT_EQ(appended_value.to_string(), r.expected);
    }
    Archi_pascal_string self = pascal("abc");
    // Source and destination are one object here, so the append must not read a length or
    // characters that it is itself changing.
    self += self;
    EXPECT_EQ(self.to_string(), "abcabc");
}

TEST(archi_pascal_string, comparison_needs_equal_length_and_characters)
{
    struct row
    {
        std::string a, b;
        bool equal;
    };
    const row rows[] = {
        {"", "", true},       {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "Abc", false},
        {"abc", "ab", false}, {"ab", "abc", false}, {"", "a", false},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(pascal(r.a) == r.b, r.equal) << r.a << " / " << r.b;
        EXPECT_EQ(pascal(r.a) == pascal(r.b), r.equal) << r.a << " / " << r.b;
    }
    // A text longer than 255 characters is never equal, not even to its own first 255.
    const std::string long_text(300, 'q');
    // The left side holds 255 characters and the right side 300, so the lengths differ although
    // the first 255 characters match.
    EXPECT_FALSE(pascal(long_text) == long_text);
    EXPECT_TRUE(pascal(long_text) == long_text.substr(0, 255));
}

TEST(archi_pascal_string, indexes_and_lengths_are_guarded)
{
    Archi_pascal_string p = pascal("abc");
    EXPECT_EQ(p.at(0), 'a');
    EXPECT_EQ(p.at(2), 'c');
    p.at(1) = 'X';
    EXPECT_EQ(p.to_string(), "aXc");
    // With three characters stored, 3 is the first invalid index. 255 shows that the limit is the
    // current length and not the capacity.
    for (std::int32_t bad : {-1, 3, 255})
    {
        EXPECT_THROW(p.at(bad), Archi_except_badindex) << bad;
        // std::as_const selects the const access, which needs the same guard as the writable one.
        EXPECT_THROW(std::as_const(p).at(bad), Archi_except_badindex) << bad;
    }
    for (std::int32_t bad : {-1, 256})
        EXPECT_THROW(p.set_length(bad), Archi_except_badindex) << bad;
    EXPECT_EQ(p.to_string(), "aXc"); // a refused change leaves the value as it was
    // 255 is the largest length accepted. Only the length is checked, since the test expects
    // nothing of the characters gained by growing.
    p.set_length(255);
    EXPECT_EQ(p.length(), 255);
    p.set_length(2);
    EXPECT_EQ(p.to_string(), "aX");

    try
    {
        // Index 2 was valid at the start of the test, but the length is now 2, so it must be
        // refused.
        p.at(2);
        FAIL() << "no exception";
    }
    catch (const Archi_except_badindex& e)
    {
        EXPECT_EQ(e.get_system_message(),
                  "Attempt to use invalid array index.  Error rasied by class Archi_pascal_string.");
    }
}
} // namespace
