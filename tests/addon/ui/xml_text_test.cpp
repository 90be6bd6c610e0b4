/*
 * Checks the conversion of UTF-16 text to XML text against a table. Ampersands are escaped in
 * either mode, angle brackets and quotes only when the flag asks for it.
 */
#include "addon/ui/xml_text.h"

#include <gtest/gtest.h>

namespace
{
using Archi_frame::to_xml_text;

TEST(xml_text, escapes_references_ampersand_and_markup)
{
    struct row
    {
        std::u16string text;
        bool escape_markup;
        std::u16string expected;
    };
    // Characters beyond ASCII become decimal references: U+20AC is 8364.
    const row rows[] = {
        {u"", true, u""},
        {u"a<b&c", true, u"a&lt;b&amp;c"},
        {u"a<b&c", false, u"a<b&amp;c"},
        {u"\"'>", true, u"&quot;&apos;&gt;"},
        {u"\"'>", false, u"\"'>"},
        {u"\u00E9", true, u"&#233;"},
        {u"\u20AC", true, u"&#8364;"},
        // An entity already in the text is escaped again.
        {u"&amp;", true, u"&amp;amp;"},
    };
    for (const row& r : rows)
    {
        // Copied before the call to show that the argument is left unchanged.
        const std::u16string original = r.text;
        EXPECT_EQ(to_xml_text(r.text, r.escape_markup), r.expected);
        EXPECT_EQ(r.text, original);
    }
}
} // namespace
