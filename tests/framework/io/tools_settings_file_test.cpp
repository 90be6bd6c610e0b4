/*
 * Runs the tools settings through load, change and save against sandboxed disks, and compares the
 * bytes left in the per-user file with the expected text. Two tests go through the application's
 * start, which registers the add-on by itself; the others drive a settings object directly. The
 * fixture empties the alert log before a test, so an alert count covers that test alone. Loading
 * comes first in the direct tests, because the setters and getters work on the loaded document and
 * refuse or answer defaults when there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IO/file.h"
#include "IO/location.h"
#include "IO/sandbox.h"
#include "framework/app/addon_application.h"
#include "framework/io/tools_settings_file.h"
#include "framework/io/xml_node.h"
#include "settings_fixture.h"

using namespace Archi_frame;

namespace
{
class tools_settings_test : public settings_test
{
  protected:
    std::string user_file() const { return std::string(user_folder) + "VntTools.xml"; }
    std::string addon_file() const { return std::string(addon_folder) + "VntTools.xml"; }

    // The add-on's own registration, as every start makes it.
    static void register_addon(tools_settings_file& file)
    {
        // A failed ASSERT here returns from this helper only, and the calling test goes on to its
        // own checks.
        ASSERT_TRUE(file.set_plugin(u"Quillmarks", u"Vantrel Quillmarks", u"3263260299", u"3263260299",
                                    u"14.0.104.0", u"143"));
    }
};

// The numbers appear in decimal: 0xC281668B, as passed to start, is 3263260299 here. Indentation
// is three spaces a level, lines end in CR LF, and nothing follows the closing root tag.
const std::string registered = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<Vantrel>\r\n"
                               "   <Plugins>\r\n"
                               "      <Quillmarks>\r\n"
                               "         <Name>Vantrel Quillmarks</Name>\r\n"
                               "         <MDID>3263260299</MDID>\r\n"
                               "         <MDIDBase>3263260299</MDIDBase>\r\n"
                               "         <Version>14.0.104.0</Version>\r\n"
                               "         <ReleaseID>143</ReleaseID>\r\n"
                               "      </Quillmarks>\r\n"
                               "   </Plugins>\r\n"
                               "</Vantrel>";

TEST_F(tools_settings_test, the_start_up_registration_writes_exactly_this_and_a_second_start_changes_nothing)
{
    addon_application application;
    application.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu,
                      143, "14.0.104.0");
    EXPECT_EQ(file_bytes(user_file()), registered);
    // This start finds the file written by the first one. Equal bytes show that the existing entry
    // was reused, since a second entry or a changed layout would alter the text.
    application.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu,
                      143, "14.0.104.0");
    EXPECT_EQ(file_bytes(user_file()), registered);
    EXPECT_FALSE(on_disk(addon_file()));
    EXPECT_TRUE(alerts().empty());
    application.stop();
}

TEST_F(tools_settings_test, a_first_start_on_a_full_disk_leaves_no_file_and_the_next_start_is_a_first_start)
{
    addon_application application;
    // The limit is reached before the whole registration is written, so the save fails part way.
    // Setting -1 afterwards lifts the limit for the start that must succeed.
    vqhost::set_disk_full_after(40);
    application.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu,
                      143, "14.0.104.0");
    vqhost::set_disk_full_after(-1);
    EXPECT_FALSE(on_disk(user_file())) << "no empty or cut file is left behind";
    EXPECT_EQ(disk_listing(user_folder), "") << "nor the file it was written to";
    // The same application object is started again without a stop in between, so the failed save
    // must not keep it from registering.
    application.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu,
                      143, "14.0.104.0");
    EXPECT_EQ(file_bytes(user_file()), registered);
    application.stop();
}

TEST_F(tools_settings_test, load_takes_the_per_user_file_then_the_one_beside_the_add_ons)
{
    const std::string user = "<Settings><BaseHotspots>2</BaseHotspots></Settings>";
    const std::string beside = "<Vantrel><BaseHotspots>3</BaseHotspots></Vantrel>";
    struct case_
    {
        const char* name;
        std::string user, beside;
        std::int32_t hotspots;
    };
    // The hotspot number tells which file was read: 2 comes from the per-user file, 3 from the one
    // beside the add-ons, and 1 is the answer when neither holds a value.
    const case_ cases[] = {
        {"neither: a new document", "", "", 1},
        {"both: only the per-user file, whatever its root", user, beside, 2},
        {"only the one beside the add-ons", "", beside, 3},
    };
    for (const case_& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows share one test, so the sandbox is torn down and set up by hand to keep files of
        // one row out of the next. The framework's own TearDown then matches the last SetUp made
        // here.
        TearDown();
        SetUp();
        // An empty text in the table means that the file does not exist at all, which is a
        // different case from an empty file.
        if (!c.user.empty())
            put_file(user_file(), c.user);
        if (!c.beside.empty())
            put_file(addon_file(), c.beside);
        tools_settings_file file;
        ASSERT_TRUE(file.load(true));
        EXPECT_EQ(file.get_base_hotspots(), c.hotspots);
        register_addon(file);
        ASSERT_TRUE(file.save(true));
        EXPECT_NE(file_bytes(user_file()).find("<ReleaseID>143</ReleaseID>"), std::string::npos);
        // Whatever was loaded, saving goes to the per-user file. In the third row the content
        // comes from the file beside the add-ons, which must keep its bytes, while the
        // registration appears in the other folder.
        EXPECT_EQ(file_bytes(addon_file()), c.beside.empty() ? "<missing>" : c.beside) << "never written";
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(tools_settings_test, an_unreadable_per_user_file_alerts_and_is_left_alone)
{
    // Plugins is still open when the root is closed, so the parser rejects the text.
    const std::string broken = "<Vantrel><Plugins></Vantrel>";
    put_file(user_file(), broken);
    // This file is readable, yet it must not stand in for the broken one: the second place is
    // tried only when the per-user file is missing.
    put_file(addon_file(), "<Vantrel/>");
    tools_settings_file file;
    EXPECT_FALSE(file.load(true));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].large_text, "An error has occurred while reading the configuration file '" +
                                          std::string(user_folder) + "VntTools.xml'.");
    EXPECT_EQ(alerts()[0].buttons[0], "OK");

    // After the failed load there is no document to change, so the setters return false. The
    // getters fall back too: hotspots answer 1, and the zone category returns false without
    // touching the caller's string.
    EXPECT_FALSE(file.set_plugin(u"Quillmarks", u"n", u"1", u"1", u"v", u"1"));
    EXPECT_FALSE(file.set_base_hotspots(4));
    EXPECT_FALSE(file.set_zone_category(u"Office", u"1"));
    EXPECT_EQ(file.get_base_hotspots(), 1);
    std::string value = "untouched";
    EXPECT_FALSE(file.get_zone_category("Office", value));
    EXPECT_EQ(value, "untouched");
    // Saving with no document counts as success but writes nothing. Writing a fresh document here
    // would replace the user's damaged file and lose what could still be repaired by hand.
    EXPECT_TRUE(file.save(true)) << "nothing to write";
    EXPECT_EQ(file_bytes(user_file()), broken);

    // Clears the first alert, so that the empty log below speaks for the quiet load alone. Passing
    // false drops the message but not the failure result.
    vqhost::dg_reset();
    tools_settings_file quiet;
    EXPECT_FALSE(quiet.load(false));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(tools_settings_test, an_existing_entry_is_updated_in_place_and_unknown_content_is_kept)
{
    put_file(user_file(), "<Vantrel>\n"
                          "  <Other a=\"1\">kept</Other>\n"
                          "  <PLUGINS>\n"
                          "    <Tools><Name>Vantrel Tools</Name></Tools>\n"
                          "    <quillMARKS><version>13.0</version><Extra>x</Extra><Version>old</Version>"
                          "<NAME>T\xc3\xbcr</NAME></quillMARKS>\n"
                          "  </PLUGINS>\n"
                          "</Vantrel>\n");
    tools_settings_file file;
    ASSERT_TRUE(file.load(true));
    register_addon(file);
    ASSERT_TRUE(file.save(true));
    EXPECT_EQ(file_bytes(user_file()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                       "<Vantrel>\r\n"
                                       "   <Other a=\"1\">kept</Other>\r\n"
                                       "   <PLUGINS>\r\n"
                                       "      <Tools>\r\n"
                                       "         <Name>Vantrel Tools</Name>\r\n"
                                       "      </Tools>\r\n"
                                       "      <quillMARKS>\r\n"
                                       "         <version>14.0.104.0</version>\r\n"
                                       "         <Extra>x</Extra>\r\n"
                                       "         <Version>old</Version>\r\n"
                                       "         <NAME>Vantrel Quillmarks</NAME>\r\n"
                                       "         <MDID>3263260299</MDID>\r\n"
                                       "         <MDIDBase>3263260299</MDIDBase>\r\n"
                                       "         <ReleaseID>143</ReleaseID>\r\n"
                                       "      </quillMARKS>\r\n"
                                       "   </PLUGINS>\r\n"
                                       "</Vantrel>");
}

TEST_F(tools_settings_test, text_outside_ascii_survives_every_start)
{
    put_file(user_file(), "<Vantrel><Plugins><Tools><Name>T\xc3\xbcr \xe2\x82\xac &amp; \"q\"</Name></Tools>"
                          "</Plugins></Vantrel>");
    // Several rounds are needed because the first save turns the raw UTF-8 into references such as
    // &#252;. Later loads must turn these back into characters; otherwise the next save would
    // escape the ampersand again and give &amp;#252;.
    for (int start = 0; start < 3; ++start)
    {
        tools_settings_file file;
        ASSERT_TRUE(file.load(true));
        register_addon(file);
        ASSERT_TRUE(file.save(true));
    }
    const std::string bytes = file_bytes(user_file());
    EXPECT_NE(bytes.find("<Name>T&#252;r &#8364; &amp; &quot;q&quot;</Name>"), std::string::npos) << bytes;
    EXPECT_TRUE(alerts().empty());
}

TEST_F(tools_settings_test, base_hotspots_answer_1_unless_the_text_is_an_integer)
{
    struct case_
    {
        const char* body;
        std::int32_t expected;
    };
    // Blanks around the number are allowed, but the rest must be an integer to its end, so "12a"
    // does not count as 12. Zero is a real value and must not be taken for a missing one.
    const case_ cases[] = {
        {"<BaseHotspots>-12</BaseHotspots>", -12}, {"<basehotspots> 7 </basehotspots>", 7},
        {"<BaseHotspots>1.5</BaseHotspots>", 1},   {"<BaseHotspots>12a</BaseHotspots>", 1},
        {"<BaseHotspots></BaseHotspots>", 1},      {"<BaseHotspots>  </BaseHotspots>", 1},
        {"<BaseHotspots>0</BaseHotspots>", 0},     {"", 1},
    };
    for (const case_& c : cases)
    {
        put_file(user_file(), std::string("<Vantrel>") + c.body + "</Vantrel>");
        tools_settings_file file;
        ASSERT_TRUE(file.load(true));
        EXPECT_EQ(file.get_base_hotspots(), c.expected) << c.body;
    }

    tools_settings_file file;
    ASSERT_TRUE(file.load(true));
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit an int
    // before the minus sign is applied. It must survive being stored as text and read back.
    ASSERT_TRUE(file.set_base_hotspots(-2147483647 - 1));
    EXPECT_EQ(file.get_base_hotspots(), -2147483647 - 1);
}

TEST_F(tools_settings_test, zone_categories_are_set_by_key_and_read_trimmed)
{
    put_file(user_file(), "<Vantrel><ZoneCategory><Office> 12\t</Office></ZoneCategory></Vantrel>");
    tools_settings_file file;
    ASSERT_TRUE(file.load(true));
    std::string value;
    // The key matches in any case, and the blank before and the tab after the number are removed
    // on reading.
    ASSERT_TRUE(file.get_zone_category("OFFICE", value));
    EXPECT_EQ(value, "12");
    EXPECT_FALSE(file.get_zone_category("Hall", value));

    // This replaces the text of the existing Office element, whose spelling stays, whereas Hall
    // has no element yet and is appended.
    ASSERT_TRUE(file.set_zone_category(u"office", u"14"));
    ASSERT_TRUE(file.set_zone_category(u"Hall", u"3"));
    ASSERT_TRUE(file.get_zone_category("office", value));
    EXPECT_EQ(value, "14");
    // A key that cannot be an element name would make a file that is never readable again.
    EXPECT_FALSE(file.set_zone_category(u"Open Space", u"1"));
    EXPECT_FALSE(file.set_zone_category(u"1st", u"1"));
    // The plug-in key is held to the same rule, and it is refused before anything is added: the
    // file saved below has no Plugins element.
    EXPECT_FALSE(file.set_plugin(u"Vantrel Tools", u"n", u"1", u"1", u"v", u"1"));
    ASSERT_TRUE(file.save(true));
    EXPECT_EQ(file_bytes(user_file()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                       "<Vantrel>\r\n"
                                       "   <ZoneCategory>\r\n"
                                       "      <Office>14</Office>\r\n"
                                       "      <Hall>3</Hall>\r\n"
                                       "   </ZoneCategory>\r\n"
                                       "</Vantrel>");
}

TEST_F(tools_settings_test, a_failed_save_alerts_and_keeps_the_file)
{
    put_file(user_file(), "<Vantrel/>");
    {
        // The block ends the life of this File object before the settings are loaded; the write
        // protection stays on the file.
        IO::File protect(IO::Location(user_file().c_str()));
        ASSERT_EQ(protect.SetWriteProtection(), NoError);
    }
    tools_settings_file file;
    ASSERT_TRUE(file.load(true));
    // Changing the document in memory works even though the file is protected. Only the save that
    // follows fails and raises the one alert.
    register_addon(file);
    EXPECT_FALSE(file.save(true));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].large_text,
              "An error occurred while writing configuration settings to '" + std::string(user_folder) +
                  "VntTools.xml'. Please check that the file is not marked as read-only. "
                  "\r\n\r\nConfiguration / registration settings could not be saved.");
    EXPECT_EQ(file_bytes(user_file()), "<Vantrel/>");
    EXPECT_NE(file.get_document()->find_child(u"Plugins"), nullptr) << "the document stays as it was";
}
} // namespace
