// Reading an XML notes file for the notes manager: which elements and attributes become notes and
// categories, which notes a list keeps when they collide, what the user is told about (long keys,
// GUID attributes that are no GUID), and which files the open dialog lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "DG/file_dialog.h"
#include "FTM/ftm_control.h"
#include "addon/addon_resources.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "addon/ui/notes_xml_import.h"
#include "framework/core/host_binding.h"
#include "framework/io/xml_parser.h"
#include "support/file_sandbox.h"

namespace
{
struct read_note
{
    std::u16string category, key, guid, short_text, long_text, reference;
    bool operator==(const read_note&) const = default;
};

std::vector<read_note> in_order(notes_list& list)
{
    std::vector<read_note> out;
    list.reset_cursor();
    note_record n;
    while (list.get_next(n))
        out.push_back(
            {n.category, n.key, n.guid, n.short_description, n.long_description, n.specification_ref});
    return out;
}

std::unique_ptr<Archi_frame::xml_node> parse(const std::string& text)
{
    Archi_frame::xml_parser parser;
    return std::unique_ptr<Archi_frame::xml_node>(parser.parse_buffer(text.data(), text.size()));
}

const char* const guid_a = "a1000000-0000-4000-8000-000000000000";

TEST(notes_xml_import, categories_nest_and_only_the_named_elements_are_read)
{
    const std::string document =
        std::string("<Notes>"
                    "<Category name=\"Doors\"><Category name=\"Internal\">"
                    "<Note guid=\"") +
        guid_a +
        "\" KEY=\"D1\"><ShortDescription>Door</ShortDescription>"
        "<LongDescription>first</LongDescription><LongDescription>Pocket</LongDescription>"
        "<SpecificationRef>08 14</SpecificationRef><Colour>red</Colour></Note>"
        "</Category><Category><Note key=\"D2\"/></Category></Category>"
        "<Note key=\"X1\"><ShortDescription>Loose</ShortDescription></Note>"
        "<Note><ShortDescription>No key</ShortDescription></Note>"
        "<note key=\"L1\"/><Group><Note key=\"G1\"/></Group>"
        "</Notes>";
    const auto root = parse(document);
    ASSERT_NE(root, nullptr);
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = reader.read_notes_document(root.get());
    ASSERT_NE(list, nullptr);
    // Sort flag 0: notes without GUID first, by key; the empty key comes first.
    EXPECT_EQ(in_order(*list),
              (std::vector<read_note>{{u"", u"", u"", u"No key", u"", u""},
                                      {u"Doors", u"D2", u"", u"", u"", u""},
                                      {u"", u"X1", u"", u"Loose", u"", u""},
                                      {u"Doors\\Internal", u"D1", u"a1000000-0000-4000-8000-000000000000",
                                       u"Door", u"Pocket", u"08 14"}}))
        << "attribute names ignore case, element names do not; unknown elements are skipped whole";
    EXPECT_TRUE(reader.long_keys().empty());
    EXPECT_TRUE(reader.refused_guid_keys().empty());
}

TEST(notes_xml_import, colliding_notes_keep_the_first_and_a_wrong_root_is_refused)
{
    const std::string document = std::string("<Notes><Note guid=\"") + guid_a +
                                 "\" key=\"A\"/><Note guid=\"" + guid_a +
                                 "\" key=\"B\"/><Note key=\"C\"><ShortDescription>first</ShortDescription>" +
                                 "</Note><Note key=\"C\"><ShortDescription>second</ShortDescription></Note>" +
                                 "<Note key=\"D\"/></Notes>";
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = reader.read_notes_document(parse(document).get());
    ASSERT_NE(list, nullptr);
    const std::vector<read_note> notes = in_order(*list);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].short_text, u"first");
    EXPECT_EQ(notes[1].key, u"D");
    EXPECT_EQ(notes[2].key, u"A");

    EXPECT_EQ(reader.read_notes_document(parse("<notes><Note key=\"A\"/></notes>").get()), nullptr);
    EXPECT_EQ(reader.read_notes_document(nullptr), nullptr);
    const std::unique_ptr<notes_list> empty = reader.read_notes_document(parse("<Notes/>").get());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
}

