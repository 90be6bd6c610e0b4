/*
 * Checks the node tree that holds an XML document in memory: how it is written as text, how names
 * are looked up and replaced, and who owns what. The trees are built by hand, without files or a
 * parser, so writer results can be compared character by character. A node releases its children
 * and attributes, which is why the tests pass them in with new and never delete them. Copies are
 * checked after the original is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/io/xml_node.h"

using namespace Archi_frame;

namespace
{
// A node with text, built the way the tools settings file builds its entries.
xml_node* text_child(xml_node& parent, const char* name, const char* text)
{
    // With false the setter appends even if the name exists already, so the last child is the one
    // just made.
    parent.set_child_text(name, text, false);
    return parent.get_child(parent.child_count() - 1);
}
} // namespace

TEST(xml_writer, writes_the_exact_document_bytes)
{
    xml_node root("R");
    root.add_child(new xml_node("A"));
    text_child(root, "B", "x & y");

    std::u16string text;
    ASSERT_TRUE(root.to_document_text(text));
    // An element with neither text nor children still gets a separate closing tag on the same
    // line. Every element starts with its own line break, so the document ends without one.
    EXPECT_EQ(text, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                    u"\r\n<R>"
                    u"\r\n   <A></A>"
                    u"\r\n   <B>x &amp; y</B>"
                    u"\r\n</R>");
}

TEST(xml_writer, places_text_after_children_and_drops_blank_text)
{
    xml_node mixed("M");
    mixed.set_value(std::string("after"));
    xml_node* child = text_child(mixed, "C", "c");
    text_child(*child, "D", "d");
    // The argument is the starting level, at three spaces each. Once an element has children, its
    // closing tag moves to a line of its own, and its text stands right before that tag: "c"
    // follows D, and "after" follows C.
    EXPECT_EQ(mixed.to_text(1),
              u"\r\n   <M>\r\n      <C>\r\n         <D>d</D>\r\n      c</C>\r\n   after</M>");

    xml_node blank("E");
    // Text made of blanks alone is left out, as it would otherwise add to the layout that the
    // writer makes itself.
    blank.set_value(std::string(" \r\n\t "));
    EXPECT_EQ(blank.to_text(0), u"\r\n<E></E>");
}

TEST(xml_writer, escapes_attribute_values_and_text_to_ascii)
{
    // Attribute values left raw made files the reader rejects; raw tabs and line breaks in a value
    // would be read back as spaces, and a raw carriage return in text as a line feed.
    xml_node node(u"N\u00e4me");
    node.set_attribute(u"a", u"Q\"&<'>");
    node.set_attribute(u"b", u"T\u00fcr\t1\r\n2 \U0001F600");
    node.set_value(u"T\u00fcr\r\nx");
    // The name keeps its character while values become ASCII. U+1F600 takes two UTF-16 units but
    // gives the single reference &#128512;. The line feed is escaped in the attribute and left raw
    // in the text, where reading does not change it.
    EXPECT_EQ(node.to_text(0), u"\r\n<N\u00e4me a=\"Q&quot;&amp;&lt;&apos;&gt;\""
                               u" b=\"T&#252;r&#9;1&#13;&#10;2 &#128512;\">T&#252;r&#13;\nx</N\u00e4me>");
}

TEST(xml_node, lookups_ignore_case_but_read_value_does_not)
{
    xml_node root("root");
    root.add_attribute(new xml_attribute("Key", "from attribute"));
    root.add_child(new xml_node("Empty")); // kind 0: passed over by read_value
    text_child(root, "Name", "first");
    text_child(root, "Key", "from child");
    text_child(root, "Empty", "later");

    EXPECT_EQ(root.find_child(u"NAME"), root.get_child(1));
    EXPECT_EQ(root.find_attribute(u"key"), root.get_attribute(0));
    EXPECT_EQ(root.find_child(u"missing"), nullptr);

    struct case_
    {
        std::u16string name;
        bool found;
        std::u16string value;
    } cases[] = {
        {u"Key", true, u"from attribute"}, // the attribute wins over a child of that name
        {u"Name", true, u"first"},         {u"name", false, u"unchanged"}, // exact case only
        {u"Empty", true, u"later"}, // a child without text is skipped, the search goes on
        {u"None", false, u"unchanged"},
    };
    for (const auto& c : cases)
    {
        // The output starts with a known text, which shows that a failed read leaves the caller's
        // string alone.
        std::u16string out = u"unchanged";
        EXPECT_EQ(root.read_value(c.name, out), c.found);
        EXPECT_EQ(out, c.value);
    }
}

TEST(xml_node, setters_replace_the_first_match_or_append)
{
    xml_node root("root");
    root.set_attribute("Mode", "a");
    // "MODE" finds the attribute "Mode", so the value changes to "b" but the first spelling stays
    // and the count does not grow.
    root.set_attribute("MODE", "b");
    root.set_attribute("other", "c");
    ASSERT_EQ(root.attribute_count(), 2);
    EXPECT_EQ(root.get_attribute(0)->get_name(), u"Mode");
    EXPECT_EQ(root.get_attribute(0)->get_value(), u"b");

    root.set_child_text("Version", "1", true);
    root.set_child_text("VERSION", "2", true);
    ASSERT_EQ(root.child_count(), 1);
    xml_node* version = root.get_child(0);
    EXPECT_EQ(version->get_name(), u"Version");
    EXPECT_EQ(version->get_value(), u"2");
    EXPECT_EQ(version->get_kind(), xml_node::kind_text);
    EXPECT_EQ(version->get_parent(), &root);

    // With false no search is made: a second Version is appended, and the earlier one keeps "2".
    root.set_child_text("Version", "3", false);
    ASSERT_EQ(root.child_count(), 2);
    EXPECT_EQ(root.get_child(1)->get_value(), u"3");
    EXPECT_EQ(root.get_child(0)->get_value(), u"2");

    // Narrow texts are ANSI; wide texts keep what ANSI cannot hold.
    root.set_child_text("Name", "T\xfcr", true);
    root.set_child_text(u"Wide", u"\u0159\u4e2d", true);
    EXPECT_EQ(root.find_child(u"name")->get_value(), u"T\u00fcr");
    EXPECT_EQ(root.find_child(u"wide")->get_value(), u"\u0159\u4e2d");
}

TEST(xml_node, indexes_outside_the_sequences_give_null)
{
    xml_node root("root");
    // Null pointers are ignored rather than stored, so the counts below cover real nodes only.
    root.add_child(nullptr);
    root.add_attribute(nullptr);
    auto* child = new xml_node("c");
    root.add_child(child);
    EXPECT_EQ(root.child_count(), 1);
    EXPECT_EQ(root.attribute_count(), 0);
    EXPECT_EQ(child->get_parent(), nullptr); // add_child leaves the parent link to the caller
    EXPECT_EQ(child->get_kind(), xml_node::kind_new);
    // With one child the only valid index is 0. The value 1 tests the first index past the end,
    // and INT32_MAX the largest one.
    for (const std::int32_t index : {-1, 1, INT32_MAX})
        EXPECT_EQ(root.get_child(index), nullptr);
    EXPECT_EQ(root.get_attribute(0), nullptr);
}

TEST(xml_node, a_copy_owns_a_tree_of_its_own)
{
    auto original = std::make_unique<xml_node>("root");
    original->set_attribute("a", "1");
    xml_node* child = text_child(*original, "child", "text");
    text_child(*child, "grandchild", "deep");

    xml_node copy(*original);
    xml_node assigned("other");
    assigned = *original;
    // Releasing the original before the checks means that a copy sharing any node or text with it
    // would now read freed memory.
    original.reset();

    for (const xml_node* n : {&copy, &assigned})
    {
        ASSERT_EQ(n->child_count(), 1);
        EXPECT_EQ(n->get_name(), u"root");
        EXPECT_EQ(n->get_attribute(0)->get_value(), u"1");
        // The parent links must be rebuilt during the copy, on the lower levels as well, since
        // links taken over unchanged would still point into the released tree.
        EXPECT_EQ(n->get_child(0)->get_parent(), n);
        EXPECT_EQ(n->get_child(0)->get_value(), u"text");
        EXPECT_EQ(n->get_child(0)->get_child(0)->get_value(), u"deep");
        EXPECT_EQ(n->get_child(0)->get_child(0)->get_parent(), n->get_child(0));
    }
}

TEST(xml_node, very_deep_trees_are_copied_and_released_without_recursion)
{
    constexpr int depth = 300000;
    auto root = std::make_unique<xml_node>("d");
    xml_node* leaf = root.get();
    // Counting starts at 1 because the root is the first level. The parent link is set for each
    // node, and leaf moves down so that the tree is a single chain.
    for (int i = 1; i < depth; ++i)
    {
        auto* next = new xml_node("d");
        next->set_parent(leaf);
        leaf->add_child(next);
        leaf = next;
    }
    leaf->set_value(std::string("end"));
    auto copy = std::make_unique<xml_node>(*root);
    root.reset(); // neither may overflow the stack
    const xml_node* n = copy.get();
    int levels = 1;
    // The walk goes down by a loop for the same reason, and ends at the node without children,
    // where the text must have arrived.
    for (; n->child_count() == 1; n = n->get_child(0))
        ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(n->get_value(), u"end");
}
