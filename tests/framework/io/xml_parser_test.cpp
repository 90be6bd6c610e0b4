#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "framework/io/xml_text.h"

using namespace Archi_frame;

namespace
{
std::unique_ptr<xml_node> parse(const std::string& bytes)
{
    xml_parser parser;
    return std::unique_ptr<xml_node>(parser.parse_buffer(bytes.data(), bytes.size()));
}

// Parses text that must be rejected; answers what went to the standard error stream.
std::string rejection_of(const std::string& bytes)
{
    testing::internal::CaptureStderr();
    const auto root = parse(bytes);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(root, nullptr) << bytes;
    return printed;
}

// Asserts that two trees hold the same names, kinds, texts and attributes in the same order.
void expect_same_tree(const xml_node& a, const xml_node& b)
{
    EXPECT_EQ(a.get_name(), b.get_name());
    EXPECT_EQ(a.get_kind(), b.get_kind());
    EXPECT_EQ(a.get_value(), b.get_value());
    ASSERT_EQ(a.attribute_count(), b.attribute_count());
    for (std::int32_t i = 0; i < a.attribute_count(); ++i)
    {
        EXPECT_EQ(a.get_attribute(i)->get_name(), b.get_attribute(i)->get_name());
        EXPECT_EQ(a.get_attribute(i)->get_value(), b.get_attribute(i)->get_value());
    }
    ASSERT_EQ(a.child_count(), b.child_count());
    for (std::int32_t i = 0; i < a.child_count(); ++i)
        expect_same_tree(*a.get_child(i), *b.get_child(i));
}
} // namespace

TEST(xml_reader, builds_the_tree_in_document_order)
{
    const auto root = parse("<?xml version=\"1.0\"?>\n<!-- comment -->\n"
                            "<ns:Root a=\"1\" b='2'>\n"
                            "   <First><?pi data?>one</First>\n"
                            "   <Second x=\"y\"><Inner>i</Inner></Second>\n"
                            "   <Empty/>\n"
                            "</ns:Root>\n");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name(), u"ns:Root");
    EXPECT_EQ(root->get_parent(), nullptr);
    // Indentation between the children is layout, not text.
    EXPECT_EQ(root->get_kind(), xml_node::kind_element);
    EXPECT_EQ(root->get_value(), u"");
    ASSERT_EQ(root->attribute_count(), 2);
    EXPECT_EQ(root->get_attribute(1)->get_name(), u"b");
    EXPECT_EQ(root->get_attribute(1)->get_value(), u"2");

    ASSERT_EQ(root->child_count(), 3);
    EXPECT_EQ(root->get_child(0)->get_name(), u"First");
    EXPECT_EQ(root->get_child(0)->get_value(), u"one");
    const xml_node* second = root->get_child(1);
    EXPECT_EQ(second->get_parent(), root.get());
    EXPECT_EQ(second->get_kind(), xml_node::kind_element);
    ASSERT_EQ(second->child_count(), 1);
    EXPECT_EQ(second->get_child(0)->get_parent(), second);
    EXPECT_EQ(second->get_child(0)->get_value(), u"i");

    // An empty element has no text, so read_value passes it over.
    EXPECT_EQ(root->get_child(2)->get_kind(), xml_node::kind_element);
    std::u16string out = u"unchanged";
    EXPECT_FALSE(root->read_value(u"Empty", out));
    EXPECT_TRUE(root->read_value(u"First", out));
    EXPECT_EQ(out, u"one");
}

