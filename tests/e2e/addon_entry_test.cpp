// The add-on's entry calls and guarded callbacks, driven through the stand-in host as the host
// drives them.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/labels/gdl_request.h"
#include "support/host_fixture.h"

namespace
{
// ---- language choice
// The current language as the per-user language file holds it.
struct language_case
{
    const char* text;
    // The first menu's id tells which language was chosen: 32501 for German, 32401 for English.
    std::int16_t submenu_id;
};

class language_session : public host_session, public ::testing::WithParamInterface<language_case>
{
  protected:
    // The language file is written before the add-on is loaded, as the menus registered during
    // loading already depend on it.
    void before_load() override { write_language_file(GetParam().text); }
};

TEST_P(language_session, only_the_exact_text_German_chooses_the_german_resources)
{
    EXPECT_NE(menu(GetParam().submenu_id), nullptr);
    // 0 for English or 100 for German, added to every id that follows the language: 32404 becomes
    // 32504 and 32408 becomes 32508.
    const std::int16_t offset = static_cast<std::int16_t>(GetParam().submenu_id - 32401);
    const std::vector<std::string> menus = journal_lines("menu_register");
    // Fatal, because the elements 0 and 3 are read below.
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[0], "menu_register " + std::to_string(32401 + offset) + " 0 0 0");
    EXPECT_EQ(menus[3], "menu_register " + std::to_string(32404 + offset) + " 0 7 0");
    // The settings page's name list follows the language; its icon and page do not.
    EXPECT_TRUE(journal_has("settings_panel_register 1 4 CRWD 32414 " + std::to_string(32408 + offset) +
                            " 32426 1 0"));
}

// Names the cases by their position, so this list must keep the order of the values below. The
// texts themselves would not do as test names: one is empty and one ends in a blank.
std::string language_case_name(const ::testing::TestParamInfo<language_case>& info)
{
    static const char* const names[] = {"German", "german", "German_blank", "empty", "English"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(texts, language_session,
                         ::testing::Values(language_case{"German", 32501}, language_case{"german", 32401},
                                           language_case{"German ", 32401}, language_case{"", 32401},
                                           language_case{"English", 32401}),
                         language_case_name);

// ---- the environment check
class declined_session : public host_session
{
  protected:
    // Loading is left to the test, so that it can change the host or take counts first.
    bool load_in_setup() const override { return false; }
};

TEST_F(declined_session, a_server_application_is_declined_and_the_record_left_untouched)
{
    // Has to be set before load, which runs the environment check.
    host().server_application = true;
    EXPECT_EQ(load(), vqhost::addon_loader::outcome::declined);
    EXPECT_EQ(loader().check_environment_result(), 0);
    EXPECT_EQ(std::string(loader().environment().name), "");
    EXPECT_EQ(std::string(loader().environment().description), "");
    // The refusal comes before registration, so no menu has been added.
    EXPECT_TRUE(journal_lines("menu_register").empty());
}

TEST_F(host_session, the_environment_check_reports_the_name_and_description)
{
    // An accepted environment gives 2 where the declined one above gives 0.
    EXPECT_EQ(loader().check_environment_result(), 2);
    const host_env_record& env = loader().environment();
    EXPECT_EQ(env.field_a, 10);
    EXPECT_EQ(env.field_b, -1);
    EXPECT_EQ(std::string(env.name), "Vantrel Quillmarks");
    EXPECT_FALSE(std::string(env.description).empty());
}

// ---- registration and initialisation journals
class toolbox_session : public host_session
{
  protected:
    // Replaces the host's toolbox before loading, since the settings panels are registered from
    // its items.
    void before_load() override
    {
        host().toolbox.clear();
        for (std::int32_t type : {0, 1, 10, 11, 16, 17, 22, 23})
            host().toolbox.push_back(host_toolbox_item{type, type == 10 ? 0x534B4C54 : 0, {0, 0}});
    }
};

TEST_F(toolbox_session, register_interface_makes_exactly_these_calls)
{
    // Of the toolbox types 0, 1, 10, 11, 16, 17, 22 and 23, the types 1, 10, 17 and 22 get a
    // panel, and type 10 carries its variant along as SKLT. Types 4 and 6 are registered after
    // them although the toolbox does not hold them.
    const std::vector<std::string> expected = {
        "registration_call_a 0",
        "menu_register 32401 0 0 0",
        "menu_register 32402 0 12 0",
        "menu_register 32403 0 12 0",
        "menu_register 32404 0 7 0",
        "command_register GTNT 2",
        "registration_call_b",
        "settings_panel_register 1 1 0 32414 32408 32426 1 0",
        "settings_panel_register 1 10 SKLT 32414 32408 32426 1 0",
        "settings_panel_register 1 17 0 32414 32408 32426 1 0",
        "settings_panel_register 1 22 0 32414 32408 32426 1 0",
        "settings_panel_register 1 4 CRWD 32414 32408 32426 1 0",
        "settings_panel_register 1 6 SKLT 32414 32408 32426 1 0",
    };
    const std::vector<std::string>& all = journal();
    // Fatal, because the range taken below would otherwise run past the end of the journal. Just
    // the start is compared, as the calls of the initialisation follow.
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + expected.size()), expected);
}

