// "Load Database..." in the Notes Manager, as the user works it: a notes file chosen in the open
// dialog fills the left tree, or the user is told which file could not be read and why. A table of
// small files (ordinary, entities and text beyond ASCII, colliding notes, empty, damaged, wrong
// root) with what the window showed and said for each.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "addon/addon_resources.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/ui/notes_manager_dlg.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "support/file_sandbox.h"

namespace
{
constexpr std::int16_t manager_resource = 32400;
constexpr std::int16_t file_tree = 8;
const char* const file_path = "C:\\Notes\\loaded.xml";

// Notes the rows of the left tree as the manager closes, when the loaded file is already shown. A
// row is indented by two blanks for each level below the first: depth 1 gives none, depth 3 gives
// four.
struct left_tree_watch : vqhost::dg_observer
{
    void on_dialog(const vqhost::dg_dialog_record& record) override
    {
        // Other windows and the opened record of the manager are passed over; without this test
        // rows would be collected more than once per run. The record itself is used only to find
        // the window, whose tree is then asked for by dialog ID.
        if (record.resource_id == manager_resource && record.moment == "closed")
            for (const vqhost::dg_tree_record& r :
                 vqhost::dg_get_item_state(record.dialog_id, file_tree).tree)
                rows.push_back(std::string(static_cast<std::size_t>(2 * (r.depth - 1)), ' ') + r.text);
    }
    std::vector<std::string> rows;
};

// One note read from the file, as strings of its own, so it can be compared after the list it came
// from has changed.
struct shown_note
{
    std::u16string category, key, guid, short_text, long_text, reference;
    // The default comparison takes in every field, so a field added here is compared without
    // further work, but PrintTo() has to be extended by hand to show it.
    bool operator==(const shown_note&) const = default;
};

// gtest finds this by the namespace of its argument, so it has to stay in the same namespace as
// shown_note. Without it a failed comparison would print raw bytes.
void PrintTo(const shown_note& n, std::ostream* out)
{
    *out << ::testing::PrintToString(n.category) << "/" << ::testing::PrintToString(n.key) << " "
         << ::testing::PrintToString(n.guid) << " [" << ::testing::PrintToString(n.short_text) << "|"
         << ::testing::PrintToString(n.long_text) << "|" << ::testing::PrintToString(n.reference) << "]";
}

// Runs the real manager against scripted clicks and a sandboxed file. After load() the members
// watch.rows, notes and told hold what the window showed, what was read and what the user was
// told, each filled anew.
class notes_file_load : public file_sandbox_test
{
  protected:
    void SetUp() override
    {
        file_sandbox_test::SetUp();
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::dg_reset();
        // Set after the model's reset, which would undo it, so that the manager opens on a project
        // that is open and has a name.
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        vqhost::load_quillmark_parts();
        // The folder of file_path, into which load() puts the file.
        put_folder("C:\\Notes");
    }
    void TearDown() override
    {
        // The host holds a pointer to watch, a member of this fixture. It is taken back here as
        // well as in load(), so that it does not outlive the fixture.
        vqhost::dg_set_observer(nullptr);
        vqhost::dg_reset();
        vqhost::model().reset();
        file_sandbox_test::TearDown();
    }

