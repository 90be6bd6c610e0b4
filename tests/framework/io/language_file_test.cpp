/*
 * Checks how the language file is found, read, replaced by defaults and rewritten, and which
 * alerts the user sees on the way. Constructing a language_file already loads it, so the files
 * must be in place before the object is made. The per-user file comes before the one beside the
 * add-on, and writing goes to the per-user file. The tests compare the alerts shown, the values
 * read and the exact bytes left on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IO/location.h"
#include "IO/sandbox.h"
#include "framework/io/language_file.h"
#include "settings_fixture.h"

using namespace Archi_frame;

namespace
{
class language_file_test : public settings_test
{
  protected:
    // The two places share one file name, so a test chooses the source by the folder alone.
    std::string user_file() const { return std::string(user_folder) + "Vantrel_Language.xml"; }
    std::string addon_file() const { return std::string(addon_folder) + "Vantrel_Language.xml"; }
};

const std::string parse_alert = "Error: Error Parsing Language File. Language will Default to English.";
const std::string invalid_alert = "Error: Invalid Language File. Language will Default to English.";

// The spelling of the element names is part of the file format, since reading looks for exactly
// these names. The tests compare this text byte for byte, with its two-blank indent and CRLF line
// ends.
const std::string english_defaults = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                     "<Language_File>\r\n"
                                     "  <Avaliable_Languages>\r\n"
                                     "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                     "  </Avaliable_Languages>\r\n"
                                     "  <Default_Language>English</Default_Language>\r\n"
                                     "  <Current_Language>English</Current_Language>\r\n"
                                     "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                                     "</Language_File>\r\n";

// Wraps the given elements in a root, which a test can rename to make the file invalid. Lines end
// with a plain line feed here but with CRLF in written files, so a rewrite would show in the
// bytes.
std::string document(const std::string& body, const std::string& root = "Language_File")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

TEST_F(language_file_test, first_start_shows_the_parsing_alert_once_and_writes_english_defaults)
{
    language_file file;
    // The defaults are written during construction, but the object does not count as loaded until
    // a later load has read them.
    EXPECT_FALSE(file.is_loaded());
    EXPECT_EQ(alert_texts(), std::vector<std::string>{parse_alert});
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].buttons[0], "OK");
    EXPECT_EQ(file_bytes(user_file()), english_defaults);
    EXPECT_FALSE(on_disk(addon_file())) << "never written beside the add-on";

    // The next load reads the file just written.
    EXPECT_TRUE(file.load());
    EXPECT_EQ(file.get_ui_language(), u"English");
    // The count is still one, so neither the second load nor the language query has shown another
    // alert.
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(language_file_test, a_first_start_on_a_full_disk_leaves_no_file_and_the_next_start_is_a_first_start)
{
    vqhost::set_disk_full_after(40); // the defaults do not fit
    {
        // The object lives in a block of its own so that the second start below begins with a new
        // one.
        language_file file;
        EXPECT_FALSE(file.is_loaded());
    }
    vqhost::set_disk_full_after(-1);
    EXPECT_FALSE(on_disk(user_file())) << "no empty or cut file is left behind";
    // The defaults are first written to another file, so a failed write must clean that one up as
    // well.
    EXPECT_EQ(disk_listing(user_folder), "") << "nor the file it was written to";

    // Forgets the alerts of the first start; the check that follows then counts those of the
    // second start alone.
    vqhost::dg_reset();
    language_file file;
    EXPECT_EQ(alert_texts(), std::vector<std::string>{parse_alert});
    EXPECT_EQ(file_bytes(user_file()), english_defaults);
}

// One row of the reading test: the files to lay out and the values expected afterwards. An empty
// text means that the file is not created.
struct read_case
{
    const char* name;
    std::string user;  // per-user file; empty: none
    std::string addon; // file beside the add-on; empty: none
    bool loads;
    std::u16string current;
    std::vector<std::u16string> languages;
    bool show_on_startup;
};

TEST_F(language_file_test, reading_takes_the_four_elements_by_their_exact_names)
{
    const std::string german =
        "<Avaliable_Languages><Avaliable_Language>English</Avaliable_Language>"
        "<Avaliable_Language>German</Avaliable_Language></Avaliable_Languages>"
        "<Default_Language>English</Default_Language>"
        "<Current_Language>German</Current_Language><Show_on_Startup>true</Show_on_Startup>";
    // Elements that are missing leave the current language and the list empty but the startup flag
    // true. A flag that is present must read exactly "true", so "True" turns it off. In the second
    // row the per-user file alone counts: its lack of a language list is not filled from the file
    // beside the add-on, which offers two.
    const read_case cases[] = {
        {"german per-user file", document(german), "", true, u"German", {u"English", u"German"}, true},
        {"only the file beside the add-on",
         "",
         document(german),
         true,
         u"German",
         {u"English", u"German"},
         true},
        {"the per-user file wins",
         document("<Current_Language>English</Current_Language>"),
         document(german),
         true,
         u"English",
         {},
         true},
        {"flag in other letter case is false",
         document("<Show_on_Startup>True</Show_on_Startup>"),
         "",
         true,
         u"",
         {},
         false},
        {"an empty language entry counts, whatever the child's name",
         document("<Avaliable_Languages><Avaliable_Language/><Other>Fr</Other></Avaliable_Languages>"),
         "",
         true,
         u"",
         {u"", u"Fr"},
         true},
        {"found at any depth, the later one wins",
         document(
             "<Current_Language>German</Current_Language><a><b><Current_Language>Dutch</Current_Language>"
             "</b></a>"),
         "",
         true,
         u"Dutch",
         {},
         true},
        {"names are exact in letter case",
         document("<current_language>German</current_language>"),
         "",
         true,
         u"",
         {},
         true},
        {"entities and references",
         document("<Current_Language>A&amp;B &#252;</Current_Language>"),
         "",
         true,
         u"A&B \u00fc",
         {},
         true},
    };
    for (const read_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh setup for each row, as a per-user file left by one row would hide the add-on
        // file of the next.
        TearDown();
        SetUp();
        if (!c.user.empty())
            put_file(user_file(), c.user);
        if (!c.addon.empty())
            put_file(addon_file(), c.addon);
        language_file file;
        EXPECT_EQ(file.is_loaded(), c.loads);
        EXPECT_EQ(file.get_current_language(), c.current);
        EXPECT_EQ(file.get_available_languages(), c.languages);
        EXPECT_EQ(file.get_show_on_startup(), c.show_on_startup);
        EXPECT_TRUE(alerts().empty());
        // Also holds when just the file beside the add-on was read: no per-user copy is made, and
        // the missing file is reported as "<missing>".
        EXPECT_EQ(file_bytes(user_file()), c.user.empty() ? "<missing>" : c.user) << "reading writes nothing";
    }
}

TEST_F(language_file_test, an_invalid_root_alerts_at_every_load_and_changes_nothing)
{
    const std::string text = document("<Current_Language>German</Current_Language>", "Languages");
    put_file(user_file(), text);
    language_file file;
    EXPECT_FALSE(file.load());
    EXPECT_EQ(file.get_ui_language(), u"");
    // The three alerts come from the constructor, from load and from get_ui_language, which reads
    // the file again itself. Unlike a file that cannot be parsed, one with a wrong root is not
    // replaced by the defaults, so the alert comes back each time.
    EXPECT_EQ(alert_texts(), (std::vector<std::string>{invalid_alert, invalid_alert, invalid_alert}));
    EXPECT_EQ(file_bytes(user_file()), text);
}

TEST_F(language_file_test, a_malformed_file_is_replaced_by_the_english_defaults)
{
    put_file(user_file(), "<Language_File><Current_Language>German</Language_File>");
    language_file file;
    EXPECT_EQ(alert_texts(), std::vector<std::string>{parse_alert});
    EXPECT_EQ(file_bytes(user_file()), english_defaults);
    // The constructor failed to parse the file and wrote the defaults. This call reads again and
    // finds them, which gives English without an explicit load.
    EXPECT_EQ(file.get_ui_language(), u"English");
}

TEST_F(language_file_test, without_the_add_on_location_nothing_is_read_or_shown)
{
    put_file(user_file(), document("<Current_Language>German</Current_Language>"));
    // With an empty own location even an existing per-user file is not read, and no alert is
    // shown.
    vqhost::set_own_location(IO::Location());
    language_file file;
    EXPECT_FALSE(file.load());
    EXPECT_EQ(file.get_ui_language(), u"");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(language_file_test, change_language_writes_the_layout_with_escaped_names)
{
    put_file(user_file(), document("<Avaliable_Languages><Avaliable_Language>English</Avaliable_Language>"
                                   "<Avaliable_Language>Fr&amp;De</Avaliable_Language>"
                                   "<Avaliable_Language>T&#252;rk &lt;1&gt;</Avaliable_Language>"
                                   "</Avaliable_Languages><Default_Language>English</Default_Language>"
                                   "<Current_Language>English</Current_Language>"
                                   "<Show_on_Startup>no</Show_on_Startup>"));
    language_file file;
    // Offered names are compared trimmed; the current language is kept as given.
    ASSERT_TRUE(file.change_language(u" T\u00fcrk <1>\t"));
    EXPECT_EQ(file.get_current_language(), u" T\u00fcrk <1>\t");
    // The language list keeps its own spelling, while the current language is written with the
    // blank and the tab it was given.
    EXPECT_EQ(file_bytes(user_file()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                       "<Language_File>\r\n"
                                       "  <Avaliable_Languages>\r\n"
                                       "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                       "    <Avaliable_Language>Fr&amp;De</Avaliable_Language>\r\n"
                                       "    <Avaliable_Language>T&#252;rk &lt;1&gt;</Avaliable_Language>\r\n"
                                       "  </Avaliable_Languages>\r\n"
                                       "  <Default_Language>English</Default_Language>\r\n"
                                       "  <Current_Language> T&#252;rk &lt;1&gt;\t</Current_Language>\r\n"
                                       "  <Show_on_Startup>false</Show_on_Startup>\r\n"
                                       "</Language_File>\r\n");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(language_file_test, change_language_refuses_what_is_not_offered_and_reports_a_failed_save)
{
    put_file(user_file(), english_defaults);
    language_file file;
    // Letter case matters when a name is compared with the list, so "english" is refused, and the
    // current language stays as it was.
    EXPECT_FALSE(file.change_language(u"english"));
    EXPECT_EQ(file.get_current_language(), u"English");
    EXPECT_EQ(alert_texts(),
              std::vector<std::string>{"Error: The Given language is not avaliable, the language "
                                       "could not be changed."});

    vqhost::dg_reset();
    vqhost::set_disk_full_after(0);
    // "English " passes the check because it is trimmed for comparison. The new language is set
    // before the file is written and is not taken back when writing fails, so the object and the
    // file differ afterwards.
    EXPECT_FALSE(file.change_language(u"English "));
    EXPECT_EQ(file.get_current_language(), u"English ") << "changed in memory only";
    EXPECT_EQ(alert_texts(),
              std::vector<std::string>{"Error: Failed to update the language file, the language "
                                       "could not be changed."});
    EXPECT_EQ(file_bytes(user_file()), english_defaults) << "the former file stays whole";
}
} // namespace
