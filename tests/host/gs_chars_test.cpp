/*
 * Pins down the conversions between one-byte code page text and UTF-16, along with case mapping,
 * comparison, copying and the string class. The helpers widen and narrow size a buffer, call the
 * conversion and cut the result to the returned count, so tests can compare whole strings, zeros
 * included. The narrow expectations rest on one fixed code page, where bytes 0x80 to 0x9F mostly
 * stand for characters outside Latin-1.
 */
#include <gtest/gtest.h>

#include <string>

#include "GS/chars.h"
#include "GS/unistring.h"

namespace
{
std::u16string widen(const std::string& narrow)
{
    // One byte gives one unit, and the extra unit leaves room for a terminating zero. The returned
    // count leaves that zero out, so the resize drops it.
    std::u16string out(narrow.size() + 1, u'\0');
    const std::int32_t n = CHANSI2Unicode(narrow.data(), static_cast<std::int32_t>(narrow.size()), out.data(),
                                          static_cast<std::int32_t>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string narrow(const std::u16string& wide)
{
    // Two bytes per unit plus a terminator is ample: a unit gives at most one byte, and a
    // surrogate pair gives one question mark.
    std::string out(wide.size() * 2 + 1, '\0');
    const std::int32_t n = CHUnicode2ANSI(wide.data(), static_cast<std::int32_t>(wide.size()), out.data(),
                                          static_cast<std::int32_t>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}
} // namespace

TEST(AnsiCodePage, EveryByteSurvivesARoundTrip)
{
    // The 256 bytes include 0, so the conversion has to go by the passed length and not stop at a
    // zero.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string wide = widen(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(narrow(wide), all);
}

TEST(AnsiCodePage, TheSpecialBytesOfTheHighBlock)
{
    struct mapping
    {
        unsigned char byte;
        char16_t unit;
    };
    const mapping table[] = {
        {0x80, 0x20AC},
        {0x82, 0x201A},
        {0x83, 0x0192},
        {0x84, 0x201E},
        {0x85, 0x2026},
        {0x86, 0x2020},
        {0x87, 0x2021},
        {0x88, 0x02C6},
        {0x89, 0x2030},
        {0x8A, 0x0160},
        {0x8B, 0x2039},
        {0x8C, 0x0152},
        {0x8E, 0x017D},
        {0x91, 0x2018},
        {0x92, 0x2019},
        {0x93, 0x201C},
        {0x94, 0x201D},
        {0x95, 0x2022},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x98, 0x02DC},
        {0x99, 0x2122},
        {0x9A, 0x0161},
        {0x9B, 0x203A},
        {0x9C, 0x0153},
        {0x9E, 0x017E},
        {0x9F, 0x0178},
        // the unassigned bytes stand for the C1 controls of the same value
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
        // Latin-1 is its own code point
        {0xA0, 0x00A0},
        {0xE9, 0x00E9},
        {0xFF, 0x00FF},
    };
    for (const mapping& m : table)
    {
        SCOPED_TRACE(static_cast<int>(m.byte));
        EXPECT_EQ(widen(std::string(1, static_cast<char>(m.byte))), std::u16string(1, m.unit));
        EXPECT_EQ(narrow(std::u16string(1, m.unit)), std::string(1, static_cast<char>(m.byte)));
    }
}

TEST(AnsiCodePage, CharactersWithoutAByteBecomeOneQuestionMarkEach)
{
    // U+0080 and U+009F are C1 controls the code page gives other bytes to; U+4E2D is CJK;
    // U+1F600 is a surrogate pair and counts as one character; a lone surrogate is one too.
    EXPECT_EQ(narrow(u"a\u0080b\u009Fc\u4E2Dd"), "a?b?c?d");
    EXPECT_EQ(narrow(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(narrow(std::u16string{u'x', char16_t(0xD800), u'y'}), "x?y");
}

TEST(AnsiCodePage, CapacityAndTermination)
{
    char small[4] = {'#', '#', '#', '#'};
    // A length of -1 makes the conversion read up to the source's terminator. The capacity of 4
    // counts the zero, so three of the six letters are written and 3 is returned.
    EXPECT_EQ(CHUnicode2ANSI(u"abcdef", -1, small, 4), 3);
    EXPECT_STREQ(small, "abc");
    char16_t units[3] = {u'#', u'#', u'#'};
    EXPECT_EQ(CHANSI2Unicode("abcdef", -1, units, 3), 3); // full: no room for the zero
    EXPECT_EQ(std::u16string(units, 3), u"abc");
    EXPECT_EQ(CHANSI2Unicode("ab", -1, units, 3), 2);
    // This unit held 'c' after the previous call, so 0 shows that the terminator was written now.
    EXPECT_EQ(units[2], 0);
}

TEST(NarrowCase, FixedTableOverTheCodePage)
{
    struct pair_case
    {
        unsigned char lower;
        unsigned char upper;
    };
    // Three distances occur here: 0x20 for a to z and the accented letters, 0x10 for 0x9A to 0x9E,
    // and 0x60 for 0xFF, so no single offset can serve.
    const pair_case pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE},
                               {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const pair_case& p : pairs)
    {
        SCOPED_TRACE(static_cast<int>(p.lower));
        char text[2] = {static_cast<char>(p.lower), 0};
        CHtoUpper(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), p.upper);
        CHtoLower(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), p.lower);
    }
    // No case: the multiplication and division signs, sharp s, micro sign, digits.
    char fixed[] = "\xD7\xF7\xDF\xB5"
                   "1";
    // 0xD7 and 0xF7 lie 0x20 apart inside the letter ranges, so a plain range check would turn one
    // into the other.
    CHtoUpper(fixed);
    EXPECT_STREQ(fixed, "\xD7\xF7\xDF\xB5"
                        "1");
    CHtoLower(fixed);
    EXPECT_STREQ(fixed, "\xD7\xF7\xDF\xB5"
                        "1");

    char first_only[] = "abc";
    CHtoUpper(first_only, CC_Default, 1);
    EXPECT_STREQ(first_only, "Abc");
}

TEST(WideCase, LettersOfTheSupportedScripts)
{
    struct pair_case
    {
        char16_t lower;
        char16_t upper;
    };
    // The lower case letter is the odd value in pairs such as 0x0101 and 0x014B but the even one
    // in 0x013A and 0x017A, so testing the lowest bit is not enough. 0x00FF has its capital in
    // another block, at 0x0178.
    const pair_case pairs[] = {
        {u'a', u'A'},     {0x00E9, 0x00C9}, {0x00FF, 0x0178}, {0x0101, 0x0100}, {0x0107, 0x0106},
        {0x013A, 0x0139}, {0x0148, 0x0147}, {0x014B, 0x014A}, {0x0177, 0x0176}, {0x017A, 0x0179},
        {0x017E, 0x017D}, {0x0153, 0x0152}, {0x03B1, 0x0391}, {0x03C9, 0x03A9}, {0x03AC, 0x0386},
        {0x0430, 0x0410}, {0x044F, 0x042F}, {0x0451, 0x0401},
    };
    for (const pair_case& p : pairs)
    {
        SCOPED_TRACE(static_cast<int>(p.lower));
        EXPECT_EQ(GS::touupper(p.lower), p.upper);
        EXPECT_EQ(GS::toulower(p.upper), p.lower);
        EXPECT_EQ(GS::touupper(p.upper), p.upper);
        EXPECT_EQ(GS::toulower(p.lower), p.lower);
    }
    // Capital sigma has two small forms, so only this direction is checked; 0x03A3 cannot lower to
    // both.
    EXPECT_EQ(GS::touupper(0x03C2), 0x03A3); // final sigma
    for (char16_t none :
         {char16_t(0x00DF), char16_t(0x00F7), char16_t(0x0138), char16_t(0x4E2D), char16_t('1')})
    {
        EXPECT_EQ(GS::touupper(none), none);
        EXPECT_EQ(GS::toulower(none), none);
    }
}

TEST(NarrowTexts, CompareAndCopy)
{
    struct compare_case
    {
        const char* a;
        const char* b;
        std::int32_t flags;
        std::int32_t result;
    };
    // Results must be exactly -1, 0 or 1, not just have the right sign. Without the flag ABC sorts
    // before abc, since 0x41 is less than 0x61.
    const compare_case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", 0, -1},
        {"abd", "abc", 0, 1},
        {"ab", "abc", 0, -1},
        {"ABC", "abc", 0, -1},
        {"ABC", "abc", CH_IGNORE_CASE, 0},
        {"\xC9t\xE9", "\xE9T\xC9", CH_IGNORE_CASE, 0},
        {"a\xE9", "az", 0, 1}, // bytes compare unsigned
        {"", "", 0, 0},
    };
    for (const compare_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CHCompareTexts(c.a, c.b, c.flags), c.result);
    }
    char copy[8] = "zzzzzzz";
    CHCopyC("abc", copy);
    EXPECT_STREQ(copy, "abc");
}

