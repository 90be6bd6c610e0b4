// Reading an XML notes file for the notes manager: which elements and attributes become notes and
// categories, which notes a list keeps when they collide, what the user is told about (long keys,
// GUID attributes that are no GUID), and which files the open dialog lists. The reader takes the
// parser's events; it reads what the reading through the document model read, which stays here as
// the reference for a table of documents, the seed files of the fuzz targets and their truncations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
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
#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "support/file_sandbox.h"

namespace
{
// Tests notes_xml_import by reading documents into lists and comparing the notes as plain values,
// whose default equality makes a wrong field, order or count fail. Small documents with
// written-out results cover nesting, collisions, long keys and GUID checks. For a larger table of
// documents, through_reader runs the importer while through_document_model parses a node tree and
// walks it, and the two resulting readings must be equal. The fixture at the end exports a notes
// file, puts others beside it and checks which of them the open dialog lists.
struct read_note
{
    std::u16string category, key, guid, short_text, long_text, reference;
    bool operator==(const read_note&) const = default;
};

// Resets the cursor first, so the result is complete wherever an earlier reading left it. The
// notes come in the list's own order, which the expected vectors rely on; afterwards the cursor is
// at the end.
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

// Passes the length along with the bytes, so a document that holds NUL bytes, such as the UTF-16
// one, arrives whole.
std::unique_ptr<notes_list> read(notes_xml_import& reader, const std::string& text)
{
    return reader.read_notes_text(text.data(), text.size());
}

const char* const guid_a = "a1000000-0000-4000-8000-000000000000";

// Traces the path rule: D1 sits in Doors and Internal and gets Doors\Internal, while the category
// without a name adds nothing, so D2 stays in Doors. Of the two LongDescription elements the later
// one, Pocket, counts. The lower-case note and the note inside Group must not appear.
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
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = read(reader, document);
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

// Five notes go in and three remain. A and B share a GUID, so B is dropped although its key
// differs; the two C notes have no GUID and share a key, so the second is dropped. C and D come
// before A because notes without a GUID sort first.
TEST(notes_xml_import, colliding_notes_keep_the_first_and_a_wrong_root_is_refused)
{
    const std::string document = std::string("<Notes><Note guid=\"") + guid_a +
                                 "\" key=\"A\"/><Note guid=\"" + guid_a +
                                 "\" key=\"B\"/><Note key=\"C\"><ShortDescription>first</ShortDescription>" +
                                 "</Note><Note key=\"C\"><ShortDescription>second</ShortDescription></Note>" +
                                 "<Note key=\"D\"/></Notes>";
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = read(reader, document);
    ASSERT_NE(list, nullptr);
    const std::vector<read_note> notes = in_order(*list);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].short_text, u"first");
    EXPECT_EQ(notes[1].key, u"D");
    EXPECT_EQ(notes[2].key, u"A");

    // The same reader is used for one document after another, so outcome, root name and rejection
    // must each describe the latest reading and not an earlier one.
    EXPECT_EQ(read(reader, "<notes><Note key=\"A\"/></notes>"), nullptr);
    EXPECT_EQ(reader.get_outcome(), notes_xml_import::outcome::wrong_root);
    EXPECT_EQ(reader.root_name(), u"notes");
    EXPECT_EQ(read(reader, "<Notes><Note key=\"A\"/>"), nullptr);
    EXPECT_EQ(reader.get_outcome(), notes_xml_import::outcome::not_well_formed);
    EXPECT_EQ(reader.rejection(), "no element found at line 1");
    // A root without notes is a successful reading: the result is an empty list, and null is kept
    // for documents that could not be read.
    const std::unique_ptr<notes_list> empty = read(reader, "<Notes/>");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
}

