/*
 * Saves element trees as XML files on sandboxed disks and reads them back, whole or only as far as
 * the root element. A tree goes through the writer to a file and through the parser to a new tree,
 * which is then saved again to show that the bytes settle. The remaining tests cover files that
 * cannot be read or written: reading gives null, and a failed save leaves the former content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IO/sandbox.h"
#include "framework/io/xml_document.h"
#include "support/file_sandbox.h"

using namespace Archi_frame;

namespace
{
class xml_document_test : public file_sandbox_test
{
  protected:
    // The loader hands over a raw pointer that the caller must release, so it is wrapped at once.
    // A new parser for each call keeps an earlier failure out of the next result.
    std::unique_ptr<xml_node> load(const std::u16string& path)
    {
        xml_parser parser;
        return std::unique_ptr<xml_node>(load_xml_document(parser, path));
    }
};

// The tools settings entry as the start-up writes it, with a user-entered name outside ASCII.
std::unique_ptr<xml_node> settings_tree()
{
    auto root = std::make_unique<xml_node>("Vantrel");
    root->set_kind(xml_node::kind_element);
    auto* plugins = new xml_node("Plugins");
    plugins->set_parent(root.get());
    plugins->set_kind(xml_node::kind_element);
    // From here the parent owns the node made with new, and releasing the root releases the whole
    // tree. The parent link and the kind are set by hand, as add_child does not set them.
    root->add_child(plugins);
    auto* entry = new xml_node(u"T\u00fcr");
    entry->set_parent(plugins);
    entry->set_kind(xml_node::kind_element);
    plugins->add_child(entry);
    entry->set_attribute(u"note", u"A&B \"1\"");
    entry->set_child_text(u"Version", u"14.0.104.0", true);
    return root;
}
} // namespace

TEST_F(xml_document_test, saves_utf8_and_reads_it_back)
{
    const std::u16string path = u"C:\\Users\\User\\VntTools.xml";
    put_folder("C:\\Users\\User");
    const auto tree = settings_tree();
    ASSERT_TRUE(save_xml_document(*tree, path));
    // Element names go out as plain UTF-8, while reserved characters in the attribute value are
    // escaped: A&B "1" becomes A&amp;B &quot;1&quot;.
    EXPECT_EQ(file_bytes("C:\\Users\\User\\VntTools.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "\r\n<Vantrel>"
              "\r\n   <Plugins>"
              "\r\n      <T\xc3\xbcr note=\"A&amp;B &quot;1&quot;\">"
              "\r\n         <Version>14.0.104.0</Version>"
              "\r\n      </T\xc3\xbcr>"
              "\r\n   </Plugins>"
              "\r\n</Vantrel>");

    const auto back = load(path);
    ASSERT_NE(back, nullptr);
    const xml_node* entry = back->find_child(u"plugins")->get_child(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->get_name(), u"T\u00fcr");
    EXPECT_EQ(entry->find_attribute(u"note")->get_value(), u"A&B \"1\"");
    std::u16string version;
    EXPECT_TRUE(entry->read_value(u"Version", version));
    EXPECT_EQ(version, u"14.0.104.0");

    // Loaded and saved again, as at every start, the file stays the same.
    const std::string first = file_bytes("C:\\Users\\User\\VntTools.xml");
    ASSERT_TRUE(save_xml_document(*back, path));
    EXPECT_EQ(file_bytes("C:\\Users\\User\\VntTools.xml"), first);
}

TEST_F(xml_document_test, unreadable_files_give_null)
{
    put_file("C:\\data\\broken.xml", "<a>\n<b></a>");
    put_file("C:\\data\\empty.xml", "");
    put_folder("C:\\data\\folder.xml");

    testing::internal::CaptureStderr();
    // An empty path, a missing file and a folder are turned away before any parsing, so they give
    // null without a message.
    EXPECT_EQ(load(u""), nullptr);
    EXPECT_EQ(load(u"C:\\data\\missing.xml"), nullptr);
    EXPECT_EQ(load(u"C:\\data\\folder.xml"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // only Expat's rejections are reported

    testing::internal::CaptureStderr();
    EXPECT_EQ(load(u"C:\\data\\broken.xml"), nullptr);
    EXPECT_EQ(load(u"C:\\data\\empty.xml"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "mismatched tag at line 2\nno element found at line 1\n");
}

TEST_F(xml_document_test, a_failed_save_keeps_the_former_file)
{
    put_file("C:\\cfg\\VntTools.xml", "<Vantrel><Old>1</Old></Vantrel>");
    const auto tree = settings_tree();
    // The disk fills up long before the document is complete, so a save that wrote straight over
    // the old file would leave it cut.
    vqhost::set_disk_full_after(10);
    EXPECT_FALSE(save_xml_document(*tree, u"C:\\cfg\\VntTools.xml"));
    vqhost::set_disk_full_after(-1);
    EXPECT_EQ(file_bytes("C:\\cfg\\VntTools.xml"), "<Vantrel><Old>1</Old></Vantrel>");

    // No folder to create the file in.
    EXPECT_FALSE(save_xml_document(*tree, u"C:\\nowhere\\VntTools.xml"));
    EXPECT_FALSE(on_disk("C:\\nowhere\\VntTools.xml"));
}

TEST_F(xml_document_test, peeks_at_the_root_element)
{
    put_file("C:\\d\\notes.xml",
             "<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<Notes a=\"1\" b=\"x y\">\r\n<Note/>" +
                 std::string(400, ' ') + "</Notes>");
    put_file("C:\\d\\short.xml", "<Root/>");
    put_file("C:\\d\\open.xml", "<?xml version=\"1.0\"?><Root a=\"1\"");

    xml_parser parser;
    const std::unique_ptr<xml_node> notes(parser.peek_root_element(u"C:\\d\\notes.xml"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->get_name(), u"Notes");
    // Only the start tag counts: the node has its name and attributes but keeps the kind of a new
    // node, and the Note element inside the root is not added to it.
    EXPECT_EQ(notes->get_kind(), xml_node::kind_new);
    EXPECT_EQ(notes->child_count(), 0);
    ASSERT_EQ(notes->attribute_count(), 2);
    EXPECT_EQ(notes->get_attribute(1)->get_name(), u"b");
    EXPECT_EQ(notes->get_attribute(1)->get_value(), u"x y");

    const std::unique_ptr<xml_node> small(parser.peek_root_element(u"C:\\d\\short.xml"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->get_name(), u"Root");
    // The file ends before the root's start tag is closed, so there is no complete element to
    // return.
    EXPECT_EQ(parser.peek_root_element(u"C:\\d\\open.xml"), nullptr);
    EXPECT_EQ(parser.peek_root_element(u"C:\\d\\missing.xml"), nullptr);
    EXPECT_EQ(parser.peek_root_element(u""), nullptr);
}