TEST(WideTexts, CopiesAndComparison)
{
    char16_t buffer[8];
    GS::ucscpy(buffer, u"abc");
    EXPECT_EQ(GS::ucslen(buffer), 3u);
    EXPECT_EQ(GS::ucscmp(buffer, u"abc"), 0);
    EXPECT_EQ(GS::ucscmp(u"abc", u"abd"), -1);
    EXPECT_EQ(GS::ucscmp(u"\u00E9", u"z"), 1);
    EXPECT_EQ(GS::ucscmp(u"ab", u"abc"), -1);

    char16_t padded[5] = {u'#', u'#', u'#', u'#', u'#'};
    GS::ucsncpy(padded, u"ab", 4);
    // The count of 4 covers two letters and two zeros of padding; the fifth unit keeps its mark,
    // so nothing was written past the count.
    EXPECT_EQ(std::u16string(padded, 5), (std::u16string{u'a', u'b', 0, 0, u'#'}));
    GS::ucsncpy(padded, u"abcdef", 3); // cut: no terminator, as strncpy
    // The zero at index 3 is left over from the padding of the call before; this call wrote only
    // three units.
    EXPECT_EQ(std::u16string(padded, 5), (std::u16string{u'a', u'b', u'c', 0, u'#'}));
}

TEST(UniStringText, NarrowConversionAndComparison)
{
    const GS::UniString euro("\x80 5 caf\xE9");
    EXPECT_EQ(euro.ToU16(), u"\u20AC 5 caf\u00E9");
    EXPECT_EQ(euro.ToCStr(), "\x80 5 caf\xE9");
    EXPECT_EQ(GS::UniString(u"\U0001F600!").ToCStr(), "?!");
    EXPECT_TRUE(GS::UniString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(GS::UniString(static_cast<const char16_t*>(nullptr)).IsEmpty());

    GS::UniString text(u"Stra\u00DFe ");
    text += GS::UniString(u"\u00C9T\u00C9");
    EXPECT_EQ(text.ToU16(), u"Stra\u00DFe \u00C9T\u00C9");
    EXPECT_TRUE(GS::UniString(u"\u00E9t\u00E9").IsEqual(GS::UniString(u"\u00C9T\u00C9"), true));
    EXPECT_FALSE(GS::UniString(u"\u00E9t\u00E9").IsEqual(GS::UniString(u"\u00C9T\u00C9"), false));
    EXPECT_FALSE(GS::UniString(u"ab").IsEqual(GS::UniString(u"abc"), true));
    // The explicit length keeps the zero in the middle; reading up to a terminator would give 1.
    EXPECT_EQ(GS::UniString(u"a\0b", 3).GetLength(), 3u);
}