TEST(xml_reader, keeps_element_text_as_written)
{
    struct case_
    {
        const char* document;
        std::int32_t kind;
        std::u16string text;
    } cases[] = {
        // A text that begins with a tab was dropped whole, losing its words.
        {"<a>\tword</a>", xml_node::kind_text, u"\tword"},
        {"<a>line one\n\tline two</a>", xml_node::kind_text, u"line one\n\tline two"},
        {"<a>one\r\ntwo&#13;&#10;three</a>", xml_node::kind_text, u"one\ntwo\r\nthree"},
        {"<a>\n  \t\n</a>", xml_node::kind_element, u""},
        {"<a></a>", xml_node::kind_element, u""},
        {"<a x='1'/>", xml_node::kind_element, u""},
        {"<a>x<b/>\n  <c/>y</a>", xml_node::kind_text, u"xy"},
        // Blanks before the content of a stretch belong to it; so do those of a second stretch.
        {"<a>\n  x\n</a>", xml_node::kind_text, u"\n  x\n"},
        {"<a>\r\n\r\n \t&#32;\r\nx</a>", xml_node::kind_text, u"\n\n \t \nx"},
        {"<a>x<b/>\r\n \r\n<c/>\r\n\ty</a>", xml_node::kind_text, u"x\n\ty"},
        {"<a>x\n<b>\n</b>\ny&amp;</a>", xml_node::kind_text, u"x\n\ny&"},
        {"<a>&lt;b&gt; &amp; &quot;&apos;</a>", xml_node::kind_text, u"<b> & \"'"},
        // CDATA is taken literally; references in it are not decoded a second time.
        {"<a><![CDATA[&lt;&#65; rest]]></a>", xml_node::kind_text, u"&lt;&#65; rest"},
        {"<a>&#65;&#x42;</a>", xml_node::kind_text, u"AB"},
        // UTF-8 becomes UTF-16 directly, whatever the ANSI code page holds.
        {"<a>T\xc3\xbcr \xc5\x99 \xe4\xb8\xad \xf0\x9f\x98\x80</a>", xml_node::kind_text,
         u"T\u00fcr \u0159 \u4e2d \U0001F600"},
        {"<a>\xc3\xa9t\xc3\xa9</a>", xml_node::kind_text, u"\u00e9t\u00e9"},
        {"<a>T&#252;r &#x159;</a>", xml_node::kind_text, u"T\u00fcr \u0159"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>T\xfcr</a>", xml_node::kind_text, u"T\u00fcr"},
    };
    for (const auto& c : cases)
    {
        const auto root = parse(c.document);
        ASSERT_NE(root, nullptr) << c.document;
        EXPECT_EQ(root->get_kind(), c.kind) << c.document;
        EXPECT_EQ(root->get_value(), c.text) << c.document;
    }
}

// Texts of many pieces (one per line and reference) that outgrow the memory blocks of the document,
// between elements whose blank layout is dropped.
TEST(xml_reader, keeps_long_texts_of_many_pieces_whole)
{
    std::string document = "<a>\r\n";
    std::u16string expected;
    for (int i = 0; i < 40000; ++i)
    {
        document += "line &#252;&amp; " + std::to_string(i) + "\r\n";
        expected += u"line \u00fc& " + utf8_to_wide(std::to_string(i)) + u"\n";
    }
    document += "<b>\r\n  <c>t</c>\r\n</b>\r\n</a>";
    const auto root = parse(document);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_value(), u"\n" + expected);
    ASSERT_EQ(root->child_count(), 1);
    const xml_node& b = *root->get_child(0);
    EXPECT_EQ(b.get_kind(), xml_node::kind_element);
    EXPECT_EQ(b.get_value(), u"");
    ASSERT_EQ(b.child_count(), 1);
    EXPECT_EQ(b.get_child(0)->get_value(), u"t");
}