    // The manager opened, the file loaded with "Load Database...", then Cancel. Without bytes the
    // manager is only opened and cancelled.
    void load(const std::optional<std::string>& bytes)
    {
        // The whole script is queued before manager.run(), in playing order: the answer for the
        // open dialog, item 12 to load and item 2 to cancel. The reset comes first because it
        // would otherwise clear the queue again.
        vqhost::dg_reset();
        watch.rows.clear();
        vqhost::dg_set_observer(&watch);
        if (bytes)
        {
            put_file(file_path, *bytes);
            vqhost::dg_push_file_dialog_answer(file_path);
            click(12);
        }
        click(2);
        // The same manager object is run each time, so what it read in one call of load() is still
        // there in the next. The reopening tests depend on that.
        manager.run();
        vqhost::dg_set_observer(nullptr);
        for (const std::string& e : vqhost::dg_errors())
            ADD_FAILURE() << e;
        notes.clear();
        // The pointer is null after a file that could not be read, which leaves notes empty. A
        // readable file without notes leaves it empty too, and told is what separates the two.
        if (const notes_list* read = manager.get_external_notes())
            read->for_each_note(
                [this](const notes_list::note_view& n)
                {
                    notes.push_back({std::u16string(n.category), std::u16string(n.key),
                                     std::u16string(n.guid), std::u16string(n.short_description),
                                     std::u16string(n.long_description),
                                     std::u16string(n.specification_ref)});
                });
        told.clear();
        for (const vqhost::dg_alert_record& a : vqhost::dg_alert_log())
            told.push_back(a.title + ": " + a.large_text);
    }
    static void click(std::int16_t item)
    {
        vqhost::dg_action action;
        // Only the item is set; the script relies on a new action being a click by default.
        action.item = item;
        vqhost::dg_push_action(action);
    }