TEST_F(host_session, initialize_installs_the_callbacks_in_order)
{
    const std::vector<std::string> expected = {
        "menu_handler_install 32401",      "menu_handler_install 32402",
        "menu_handler_install 32403",      "menu_handler_install 32404",
        "notify_new_element_install 16 0", "notify_new_element_install 6 0",
        "notify_element_observer_install", "notify_project_event_install 0x0069006C",
        "notify_selection_change_install", "module_data_merge_handler_install",
        "command_handler_install GTNT 2",  "module_data_old_format_handler_install",
        "panel_handler_install 1",
    };
    const std::vector<std::string>& all = journal();
    // The journal begins with the registration, so the first handler installation marks where the
    // compared part starts. From there the calls must follow one another without a gap.
    auto first = std::find(all.begin(), all.end(), expected.front());
    ASSERT_NE(first, all.end());
    ASSERT_GE(static_cast<std::size_t>(all.end() - first), expected.size());
    EXPECT_EQ(std::vector<std::string>(first, first + expected.size()), expected);
    EXPECT_EQ(host().project_event_mask, 0x0069006Cu);
}

// ---- guarded callbacks
TEST_F(host_session, the_settings_panel_callbacks_answer_as_the_host_expects)
{
    void* page = nullptr;
    // Panel 1 makes no page without the tab control and the tool data object of a settings dialog.
    EXPECT_EQ(host().fire_panel_create(1, nullptr, nullptr, &page), HOST_ERR_GENERAL);
    // Destroying a page that was never made is answered without an error, so a failed creation
    // needs no special handling by the host.
    EXPECT_EQ(host().fire_panel_destroy(1, nullptr), NoError);
    // The installed callbacks asked for the never created panels 2 and 3, or any other number.
    const auto& installed = host().panels.at(1);
    // The functions are called directly here and not through the host's fire calls, so the calling
    // module is set by hand for the rest of the test.
    vqhost::calling_module_scope scope(installed.create.module);
    for (std::int32_t ref_con : {2, 3, 0, 4})
    {
        EXPECT_EQ(installed.create.fn(ref_con, nullptr, nullptr, &page), HOST_ERR_GENERAL) << ref_con;
        EXPECT_EQ(installed.destroy.fn(ref_con, nullptr), NoError) << ref_con;
    }
    // The refusals are silent: the error code is the whole answer, and the user sees neither an
    // alert nor a dialog.
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(host_session, every_callback_answers_0_when_no_task_handles_it)
{
    EXPECT_EQ(pick_menu("Vantrel/Quillmarks", "Attach Notes"), NoError);
    EXPECT_EQ(pick_menu(32402, 1), NoError);
    // Seven of the eight bits of the installed mask 0x0069006C; 0x80000 is not sent here.
    for (std::uint32_t event : {0x4u, 0x8u, 0x10000u, 0x200000u, 0x400000u, 0x40u, 0x20u})
        EXPECT_EQ(project_event(event), NoError) << std::hex << event;
    host_neig selected{};
    EXPECT_EQ(host().fire_selection_change(selected), NoError);
    host_element_notify notify{};
    // Type 16 is one of the two for which a new element callback was installed.
    notify.head.type_id = 16;
    EXPECT_EQ(host().fire_new_element(notify), NoError);
    EXPECT_EQ(host().fire_element_observer(notify), NoError);
    GSHandle result = nullptr;
    // The command is the one registered as GTNT 2.
    EXPECT_EQ(host().fire_module_command(0x47544E54, 2, nullptr, &result, true), NoError);
    host_module_data_table table;
    EXPECT_EQ(host().fire_save_old_format(0, &table), NoError);
    EXPECT_EQ(host().fire_module_data_merge(0, GS::UniString(u""), nullptr, nullptr, nullptr), NoError);
    // The palette menu opens the notes palette; no other window, no failure, may have been shown.
    for (const vqhost::dg_dialog_record& record : dialogs())
        EXPECT_EQ(record.resource_id, 32410) << "no failure may have been reported";
    EXPECT_TRUE(host().errors.empty());
    EXPECT_GT(host().keep_in_memory_calls, 0);
}

// ---- the GDL request export
TEST_F(host_session, gdx_entry_point_answers_unknown_requests_and_never_throws)
{
    const std::string path = std::string(VQ_BIN_DIR) + "/" + vqhost::ADDON_FILE_NAME;
    // RTLD_NOLOAD gives a handle only if the add-on is already loaded, so the test reaches the
    // copy that the session initialised and does not load it anew.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    using entry_fn = std::int16_t (*)(const char*, const gdl_request*, gdl_result_table*);
    // dlsym returns an untyped address; the type above has to match the exported function, as
    // nothing checks it.
    auto entry = reinterpret_cast<entry_fn>(dlsym(module, "GDXEntryPoint"));
    ASSERT_NE(entry, nullptr);
    gdl_request request;
    gdl_result_table result;
    // An unknown request has its own code, -7003, while a null name or a null request merely has
    // to give something other than 0.
    EXPECT_EQ(entry("NO SUCH REQUEST", &request, &result), -7003);
    EXPECT_EQ(entry("key description", &request, &result), 0);
    EXPECT_NE(entry(nullptr, &request, &result), 0);
    EXPECT_NE(entry("CATEGORIES", nullptr, &result), 0);
    // Only the three binding exports are visible.
    EXPECT_NE(dlsym(module, "GetExportedFuncAddrs"), nullptr);
    EXPECT_NE(dlsym(module, "SetImportedFuncAddrs"), nullptr);
    // This is the mangled name of Archi_frame::the_application(); a null result shows that
    // internal functions are not exported.
    EXPECT_EQ(dlsym(module, "_ZN11Archi_frame15the_applicationEv"), nullptr);
    // Gives back the reference taken by dlopen; the session still holds its own.
    dlclose(module);
}
} // namespace

namespace
{
TEST_F(declined_session, a_full_session_leaves_no_host_memory_behind)
{
    // The counts are taken before loading, which is why the test uses the fixture that does not
    // load in SetUp. Handles and pointers are counted separately, so a surplus of one cannot hide
    // behind the other.
    const std::int64_t handles_before = vqhost::live_handle_count();
    const std::int64_t pointers_before = vqhost::live_pointer_count();
    ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded) << loader().error();
    pick_menu("Vantrel/Quillmarks", "Notes Manager...");
    project_event(0x4);
    project_event(0x20);
    // Unloading comes before the second count, since memory held for the whole session is released
    // by then. If it fails, the counts would say nothing, so the test ends.
    ASSERT_TRUE(unload()) << loader().error();
    EXPECT_EQ(vqhost::live_handle_count(), handles_before);
    EXPECT_EQ(vqhost::live_pointer_count(), pointers_before);
}
} // namespace
