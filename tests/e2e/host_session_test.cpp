// The add-on in the stand-in host: loading registers its menus, unloading takes everything away
// again, and the host program runs a session script end to end.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/host_fixture.h"
#include "support/host_program.h"

namespace
{
const std::vector<std::string> english_submenu = {"Notes Manager...",
                                                  "-",
                                                  "Label per Note Mode",
                                                  "Label per Category Mode",
                                                  "Single Label Mode",
                                                  "Attach Notes",
                                                  "Update Labels...",
                                                  "-",
                                                  "Schedule per Layout Mode",
                                                  "Single Schedule Mode",
                                                  "Create/Update Schedules...",
                                                  "-",
                                                  "Find & Replace Keys...",
                                                  "Export Specification References",
                                                  "-",
                                                  "Quillmarks Palette",
                                                  "Quillmark Favorites Palette",
                                                  "Attribute Quillmarks..."};

TEST_F(host_session, loading_registers_the_menus_with_their_check_marks)
{
    const vqhost::menu_record* submenu = menu("Vantrel/Quillmarks");
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->id, 32401);
    EXPECT_EQ(menu_items(32401), english_submenu);
    for (std::int32_t index = 1; index <= 18; ++index)
        EXPECT_EQ(item_flags(32401, index), index == 3 || index == 9 ? HOST_MENU_CHECKED : 0) << index;
    EXPECT_EQ(menu_items(32402), std::vector<std::string>{"Quillmarks"});
    EXPECT_EQ(menu(32404)->path_text(), "Options");
    EXPECT_TRUE(journal_has("menu_handler_install 32401"));
    EXPECT_EQ(std::string(loader().environment().name), "Vantrel Quillmarks");
}

class german_host_session : public host_session
{
  protected:
    void before_load() override { write_language_file("German"); }
};

TEST_F(german_host_session, german_language_loads_the_german_menus)
{
    EXPECT_EQ(menu(32401), nullptr);
    ASSERT_NE(menu(32501), nullptr);
    EXPECT_EQ(menu_items(32501)[0], "Anmerkungs-Manager...");
    EXPECT_EQ(menu_items(32501)[5], "Anmerkungen hinzuf\xc3\xbcgen");
    EXPECT_TRUE(journal_has("menu_handler_install 32501"));
    EXPECT_TRUE(alerts().empty()) << "a readable language file is read silently";
}

bool addon_module_is_loaded()
{
    const std::string path = std::string(VQ_BIN_DIR) + "/" + vqhost::ADDON_FILE_NAME;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

TEST_F(host_session, unloading_removes_the_add_on_and_a_second_load_starts_afresh)
{
    ASSERT_TRUE(addon_module_is_loaded());
    ASSERT_TRUE(unload()) << loader().error();
    EXPECT_TRUE(host().menus.empty());
    EXPECT_EQ(pick_menu("Vantrel/Quillmarks", "Attach Notes"), HOST_ERR_BADID); // no dangling handler
    EXPECT_EQ(project_event(vqhost::PROJECT_EVENT_OPEN), HOST_ERR_BADID);
    EXPECT_FALSE(addon_module_is_loaded()); // its statics went with it

    host().journal.clear();
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded) << loader().error();
    EXPECT_EQ(menu_items(32401), english_submenu);
    EXPECT_EQ(journal_lines("menu_register").size(), 4u);
}

class server_host_session : public host_session
{
  protected:
    void before_load() override { host().server_application = true; }
    bool load_in_setup() const override { return false; }
};

TEST_F(server_host_session, a_server_host_gets_no_add_on)
{
    EXPECT_EQ(load(), vqhost::addon_loader::outcome::declined);
    EXPECT_FALSE(loader().is_loaded());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(loader().environment().name[0], 0);
}

TEST(host_program, demo_script_runs_through)
{
    std::string output;
    ASSERT_EQ(run_host("\"" + std::string(VQ_SOURCE_DIR) + "/examples/demo.qms\"", output), 0) << output;
    EXPECT_NE(output.find("menu 32401 \"Vantrel/Quillmarks\" (18 items)"), std::string::npos) << output;
    EXPECT_NE(output.find("  3  [x] Label per Note Mode\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  9  [x] Schedule per Layout Mode\n"), std::string::npos) << output;
    EXPECT_NE(output.find("project event 0x4 -> 0"), std::string::npos) << output;
}

TEST(host_program, bad_scripts_fail_with_the_line_and_a_non_zero_exit)
{
    // One file per process: test runs of other build trees may share the temporary folder.
    const std::string script = ::testing::TempDir() + "bad session " + std::to_string(::getpid()) + ".qms";
    struct case_
    {
        const char* text;
        const char* expected; // after "<script>:"
    };
    const case_ cases[] = {
        {"# nothing yet\nload\nfly away\n", "3: unknown command \"fly\""},
        {"load \"unclosed\n", "1: unbalanced quote"},
        {"load /no/such/folder\n", "1: library folder not found: /no/such/folder"},
        {"load\nmenu Vantrel/Quillmarks \"No Such Item\"\n", "2: no item \"No Such Item\" in the menu"},
        {"load\nexpect-alert \"Never\"\n", "2: the expected alert \"Never\" was not shown"},
    };
    for (const case_& c : cases)
    {
        std::ofstream(script, std::ios::binary) << c.text;
        std::string output;
        EXPECT_NE(run_host("\"" + script + "\"", output), 0) << c.text;
        EXPECT_NE(output.find(script + ":" + c.expected), std::string::npos) << c.text << "\n" << output;
    }
}

TEST(host_program, file_dialogs_take_the_script_s_paths_as_utf8)
{
    // The notes manager loads an XML notes file and saves the project notes, both through file
    // dialogs whose scripted answers name folders and files with umlauts.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("umlaut session " + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(VQ_SOURCE_DIR) / "examples/office_notes.xml",
                               folder / "office_notes.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "umlauts.qms", std::ios::binary)
        << "load\n"
           "project open \"Umlaute\"\n"
           "file put \"C:\\Büro\\Notizen ä.xml\" office_notes.xml\n"
           "file-dialog answer \"C:\\Büro\\Notizen ä.xml\"\n"
           "dialog click 12\n"
           "dialog click 4\n"
           "file-dialog answer \"C:\\Büro\\Übersicht ö.xml\"\n"
           "dialog click 11\n"
           "dialog click 2\n"
           "menu \"Vantrel/Quillmarks\" \"Notes Manager...\"\n"
           "show text-file \"C:\\Büro\\Übersicht ö.xml\"\n"
           "unload\n";
    std::string output;
    const int code = run_host("\"" + (folder / "umlauts.qms").string() + "\"", output);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(code, 0) << output;
    // The file written is the one the script names, and it holds the notes that were loaded.
    EXPECT_NE(output.find("file \"C:\\\\Büro\\\\Übersicht ö.xml\", "), std::string::npos) << output;
    EXPECT_NE(output.find("key=\\\"D3\\\">"), std::string::npos) << output;
}
} // namespace
