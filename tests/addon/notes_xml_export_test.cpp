// The XML notes export through the stand-in's save dialog into the sandbox: the exact bytes, the
// escaping that keeps the file importable, the file-type registration, the failure alert, and the
// recogniser of notes files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "DG/file_dialog.h"
#include "FTM/ftm_control.h"
#include "IO/file.h"
#include "IO/sandbox.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "addon_resources.h"
#include "framework/core/host_binding.h"
#include "framework/io/xml_document.h"
#include "host/api.h"
#include "support/file_sandbox.h"

namespace
{
const char* const out_path = "C:\\Out\\notes.xml";

note_record make_note(const std::u16string& category, const std::u16string& key, const std::u16string& guid,
                      const std::u16string& short_text = u"", const std::u16string& long_text = u"",
                      const std::u16string& spec = u"")
{
    note_record r;
    r.category = category;
    r.key = key;
    r.guid = guid;
    r.short_description = short_text;
    r.long_description = long_text;
    r.specification_ref = spec;
    return r;
}

// Gives each test a sandbox, a bound host and cleared dialog and file-type logs, so that counts
// such as one alert or two dialogs belong to that test alone.
class notes_xml_export_test : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::dg_reset();
        vqhost::ftm_reset();
        put_folder("C:\\Out");
    }
    void TearDown() override
    {
        vqhost::dg_reset();
        vqhost::ftm_reset();
        file_sandbox_test::TearDown();
    }

    // Exports the notes with the save dialog answering `path`; the bytes of the file afterwards.
    std::string export_to(std::initializer_list<note_record> records, const std::string& path = out_path)
    {
        notes_list list(0);
        for (const note_record& r : records)
            list.add(r);
        // The answer has to be queued first, since the save dialog runs inside export_notes_xml.
        // The path is read back whether or not the export worked; file_bytes returns a marker text
        // when no file is there, which the failure cases rely on.
        vqhost::dg_push_file_dialog_answer(path);
        notes_xml_exporter exporter;
        exporter.export_notes_xml(list);
        return file_bytes(path);
    }

    own_addon_resources resources; // the alerts show the add-on's own texts
};

TEST_F(notes_xml_export_test, small_list_is_written_byte_for_byte)
{
    // The notes go in unsorted to show the order of the file: the note without a category first,
    // then Doors, then Walls. Within Doors, D2 stands before D10, so digits in a key count as a
    // number; comparing character by character would put D10 first.
    const std::string bytes = export_to(
        {make_note(u"Walls", u"W1", u"33333333-3333-3333-3333-333333333333", u"Wall \"one\"", u"it's",
                   u"A&B"),
         make_note(u"Doors", u"D10", u"22222222-2222-2222-2222-222222222222", u"Ten"),
         make_note(u"Doors", u"D2", u"", u"Two <b>", u"x"),
         make_note(u"", u"A1", u"11111111-1111-1111-1111-111111111111", u"Caf\u00e9", u"Long A", u"S-1")});
    // A note without a category stands directly under the root, the others inside a Category
    // element. Empty fields are still written, as an opening and a closing tag. Lines end in
    // carriage return and line feed, except the last, where the two are swapped. U+00E9 appears as
    // the decimal reference 233.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<Notes>\r\n"
                                 "<Note guid=\"11111111-1111-1111-1111-111111111111\" key=\"A1\">\r\n"
                                 "<ShortDescription>Caf&#233;</ShortDescription>\r\n"
                                 "<LongDescription>Long A</LongDescription>\r\n"
                                 "<SpecificationRef>S-1</SpecificationRef>\r\n"
                                 "</Note>\r\n"
                                 "<Category name=\"Doors\">\r\n"
                                 "<Note guid=\"\" key=\"D2\">\r\n"
                                 "<ShortDescription>Two &lt;b&gt;</ShortDescription>\r\n"
                                 "<LongDescription>x</LongDescription>\r\n"
                                 "<SpecificationRef></SpecificationRef>\r\n"
                                 "</Note>\r\n"
                                 "<Note guid=\"22222222-2222-2222-2222-222222222222\" key=\"D10\">\r\n"
                                 "<ShortDescription>Ten</ShortDescription>\r\n"
                                 "<LongDescription></LongDescription>\r\n"
                                 "<SpecificationRef></SpecificationRef>\r\n"
                                 "</Note>\r\n"
                                 "</Category>\r\n"
                                 "<Category name=\"Walls\">\r\n"
                                 "<Note guid=\"33333333-3333-3333-3333-333333333333\" key=\"W1\">\r\n"
                                 "<ShortDescription>Wall &quot;one&quot;</ShortDescription>\r\n"
                                 "<LongDescription>it&apos;s</LongDescription>\r\n"
                                 "<SpecificationRef>A&amp;B</SpecificationRef>\r\n"
                                 "</Note>\r\n"
                                 "</Category>\r\n"
                                 "</Notes>\n\r";
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
}

