// A document read from a file keeps its elements and texts in an arena owned by its root. These
// cases change, copy, move and release such documents the ways callers do; the sanitizer build
// shows any use of freed memory and any leak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/io/xml_arena.h"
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

std::string written(const xml_node& root)
{
    std::u16string text;
    root.to_document_text(text);
    return wide_to_utf8(text);
}

const std::string settings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                             "<Vantrel mode=\"a\">\r\n"
                             "   <Plugins>\r\n"
                             "      <T\xc3\xbcr note=\"x &amp; y\" id=\"1\">\r\n"
                             "         <Version>14.0</Version>\r\n"
                             "      </T\xc3\xbcr>\r\n"
                             "   </Plugins>\r\n"
                             "   <Name>Caf&#233;</Name>\r\n"
                             "</Vantrel>";
} // namespace

TEST(xml_arena, a_read_document_takes_changes_of_every_kind)
{
    auto root = parse(settings);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(written(*root), settings); // read and written back unchanged

    xml_node* entry = root->get_child(0)->get_child(0);
    entry->get_attribute(0)->set_value(u"changed");             // an attribute of the file
    entry->set_attribute("id", "2");                            // found and replaced
    entry->set_attribute("extra", "3");                         // the file's array outgrown
    entry->set_child_text(u"Version", u"15.0", true);           // a text of the file replaced
    entry->set_child_text(u"Added", u"T\u00fcr", false);        // a new child after the file's
    root->find_child(u"Name")->set_value(std::string("Other")); // another text replaced
    auto* plugin = new xml_node(u"New");
    plugin->set_parent(root.get());
    plugin->set_kind(xml_node::kind_element);
    root->add_child(plugin);
    plugin->set_child_text("Version", "1", true);
    root->set_attribute(u"mode", u"b");

    EXPECT_EQ(written(*root), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<Vantrel mode=\"b\">\r\n"
                              "   <Plugins>\r\n"
                              "      <T\xc3\xbcr note=\"changed\" id=\"2\" extra=\"3\">\r\n"
                              "         <Version>15.0</Version>\r\n"
                              "         <Added>T&#252;r</Added>\r\n"
                              "      </T\xc3\xbcr>\r\n"
                              "   </Plugins>\r\n"
                              "   <Name>Other</Name>\r\n"
                              "   <New>\r\n"
                              "      <Version>1</Version>\r\n"
                              "   </New>\r\n"
                              "</Vantrel>");
    EXPECT_EQ(entry->get_attribute(0)->get_name(), u"note");
    EXPECT_EQ(entry->get_child(1)->get_parent(), entry);
}

TEST(xml_arena, copies_and_moves_outlive_the_document)
{
    auto root = parse(settings);
    ASSERT_NE(root, nullptr);
    const xml_node& entry = *root->get_child(0)->get_child(0);

    xml_node copy(entry);
    xml_node assigned("other");
    assigned.set_child_text("Old", "gone", false);
    assigned = entry;
    xml_attribute copied(*entry.get_attribute(0));
    xml_attribute moved(std::move(*root->get_child(0)->get_child(0)->get_attribute(1)));
    xml_attribute move_assigned("a", "b");
    move_assigned = std::move(*root->get_attribute(0));
    root.reset();

    for (const xml_node* n : {&copy, &assigned})
    {
        EXPECT_EQ(n->get_name(), u"T\u00fcr");
        ASSERT_EQ(n->attribute_count(), 2);
        EXPECT_EQ(n->get_attribute(0)->get_value(), u"x & y");
        ASSERT_EQ(n->child_count(), 1);
        EXPECT_EQ(n->get_child(0)->get_value(), u"14.0");
        EXPECT_EQ(n->get_child(0)->get_parent(), n);
    }
    EXPECT_EQ(copied.to_text(), u"note=\"x &amp; y\"");
    EXPECT_EQ(moved.to_text(), u"id=\"1\"");
    EXPECT_EQ(move_assigned.to_text(), u"mode=\"a\"");
}

TEST(xml_arena, parts_of_a_document_are_replaced_in_place)
{
    auto root = parse(settings);
    ASSERT_NE(root, nullptr);
    xml_node hand_built("Built");
    hand_built.set_attribute("k", "v");
    hand_built.set_child_text("Inner", "text", false);

    // A node of the file takes a tree built by hand, and the root takes one of its own descendants.
    xml_node* plugins = root->get_child(0);
    *plugins->get_child(0) = hand_built;
    EXPECT_EQ(plugins->get_child(0)->get_child(0)->get_parent(), plugins->get_child(0));
    *root = *plugins;
    EXPECT_EQ(written(*root), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<Plugins>\r\n"
                              "   <Built k=\"v\">\r\n"
                              "      <Inner>text</Inner>\r\n"
                              "   </Built>\r\n"
                              "</Plugins>");
    *root = *root; // a no-op
    EXPECT_EQ(root->child_count(), 1);
}

TEST(xml_arena, a_read_document_may_become_part_of_another_tree)
{
    // The whole document is handed over: released with the tree that took it, arena and all.
    xml_node outer("Outer");
    xml_node* document = xml_parser().parse_buffer(settings.data(), settings.size());
    ASSERT_NE(document, nullptr);
    outer.add_child(document);
    outer.add_child(new xml_node(*document->get_child(0))); // and a copy of a part of it
    auto second = std::make_unique<xml_node>(outer);
    EXPECT_EQ(second->get_child(0)->get_child(0)->get_child(0)->get_name(), u"T\u00fcr");
    EXPECT_EQ(written(*second), written(outer));
}