    own_addon_resources resources;
    notes_context context;
    // The manager keeps a pointer to context, so context is declared first: it is then constructed
    // before the manager and destroyed after it.
    notes_manager_dlg manager{&context, nullptr, nullptr};
    left_tree_watch watch;
    std::vector<shown_note> notes; // the notes read, in the list's order
    std::vector<std::string> told; // "title: text" of each alert
};

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
const std::string guid_a = "a1000000-0000-4000-8000-000000000000";
const std::string guid_b = "b2000000-0000-4000-8000-000000000000";

// Has the same "title: text" form that load() gives the alerts, so the result can be compared with
// told directly.
std::string not_read(const std::string& why)
{
    return std::string("Notes File Not Read: The file \"") + file_path +
           "\" could not be read as a notes file: " + why + ". No notes were loaded from it.";
}

TEST_F(notes_file_load, each_file_shows_its_notes_or_says_why_it_was_not_read)
{
    struct file_case
    {
        const char* name;
        std::string bytes;
        // The tree's rows as "key - short description". They are single-byte text, so the euro
        // sign appears as \x80 and U+263A, which has no such byte, as "?".
        std::vector<std::string> rows;
        // The notes keep the full Unicode text. In these cases the list gives the notes without a
        // GUID first, by key, and then those with one, so the order differs from both the file and
        // the tree.
        std::vector<shown_note> notes;
        // The beginning of each alert expected. "Notes File Read: " alone accepts any text under
        // that title, while not_read() gives the message in full.
        std::vector<std::string> told;
    };
    // Colliding notes: the first one stays and later ones are dropped without an alert. The second
    // "C", the "c" and the "C" under Other share a key with the first, and "B" shares its GUID
    // with "A", so six notes become two. Texts: blanks around a short description stay, a
    // reference of blanks becomes empty, and text stops at a nested element. Attribute names may
    // differ in case, element names may not, so <shortdescription> gives nothing. Damaged files:
    // notes ahead of the damage are not loaded either, and damage is reported ahead of a wrong
    // root.
    const std::vector<file_case> cases = {
        {"ordinary",
         declaration + "<Notes>\r\n<Category name=\"Doors\">\r\n  <Category name=\"Internal\">\r\n" +
             "    <Note guid=\"" + guid_a + "\" key=\"D3\">\r\n" +
             "      <ShortDescription>Door, sliding</ShortDescription>\r\n" +
             "      <LongDescription>Pocket door\r\n  in a wall</LongDescription>\r\n" +
             "      <SpecificationRef>08 14</SpecificationRef>\r\n    </Note>\r\n  </Category>\r\n" +
             "  <Note key=\"D2\"><ShortDescription>  Door, double  </ShortDescription></Note>\r\n" +
             "</Category>\r\n<Note key=\"X1\"><ShortDescription>Loose</ShortDescription></Note>\r\n" +
             "<Category><Note key=\"N1\"/></Category><Category name=\"\"><Note key=\"N2\"/></Category>\r\n" +
             "</Notes>\r\n",
         {"N1 - ", "N2 - ", "X1 - Loose", "Doors", "  D2 -   Door, double  ", "Doors", "  Internal",
          "    D3 - Door, sliding"},
         {{u"Doors", u"D2", u"", u"  Door, double  ", u"", u""},
          {u"", u"N1", u"", u"", u"", u""},
          {u"", u"N2", u"", u"", u"", u""},
          {u"", u"X1", u"", u"Loose", u"", u""},
          {u"Doors\\Internal", u"D3", u"a1000000-0000-4000-8000-000000000000", u"Door, sliding",
           u"Pocket door\n  in a wall", u"08 14"}},
         {}},
        {"entities and text beyond ASCII",
         declaration + "<Notes><Category name=\"T\xc3\xbcren &amp; Tore\">" +
             "<Note key=\"&#x4B;1\"><ShortDescription>a &lt;b&gt; &quot;c&quot; &#x263A; \xe2\x82\xac" +
             "</ShortDescription><LongDescription>one<!-- a comment -->two<![CDATA[ <three> ]]>" +
             "<b>bold</b>  </LongDescription><SpecificationRef>\r\n   \r\n</SpecificationRef></Note>" +
             "<Note KEY=\"K2\" Guid=\"" + guid_b + "\"><shortdescription>lower</shortdescription></Note>" +
             "</Category></Notes>",
         {"T\xfcren & Tore", "  K1 - a <b> \"c\" ? \x80", "  K2 - "},
         {{u"T\u00fcren & Tore", u"K1", u"", u"a <b> \"c\" \u263a \u20ac", u"onetwo <three> ", u""},
          {u"T\u00fcren & Tore", u"K2", u"b2000000-0000-4000-8000-000000000000", u"", u"", u""}},
         {}},
        {"a declared single-byte encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Notes><Note key=\"Z\xfc\">"
         "<ShortDescription>gr\xfcn</ShortDescription></Note></Notes>",
         {"Z\xfc - gr\xfcn"},
         {{u"", u"Z\u00fc", u"", u"gr\u00fcn", u"", u""}},
         {}},
        {"colliding notes",
         declaration + "<Notes><Note key=\"C\"><ShortDescription>first</ShortDescription></Note>" +
             "<Note key=\"C\"><ShortDescription>second</ShortDescription></Note>" +
             "<Note key=\"c\"><ShortDescription>lower</ShortDescription></Note>" + "<Note guid=\"" + guid_a +
             "\" key=\"A\"/><Note guid=\"" + guid_a + "\" key=\"B\"/>" +
             "<Category name=\"Other\"><Note key=\"C\"><ShortDescription>third</ShortDescription></Note>" +
             "</Category></Notes>",
         {"A - ", "C - first"},
         {{u"", u"C", u"", u"first", u"", u""},
          {u"", u"A", u"a1000000-0000-4000-8000-000000000000", u"", u"", u""}},
         {}},
        {"long keys and GUID attributes that are no GUID",
         declaration + "<Notes><Note key=\"" + std::string(36, 'K') +
             "\"/><Note guid=\"{1234}\" key=\"B1\"/>" + "<Note guid=\"\" key=\"E1\"/></Notes>",
         {"B1 - ", "E1 - ", std::string(36, 'K') + " - "},
         {{u"", u"B1", u"", u"", u"", u""},
          {u"", u"E1", u"", u"", u"", u""},
          {u"", std::u16string(36, u'K'), u"", u"", u"", u""}},
         {"Notes File Read: ", "Notes File Read: "}},
        {"no notes", declaration + "<Notes>\r\n</Notes>", {}, {}, {}},
        {"empty file", "", {}, {}, {not_read("its XML is not well-formed (no element found at line 1)")}},
        {"truncated",
         declaration + "<Notes>\r\n<Note key=\"A\">\r\n<ShortDescription>cut",
         {},
         {},
         {not_read("its XML is not well-formed (no element found at line 4)")}},
        {"damaged in the middle",
         declaration + "<Notes>\r\n<Note key=\"A\"/>\r\n<Note key=\"B\">\r\n</Category>\r\n</Notes>",
         {},
         {},
         {not_read("its XML is not well-formed (mismatched tag at line 5)")}},
        {"damaged after the root",
         declaration + "<Notes><Note key=\"A\"/></Notes>\r\n<Notes/>",
         {},
         {},
         {not_read("its XML is not well-formed (junk after document element at line 3)")}},
        {"wrong root",
         declaration + "<notes><Note key=\"A\"/></notes>",
         {},
         {},
         {not_read("its root element is <notes>, not <Notes>")}},
        {"wrong root that is damaged",
         declaration + "<Schedule><Note key=\"A\">",
         {},
         {},
         {not_read("its XML is not well-formed (no element found at line 2)")}},
    };
    for (const file_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The manager still holds the notes of the case before, so each case also shows that a new
        // file replaces them and is not merged in.
        load(c.bytes);
        EXPECT_EQ(watch.rows, c.rows);
        EXPECT_EQ(notes, c.notes);
        // Ends the test when the numbers differ, because the loop below indexes c.told with
        // positions taken from told.
        ASSERT_EQ(told.size(), c.told.size()) << ::testing::PrintToString(told);
        for (std::size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i].substr(0, c.told[i].size()), c.told[i]);
    }
}

