// The add-on's per-user files through the host: the language file chooses the resources, and every
// start records the add-on in the shared tools settings file.
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "support/host_fixture.h"
#include "support/host_program.h"

namespace
{
// Starts the add-on in a sandboxed host and compares its language file and the shared settings
// file byte for byte, together with the alerts and the menu that the start produced. Fixtures that
// need a file in a particular state prepare it in before_load, ahead of the start, so a test body
// begins with the outcome already there. Unloading and loading again within a test stands for a
// second start. The last two tests write a script into a temporary folder, run the host program on
// it and check exit code, printed output and the resulting language file.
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

// The file has to be gone before loading, since the language is chosen during start-up and the
// alert is already recorded when the test body begins.
class first_start_session : public host_session
{
  protected:
    void before_load() override { remove_language_file(); }
};

TEST_F(first_start_session, without_a_language_file_the_add_on_alerts_once_writes_one_and_uses_english)
{
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].title, "Error");
    EXPECT_EQ(alerts()[0].large_text, "Error Parsing Language File. Language will Default to English.");
    // Compared byte for byte: tag spelling, the indent of two spaces and the line ends, including
    // the one after the root, are all part of the expectation.
    EXPECT_EQ(file_bytes(language_file_path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                              "<Language_File>\r\n"
                                              "  <Avaliable_Languages>\r\n"
                                              "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                              "  </Avaliable_Languages>\r\n"
                                              "  <Default_Language>English</Default_Language>\r\n"
                                              "  <Current_Language>English</Current_Language>\r\n"
                                              "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                                              "</Language_File>\r\n");
    // Menu 32401 belongs to the English resources and 32501 to the German ones, so finding one and
    // not the other shows which language was loaded.
    EXPECT_NE(menu(32401), nullptr);
    EXPECT_EQ(menu(32501), nullptr);

    // The next start reads the file it wrote, silently.
    ASSERT_TRUE(unload()) << loader().error();
    // Drops the alert recorded by the first start; otherwise the check for a silent second start
    // would see it.
    vqhost::dg_reset();
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded) << loader().error();
    EXPECT_TRUE(alerts().empty());
    EXPECT_NE(menu(32401), nullptr);
}

class invalid_language_session : public host_session
{
  protected:
    void before_load() override
    {
        // The XML is well formed and asks for German, but its root is Languages instead of
        // Language_File. The root alone makes the add-on turn it down.
        put_file(language_file_path, "<Languages><Current_Language>German</Current_Language></Languages>");
    }
};

TEST_F(invalid_language_session, a_language_file_with_another_root_gives_english_and_stays)
{
    // The number of alerts is left open. An empty list has to be ruled out first, because the loop
    // below would then pass without checking anything.
    ASSERT_FALSE(alerts().empty());
    for (const vqhost::dg_alert_record& alert : alerts())
        EXPECT_EQ(alert.large_text, "Invalid Language File. Language will Default to English.");
    EXPECT_NE(menu(32401), nullptr);
    // Unlike a missing file, a rejected one is not replaced by a default.
    EXPECT_EQ(file_bytes(language_file_path),
              "<Languages><Current_Language>German</Current_Language></Languages>");
}

TEST_F(host_session, every_start_records_the_add_on_and_a_second_start_changes_nothing)
{
    EXPECT_EQ(file_bytes(tools_settings_path), registered);
    ASSERT_TRUE(unload()) << loader().error();
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded) << loader().error();
    // The second start has to find its own entry again: appending another one or formatting the
    // file differently would change the bytes.
    EXPECT_EQ(file_bytes(tools_settings_path), registered);
    EXPECT_TRUE(alerts().empty());
}

class shared_settings_session : public host_session
{
  protected:
    void before_load() override
    {
        put_file(tools_settings_path, "<Vantrel><Plugins><Tools><Name>T\xc3\xbcr</Name></Tools>"
                                      "<QUILLMARKS><Version>13.0</Version></QUILLMARKS></Plugins>"
                                      "<BaseHotspots>4</BaseHotspots></Vantrel>");
    }
};

