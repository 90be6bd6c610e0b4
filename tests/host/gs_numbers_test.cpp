/*
 * Checks the wide number parsers and formatters of GS against fixed expectations. Parsing cases
 * sit in tables that a loop walks, comparing both the value and the end position, while most
 * formatting cases go through print, which also checks the returned length. comma_locale changes
 * process-wide state, and its destructor puts the numeric locale back before the next test runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "GS/chars.h"

namespace
{
// The text must fit 255 units and a terminator. The returned count becomes the string's length, so
// it is first compared with ucslen, which also catches an embedded zero.
std::u16string print(const char16_t* format, ...)
{
    char16_t buffer[256];
    va_list args;
    va_start(args, format);
    const std::int32_t n = GS::vsnuprintf(buffer, 256, format, args);
    va_end(args);
    EXPECT_EQ(static_cast<std::size_t>(n), GS::ucslen(buffer));
    return std::u16string(buffer, static_cast<std::size_t>(n));
}

// Switches LC_NUMERIC to a locale with a decimal comma for the test's lifetime. When none is
// installed, one is compiled into a temporary folder with localedef, if the system has it.
class comma_locale
{
  public:
    comma_locale()
    {
        // Copied into a string because a later setlocale call may overwrite the text it returned.
        previous = std::setlocale(LC_NUMERIC, nullptr);
        if (try_names())
            return;
        folder = std::filesystem::temp_directory_path() / ("vq-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
        {
            // glibc looks in LOCPATH for compiled locales, so the names are tried again once it is
            // set. If that fails too, active stays false and the test is skipped.
            setenv("LOCPATH", folder.c_str(), 1);
            try_names();
        }
    }
    ~comma_locale()
    {
        std::setlocale(LC_NUMERIC, previous.c_str());
        if (!folder.empty())
        {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(folder);
        }
    }
    bool active = false;

  private:
    bool try_names()
    {
        // A locale can load and still use a point, so the decimal character decides, not the name.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
                return active = true;
        return false;
    }
    std::string previous;
    std::filesystem::path folder;
};
} // namespace

TEST(WideNumbers, ParseLikeTheCLibraryInTheCLocale)
{
    struct parse_case
    {
        const char16_t* text;
        double value;
        std::size_t consumed;
    };
    // consumed counts leading blanks: "  2.5e1x" has 2 blanks and 5 number units, so 7. An
    // exponent without digits is given back, so "1e+" ends after 1 unit. Text without a number
    // reports 0, even after a blank.
    const parse_case cases[] = {
        {u"  2.5e1x", 25.0, 7}, {u"abc", 0.0, 0},     {u"-0.5", -0.5, 4}, {u"+.5", 0.5, 3},
        {u"\t\n12", 12.0, 4},   {u"1e", 1.0, 1},      {u"1e+", 1.0, 1},   {u"3.", 3.0, 2},
        {u"0x1p3", 0.0, 1}, // no hexadecimal floats
        {u"inf", 0.0, 0},       {u"nan", 0.0, 0},     {u"-", 0.0, 0},     {u" .", 0.0, 0},
        {u"1,5", 1.0, 1},       {u"7\u00E9", 7.0, 1}, // stops at the first non-ASCII unit
        {u"", 0.0, 0},
    };
    for (const parse_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.text + GS::ucslen(c.text)));
        char16_t* end = nullptr;
        EXPECT_EQ(GS::ucstod(c.text, &end), c.value);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.consumed);
    }
}

TEST(WideNumbers, OutOfRangeFollowsStrtod)
{
    char16_t* end = nullptr;
    const char16_t* huge = u"1e400 ";
    EXPECT_EQ(GS::ucstod(huge, &end), HUGE_VAL);
    EXPECT_EQ(end, huge + 5);
    EXPECT_EQ(GS::ucstod(u"-1e400", nullptr), -HUGE_VAL);
    // The exponent does not fit 32 bits, so collecting it in an int without a cap would wrap.
    EXPECT_EQ(GS::ucstod(u"123456789e99999999999999", nullptr), HUGE_VAL);
    EXPECT_EQ(GS::ucstod(u"1e-400", nullptr), 0.0);
    EXPECT_EQ(GS::ucstod(u"0.00001e-400", nullptr), 0.0);
}

TEST(WideNumbers, IntegersWithEndPositionAndLimits)
{
    struct long_case
    {
        const char16_t* text;
        int base;
        long value;
        std::size_t consumed;
    };
    // Out-of-range values are clamped, yet the end still moves past every digit: 20 nines consume
    // 20 units and leave the x. The limits assume a 64-bit long.
    const long_case cases[] = {
        {u" 12abc", 10, 12, 3},
        {u"abc", 10, 0, 0},
        {u"-42", 10, -42, 3},
        {u"+7", 10, 7, 2},
        {u"0x10", 10, 0, 1},
        {u"0x10", 0, 0, 1}, // decimal only: no prefixes
        {u"ff", 16, 255, 2},
        {u"9223372036854775807", 10, LONG_MAX, 19},
        {u"-9223372036854775808", 10, LONG_MIN, 20},
        {u"99999999999999999999x", 10, LONG_MAX, 20},
        {u"-99999999999999999999", 10, LONG_MIN, 21},
        {u"12", 1, 0, 0},
    };
    for (const long_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text, c.text + GS::ucslen(c.text)));
        char16_t* end = nullptr;
        EXPECT_EQ(GS::ucstol(c.text, &end, c.base), c.value);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.consumed);
    }
}

TEST(WideNumbers, IndependentOfTheProcessLocale)
{
    comma_locale locale;
    if (!locale.active)
        GTEST_SKIP() << "no locale with a decimal comma is available";
    char16_t* end = nullptr;
    // A parser that followed the locale would stop at the point with 2; here the comma ends the
    // number after 3 units.
    const char16_t* text = u"2.5,7";
    EXPECT_EQ(GS::ucstod(text, &end), 2.5);
    EXPECT_EQ(end, text + 3);
    EXPECT_EQ(print(u"%g|%.14g", 2.5, 0.1), u"2.5|0.1");
}

TEST(WideFormat, ConversionsOfTheSystem)
{
    EXPECT_EQ(print(u"%i", -5), u"-5");
    EXPECT_EQ(print(u"%d|%u|%lu", 42, 4294967295u, 4294967295ul), u"42|4294967295|4294967295");
    EXPECT_EQ(print(u"%lli", -9223372036854775807ll - 1), u"-9223372036854775808");
    EXPECT_EQ(print(u"%.6g", static_cast<double>(1.0f)), u"1");
    EXPECT_EQ(print(u"%.6g", 1234567.0), u"1.23457e+06");
    EXPECT_EQ(print(u"%.14g", 0.1), u"0.1");
    EXPECT_EQ(print(u"%.14g", 1.0 / 3.0), u"0.33333333333333");
    EXPECT_EQ(print(u"%g", 2.5), u"2.5");
}

TEST(WideFormat, TextsWidthsAndLiterals)
{
    // Narrow %s arguments are ANSI text; %ls is UTF-16; literal non-ASCII units pass unchanged.
    EXPECT_EQ(print(u"\u00C4 %s | %ls", "caf\xE9 \x80", u"\u4E2D\U0001F600"),
              u"\u00C4 caf\u00E9 \u20AC | \u4E2D\U0001F600");
    // 2.25 is an exact tie and rounds to the even digit, 2.2, before zeros fill width 5. The *
    // takes its width, 3, from the arguments.
    EXPECT_EQ(print(u"[%5s][%-4d][%05.1f][%*d]", "ab", 7, 2.25, 3, 9), u"[   ab][7   ][002.2][  9]");
    EXPECT_EQ(print(u"[%4ls][%-4ls][%.2ls]", u"ab", u"ab", u"abc"), u"[  ab][ab  ][ab]");
    EXPECT_EQ(print(u"100%% %c%lc", 'x', 0x20AC), u"100% x\u20AC");
    EXPECT_EQ(print(u"%x %X %o", 255u, 255u, 8u), u"ff FF 10");
}

TEST(WideFormat, CutsAtTheCapacity)
{
    char16_t buffer[5] = {u'#', u'#', u'#', u'#', u'#'};
    // The return value counts the units stored, 4 of the 9 in 12345-abc, and not the full length
    // as C's snprintf does.
    EXPECT_EQ(GS::snuprintf(buffer, 5, u"%i-%s", 12345, "abc"), 4);
    EXPECT_EQ(std::u16string(buffer), u"1234");
    EXPECT_EQ(GS::snuprintf(buffer, 1, u"abc"), 0);
    EXPECT_EQ(buffer[0], 0);
    buffer[0] = u'#';
    EXPECT_EQ(GS::snuprintf(buffer, 0, u"abc"), 0);
    EXPECT_EQ(buffer[0], u'#');
}