TEST_F(notes_file_load, the_alerts_name_the_refused_keys_and_a_file_that_is_not_read_empties_the_tree)
{
    // Two alerts come from one file: the first gathers both keys whose GUID attribute is no GUID,
    // and the second names the 36-character key. The notes themselves are still read.
    load(declaration + "<Notes><Note key=\"" + std::string(36, 'K') +
         "\"/><Note guid=\"{1234}\" key=\"B1\"/>" + "<Note guid=\"abc\" key=\"B2\"/></Notes>");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("\"B1\""), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("\"B2\""), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("\"" + std::string(36, 'K') + "\""), std::string::npos) << told[1];

    // The next file is no notes file: the tree the window reopens with is emptied.
    load("<Notes><Note key=\"A\"/>");
    // This file lacks its closing </Notes>, so its note "A" must not appear, and the notes of the
    // load before must be gone as well.
    EXPECT_TRUE(watch.rows.empty());
    EXPECT_EQ(manager.get_external_notes(), nullptr);
    EXPECT_EQ(told.size(), 1u);
}
TEST_F(notes_file_load, a_reopened_window_shows_the_notes_it_read_until_another_file_is_read)
{
    const std::string first = declaration +
                              "<Notes><Category name=\"B\"><Note key=\"B2\"/><Note key=\"b1\"/>" +
                              "</Category><Note key=\"A10\"/><Note key=\"A9\"/></Notes>";
    load(first);
    // Loose notes come before the categories. Keys are ordered without regard to case, so "b1"
    // precedes "B2", and by the value of their numbers, so "A9" precedes "A10", which plain text
    // order would turn round.
    const std::vector<std::string> shown{"A9 - ", "A10 - ", "B", "  b1 - ", "  B2 - "};
    EXPECT_EQ(watch.rows, shown);
    // Opened and cancelled without a file: the tree is filled from the notes the manager kept from
    // the last load.
    load(std::nullopt);
    EXPECT_EQ(watch.rows, shown);
    load(declaration + "<Notes><Note key=\"C1\"/></Notes>");
    EXPECT_EQ(watch.rows, std::vector<std::string>{"C1 - "});
    load(std::nullopt);
    EXPECT_EQ(watch.rows, std::vector<std::string>{"C1 - "});
    load(first);
    // A well-formed file with the wrong root. The good notes loaded just before are given up, so
    // the reopened window is empty and does not go back to them.
    load("<notes/>");
    load(std::nullopt);
    EXPECT_TRUE(watch.rows.empty());
}
} // namespace