TEST(xml_arena, large_deep_and_many_named_documents)
{
    // A text and an attribute larger than any block, each arriving in many pieces.
    std::string big_text;
    for (int i = 0; i < 200000; ++i)
        big_text += "T\xc3\xbcr &amp; \xf0\x9f\x98\x80 ";
    const std::string big_value(3u << 20, 'v');
    auto big = parse("<a v=\"" + big_value + "\">" + big_text + "<b/>" + big_text + "</a>");
    ASSERT_NE(big, nullptr);
    const std::u16string piece = u"T\u00fcr & \U0001F600 ";
    std::u16string expected;
    for (int i = 0; i < 400000; ++i)
        expected += piece;
    EXPECT_EQ(big->get_value(), expected); // the text around the child is one text
    EXPECT_EQ(big->get_attribute(0)->get_value(), std::u16string(big_value.begin(), big_value.end()));

    // Far more distinct names than are shared, each one repeated.
    std::string named = "<r>";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            named +=
                "<n" + std::to_string(i) + " a" + std::to_string(i) + "=\"" + std::to_string(round) + "\"/>";
    named += "</r>";
    auto many = parse(named);
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->child_count(), 600);
    for (int i = 0; i < 600; ++i)
    {
        const xml_node& n = *many->get_child(i);
        const std::string number = std::to_string(i % 300);
        EXPECT_EQ(wide_to_utf8(n.get_name()), "n" + number);
        EXPECT_EQ(wide_to_utf8(n.get_attribute(0)->get_name()), "a" + number);
        EXPECT_EQ(n.get_attribute(0)->get_value(), i < 300 ? u"0" : u"1");
    }

    // Deep nesting is released and copied without recursion.
    constexpr int depth = 100000;
    std::string deep;
    for (int i = 0; i < depth; ++i)
        deep += "<d>";
    deep += "end";
    for (int i = 0; i < depth; ++i)
        deep += "</d>";
    auto nested = parse(deep);
    ASSERT_NE(nested, nullptr);
    xml_node copy(*nested);
    nested.reset();
    const xml_node* n = &copy;
    int levels = 1;
    for (; n->child_count() == 1; n = n->get_child(0))
        ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(n->get_value(), u"end");
}

TEST(xml_arena, damaged_documents_are_refused_and_leave_nothing)
{
    // Cut at every byte, and spoilt at every tag, a document still gives null and leaks nothing; a
    // parser refused once reads the next document as well as a fresh one.
    testing::internal::CaptureStderr();
    xml_parser parser;
    for (std::size_t length = 0; length < settings.size(); ++length)
    {
        const std::unique_ptr<xml_node> cut(parser.parse_buffer(settings.data(), length));
        EXPECT_EQ(cut, nullptr) << length;
        EXPECT_EQ(parser.get_current(), nullptr);
    }
    for (std::size_t at = settings.find('<', 1); at != std::string::npos; at = settings.find('<', at + 1))
    {
        std::string spoilt = settings;
        spoilt.insert(at + 1, "<");
        EXPECT_EQ(std::unique_ptr<xml_node>(parser.parse_buffer(spoilt.data(), spoilt.size())), nullptr)
            << at;
    }
    testing::internal::GetCapturedStderr();
    const std::unique_ptr<xml_node> whole(parser.parse_buffer(settings.data(), settings.size()));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(written(*whole), settings);
}

TEST(xml_arena, texts_grow_in_place_or_move_to_the_end)
{
    xml_arena arena;
    char16_t* a = arena.extend_text(nullptr, 0, 3);
    std::char_traits<char16_t>::copy(a, u"abc", 3);
    arena.finish_text(a + 2); // one unit given back
    char16_t* grown = arena.extend_text(a, 2, 2);
    EXPECT_EQ(grown, a); // the latest text grows where it is
    std::char_traits<char16_t>::copy(grown + 2, u"de", 2);
    arena.finish_text(grown + 4);

    void* object = arena.allocate(24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % xml_arena::object_alignment, 0u);
    char16_t* moved = arena.extend_text(grown, 4, 1 << 16); // no longer the latest, and too big
    EXPECT_NE(moved, grown);
    EXPECT_EQ(std::u16string(moved, 4), u"abde");
    EXPECT_EQ(std::u16string(grown, 4), u"abde"); // the old place stays readable until the arena goes
    arena.finish_text(moved + 4);
}

// A text that fills its block to the last unit left the block's end unaligned, and the next object
// was placed past it (the sanitizer build shows the overflow).
TEST(xml_arena, an_object_after_a_text_that_fills_its_block_stays_inside_a_block)
{
    xml_arena arena;
    // Larger than the first block: a block of its own, sized from the text.
    char16_t* text = arena.extend_text(nullptr, 0, 5001);
    std::fill(text, text + 5001, u'x');
    arena.finish_text(text + 5001);
    // The block's few spare units, taken in place.
    text = arena.extend_text(text, 5001, 4);
    std::fill(text + 5001, text + 5005, u'y');
    arena.finish_text(text + 5005);
    auto* object = static_cast<std::uint64_t*>(arena.allocate(sizeof(std::uint64_t)));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::uint64_t), 0u);
    *object = 42;
    EXPECT_EQ(*object, 42u);
    EXPECT_EQ(text[5000], u'x');
}
