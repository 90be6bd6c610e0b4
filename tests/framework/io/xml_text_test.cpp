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
    EXPECT_EQ(string_from_buffer("a\0b", 3), std::string("a\0b", 3));
    EXPECT_EQ(string_from_buffer(nullptr, 4), "");
}