TEST(notes_xml_import, keys_too_long_for_an_entry_are_reported_and_guid_attributes_are_checked)
{
    // The two keys lie on either side of the limit: 35 letters still fit and are reported as full
    // length, 36 are reported as too long.
    const std::u16string key35(35, u'k');
    const std::u16string key36 = key35 + u"x";
    // Each refused GUID breaks a different rule: S1 is too short, B1 has braces, H1 ends in a
    // letter that is no hex digit, and P1 has the right 36 characters but its hyphens in the wrong
    // places.
    const std::string document =
        "<Notes><Note key=\"" + std::string(35, 'k') + "\"/><Note key=\"" + std::string(35, 'k') + "x\"/>" +
        "<Note guid=\"A1000000-0000-4000-8000-00000000000F\" key=\"U1\"/>" + // upper-case hex is a GUID text
        "<Note guid=\"abc\" key=\"S1\"/>" +
        "<Note guid=\"{a1000000-0000-4000-8000-000000000000}\" key=\"B1\"/>" +
        "<Note guid=\"a1000000-0000-4000-8000-00000000000g\" key=\"H1\"/>" +
        "<Note guid=\"a10000000000-4000-8000-0000-00000000\" key=\"P1\"/></Notes>";
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = read(reader, document);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reader.long_keys(), std::vector<std::u16string>{key36});
    EXPECT_EQ(reader.full_length_keys(), std::vector<std::u16string>{key35}) << "its variation is cut";
    // The keys are expected in document order, which is not the order of the list.
    EXPECT_EQ(reader.refused_guid_keys(), (std::vector<std::u16string>{u"S1", u"B1", u"H1", u"P1"}));
    // Seven notes are read and only U1 keeps its GUID. The other six are the two long-key notes,
    // which never had one, and the four whose GUID was refused.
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

// ---- the reading through the document model, as the notes manager did it before, for reference
// `count` notes in categories of a few notes each, with long descriptions of `long_units` letters
// beyond ASCII and GUIDs for every other note.
std::string many_notes(int count, std::size_t long_units)
{
    std::string text = "<Notes>";
    std::string long_text;
    // Each letter takes two bytes in UTF-8, so 300000 units make a description of 600000 bytes.
    for (std::size_t i = 0; i < long_units; ++i)
        long_text += "\xc3\xa9";
    for (int n = 0; n < count; ++n)
    {
        char guid[40];
        // The number is padded to 12 digits, which gives a GUID text of 36 characters; with the
        // terminating NUL it fits the 40 bytes.
        std::snprintf(guid, sizeof guid, "a1000000-0000-4000-8000-%012d", n);
        // Every note gets a Category element of its own, and three in a row share its name: notes
        // 3, 4 and 5 are all in C1. The reader thus leaves and enters the same category again and
        // again. Even numbers carry a GUID, odd ones do not.
        text += "<Category name=\"C" + std::to_string(n / 3) + "\"><Note key=\"K" + std::to_string(n % 50) +
                "\"" + (n % 2 == 0 ? std::string(" guid=\"") + guid + "\"" : std::string()) +
                "><ShortDescription>S" + std::to_string(n) + "</ShortDescription><LongDescription>" +
                long_text + "</LongDescription></Note></Category>";
    }
    return text + "</Notes>";
}