TEST(notes_xml_import, keys_too_long_for_an_entry_are_reported_and_guid_attributes_are_checked)
{
    const std::u16string key35(35, u'k');
    const std::u16string key36 = key35 + u"x";
    const std::string document =
        "<Notes><Note key=\"" + std::string(35, 'k') + "\"/><Note key=\"" + std::string(35, 'k') + "x\"/>" +
        "<Note guid=\"A1000000-0000-4000-8000-00000000000F\" key=\"U1\"/>" + // upper-case hex is a GUID text
        "<Note guid=\"abc\" key=\"S1\"/>" +
        "<Note guid=\"{a1000000-0000-4000-8000-000000000000}\" key=\"B1\"/>" +
        "<Note guid=\"a1000000-0000-4000-8000-00000000000g\" key=\"H1\"/>" +
        "<Note guid=\"a10000000000-4000-8000-0000-00000000\" key=\"P1\"/></Notes>";
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = reader.read_notes_document(parse(document).get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reader.long_keys(), std::vector<std::u16string>{key36});
    EXPECT_EQ(reader.refused_guid_keys(), (std::vector<std::u16string>{u"S1", u"B1", u"H1", u"P1"}));
    int without_guid = 0;
    for (const read_note& n : in_order(*list))
    {
        without_guid += n.guid.empty() ? 1 : 0;
        if (n.key == u"U1")
        {
            EXPECT_EQ(n.guid, u"A1000000-0000-4000-8000-00000000000F");
        }
    }
    EXPECT_EQ(without_guid, 6) << "every note is kept, the refused GUIDs dropped";
}

class notes_file_listing : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::dg_reset();
        vqhost::ftm_reset();
    }
    void TearDown() override
    {
        vqhost::dg_reset();
        vqhost::ftm_reset();
        file_sandbox_test::TearDown();
    }
    // The files an open dialog with the notes observer lists in the chosen file's folder.
    std::vector<std::string> listed(const std::string& chosen)
    {
        DG::FileDialog dialog(DG::FileDialog::OpenFile);
        file_dialog_observer observer;
        dialog.Attach(observer);
        vqhost::dg_push_file_dialog_answer(chosen);
        EXPECT_TRUE(dialog.Invoke());
        return vqhost::dg_file_dialog_log().back().listed;
    }
    own_addon_resources resources;
};

TEST_F(notes_file_listing, only_files_whose_root_after_the_declaration_is_notes_are_listed)
{
    notes_list notes(0);
    note_record n;
    n.key = u"D1";
    n.guid = u"a1000000-0000-4000-8000-000000000000";
    n.category = u"Doors\\Internal";
    n.short_description = u"T\u00fcr";
    notes.add(n);
    put_folder("C:\\In");
    vqhost::dg_push_file_dialog_answer("C:\\In\\a_exported.xml");
    notes_xml_exporter().export_notes_xml(notes);
    put_file("C:\\In\\b_lower.xml", "<?xml version=\"1.0\"?>\n<notes>\n</notes>");
    put_file("C:\\In\\c_no_declaration.xml", "<Notes>\n<Note key=\"A\"/>\n</Notes>");
    put_file("C:\\In\\d_other.xml", "<?xml version=\"1.0\"?><Schedules/>");
    put_file("C:\\In\\e_empty.xml", "");
    put_file("C:\\In\\f_comment.xml", "<?xml version=\"1.0\"?><!-- notes --><Notes/>");

    EXPECT_EQ(listed("C:\\In\\a_exported.xml"), (std::vector<std::string>{"a_exported.xml", "b_lower.xml"}));
    EXPECT_TRUE(vqhost::dg_errors().empty());

    // What the exporter wrote reads back whole.
    Archi_frame::xml_parser parser;
    const std::string bytes = file_bytes("C:\\In\\a_exported.xml");
    const std::unique_ptr<Archi_frame::xml_node> root(parser.parse_buffer(bytes.data(), bytes.size()));
    notes_xml_import reader;
    const std::unique_ptr<notes_list> back = reader.read_notes_document(root.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in_order(*back),
              (std::vector<read_note>{{u"Doors\\Internal", u"D1", u"a1000000-0000-4000-8000-000000000000",
                                       u"T\u00fcr", u"", u""}}));
}
} // namespace
