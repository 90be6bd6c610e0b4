/*
 * Holds the conversions between UTF-8 and UTF-16, and a few small text helpers, to fixed results.
 * Tables of literal pairs come first and settle what good and malformed bytes turn into. A plain
 * decoder in the test then restates the same rule, so that long generated inputs need no
 * expectations written by hand. The appending and the writing conversion are both compared with
 * that decoder on the same bytes, so a change to the rule has to be made in the tables and in the
 * decoder.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/io/xml_text.h"

using namespace Archi_frame;

TEST(xml_text, utf8_conversions_both_ways)
{
    struct case_
    {
        std::string utf8;
        std::u16string wide;
    } valid[] = {
        {"", u""},
        {"plain", u"plain"},
        {"T\xc3\xbcr", u"T\u00fcr"},
        {"\xe2\x82\xac\xef\xbf\xbd", u"\u20ac\ufffd"},
        {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    };
    for (const auto& c : valid)
    {
        EXPECT_EQ(utf8_to_wide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(wide_to_utf8(c.wide), c.utf8) << c.utf8;
    }

    // Malformed UTF-8 gives one replacement character per bad byte and never reads past the end.
    struct bad_case
    {
        std::string utf8;
        std::u16string wide;
    } malformed[] = {
        {"a\x80z", u"a\ufffdz"},                           // stray continuation byte
        {"\xc3", u"\ufffd"},                               // truncated at the end
        {"\xe2\x82", u"\ufffd\ufffd"},                     // truncated three-byte form
        {"\xc0\xaf", u"\ufffd\ufffd"},                     // overlong
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},           // encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"}, // beyond U+10FFFF
        {"\xff", u"\ufffd"},
    };
    for (const auto& c : malformed)
        EXPECT_EQ(utf8_to_wide(c.utf8), c.wide);

    // A lone surrogate cannot be written as UTF-8.
    EXPECT_EQ(wide_to_utf8(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

TEST(xml_text, blanks_indents_and_buffers)
{
    EXPECT_TRUE(is_blank_text(u""));
    EXPECT_TRUE(is_blank_text(u" \t\r\n"));
    EXPECT_FALSE(is_blank_text(u" \t.\n"));
    EXPECT_FALSE(is_blank_text(u"\u00a0")); // a no-break space is content
    EXPECT_EQ(make_indent(3), u"   ");
    EXPECT_EQ(make_indent(0), u"");
    EXPECT_EQ(make_indent(-2), u"");
    // The length is passed in and not searched for, so the zero byte in the middle has to survive.
    EXPECT_EQ(string_from_buffer("a\0b", 3), std::string("a\0b", 3));
    // A null buffer gives an empty string even when the length beside it is 4.
    EXPECT_EQ(string_from_buffer(nullptr, 4), "");
}

namespace
{
// The conversion one code point at a time, as the reader did it before runs were widened in bulk.
std::u16string reference_wide(const std::string& utf8)
{
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = p + utf8.size();
    while (p < end)
    {
        const unsigned char lead = *p;
        // Number of continuation bytes the lead byte announces. The value 4 marks a byte that
        // cannot lead: a stray continuation byte such as 0x80, or 0xF8 and above.
        const std::size_t extra = lead < 0x80             ? 0
                                  : (lead & 0xE0) == 0xC0 ? 1
                                  : (lead & 0xF0) == 0xE0 ? 2
                                  : (lead & 0xF8) == 0xF0 ? 3
                                                          : 4;
        if (extra == 0)
        {
            out.push_back(lead);
            ++p;
            continue;
        }
        // The mask narrows with the length: 0x1F, 0x0F, 0x07 for one, two and three continuation
        // bytes. For C3 BC the lead leaves 3, and (3 << 6) | 0x3C gives 0xFC.
        std::uint32_t c = lead & (0x3Fu >> extra);
        // The remaining length is tested before the loop reads p[i], so a sequence cut off at the
        // end is refused without reading past it.
        bool good = extra < 4 && static_cast<std::size_t>(end - p) > extra;
        for (std::size_t i = 1; good && i <= extra; ++i)
        {
            good = (p[i] & 0xC0) == 0x80;
            c = (c << 6) | (p[i] & 0x3Fu);
        }
        // Smallest code point that needs each length; a lower one is overlong. C0 AF decodes to
        // 0x2F, below 0x80, and is refused. The test of good must stay first below, because extra
        // can be 4, which is outside this array.
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (good && c >= minimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF))
        {
            if (c < 0x10000)
                out.push_back(static_cast<char16_t>(c));
            else
            {
                // Surrogate pair for code points above U+FFFF. U+1F600 less 0x10000 is 0xF600; its
                // upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
                out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
            p += extra + 1;
        }
        else
        {
            out.push_back(0xFFFD);
            // One byte is skipped, not the announced length, so the bytes after it are judged
            // afresh. E2 82 therefore gives two replacement characters.
            ++p;
        }
    }
    return out;
}
} // namespace

TEST(xml_text, bulk_conversion_matches_one_code_point_at_a_time)
{
    // Every sequence, good or bad, at every offset around the eight-byte words and the appending
    // function's slices, in both conversions.
    const std::string sequences[] = {"\xc3\xbc",         "\xe4\xb8\xad", "\xf0\x9f\x98\x80",  "\x80",
                                     "\xe2\x82",         "\xc0\xaf",     "\xed\xa0\x80",      "\xff",
                                     "\xf4\x90\x80\x80", "\xf0\x9f\x98", std::string("\0", 1)};
    for (const std::string& sequence : sequences)
        for (std::size_t offset : {0, 1, 7, 8, 9, 247, 248, 250, 253, 254, 255, 256, 509, 510, 511})
            for (std::size_t tail : {0, 1, 300})
            {
                // With no tail the sequence ends the input, which tests truncation at the very
                // end; with a tail, an unfinished sequence runs into a letter instead.
                const std::string utf8 = std::string(offset, 'a') + sequence + std::string(tail, 'z');
                const std::u16string expected = reference_wide(utf8);
                // The text already there must be kept, since the function appends.
                std::u16string appended = u"head";
                append_utf8_as_wide(appended, utf8.data(), utf8.size());
                EXPECT_EQ(appended, u"head" + expected) << offset;
                // One unit per byte is always room enough: a four-byte sequence needs two units,
                // shorter ones need one, and a bad byte becomes one. The returned end pointer then
                // tells how much was really written.
                std::u16string written(utf8.size(), u'#');
                const char16_t* end = write_utf8_as_wide(written.data(), utf8.data(), utf8.size());
                written.resize(static_cast<std::size_t>(end - written.data()));
                EXPECT_EQ(written, expected) << offset;
            }
}