TEST_F(shared_settings_session, the_entries_of_other_tools_are_kept)
{
    // The entry is matched without regard to case, so QUILLMARKS is reused under its old spelling.
    // Its Version is overwritten in place and the four missing children are appended after it,
    // which is why Version comes before Name here but not in a fresh file. The two bytes C3 BC are
    // the UTF-8 form of character 252 and come back as the reference &#252;, the same text to an
    // XML reader.
    EXPECT_EQ(file_bytes(tools_settings_path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                               "<Vantrel>\r\n"
                                               "   <Plugins>\r\n"
                                               "      <Tools>\r\n"
                                               "         <Name>T&#252;r</Name>\r\n"
                                               "      </Tools>\r\n"
                                               "      <QUILLMARKS>\r\n"
                                               "         <Version>14.0.104.0</Version>\r\n"
                                               "         <Name>Vantrel Quillmarks</Name>\r\n"
                                               "         <MDID>3263260299</MDID>\r\n"
                                               "         <MDIDBase>3263260299</MDIDBase>\r\n"
                                               "         <ReleaseID>143</ReleaseID>\r\n"
                                               "      </QUILLMARKS>\r\n"
                                               "   </Plugins>\r\n"
                                               "   <BaseHotspots>4</BaseHotspots>\r\n"
                                               "</Vantrel>");
}

class broken_settings_session : public host_session
{
  protected:
    // Plugins is never closed, so the text is not well-formed XML and parsing fails.
    void before_load() override { put_file(tools_settings_path, "<Vantrel><Plugins></Vantrel>"); }
};

TEST_F(broken_settings_session, an_unreadable_settings_file_is_reported_and_left_alone)
{
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Vantrel Quillmarks");
    EXPECT_EQ(alerts()[0].large_text,
              "An error has occurred while reading the configuration file '" + tools_settings_path + "'.");
    // After a failed read nothing is written, so the entries of other tools in the damaged file
    // are not lost.
    EXPECT_EQ(file_bytes(tools_settings_path), "<Vantrel><Plugins></Vantrel>");
    EXPECT_NE(menu(32401), nullptr) << "start-up goes on";
}

// The host program puts a prepared language file into the sandbox before the add-on loads.
TEST(host_program, a_german_language_file_put_into_the_sandbox_chooses_german)
{
    // Names of this run's own, since other builds may run the same test at the same time.
    std::string folder = ::testing::TempDir() + "vq-language-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own buffer, and paths inside
    // the folder can be built only afterwards.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The name contains a space, so the command line has to put the path in quotes.
    const std::string script = folder + "/language session.qms";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the host program reads it.
    std::ofstream(folder + "/german.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n"
           "  <Current_Language>German</Current_Language>\r\n</Language_File>\r\n";
    // The put comes before load because the language is chosen at start-up. The source file is
    // named without a path; it lies in the folder that holds the script and is also the sandbox.
    std::ofstream(script, std::ios::binary)
        << "file put \"C:\\Users\\User\\AppData\\Roaming\\Graphisoft\\VantrelTools\\ArchiCAD 14\\"
           "Vantrel_Language.xml\" german.xml\nload\nshow menus\n";
    std::string output;
    ASSERT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 0) << output;
    EXPECT_NE(output.find("menu 32501 \"Vantrel/Quillmarks\" (18 items)"), std::string::npos) << output;
    EXPECT_EQ(output.find("alert"), std::string::npos) << output;
    // Drive C: of the simulated system is the folder C inside the sandbox.
    std::ifstream file(folder + "/C/Users/User/AppData/Roaming/Graphisoft/VantrelTools/ArchiCAD 14/"
                                "Vantrel_Language.xml",
                       std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("  <Current_Language>German</Current_Language>\r\n"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}
// `language LANGUAGE` places the language file of a user who started the add-on before: the add-on
// starts in that language without an alert and keeps the file as it is.
TEST(host_program, the_language_command_places_a_language_file_that_chooses_the_language)
{
    const struct
    {
        const char* language;
        const char* menu;
    } cases[] = {{"English", "menu 32401 \"Vantrel/Quillmarks\" (18 items)"},
                 {"German", "menu 32501 \"Vantrel/Quillmarks\" (18 items)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        // Each language gets a new sandbox, so the file placed for English cannot influence the
        // German run.
        std::string folder = ::testing::TempDir() + "vq-language-XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        const std::string script = folder + "/language session.qms";
        std::ofstream(script, std::ios::binary) << "language " << c.language << "\nload\nshow menus\n";
        std::string output;
        ASSERT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 0) << output;
        EXPECT_NE(output.find(c.menu), std::string::npos) << output;
        EXPECT_EQ(output.find("alert"), std::string::npos) << output;
        std::ifstream file(folder + "/C/Users/User/AppData/Roaming/Graphisoft/VantrelTools/ArchiCAD 14/"
                                    "Vantrel_Language.xml",
                           std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Both languages are offered and the default stays English in either case;
        // Current_Language is the one value that follows the command. The first literal is wrapped
        // in std::string because two character pointers cannot be joined with +.
        EXPECT_EQ(text, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                    "<Language_File>\r\n"
                                    "  <Avaliable_Languages>\r\n"
                                    "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                    "    <Avaliable_Language>German</Avaliable_Language>\r\n"
                                    "  </Avaliable_Languages>\r\n"
                                    "  <Default_Language>English</Default_Language>\r\n"
                                    "  <Current_Language>") +
                            c.language +
                            "</Current_Language>\r\n"
                            "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                            "</Language_File>\r\n");
        std::filesystem::remove_all(folder);
    }
}
} // namespace