TEST(xml_reader, converts_attribute_values_from_utf8)
{
    const auto root = parse("<a k=\"T\xc3\xbcr &amp; &#x159;\" t=\"1&#9;2&#10;3\" n=\"a\tb\nc\"/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->find_attribute(u"k")->get_value(), u"T\u00fcr & \u0159");
    EXPECT_EQ(root->find_attribute(u"t")->get_value(), u"1\t2\n3");
    EXPECT_EQ(root->find_attribute(u"n")->get_value(), u"a b c"); // raw blanks are normalised by XML
}

TEST(xml_reader, reports_rejected_text_with_its_line)
{
    EXPECT_EQ(rejection_of("<a>\n<b>\n</a>"), "mismatched tag at line 3\n");
    EXPECT_EQ(rejection_of(""), "no element found at line 1\n");

    // Every kind of malformed input gives null and one line of that form; nothing built leaks.
    const std::string malformed[] = {
        "<a><b>text</b>",                                    // truncated
        "<a/><b/>",                                          // two roots
        "<a>\xff\xfe</a>",                                   // not UTF-8
        std::string("<a>\0</a>", 8),                         // zero byte
        "<?xml version=\"1.0\" encoding=\"EBCDIC-X\"?><a/>", // unknown encoding
        "<a x=\"1\" x=\"2\"/>",                              // repeated attribute
        "<a>&undefined;</a>",
        "<a><b><c></c></b><d>",
    };
    for (const auto& text : malformed)
    {
        const std::string printed = rejection_of(text);
        EXPECT_NE(printed.find(" at line "), std::string::npos) << printed;
        EXPECT_EQ(printed.back(), '\n');
        EXPECT_EQ(printed.find('\n'), printed.size() - 1);
    }
}

// An element name longer than a node holds is a text the reader refuses like any other: null and
// Expat's line, never an exception out of the reader. The reader's own limit is 2^27 - 1 units;
// a parser set to a lower one reaches the same refusal with small texts.
TEST(xml_reader, refuses_an_element_name_longer_than_it_takes)
{
    EXPECT_EQ(xml_parser::name_limit_default(), xml_node::longest_name);
    EXPECT_EQ(xml_node::longest_name, (std::size_t{1} << 27) - 1);
    xml_parser parser;
    parser.limit_name_length(8);
    const auto refused = [&parser](const std::string& text)
    {
        testing::internal::CaptureStderr();
        xml_node* root = nullptr;
        EXPECT_NO_THROW(root = parser.parse_buffer(text.data(), text.size())) << text;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(root, nullptr) << text;
        delete root;
        return printed;
    };
    EXPECT_EQ(refused("<root>\n<abcdefghi/>\n</root>"), "parsing aborted at line 2\n");
    EXPECT_EQ(parser.get_rejection(), "parsing aborted at line 2");
    EXPECT_EQ(refused("<abcdefghi>text</abcdefghi>"), "parsing aborted at line 1\n");
    // Wide names count in UTF-16 units: eight letters outside ASCII are 16 bytes but fit.
    const std::string eight_wide = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4";
    const std::string fits = "<" + eight_wide + "><abcdefgh a=\"1\"/></" + eight_wide + ">";
    const std::unique_ptr<xml_node> root(parser.parse_buffer(fits.data(), fits.size()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name().size(), 8u);
    EXPECT_EQ(root->get_child(0)->get_name(), u"abcdefgh");
    EXPECT_TRUE(parser.get_rejection().empty());
    // No tighter limit can be lifted above what a node holds.
    parser.limit_name_length(static_cast<std::size_t>(-1));
    EXPECT_EQ(parser.get_name_limit(), xml_node::longest_name);
}

TEST(xml_reader, each_parse_starts_afresh)
{
    xml_parser parser;
    const std::string first = "<one><x>1</x></one>";
    const std::string second = "<two/>";
    const std::unique_ptr<xml_node> a(parser.parse_buffer(first.data(), first.size()));
    const std::unique_ptr<xml_node> b(parser.parse_buffer(second.data(), second.size()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_parent(), nullptr);
    EXPECT_EQ(a->child_count(), 1);
    EXPECT_EQ(parser.get_current(), b.get());

    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parse_buffer(nullptr, 5), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no element found at line 1\n");
    EXPECT_EQ(parser.get_current(), nullptr);
}

TEST(xml_reader, wide_text_is_parsed_whatever_its_declaration_says)
{
    xml_parser parser;
    const std::unique_ptr<xml_node> root(parser.parse_text(
        u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\u0159\">T\u00fcr \U0001F600</a>"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_value(), u"T\u00fcr \U0001F600");
    EXPECT_EQ(root->get_attribute(0)->get_value(), u"\u0159");
}

TEST(xml_reader, reads_back_what_the_writer_wrote)
{
    // The tools settings file is loaded and saved at every start: its content must not drift.
    xml_node root(u"Vantrel");
    xml_node* plugins = new xml_node(u"Plugins");
    plugins->set_parent(&root);
    plugins->set_kind(xml_node::kind_element);
    root.add_child(plugins);
    plugins->set_attribute(u"note", u"A&B \"quoted\" <x> 'y' T\u00fcr\t\r\n\u0159 \U0001F600");
    plugins->set_child_text(u"T\u00fcr", u"T\u00fcr \u4e2d", false);
    plugins->set_child_text(u"Lines", u"\tfirst\r\nsecond\n  third", false);
    plugins->set_child_text(u"Empty", u"", false);
    root.set_kind(xml_node::kind_element);

    std::u16string text;
    root.to_document_text(text);
    const std::string bytes = wide_to_utf8(text);
    const auto back = parse(bytes);
    ASSERT_NE(back, nullptr);
    // An element whose text is empty is written without text and so reads back without it.
    plugins->find_child(u"Empty")->set_kind(xml_node::kind_element);
    expect_same_tree(root, *back);

    // A second save of the loaded tree gives the same bytes.
    std::u16string again;
    back->to_document_text(again);
    EXPECT_EQ(wide_to_utf8(again), bytes);
}