// All that one reading yields, in a form that can be compared whole. The outcome starts as read,
// so the document model path sets it only when it fails.
struct reading
{
    notes_xml_import::outcome outcome = notes_xml_import::outcome::read;
    std::string rejection;
    std::u16string root;
    std::vector<read_note> notes;
    std::vector<std::u16string> long_keys, bad_guids;
    bool operator==(const reading&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it a failed comparison would not show the notes in readable form.
void PrintTo(const reading& r, std::ostream* out)
{
    *out << "outcome " << static_cast<int>(r.outcome) << " " << r.rejection << " root "
         << ::testing::PrintToString(r.root) << ", " << r.notes.size() << " notes:";
    for (const read_note& n : r.notes)
        *out << " " << ::testing::PrintToString(n.category) << "/" << ::testing::PrintToString(n.key) << "/"
             << ::testing::PrintToString(n.guid) << "/" << ::testing::PrintToString(n.short_text) << "/"
             << ::testing::PrintToString(n.long_text) << "/" << ::testing::PrintToString(n.reference);
    *out << " long " << ::testing::PrintToString(r.long_keys) << " bad "
         << ::testing::PrintToString(r.bad_guids);
}

// Reports presence apart from the value, because an attribute that is there but empty gives the
// same empty text as one that is missing, and categories treat the two differently.
std::u16string model_attribute(const Archi_frame::xml_node& node, const char16_t* name, bool& present)
{
    const Archi_frame::xml_attribute* attribute = node.find_attribute(name);
    present = attribute != nullptr;
    return present ? attribute->get_value() : std::u16string();
}

// Walks the tree recursively and carries the category path down by value of each level, so a
// sibling category starts again from its parent's path. Notes go straight into the list, while
// keys to be reported go into the reading.
void model_node(const Archi_frame::xml_node* node, const std::u16string& parent_path, notes_list& list,
                reading& out)
{
    const std::u16string name = node->get_name();
    if (name == u"Category")
    {
        bool named = false;
        const std::u16string part = model_attribute(*node, u"name", named);
        std::u16string path = parent_path;
        // A category without a name attribute keeps the parent's path. One with an empty name
        // below A still adds the separator and gives A\, whereas at the top level it leaves the
        // path empty.
        if (named)
        {
            if (!path.empty())
                path += u'\\';
            path += part;
        }
        for (std::int32_t i = 0; i < node->child_count(); ++i)
            model_node(node->get_child(i), path, list, out);
        return;
    }
    // Returns before any child is looked at, so a note inside an unknown element is skipped
    // together with that element.
    if (name != u"Note")
        return;
    note_record note;
    // The flag is only needed for the call: for GUID and key, a missing attribute and an empty one
    // mean the same here.
    bool present = false;
    note.guid = model_attribute(*node, u"guid", present);
    note.key = model_attribute(*node, u"key", present);
    note.category = parent_path;
    // Each match overwrites the field, so the last element of a name counts. Only these three
    // names are taken, so a Note or Category inside a note is ignored.
    for (std::int32_t i = 0; i < node->child_count(); ++i)
    {
        const Archi_frame::xml_node* child = node->get_child(i);
        if (child->get_name() == u"ShortDescription")
            note.short_description = child->get_value();
        else if (child->get_name() == u"LongDescription")
            note.long_description = child->get_value();
        else if (child->get_name() == u"SpecificationRef")
            note.specification_ref = child->get_value();
    }
    // An empty GUID is not reported. A malformed one is reported by the note's key and then
    // cleared, so the note itself stays and is sorted among those without a GUID.
    if (!note.guid.empty() && !is_guid_text(note.guid))
    {
        out.bad_guids.push_back(note.key);
        note.guid.clear();
    }
    // Long keys are recorded but not shortened, and the note is still added. Both reports are made
    // before the list sees the note, so they include notes that the list then drops as collisions.
    if (note.key.size() > longest_entry_key)
        out.long_keys.push_back(note.key);
    list.add(note);
}

// The reference path. It parses the whole document before looking at any note, so a document
// damaged near its end reports no notes, long keys or bad GUIDs at all; the event-driven reader
// must match that even if it met some before the damage.
reading through_document_model(const std::string& bytes)
{
    reading out;
    Archi_frame::xml_parser parser;
    // The parser hands over a raw pointer, and the unique_ptr takes ownership, so the tree is
    // freed on each of the returns below.
    const std::unique_ptr<Archi_frame::xml_node> root(parser.parse_buffer(bytes.data(), bytes.size()));
    if (root == nullptr)
    {
        out.outcome = notes_xml_import::outcome::not_well_formed;
        out.rejection = parser.get_rejection();
        return out;
    }
    // The root name is compared with its case. It is stored only when it is wrong, so for a good
    // document the reader's root name must be empty too.
    if (root->get_name() != u"Notes")
    {
        out.outcome = notes_xml_import::outcome::wrong_root;
        out.root = root->get_name();
        return out;
    }
    notes_list list(0);
    for (std::int32_t i = 0; i < root->child_count(); ++i)
        model_node(root->get_child(i), std::u16string(), list, out);
    out.notes = in_order(list);
    return out;
}

// Copies the reader's reports whether or not a list came back, so anything left over after a
// failed reading shows up as a difference from the reference.
reading through_reader(const std::string& bytes)
{
    reading out;
    notes_xml_import reader;
    const std::unique_ptr<notes_list> list = read(reader, bytes);
    out.outcome = reader.get_outcome();
    out.rejection = reader.rejection();
    out.root = reader.root_name();
    if (list != nullptr)
        out.notes = in_order(*list);
    out.long_keys = reader.long_keys();
    out.bad_guids = reader.refused_guid_keys();
    // Ties the two ways of signalling a result together: a list is returned exactly when the
    // outcome is read.
    EXPECT_EQ(list != nullptr, out.outcome == notes_xml_import::outcome::read);
    return out;
}

std::vector<std::pair<std::string, std::string>> seed_files()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* folder : {"notes_xml_load", "xml_loader"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VQ_SOURCE_DIR) /
                                                                     "fuzz" / "corpus" / folder))
        {
            // Opened in binary mode so that line ends and other control bytes reach both readers
            // exactly as they are in the file.
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(
                entry.path().filename().string(),
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    return files;
}

TEST(notes_xml_import, reads_what_the_document_model_read)
{
    const std::string g = guid_a;
    // Bytes beyond ASCII are written as escapes. In the attribute name that ends in d, the d is
    // written as \x64, because a plain d after \xb0 would be taken into that escape. The UTF-16
    // document needs its length of 18, two bytes of mark and eight characters of two bytes, since
    // construction from the literal alone would stop at the first NUL.
    std::vector<std::pair<std::string, std::string>> documents = {
        {"nested categories and fields",
         "<?xml version=\"1.0\"?>\r\n<Notes a=\"1\">text<Category name=\"A\"><Category>"
         "<Category name=\"\"><Note key=\"K1\" guid=\"" +
             g +
             "\">\r\n  <ShortDescription> one\r\n two </ShortDescription>"
             "<ShortDescription/><LongDescription>x<i>y</i>z<!-- c -->w</LongDescription>"
             "<SpecificationRef>\t</SpecificationRef><Note key=\"inner\"/><Category name=\"in\"/></Note>"
             "</Category></Category></Category><Category name=\"B\"><Other><Note key=\"hidden\"/></Other>"
             "<Note key=\"K2\"/></Category></Notes>"},
        {"attribute names in any case, the first counts",
         "<Notes><Category NAME=\"N\" name=\"second\"><Note Key=\"k\" KEY=\"K\" GUID=\"" + g +
             "\"/></Category><Category nAme=\"\"><Note key=\"E\"/></Category>"
             "<Category n\xc4\xb0me=\"dotted\"><Note key=\"D\"/></Category>"
             "<Category name=\"x\"><Note ke\xc3\xbf=\"K3\" gu\xc4\xb0\x64=\"" +
             g + "\"/></Category></Notes>"},
        {"entities, references and CDATA",
         "<!DOCTYPE Notes [<!ENTITY co \"Company &amp; Sons\">]><Notes><Note key=\"&#65;&#x42;\">"
         "<ShortDescription>&co; &lt;&gt;&apos;&quot; &#x1F600; &#233;</ShortDescription>"
         "<LongDescription><![CDATA[<raw> & ]]>  </LongDescription></Note></Notes>"},
        {"text beyond ASCII",
         "<Notes><Category name=\"T\xc3\xbcr\xe2\x82\xac\"><Note key=\"\xe6\x97\xa5\">"
         "<ShortDescription>\xf0\x9f\x98\x80 \xc3\xa9</ShortDescription></Note></Category></Notes>"},
        {"a declared single-byte encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Notes><Note key=\"\xfc\"/></Notes>"},
        {"UTF-16 with a byte order mark", std::string("\xff\xfe<\0N\0o\0t\0e\0s\0/\0>\0", 18)},
        {"colliding notes",
         "<Notes><Note key=\"C\"/><Note key=\"C\"><ShortDescription>2</ShortDescription></Note>"
         "<Note key=\"c\"/><Note key=\"C01\"/><Note key=\"C1\"/><Note guid=\"" +
             g + "\" key=\"A\"/><Note guid=\"" + g + "\" key=\"B\"/><Note key=\"\"/><Note/></Notes>"},
        {"long keys and bad GUIDs", "<Notes><Note key=\"" + std::string(36, 'k') +
                                        "\" guid=\"x\"/><Note guid=\"" + g + "\" key=\"" +
                                        std::string(40, 'z') + "\"/></Notes>"},
        {"empty", ""},
        {"blank", " \r\n"},
        {"no notes", "<Notes/>"},
        {"a wrong root", "<Note key=\"A\"/>"},
        {"a wrong root beyond ASCII", "<N\xc3\xb6tes><Note key=\"A\"/></N\xc3\xb6tes>"},
        {"a damaged wrong root", "<notes><Note key=\"A\"/>"},
        {"junk after the root", "<Notes/><Notes/>"},
        {"invalid UTF-8", "<Notes><Note key=\"\xff\"/></Notes>"},
        {"a category left and entered again",
         "<Notes><Category name=\"A\"><Note key=\"1\"/><Category name=\"B\"><Note key=\"2\"/></Category>"
         "<Note key=\"3\"/></Category><Category name=\"A\"><Note key=\"4\"/></Category><Note key=\"5\"/>"
         "<Category name=\"A\"><Category name=\"B\"><Note key=\"6\"/></Category></Category></Notes>"},
        {"texts longer than the reader's blocks", many_notes(3, 300000)},
        {"more notes than the reader's blocks hold", many_notes(4000, 90)},
        {"an undefined entity", "<Notes><Note key=\"&nope;\"/></Notes>"},
        {"a mismatched tag", "<Notes>\n<Note key=\"A\">\n</Category>\n</Notes>"},
    };
    std::vector<std::pair<std::string, std::string>> seeds = seed_files();
    // Without this check, folders that had lost their files would go unnoticed and the test would
    // pass on the table alone.
    ASSERT_GE(seeds.size(), 10u) << "the fuzz targets' seed files are found";
    for (auto& seed : seeds)
        documents.push_back(std::move(seed));
    // Every document also cut short at a few places: damaged files as a broken copy leaves them.
    const std::size_t whole = documents.size();
    // The count is taken before the loop because the loop appends to the same vector; with a live
    // size the cut documents would be cut again without end.
    for (std::size_t d = 0; d < whole; ++d)
        for (const std::size_t eighth : {1, 3, 5, 7})
        {
            // This reference points into the vector that emplace_back may reallocate. Both
            // arguments are finished strings before the call starts, but the reference must not be
            // used after it.
            const std::string& bytes = documents[d].second;
            documents.emplace_back(documents[d].first + " cut at " + std::to_string(eighth) + "/8",
                                   bytes.substr(0, bytes.size() * eighth / 8));
        }
    // Many of the documents are damaged on purpose, so the parser's error lines are turned off for
    // the comparison.
    Archi_frame::set_xml_error_sink(nullptr);
    for (const auto& [name, bytes] : documents)
    {
        SCOPED_TRACE(name);
        // The comparison is an expectation, so the loop goes on after a difference and
        // SCOPED_TRACE names each document that fails, with its cut.
        EXPECT_EQ(through_reader(bytes), through_document_model(bytes));
    }
    // Gives later tests in the same process an error sink that prints to stderr. The loop above
    // has no assertion that would return early and skip this.
    Archi_frame::set_xml_error_sink([](const std::string& line)
                                    { std::fprintf(stderr, "%s\n", line.c_str()); });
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
        // The answer has to be queued before Invoke, which takes it in place of a user's choice.
        vqhost::dg_push_file_dialog_answer(chosen);
        EXPECT_TRUE(dialog.Invoke());
        // Invoke has just added its entry, so the last one in the log belongs to this dialog even
        // when the test opened others before.
        return vqhost::dg_file_dialog_log().back().listed;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the resources
    // are there during the whole test.
    own_addon_resources resources;
};

// The files differ in one point each. The listing accepts the lower-case root of b_lower.xml,
// although the reader refuses such a root. The others stay out: no declaration, another root, no
// content, and a comment between declaration and root, even though two of these do have Notes as
// their root.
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
    // Queued for the exporter, which gets its target file from a dialog as well; this file is then
    // the first of those the listing is tested with.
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
    notes_xml_import reader;
    // Reads the exported file from disk through the importer, so the nested category, the GUID and
    // the umlaut have to survive both writing and reading, and the two fields never filled must
    // come back empty.
    const std::unique_ptr<notes_list> back = reader.read_notes_file(u"C:\\In\\a_exported.xml");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in_order(*back),
              (std::vector<read_note>{{u"Doors\\Internal", u"D1", u"a1000000-0000-4000-8000-000000000000",
                                       u"T\u00fcr", u"", u""}}));
}
} // namespace