TEST_F(notes_xml_export_test, empty_list_is_three_lines_and_the_last_ends_in_line_feed_then_return)
{
    EXPECT_EQ(export_to({}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Notes>\r\n</Notes>\n\r");
}

TEST_F(notes_xml_export_test, category_element_changes_with_the_exact_text_of_the_category)
{
    // Categories that differ only in case sort as equal, so the keys decide: K2, K10, K11. The
    // element is still closed and reopened when the spelling changes, which gives Doors, doors,
    // Doors, so one name can appear twice in a file.
    const std::string bytes = export_to({make_note(u"doors", u"K10", u""), make_note(u"Doors", u"K2", u""),
                                         make_note(u"Doors", u"K11", u"")});
    std::vector<std::string> structure;
    std::istringstream lines(bytes);
    // getline splits at line feeds, so the carriage return stays at the end of the line and is cut
    // off before comparing. The blank in the Note prefix keeps the root element Notes out.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("<Category", 0) == 0 || line.rfind("</Category", 0) == 0 ||
            line.rfind("<Note ", 0) == 0)
            structure.push_back(line.substr(0, line.find('\r')));
    EXPECT_EQ(structure, (std::vector<std::string>{
                             "<Category name=\"Doors\">", "<Note guid=\"\" key=\"K2\">", "</Category>",
                             "<Category name=\"doors\">", "<Note guid=\"\" key=\"K10\">", "</Category>",
                             "<Category name=\"Doors\">", "<Note guid=\"\" key=\"K11\">", "</Category>"}));
}

TEST_F(notes_xml_export_test, texts_xml_cannot_hold_as_they_are_become_references)
{
    // Each case is exported as a file of its own. U+1F600 is a surrogate pair in UTF-16 but must
    // give one reference, 0x1F600 = 128512. What XML forbids, such as U+0001 or half a pair,
    // becomes U+FFFD, written as 65533.
    struct
    {
        const char* name;
        // The text with the lone surrogate is made of two literals, since the b would otherwise be
        // read as a further hex digit of the escape.
        note_record note;
        // A carriage return needs a reference because an XML reader turns a raw return and line
        // feed into a single line feed. Raw breaks and tabs in attributes would likewise be read
        // as blanks.
        const char* expected; // a piece of the file
    } cases[] = {
        {"character outside the BMP: one reference", make_note(u"", u"\U0001F600", u""), "key=\"&#128512;\""},
        {"control character replaced", make_note(u"", u"K", u"", u"a\u0001b"), ">a&#65533;b<"},
        {"lone surrogate replaced",
         make_note(u"", u"K", u"",
                   u"a\xD800"
                   u"b"),
         ">a&#65533;b<"},
        {"carriage return kept as a reference", make_note(u"", u"K", u"", u"", u"one\r\ntwo"),
         ">one&#13;\ntwo<"},
        {"breaks and tabs in attributes", make_note(u"C\n1", u"K\t1", u""), "name=\"C&#10;1\""},
        {"a foreign GUID text is escaped", make_note(u"", u"K", u"a\"<b"), "guid=\"a&quot;&lt;b\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = export_to({c.note});
        EXPECT_NE(bytes.find(c.expected), std::string::npos) << bytes;
        // No byte has its top bit set: characters beyond ASCII are written as references, so the
        // file reads the same as ASCII and as UTF-8.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) == 0; }));
    }
}

// The notes of a parsed file, read the way the notes import reads them.
void read_notes(const Archi_frame::xml_node* node, const std::u16string& path, std::vector<note_record>& out)
{
    // Walks the tree in document order: a Category calls the function again with its own path, a
    // Note is appended to out, and elements of other names are skipped.
    for (std::int32_t i = 0; i < node->child_count(); ++i)
    {
        const Archi_frame::xml_node* child = node->get_child(i);
        if (child->get_name() == u"Category")
        {
            const auto* name = child->find_attribute(u"name");
            // Nested names are joined by a backslash, with none before the first: B inside A gives
            // A\B. A Category without a name keeps the path of its parent.
            const std::u16string inner =
                name == nullptr ? path : path + (path.empty() ? u"" : u"\\") + name->get_value();
            read_notes(child, inner, out);
        }
        else if (child->get_name() == u"Note")
        {
            note_record r;
            r.category = path;
            if (const auto* guid = child->find_attribute(u"guid"))
                r.guid = guid->get_value();
            if (const auto* key = child->find_attribute(u"key"))
                r.key = key->get_value();
            for (std::int32_t j = 0; j < child->child_count(); ++j)
            {
                const Archi_frame::xml_node* field = child->get_child(j);
                if (field->get_name() == u"ShortDescription")
                    r.short_description = field->get_value();
                else if (field->get_name() == u"LongDescription")
                    r.long_description = field->get_value();
                else if (field->get_name() == u"SpecificationRef")
                    r.specification_ref = field->get_value();
            }
            out.push_back(r);
        }
    }
}

TEST_F(notes_xml_export_test, export_reads_back_whole_through_the_xml_reader)
{
    // The notes stand in the order in which the exporter writes them, uncategorised first, so
    // read[i] belongs to notes[i]. Their texts gather what could be lost on the way: a surrogate
    // pair, markup characters, a tab in a key, a return with line feed, and a control character.
    const std::vector<note_record> notes = {
        make_note(u"", u"A\U0001F600", u"", u"emoji \U0001F600 and \u20AC", u"line 1\r\nline 2\ttabbed",
                  u"<&>\"'"),
        make_note(u"Doors & Frames", u"D\t1", u"22222222-2222-2222-2222-222222222222", u"caf\u00e9 \u4E2D",
                  u"bell\u0007", u"\u00FF"),
    };
    export_to({notes[0], notes[1]});

    Archi_frame::xml_parser parser;
    std::unique_ptr<Archi_frame::xml_node> root(
        Archi_frame::load_xml_document(parser, GS::UniString(out_path).ToU16()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_name(), u"Notes");
    std::vector<note_record> read;
    read_notes(root.get(), u"", read);
    // Stops the test on a wrong count, since the loop below indexes both entries.
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        note_record expected = notes[i];
        if (i == 1)
            expected.long_description = u"bell\uFFFD"; // a control character XML cannot hold
        EXPECT_TRUE(note_record::matches(read[i], expected));
        EXPECT_EQ(read[i].guid, expected.guid);
    }
}

TEST_F(notes_xml_export_test, export_registers_its_file_type_and_offers_it_as_the_one_filter)
{
    export_to({});
    export_to({}); // a second export registers nothing new

    // After two exports there is still one group and one type, while the dialog log below holds
    // two entries: the registration is reused, but the dialog opens each time.
    ASSERT_EQ(vqhost::ftm_groups().size(), 1u);
    const vqhost::ftm_group_record& group = vqhost::ftm_groups()[0];
    EXPECT_EQ(group.manager, "Quillmarks");
    EXPECT_EQ(group.name, "Note Manager Files");
    EXPECT_EQ(group.parent, FTM::RootGroup);
    EXPECT_EQ(group.further_text, "");

    ASSERT_EQ(vqhost::ftm_types().size(), 1u);
    const vqhost::ftm_type_record& type = vqhost::ftm_types()[0];
    EXPECT_EQ(type.manager, "Quillmarks");
    EXPECT_EQ(type.group, group.id);
    EXPECT_EQ(type.type.GetDescription(), "XML Quillmark File");
    EXPECT_EQ(type.type.GetExtension(), "xml");
    EXPECT_EQ(type.type.GetCreatorCode(), 0x56514D47u); // VQMG
    EXPECT_EQ(type.type.GetTypeCode(), 0x51584D4Cu);    // QXML
    EXPECT_EQ(type.type.GetIcon(), 3);
    EXPECT_EQ(type.type.GetRecogniser(), &is_notes_xml_file);
    EXPECT_EQ(type.type.GetFurtherText(), "");
    EXPECT_TRUE(type.type.GetFlag());

    ASSERT_EQ(vqhost::dg_file_dialog_log().size(), 2u);
    for (const auto& dialog : vqhost::dg_file_dialog_log())
    {
        EXPECT_EQ(dialog.type, DG::FileDialog::Save);
        EXPECT_EQ(dialog.title, "");
        ASSERT_EQ(dialog.filters.size(), 1u);
        // The filter names the registered type by its ID, so the type has to be registered before
        // the dialog gets its filter.
        EXPECT_EQ(dialog.filters[0].type_id, type.id);
        EXPECT_EQ(dialog.filters[0].extension_option, 0);
    }
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(notes_xml_export_test, new_file_carries_the_type_code_and_an_old_file_is_replaced_whole)
{
    export_to({make_note(u"", u"K1", u"")});
    IO::FileTypeInfo info;
    ASSERT_EQ(IO::File(IO::Location(out_path)).GetTypeInfo(&info), NoError);
    EXPECT_EQ(info.type_code, 0x51584D4Cu);

    // 5000 bytes are far more than the 59 of an empty export, so a remainder of the old content
    // would show up behind the new text.
    put_file("C:\\Out\\old.xml", std::string(5000, 'x'));
    EXPECT_EQ(export_to({}, "C:\\Out\\old.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Notes>\r\n</Notes>\n\r");
}

TEST_F(notes_xml_export_test, cancelled_dialog_writes_nothing_and_says_nothing)
{
    notes_list list(0);
    list.add(make_note(u"", u"K1", u""));
    // This test does not go through export_to, which would queue a path as the answer.
    vqhost::dg_push_file_dialog_cancel();
    notes_xml_exporter().export_notes_xml(list);
    EXPECT_EQ(disk_listing("C:\\Out"), "");
    EXPECT_TRUE(vqhost::dg_alert_log().empty());
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(notes_xml_export_test, a_file_that_cannot_be_written_is_reported_and_left_as_it_was)
{
    // The field before is both the content put there and the content expected afterwards: a failed
    // export must neither damage an old file nor leave a piece of a new one. A disk_full_after of
    // -1 sets no limit, while 10 makes the export fail.
    struct
    {
        const char* name;
        const char* path;
        const char* before; // null: no file there
        bool protect;
        std::int64_t disk_full_after;
    } cases[] = {
        {"folder missing", "C:\\Missing\\notes.xml", nullptr, false, -1},
        {"write-protected file", "C:\\Out\\kept.xml", "old content", true, -1},
        {"disk full", "C:\\Out\\full.xml", "old content", false, 10},
        {"disk full, a new file: none is left", "C:\\Out\\new.xml", nullptr, false, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the alert log, so that exactly one alert can be required of each case.
        vqhost::dg_reset();
        if (c.before != nullptr)
            put_file(c.path, c.before);
        if (c.protect)
        {
            ASSERT_EQ(IO::File(IO::Location(c.path)).SetWriteProtection(), NoError);
        }
        // The limit is set once the old file is in place and lifted right after the export, so
        // that preparing the next case is not hit by it.
        vqhost::set_disk_full_after(c.disk_full_after);
        const std::string after = export_to({make_note(u"Doors", u"D1", u"")}, c.path);
        vqhost::set_disk_full_after(-1);

        EXPECT_EQ(after, c.before != nullptr ? c.before : "<missing>");
        ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
        const vqhost::dg_alert_record& alert = vqhost::dg_alert_log()[0];
        EXPECT_EQ(alert.kind, -1);
        EXPECT_NE(alert.large_text.find(std::string("\"") + c.path + "\""), std::string::npos)
            << alert.large_text;
        EXPECT_EQ(alert.buttons[0], "OK");
    }

    // The text is the add-on's own, in the user interface's language (ANSI in the dialog manager).
    const std::uint16_t saved_offset = language_offset;
    for (const std::uint16_t offset : {0, 100})
    {
        vqhost::dg_reset();
        language_offset = offset;
        export_to({make_note(u"Doors", u"D1", u"")}, "C:\\Missing\\notes.xml");
        // Put back before the assertion, because language_offset is global: a failing ASSERT
        // leaves the test at once and would carry the German texts into later tests.
        language_offset = saved_offset;
        ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
        // The German literal is split after the byte FC because the next letter, f, is a hex digit
        // and would be read into the escape. In the later word a t follows, which is none, so no
        // split is needed.
        EXPECT_EQ(vqhost::dg_alert_log()[0].large_text,
                  offset == 0
                      ? "The notes could not be saved to the file \"C:\\Missing\\notes.xml\". Check that its "
                        "folder exists and that the file is not write-protected or in use."
                      : "Die Anmerkungen konnten nicht in der Datei \"C:\\Missing\\notes.xml\" gespeichert "
                        "werden. Pr\xFC"
                        "fen Sie, ob ihr Ordner existiert und ob die Datei schreibgesch\xFCtzt "
                        "ist oder gerade verwendet wird.");
    }
}

// A channel over bytes in memory, or one whose reads fail.
class memory_channel : public GS::IChannel
{
  public:
    explicit memory_channel(std::string bytes, GSErrCode failure = NoError)
        : bytes(std::move(bytes)), failure(failure)
    {
    }
    GSErrCode ReadBin(char* buffer, std::int32_t count, std::int32_t* bytes_read) override
    {
        // Leaves the buffer and the count untouched, so a caller can rely on neither after an
        // error.
        if (failure != NoError)
            return failure;
        // Hands out what is left when less than count remains, and 0 bytes at the end, still with
        // NoError: with 5 bytes left and a count of 8, bytes_read becomes 5. A caller must
        // therefore go by bytes_read to notice a short read. position never passes the size, so
        // the subtraction cannot wrap.
        const std::size_t n = std::min(bytes.size() - position, static_cast<std::size_t>(count));
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (bytes_read != nullptr)
            *bytes_read = static_cast<std::int32_t>(n);
        return NoError;
    }

  private:
    std::string bytes;
    std::size_t position = 0;
    GSErrCode failure;
};

TEST(notes_xml_recogniser, tells_notes_files_by_their_first_bytes)
{
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // To be recognised, the bytes must follow a fixed order: declaration, line break, root, line
    // break, then the start of a Category, of a Note, or the closing root of an empty export.
    // Letter case does not matter, and a break may be a line feed with or without a return before
    // it. Indentation, a header cut short or a NUL in between is refused.
    struct
    {
        const char* name;
        std::string bytes;
        // The one case with true here holds bytes that would be recognised if they could be read,
        // so its false result comes from the read error alone.
        bool failing_read;
        bool recognised;
    } cases[] = {
        {"first note in a category", decl + "\r\n<Notes>\r\n<Category name=\"Doors\">\r\n", false, true},
        {"line feeds alone", decl + "\n<Notes>\n<Category name=\"Doors\">\n", false, true},
        {"mixed line breaks", decl + "\r\n<Notes>\n<Category name=", false, true},
        {"any letter case", "<?XML VERSION=\"1.0\" ENCODING=\"utf-8\"?>\r\n<NOTES>\r\n<category NAME=", false,
         true},
        {"first note without category", decl + "\r\n<Notes>\r\n<Note guid=\"\" key=\"A1\">\r\n", false, true},
        {"empty export", decl + "\r\n<Notes>\r\n</Notes>\n\r", false, true},
        {"header cut short", decl + "\r\n<Notes>\r\n<Categ", false, false},
        {"no declaration", "<Notes>\r\n<Category name=\"Doors\">\r\n", false, false},
        {"another root", decl + "\r\n<Other>\r\n<Category name=", false, false},
        {"indented", decl + "\r\n<Notes>\r\n  <Category name=", false, false},
        {"carriage return alone", decl + "\r<Notes>\r<Category name=", false, false},
        {"zero byte inside the header",
         decl + "\r\n<Notes>" + std::string(1, '\0') + "\r\n<Category name=", false, false},
        {"empty file", "", false, false},
        {"read fails", decl + "\r\n<Notes>\r\n<Category name=", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        memory_channel channel(c.bytes, c.failing_read ? IO::ERR_DISK : NoError);
        EXPECT_EQ(is_notes_xml_file(channel, 0), c.recognised);
    }
}

TEST_F(notes_xml_export_test, exported_files_are_recognised_by_the_export_type_and_the_import_type)
{
    // The notes import registers the same description in the same group with the type code TEXT.
    file_type_registry registry(notes_file_creator_code, notes_file_manager_name);
    const FTM::GroupID group = add_file_type_group(registry, notes_file_group_name, FTM::RootGroup);
    FTM::TypeID import_type = FTM::InvalidID;
    add_file_type(registry, import_type,
                  {notes_file_description, notes_file_extension, four_char_code("TEXT"), 3}, group);

    // The three files differ in what follows the root line: a Category, a Note or the closing tag,
    // one for each start that the recogniser accepts.
    export_to({make_note(u"Doors", u"D1", u"")}, "C:\\Out\\categories.xml");
    export_to({make_note(u"", u"A1", u"")}, "C:\\Out\\uncategorised.xml");
    export_to({}, "C:\\Out\\empty.xml");
    // Same extension and same declaration, but another root: only the content tells this file
    // apart.
    put_file("C:\\Out\\other.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Settings/>\r\n");
    ASSERT_EQ(vqhost::ftm_types().size(), 2u);
    // The import type was registered first, so the export's own stands at index 1. The three
    // exports together added just this one.
    const FTM::TypeID export_type = vqhost::ftm_types()[1].id;
    EXPECT_NE(export_type, import_type);

    for (const char* name : {"categories.xml", "uncategorised.xml", "empty.xml"})
    {
        SCOPED_TRACE(name);
        // Both types claim the file, listed in the order of registration, although their type
        // codes differ.
        EXPECT_EQ(vqhost::ftm_recognising_types(IO::Location((std::string("C:\\Out\\") + name).c_str())),
                  (std::vector<FTM::TypeID>{import_type, export_type}));
    }
    EXPECT_TRUE(vqhost::ftm_recognising_types(IO::Location("C:\\Out\\other.xml")).empty());

    // The import's open dialog, filtered by its own type, lists the exported files.
    DG::FileDialog open(DG::FileDialog::OpenFile);
    ASSERT_TRUE(open.AddFilter(import_type, 0));
    vqhost::dg_push_file_dialog_answer("C:\\Out\\empty.xml");
    ASSERT_TRUE(open.Invoke());
    const auto& listed = vqhost::dg_file_dialog_log().back().listed;
    for (const char* name : {"categories.xml", "uncategorised.xml", "empty.xml"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
}

TEST(notes_xml_starts_with, compares_the_prefix_with_or_without_case)
{
    // A text shorter than the prefix cannot match, even if it agrees as far as it goes: Note
    // against Notes is false. An empty prefix matches an empty text as well as a filled one.
    struct
    {
        const char* text;
        const char* prefix;
        bool ignore_case;
        bool result;
    } cases[] = {
        {"Notes file", "Notes", false, true},
        {"Notes file", "notes", false, false},
        {"Notes file", "NOTES", true, true},
        {"Note", "Notes", true, false},
        {"", "", false, true},
        {"abc", "", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.prefix);
        EXPECT_EQ(starts_with(c.text, c.prefix, c.ignore_case), c.result);
    }
}
} // namespace
