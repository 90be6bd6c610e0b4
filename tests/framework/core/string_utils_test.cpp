/*
 * The tests run tables of inputs through text helpers that exist for narrow code page texts and
 * for UTF-16, in many cases checking both forms against one expected value widened by a small
 * helper. They cover conversions, letter case, numbers, GUIDs, times, XML escaping and path
 * cutting. Escaped text is also given to a real XML parser, so its form is checked independently
 * of the tables. One test makes host allocations fail through a global switch, which its guard
 * object turns off again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <expat.h>
#include <string>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "GS/time.h"
#include "framework/core/string_utils.h"

using namespace Archi_frame;

namespace
{
// Widens byte by byte without a code page, so it suits expected values in plain ASCII. The step
// through unsigned char stops a byte above 127 from being sign-extended: 0xE9 would otherwise
// become 0xFFE9.
std::u16string ascii16(const std::string& text)
{
    std::u16string result;
    for (const char c : text)
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return result;
}

// Makes every host allocation fail for the lifetime of the object.
struct failing_allocations
{
    // With 0 the first host allocation already fails. Texts needed as input must therefore be
    // ready before the object is made.
    failing_allocations() { vqhost::set_allocation_failure_after(0); }
    ~failing_allocations() { vqhost::set_allocation_failure_after(-1); }
};

// Puts the text inside one element, since an XML document needs a root, and reports whether the
// parser accepts it. The final argument 1 of the parse call marks the end of the input, so an
// unfinished document counts as an error.
bool parses_as_xml_text(const std::string& escaped)
{
    const std::string document = "<t>" + escaped + "</t>";
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}
} // namespace

// ---- Conversions ----

TEST(string_utils, code_page_conversions_both_ways)
{
    // Byte 0x80 is the euro sign U+20AC and 0x9F is U+0178, so these bytes go through the code
    // page table and are not simply widened to U+0080 and U+009F.
    EXPECT_EQ(to_wide("caf\xE9 \x80 \x9F"), u"caf\u00E9 \u20AC \u0178");
    EXPECT_EQ(to_narrow(u"caf\u00E9 \u20AC \u0178"), "caf\xE9 \x80 \x9F");
    EXPECT_EQ(to_wide_c("\xE9t\xE9"), u"\u00E9t\u00E9");
    EXPECT_EQ(to_narrow_c(u"\u00E9t\u00E9"), "\xE9t\xE9");
    EXPECT_EQ(to_wide(""), u"");
    EXPECT_EQ(to_narrow(u""), "");

    // Plain copies, and null C strings taken as the empty text.
    EXPECT_EQ(make_string("abc"), "abc");
    // The copy functions are called with a string object and with a C text, so both overloads are
    // covered.
    EXPECT_EQ(copy_string(std::string("abc")), "abc");
    EXPECT_EQ(copy_string("abc"), "abc");
    EXPECT_EQ(make_wide_string(u"\u20AC1"), u"\u20AC1");
    EXPECT_EQ(copy_wide_string(std::u16string(u"x")), u"x");
    EXPECT_EQ(copy_wide_string(u"x"), u"x");
    EXPECT_EQ(make_string(nullptr), "");
    EXPECT_EQ(to_wide_c(nullptr), u"");
    EXPECT_EQ(to_narrow_c(nullptr), "");
    EXPECT_EQ(make_wide_string(nullptr), u"");
}

// The conversion into a reused text answers what the one that makes a text answers, whatever the
// text held before: longer, shorter or the same.
TEST(string_utils, conversion_into_a_reused_text_answers_the_same)
{
    // The reused text starts at 300 characters, longer than the inputs below, so the first
    // conversion must shorten it. It is then carried from one input to the next, which makes it
    // shrink to nothing and grow again.
    std::string out = std::string(300, 'x');
    for (const std::u16string& text :
         {std::u16string(u"caf\u00E9 \u20AC \u0178"), std::u16string(u""), std::u16string(u"\u4E2D\U0001F600!"),
          std::u16string(u"cut\0after", 9), std::u16string(200, u'\u00E9'), std::u16string(u"ab")})
    {
        // The inputs include characters the code page does not have and a text with a zero in the
        // middle. The test fixes no bytes for them, just that both forms agree and nothing of the
        // former content remains.
        convert_to_narrow(text, out);
        EXPECT_EQ(out, convert_to_narrow(text));
    }
}

TEST(string_utils, every_non_zero_byte_survives_the_round_trip)
{
    std::string all;
    // The range includes bytes such as 0x81 to which the Windows code page assigns no character.
    // They must still come back unchanged, alone and as part of a longer text.
    for (int b = 1; b < 256; ++b)
    {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(to_narrow(to_wide(one)), one) << "byte " << b;
        all += one;
    }
    EXPECT_EQ(to_narrow(to_wide(all)), all);
}

TEST(string_utils, buffers_come_from_the_host_memory_manager)
{
    const std::string narrow = "abc";
    const std::u16string wide = u"abc";
    // Made after the two inputs. Each call below must report the failed allocation by an exception
    // and not return a shortened or empty text.
    failing_allocations failing;
    EXPECT_THROW(to_wide(narrow), GS::OutOfMemoryException);
    EXPECT_THROW(to_narrow(wide), GS::OutOfMemoryException);
    EXPECT_THROW(convert_to_upper(narrow), GS::OutOfMemoryException);
    EXPECT_EQ(narrow, "abc");
}

// ---- Letter case ----

TEST(string_utils, letter_case)
{
    // The pair 0xFF and 0x9F shows that case follows the code page: subtracting 0x20 works for
    // 0xE9 to 0xC9 but would turn 0xFF into 0xDF, a different letter.
    EXPECT_EQ(convert_to_upper("abc xyz \xE9\xFF"), "ABC XYZ \xC9\x9F");
    EXPECT_EQ(convert_to_lower("ABC XYZ \xC9\x9F"), "abc xyz \xE9\xFF");
    EXPECT_EQ(capitalize_first("hello world"), "Hello world");
    EXPECT_EQ(capitalize_first("\xE9t\xE9"), "\xC9t\xE9");
    EXPECT_EQ(capitalize_first(""), "");
    EXPECT_EQ(convert_to_upper(""), "");

    // U+0101 has no byte in the code page, so the wide functions cannot work by way of the narrow
    // ones.
    EXPECT_EQ(wide_to_upper(u"abc \u00E9 \u0101"), u"ABC \u00C9 \u0100");
    EXPECT_EQ(wide_to_lower(u"ABC \u00C9 \u0100"), u"abc \u00E9 \u0101");
    EXPECT_EQ(wide_capitalize_first(u"\u00E9lan vital"), u"\u00C9lan vital");
    EXPECT_EQ(wide_capitalize_first(u""), u"");
}

// ---- Numbers to text ----

TEST(string_utils, numbers_print_in_the_fixed_formats)
{
    struct row
    {
        std::string narrow;
        std::u16string wide;
        std::string expected;
    };
    // Reals drop trailing zeros and switch to an exponent for very large or small values. A float
    // shows six significant digits, so 1234567 becomes 1.23457e+06. The value 0xC281668B has its
    // high bit set and would print as -1031706997 if it were taken as signed.
    const row rows[] = {
        {int_to_string(0), int_to_wide(0), "0"},
        {int_to_string(-5), int_to_wide(-5), "-5"},
        {int_to_string(INT32_MIN), int_to_wide(INT32_MIN), "-2147483648"},
        {int64_to_string(-5), int64_to_wide(-5), "-5"},
        {int64_to_string(INT64_MIN), int64_to_wide(INT64_MIN), "-9223372036854775808"},
        {int64_to_string(INT64_MAX), int64_to_wide(INT64_MAX), "9223372036854775807"},
        {real_to_string(0.1), real_to_wide(0.1), "0.1"},
        {real_to_string(1.0 / 3.0), real_to_wide(1.0 / 3.0), "0.33333333333333"},
        {real_to_string(-2.5e20), real_to_wide(-2.5e20), "-2.5e+20"},
        {real_to_string(1e-5), real_to_wide(1e-5), "1e-05"},
        {float_to_string(1.0f), float_to_wide(1.0f), "1"},
        {float_to_string(0.1f), float_to_wide(0.1f), "0.1"},
        {float_to_string(1234567.0f), float_to_wide(1234567.0f), "1.23457e+06"},
        // Unsigned 32-bit values, the high bit included.
        {ulong_to_string(0), ulong_to_wide(0), "0"},
        {ulong_to_string(4294967295u), ulong_to_wide(4294967295u), "4294967295"},
        {ulong_to_string(0xC281668Bu), ulong_to_wide(0xC281668Bu), "3263260299"},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(r.narrow, r.expected);
        EXPECT_EQ(r.wide, ascii16(r.expected)) << r.expected;
    }
}

// ---- Text to numbers ----

TEST(string_utils, text_to_integers_follows_the_c_library)
{
    struct row
    {
        const char* text;
        std::int32_t expected;
    };
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without a number gives 0. The result 0 therefore does not tell "abc" from
    // "0".
    const row rows[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -7 ", -7},
        {"+42", 42},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Out of the 32-bit range the result saturates, as the C library does for a 32-bit long.
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(string_to_long(r.text), r.expected) << r.text;
        EXPECT_EQ(wide_to_long(ascii16(r.text)), r.expected) << r.text;
    }
}

TEST(string_utils, text_to_reals_follows_the_c_library)
{
    // The third field is the number of characters used, leading blanks included: in "  2.5e1x" two
    // blanks and five characters make 7. It is 0 when no number was found.
    struct row
    {
        const char* text;
        double expected;
        std::size_t consumed;
    };
    const row rows[] = {
        {"  2.5e1x", 25.0, 7}, {"abc", 0.0, 0},  {"", 0.0, 0},
        {"-0.5kg", -0.5, 4},   {".25", 0.25, 3}, {"1.2.3", 1.2, 3},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(string_to_real(r.text), r.expected);
        EXPECT_EQ(wide_string_to_real(ascii16(r.text)), r.expected);

        char* end = nullptr;
        EXPECT_EQ(text_to_real(r.text, &end), r.expected);
        // The end pointer must lie in the caller's own text, even if the function works on a
        // converted copy inside.
        EXPECT_EQ(end, r.text + r.consumed);

        // Kept in a variable because the end pointer refers into it; a temporary would be gone
        // before the comparison.
        const std::u16string wide = ascii16(r.text);
        char16_t* wide_end = nullptr;
        EXPECT_EQ(wide_to_real(wide.c_str(), &wide_end), r.expected);
        EXPECT_EQ(wide_end, wide.c_str() + r.consumed);
    }
}

TEST(string_utils, numeric_text_test)
{
    struct row
    {
        const char* text;
        bool integer_only;
        bool expected;
    };
    // Accepted are an optional leading minus and then digits, with dots allowed unless only
    // integers are wanted. The dots are not counted and digits are not required, so "1.2.3", "-"
    // and the empty text pass. Plus signs, blanks and exponents do not.
    const row rows[] = {
        {"", false, true},     {"", true, true},     {"-", false, true},     {"-", true, true},
        {"-12", true, true},   {"0123", true, true}, {"1.2.3", false, true}, {"1.2.3", true, false},
        {"-.5", false, true},  {".5", true, false},  {"+1", false, false},   {" 1", false, false},
        {"1e5", false, false}, {"1-", false, false}, {"--1", false, false},  {"1 ", true, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(is_numeric_text(r.text, r.integer_only), r.expected)
            << '"' << r.text << "\" integer_only=" << r.integer_only;
}

// ---- GUIDs and times ----

TEST(string_utils, guid_and_time_texts_are_the_hosts)
{
    // Braces are optional on input and absent in the result, and the letters come out in upper
    // case.
    EXPECT_EQ(canonical_guid_text("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"),
              "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(canonical_guid_text("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
              "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(guid_text_wide("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
              u"6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Text the host cannot read as a GUID gives the empty text, not the null GUID's.
    for (const char* bad : {"not a guid", "", "6f9619ff-8b86-d011-b42d-00c04fc964f",
                            "6f9619ff8b86d011b42d00c04fc964ff", "6f9619ff-8b86-d011-b42d-00c04fc964ff ",
                            "6f9619ff-8b86-d011-b42d-00c04fc964fg", static_cast<const char*>(nullptr)})
    {
        // A null pointer must not be streamed as a C text, so the message uses a word in its
        // place.
        EXPECT_EQ(canonical_guid_text(bad), "") << (bad != nullptr ? bad : "null");
        EXPECT_EQ(guid_text_wide(bad), u"") << (bad != nullptr ? bad : "null");
    }
    // The null GUID is valid input and keeps its own text, which is why unreadable input needs the
    // empty text as a separate answer.
    EXPECT_EQ(canonical_guid_text("00000000-0000-0000-0000-000000000000"),
              "00000000-0000-0000-0000-000000000000");

    EXPECT_EQ(time_to_string(0, 0), "1970-01-01 00:00:00");
    // The year 1970 had 365 days, so this is 1 January 1971 at 01:01:01. The short time format
    // leaves out the seconds.
    const GSTime new_year_1971 = 365u * 86400u + 3661u;
    EXPECT_EQ(time_to_string(new_year_1971, TI_LONG_DATE_FORMAT | TI_SHORT_TIME_FORMAT),
              "1 January 1971 01:01");
    EXPECT_EQ(time_to_wide(new_year_1971, TI_SHORT_DATE_FORMAT), u"1971-01-01");
}

// ---- XML text ----

TEST(string_utils, xml_escape_narrow)
{
    struct row
    {
        std::string text;
        bool escape_all;
        std::string expected;
    };
    // The ampersand is escaped in both modes, while quotes, apostrophes and angle brackets are
    // escaped only when the flag is set. Illegal controls become the reference for U+FFFD, 65533.
    // The text with a zero inside is given a length of 3, as it would otherwise end after the
    // first letter.
    const row rows[] = {
        {"a<b&c", false, "a<b&amp;c"},
        {"a<b&c", true, "a&lt;b&amp;c"},
        {"\"'<>", false, "\"'<>"},
        {"\"'<>", true, "&quot;&apos;&lt;&gt;"},
        {"&amp;", false, "&amp;amp;"},
        // Bytes above 127 are written as their ANSI byte value.
        {"\x80", false, "&#128;"},
        {"caf\xE9", true, "caf&#233;"},
        {"\xFF", false, "&#255;"},
        // Tab, line feed, carriage return and DEL are legal XML; other controls are not.
        {"\t\n\r\x7F", false, "\t\n\r\x7F"},
        {"a\x01"
         "b",
         false, "a&#65533;b"},
        {"\x08\x0B\x0C\x0E\x1F", true, "&#65533;&#65533;&#65533;&#65533;&#65533;"},
        {std::string("a\0b", 3), false, "a&#65533;b"},
        {"", true, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(xml_escape(r.text, r.escape_all), r.expected) << r.expected;
}

TEST(string_utils, xml_escape_wide_writes_one_reference_per_code_point)
{
    struct row
    {
        std::u16string text;
        bool escape_all;
        std::string expected;
    };
    // A surrogate pair gives one number: D83D DE00 is 0x10000 + 0x3D * 1024 + 0x200 = 128512. The
    // euro sign is 8364 here, its code point, where the narrow form writes the byte value 128.
    const row rows[] = {
        {u"a<b&c", false, "a<b&amp;c"},
        {u"a<b&c", true, "a&lt;b&amp;c"},
        {u"\"'<>", true, "&quot;&apos;&lt;&gt;"},
        {u"\u00E9", false, "&#233;"},
        {u"\u20AC", false, "&#8364;"},
        {u"\U0001F600", false, "&#128512;"},
        {u"x\U0010FFFFy", false, "x&#1114111;y"},
        {u"\uFFFD", false, "&#65533;"},
        // Lone or reversed surrogates and the two non-characters become U+FFFD.
        {u"\xD83Dx", false, "&#65533;x"},
        {u"a\xD83D", false, "a&#65533;"},
        {u"\xDE00", false, "&#65533;"},
        {u"\xDE00\xD83D", false, "&#65533;&#65533;"},
        {u"\uFFFE\uFFFF", false, "&#65533;&#65533;"},
        {u"\t\n\r\x7F", false, "\t\n\r\x7F"},
        {std::u16string(u"\0\x01\x0B\x1F", 4), false, "&#65533;&#65533;&#65533;&#65533;"},
    };
    for (const row& r : rows)
        EXPECT_EQ(xml_escape_wide(r.text, r.escape_all), ascii16(r.expected)) << r.expected;
}

// Whatever the text, the escaped form is ASCII that an XML parser accepts as element content.
TEST(string_utils, escaped_text_is_always_well_formed_xml)
{
    std::u16string every_unit;
    // The counter is wider than a code unit, because a 16-bit one would wrap after 0xFFFF and
    // never end the loop. In this sequence most surrogates stand without a partner, but DBFF
    // followed by DC00 forms a valid pair.
    for (std::uint32_t u = 0; u <= 0xFFFF; ++u)
        every_unit.push_back(static_cast<char16_t>(u));
    every_unit += u"\U0001F600";
    const std::u16string wide = xml_escape_wide(every_unit, true);
    std::string ascii;
    for (const char16_t c : wide)
    {
        // Stops before the cast below could cut a larger unit down to a harmless character.
        ASSERT_LT(c, 128u);
        ascii.push_back(static_cast<char>(c));
    }
    EXPECT_TRUE(parses_as_xml_text(ascii));

    // The narrow form goes through the same check with all 256 byte values, zero and the other
    // controls included.
    std::string every_byte;
    for (int b = 0; b < 256; ++b)
        every_byte.push_back(static_cast<char>(b));
    const std::string narrow = xml_escape(every_byte, true);
    for (const char c : narrow)
        ASSERT_LT(static_cast<unsigned char>(c), 128u);
    EXPECT_TRUE(parses_as_xml_text(narrow));
}

TEST(string_utils, xml_unescape_handles_the_five_entities_in_order)
{
    struct row
    {
        const char* text;
        const char* expected;
    };
    // The ampersand entity is replaced before the one for "<", so "&amp;lt;" first becomes "&lt;"
    // and then "<". In "&amp;amp;" the ampersand just made is not combined again with the text
    // behind it. Numeric references and entities without a semicolon stay as they are.
    const row rows[] = {
        {"&lt;a&gt; &apos;b&quot; &amp;", "<a> 'b\" &"},
        {"&amp;lt;", "<"},
        {"&amp;amp;", "&amp;"},
        {"&&amp;", "&&"},
        {"&#65;", "&#65;"},
        {"&lt", "&lt"},
        {"", ""},
    };
    for (const row& r : rows)
    {
        EXPECT_EQ(xml_unescape(r.text), r.expected) << r.text;
        EXPECT_EQ(xml_unescape_wide(ascii16(r.text)), ascii16(r.expected)) << r.text;
    }
    // Characters outside ASCII pass through the wide form unchanged next to a replaced entity.
    EXPECT_EQ(xml_unescape_wide(u"\u20AC&lt;\u00E9"), u"\u20AC<\u00E9");
}

// ---- Paths ----

TEST(string_utils, strip_path_levels_cuts_components_in_place)
{
    struct row
    {
        const char* path;
        std::int32_t levels;
        const char* expected;
    };
    // A cut removes the last component and keeps the backslash before it. A backslash at the end
    // belongs to the component in front: "C:\a\b\" becomes "C:\a\". With two levels "C:\a" first
    // becomes "C:\" and then empty, as no backslash is left to stop at.
    const row rows[] = {
        {"C:\\a\\b\\c.txt", 1, "C:\\a\\b\\"},
        {"C:\\a\\b\\c.txt", 2, "C:\\a\\"},
        {"C:\\a\\b\\c.txt", 3, "C:\\"},
        {"C:\\a\\b\\", 1, "C:\\a\\"},
        {"C:\\a", 2, ""},
        {"file.txt", 1, ""},
        // More levels than components: nothing, or the leading backslash.
        {"\\a", 3, "\\"},
        {"\\", 1, "\\"},
        {"C:\\a\\b", INT32_MAX, ""},
        {"", 1, ""},
        {"", 5, ""},
        // A level count below 1 leaves the path as it is.
        {"C:\\a\\b", 0, "C:\\a\\b"},
        {"C:\\a\\b", -3, "C:\\a\\b"},
    };
    for (const row& r : rows)
    {
        std::string path = r.path;
        std::string& result = strip_path_levels(path, r.levels);
        // The result is the argument itself and not a copy, so callers may use either, and the
        // path they passed in has changed.
        EXPECT_EQ(&result, &path);
        EXPECT_EQ(path, r.expected) << r.path << " levels " << r.levels;
    }
}
