// The host's interface table over its model: menus, requests, firing, undo, module data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GS/memory.h"
#include "GS/resources.h"
#include "host/project.h"

namespace
{
// A small resource module: a submenu list (path, then items) and a single-item list.
constexpr char menus_rc[] = "STR# 100 \"submenu\"\n"
                            "1 \"Tools\"\n"
                            "2 \"Sample\"\n"
                            "3 \"First^ES^32501\"\n"
                            "4 \"-\"\n"
                            "5 \"Second Mode^M^EL\"\n"
                            "6 \"Caf\xc3\xa9^ED\"\n"
                            "END\n"
                            "STR# 101 \"palette\"\n"
                            "1 \"Palette^ES\"\n"
                            "END\n"
                            "STR# 102 \"second palette\"\n"
                            "1 \"Other Palette\"\n"
                            "END\n"
                            "STR# 103 \"path only\"\n"
                            "1 \"Lonely\"\n"
                            "END\n";
// The size leaves out the zero that ends the string literal, so the resource text stops after its
// last line.
const vq_embedded_file menu_files[] = {
    {"en/menus.rc", reinterpret_cast<const unsigned char*>(menus_rc), sizeof menus_rc - 1}};

// A plain function pointer carries no state, so the handler counts its calls here; SetUp sets the
// count back to zero.
GSErrCode count_menu_calls = 0;
// Answers ten times the item index, so the result shows which item was passed: 30 means item 3.
GSErrCode recording_menu_handler(const host_menu_params* params)
{
    ++count_menu_calls;
    return params->item_index * 10; // the host hands the handler's answer back unchanged
}

// Runs the interface table against the model: a test registers menus, handlers, commands or data
// through `api` as an add-on would, then fires events on the model or reads its records and
// journal. A small resource module stands in for the add-on, and calling_module_scope makes it the
// caller wherever the host has to know whose resources or handlers are meant. Model, resource
// registry and call counters are shared by all tests, so SetUp and TearDown bring them back to a
// known state.
class host_model_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        module = RSRegisterModule("model test.apx", menu_files, 1);
        ASSERT_NE(module, InvalidResModule);
        count_menu_calls = 0;
    }
    void TearDown() override
    {
        // The model gives up its menus and handlers first, while the module they belong to is
        // still registered.
        vqhost::model().reset();
        RSUnregisterModule(module);
    }

    // Registers a menu as the test module would from its RegisterInterface.
    GSErrCode register_menu(std::int16_t id, std::int32_t position)
    {
        // Holds until the function returns, so the module counts as the caller during the
        // registration alone. Without it the host finds no list and answers HOST_ERR_BADID.
        vqhost::calling_module_scope scope(module);
        return api.host_menu_register(id, 0, position, 0);
    }

    // Returns the item's flags, or -1 if the request wrote none. It expects nothing itself and
    // hands the answer out through `result`, so the error cases can use it as well.
    std::int32_t flags_of(std::int16_t id, std::int32_t index, GSErrCode* result = nullptr)
    {
        host_menu_item_ref ref{id, 0, index};
        std::int32_t flags = -1;
        const GSErrCode r = api.host_interface_request(host_fourcc("GMIF"), &ref, &flags);
        if (result)
            *result = r;
        return flags;
    }

    const host_function_table& api = *vqhost_function_table();
    GSResModule module = InvalidResModule;
};

TEST_F(host_model_test, submenu_takes_its_path_and_items_from_the_calling_modules_list)
{
    // The active module is another one: the host reads the registering add-on's resources.
    const GSResModule previous = RSSetActiveModule(SysResModule);
    ASSERT_EQ(register_menu(100, 0), NoError);
    RSSetActiveModule(previous);

    // List 100 holds six texts: the first two form the path "Tools/Sample", the other four become
    // items. The vector counts from 0 but requests count from 1, so items[2] here is item 3
    // elsewhere.
    const vqhost::menu_record* menu = vqhost::model().find_menu(100);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->path_text(), "Tools/Sample");
    ASSERT_EQ(menu->items.size(), 4u);
    EXPECT_EQ(vqhost::to_utf8(menu->items[0].text), "First^ES^32501"); // raw text kept
    EXPECT_EQ(vqhost::to_utf8(menu->items[0].display_name()), "First");
    // The "-" text becomes a separator that still takes up an item number, so "Second Mode" is
    // item 3 and not 2.
    EXPECT_TRUE(menu->items[1].is_separator());
    EXPECT_EQ(menu->items[2].flags, HOST_MENU_CHECKED); // "^M" marks it checked
    EXPECT_EQ(menu->items[0].flags, 0);
    EXPECT_EQ(vqhost::to_utf8(menu->items[3].display_name()), "Caf\xc3\xa9");
}

// Goes through the refusals in turn and ends by checking that a refused registration leaves no
// menu behind.
TEST_F(host_model_test, menu_registration_errors)
{
    EXPECT_EQ(register_menu(999, 0), HOST_ERR_BADID); // no such list
    {
        // Without a calling module there are no resources to read.
        EXPECT_EQ(api.host_menu_register(100, 0, 0, 0), HOST_ERR_BADID);
    }
    // Position 0 means a submenu whose path comes from the list itself, and list 103 holds a
    // single text.
    EXPECT_EQ(register_menu(103, 0), HOST_ERR_BADPARS); // a submenu needs both path texts
    ASSERT_EQ(register_menu(100, 0), NoError);
    EXPECT_EQ(register_menu(100, 0), HOST_ERR_GENERAL); // twice
    EXPECT_EQ(vqhost::model().menus.size(), 1u);
}

TEST_F(host_model_test, position_codes_name_the_host_menu_and_every_text_is_an_item)
{
    // With a position other than 0 the code chooses the path, 12 for "Window/Palettes" and 7 for
    // "Options", and no text of the list is used up for it.
    ASSERT_EQ(register_menu(101, 12), NoError);
    ASSERT_EQ(register_menu(102, 12), NoError);
    ASSERT_EQ(register_menu(103, 7), NoError);
    EXPECT_EQ(vqhost::model().find_menu(101)->path_text(), "Window/Palettes");
    EXPECT_EQ(vqhost::model().find_menu(103)->path_text(), "Options");
    // The same list was refused as a submenu above; here its single text is an item.
    EXPECT_EQ(vqhost::model().find_menu(103)->items.size(), 1u);
    // A code without a menu name of its own still gives a usable path, made from the number.
    EXPECT_EQ(vqhost::menu_path_for_position(3), "Add-Ons/3");

    // Menus sharing a host menu count on one after the other.
    std::int16_t id = 0;
    std::int32_t index = 0;
    // "2" counts across both menus under this path. Menu 101 has one item, so the second is the
    // first item of menu 102, reported with that menu's own index 1.
    ASSERT_TRUE(vqhost::model().locate_item("Window/Palettes", "2", id, index));
    EXPECT_EQ(id, 102);
    EXPECT_EQ(index, 1);
    // A text is compared with the display name, so "Palette" finds the item whose raw text is
    // "Palette^ES".
    ASSERT_TRUE(vqhost::model().locate_item("Window/Palettes", "Palette", id, index));
    EXPECT_EQ(id, 101);
    EXPECT_FALSE(vqhost::model().locate_item("Window/Palettes", "3", id, index));
    // The path has to match as a whole; its first part alone finds nothing.
    EXPECT_FALSE(vqhost::model().locate_item("Window", "Palette", id, index));
}

TEST_F(host_model_test, item_flags_and_texts_round_trip)
{
    ASSERT_EQ(register_menu(100, 0), NoError);
    // Names item 3 of menu 100, "Second Mode", which starts out checked because of its "^M".
    host_menu_item_ref ref{100, 0, 3};
    EXPECT_EQ(flags_of(100, 3), HOST_MENU_CHECKED);
    std::int32_t flags = HOST_MENU_CHECKED | HOST_MENU_DISABLED;
    ASSERT_EQ(api.host_interface_request(host_fourcc("SMIF"), &ref, &flags), NoError);
    EXPECT_EQ(flags_of(100, 3), HOST_MENU_CHECKED | HOST_MENU_DISABLED);
    EXPECT_EQ(flags_of(100, 1), 0); // other items keep theirs

    GS::UniString text(u"Renamed^EL");
    ASSERT_EQ(api.host_interface_request(host_fourcc("SMIT"), &ref, &text), NoError);
    GS::UniString read;
    ASSERT_EQ(api.host_interface_request(host_fourcc("GMIT"), &ref, &read), NoError);
    // The request gives back the raw text with its "^EL" code, whereas display_name below leaves
    // the code out.
    EXPECT_EQ(read, text);
    EXPECT_EQ(vqhost::to_utf8(vqhost::model().find_item(100, 3)->display_name()), "Renamed");

    // Missing menus and items, at both ends.
    for (const auto& [id, index] :
         {std::pair<std::int16_t, std::int32_t>{100, 0}, {100, 5}, {100, -1}, {555, 1}})
    {
        GSErrCode result = NoError;
        flags_of(id, index, &result);
        EXPECT_EQ(result, HOST_ERR_BADID) << id << " " << index;
    }
    // A missing reference is a bad parameter, while an unknown request code below is a bad id.
    EXPECT_EQ(api.host_interface_request(host_fourcc("GMIF"), nullptr, &flags), HOST_ERR_BADPARS);
    EXPECT_EQ(api.host_interface_request(host_fourcc("XXXX"), &ref, &flags), HOST_ERR_BADID);
}

// Follows a command from the model to the installed handler. Whatever cannot be picked is turned
// away before the handler runs, which the call count confirms.
TEST_F(host_model_test, menu_commands_reach_the_handler_of_pickable_items_only)
{
    ASSERT_EQ(register_menu(100, 0), NoError);
    EXPECT_EQ(vqhost::model().fire_menu_command(100, 1), HOST_ERR_BADID); // no handler yet
    {
        vqhost::calling_module_scope scope(module);
        EXPECT_EQ(api.host_menu_handler_install(101, &recording_menu_handler),
                  HOST_ERR_BADID); // not registered
        ASSERT_EQ(api.host_menu_handler_install(100, &recording_menu_handler), NoError);
    }
    // Path and display name lead to item 3, and 3 * 10 = 30 comes back. That the item is checked
    // does not stop it.
    EXPECT_EQ(vqhost::model().fire_menu_command("Tools/Sample", "Second Mode"), 30);
    EXPECT_EQ(vqhost::model().fire_menu_command(100, 2), HOST_ERR_BADID); // a separator
    EXPECT_EQ(vqhost::model().fire_menu_command(100, 5), HOST_ERR_BADID);
    // The flag is set straight on the model's item, without a request.
    vqhost::model().find_item(100, 1)->flags = HOST_MENU_DISABLED;
    // A disabled item exists and is refused, unlike the separator and the missing item above,
    // which answer HOST_ERR_BADID.
    EXPECT_EQ(vqhost::model().fire_menu_command(100, 1), HOST_ERR_REFUSED);
    // Just the command picked by path got through to the handler.
    EXPECT_EQ(count_menu_calls, 1);

    // Unloading the module takes its menus and handlers with it.
    vqhost::model().forget_module(module);
    EXPECT_EQ(vqhost::model().find_menu(100), nullptr);
    // The handler would have answered 30 for this item before the module was forgotten.
    EXPECT_EQ(vqhost::model().fire_menu_command(100, 3), HOST_ERR_BADID);
}

// Filled in by the handler during a call, since the calling module is cleared again by the time
// firing returns.
GSResModule module_seen = InvalidResModule;
// Adds its two arguments, so that one answer shows both arrived: event 0x4 with parameter 1 gives
// 5.
GSErrCode project_handler(std::uint32_t event_id, std::int32_t parameter)
{
    module_seen = vqhost::model().calling_module;
    return static_cast<GSErrCode>(event_id) + parameter;
}

TEST_F(host_model_test, project_events_outside_the_mask_are_not_sent)
{
    {
        vqhost::calling_module_scope scope(module);
        // The mask 0x24 holds the bits 0x20 and 0x4, so event 0x4 is sent and event 0x40 is not.
        ASSERT_EQ(api.host_notify_project_event_install(0x24, &project_handler), NoError);
    }
    module_seen = InvalidResModule;
    EXPECT_EQ(vqhost::model().fire_project_event(0x4, 1), 5);
    EXPECT_EQ(module_seen, module); // the installer is the calling module during the call
    // The caller set for the handler's run must not linger, or later requests would be credited to
    // this module.
    EXPECT_EQ(vqhost::model().calling_module, InvalidResModule);
    EXPECT_EQ(vqhost::model().fire_project_event(0x40), HOST_ERR_BADID);
    EXPECT_EQ(vqhost::model().journal.back(), "notify_project_event_install 0x00000024");
}

// Throws an int rather than a std::exception, so a host that caught just the standard exceptions
// would let it through.
GSErrCode throwing_selection_handler(const host_neig*)
{
    throw 42;
}

TEST_F(host_model_test, firing_without_a_callback_answers_badid)
{
    vqhost::host_model& m = vqhost::model();
    host_element_notify notify{};
    notify.head.type_id = 16;
    host_neig neig{};
    host_module_data_table table;
    void* page = nullptr;
    // The calls run here while the table is built, in the order written; the loop below just
    // compares the answers and names the failing one.
    const std::pair<const char*, GSErrCode> results[] = {
        {"menu", m.fire_menu_command(100, 1)},
        {"menu by path", m.fire_menu_command("Tools/Sample", "First")},
        {"project", m.fire_project_event(0x4)},
        {"new element", m.fire_new_element(notify)},
        {"observer", m.fire_element_observer(notify)},
        {"selection", m.fire_selection_change(neig)},
        {"merge", m.fire_module_data_merge(1, GS::UniString(), nullptr, nullptr, nullptr)},
        {"old format", m.fire_save_old_format(39, &table)},
        {"module command", m.fire_module_command(host_fourcc("GTNT"), 2, nullptr, nullptr, true)},
        {"panel create", m.fire_panel_create(1, nullptr, nullptr, &page)},
        {"panel destroy", m.fire_panel_destroy(1, nullptr)},
    };
    for (const auto& [what, result] : results)
        EXPECT_EQ(result, HOST_ERR_BADID) << what;

    // An exception out of a callback is the add-on's fault: noted, and the host goes on.
    ASSERT_EQ(api.host_notify_selection_change_install(&throwing_selection_handler), NoError);
    EXPECT_EQ(m.fire_selection_change(neig), HOST_ERR_GENERAL);
    ASSERT_EQ(m.errors.size(), 1u);
}

// This handler answers 1 and the next one 2, so the result of firing tells which of them was
// chosen.
GSErrCode element_handler_a(const host_element_notify*)
{
    return 1;
}
GSErrCode element_handler_b(const host_element_notify*)
{
    return 2;
}

// Both the element type and the variation decide who is told. One handler covers type 16 in any
// variation, the other type 6 in the variation "SKLT" alone.
TEST_F(host_model_test, new_element_notifications_go_to_the_tool_of_the_element)
{
    const host_toolbox_item label{16, 0, {}};
    const host_toolbox_item object_variant{6, host_fourcc("SKLT"), {}};
    ASSERT_EQ(api.host_notify_new_element_install(&label, &element_handler_a), NoError);
    ASSERT_EQ(api.host_notify_new_element_install(&object_variant, &element_handler_b), NoError);
    host_element_notify notify{};
    notify.head.type_id = 16;
    notify.head.variation_id = host_fourcc("ABCD");
    EXPECT_EQ(vqhost::model().fire_new_element(notify), 1); // variation 0 asks for every variation
    notify.head.type_id = 6;
    // The variation is still "ABCD", so the type matches the second handler but the variation does
    // not.
    EXPECT_EQ(vqhost::model().fire_new_element(notify), HOST_ERR_BADID);
    notify.head.variation_id = host_fourcc("SKLT");
    EXPECT_EQ(vqhost::model().fire_new_element(notify), 2);
    EXPECT_EQ(vqhost::model().journal[1], "notify_new_element_install 6 SKLT");
}

// Registers codes of several kinds and compares the whole journal, so the number and order of the
// entries are checked along with their wording.
TEST_F(host_model_test, journal_prints_codes_as_text_only_when_printable)
{
    api.host_command_register(host_fourcc("GTNT"), 2);
    // The bytes 1, 2, 3 and 4 are no printable characters, so the journal shows the decimal value
    // 16909060.
    api.host_command_register(0x01020304, 1);
    api.host_settings_panel_register(1, 4, static_cast<std::int32_t>(host_fourcc("CRWD")), 32414, 32408,
                                     32426, 1, 0);
    // A variation of 0 is printed as the number 0.
    api.host_settings_panel_register(1, 3, 0, 32414, 32408, 32426, 1, 0);
    api.host_registration_call_a(0);
    // An event mask is written as eight hexadecimal digits, however its bytes would read as text.
    api.host_notify_project_event_install(0x0061006C, &project_handler);
    const std::vector<std::string> expected = {
        "command_register GTNT 2",
        "command_register 16909060 1",
        "settings_panel_register 1 4 CRWD 32414 32408 32426 1 0",
        "settings_panel_register 1 3 0 32414 32408 32426 1 0",
        "registration_call_a 0",
        "notify_project_event_install 0x0061006C",
    };
    EXPECT_EQ(vqhost::model().journal, expected);
}

TEST_F(host_model_test, module_commands_need_their_registration)
{
    // Captures nothing, so it converts to the plain function pointer the call takes. The answers 7
    // and 8 show whether `silent` was passed on.
    auto handler = [](GSHandle, GSHandle*, bool silent) -> GSErrCode { return silent ? 7 : 8; };
    // A handler is refused until its command is registered; the same call succeeds two lines
    // further down.
    EXPECT_EQ(api.host_command_handler_install(host_fourcc("GTNT"), 2, handler), HOST_ERR_BADID);
    ASSERT_EQ(api.host_command_register(host_fourcc("GTNT"), 2), NoError);
    ASSERT_EQ(api.host_command_handler_install(host_fourcc("GTNT"), 2, handler), NoError);
    EXPECT_EQ(vqhost::model().fire_module_command(host_fourcc("GTNT"), 2, nullptr, nullptr, true), 7);
    // Code and version are matched together: version 2 is registered, so version 1 finds no
    // handler.
    EXPECT_EQ(vqhost::model().fire_module_command(host_fourcc("GTNT"), 1, nullptr, nullptr, true),
              HOST_ERR_BADID);
}

TEST_F(host_model_test, toolbox_list_comes_in_a_handle_the_caller_frees)
{
    vqhost::model().toolbox = {{1, 0, {}}, {4, static_cast<std::int32_t>(host_fourcc("CRWD")), {}}};
    const std::int64_t handles_before = vqhost::live_handle_count();
    std::int32_t count = 0;
    GSHandle tools = nullptr;
    ASSERT_EQ(api.host_environment_request(host_fourcc("GTBI"), &count, &tools), NoError);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(count, 2);
    // One item takes 16 bytes, so callers can work out the number of tools from the handle's size
    // as well.
    EXPECT_EQ(BMGetHandleSize(tools), 2 * 16);
    const auto* items = reinterpret_cast<const host_toolbox_item*>(*tools);
    EXPECT_EQ(items[1].type_id, 4);
    EXPECT_EQ(static_cast<std::uint32_t>(items[1].variation), host_fourcc("CRWD"));
    // The one additional handle is the list; it belongs to the caller, and the count falls back
    // once it is freed.
    EXPECT_EQ(vqhost::live_handle_count(), handles_before + 1);
    BMKillHandle(&tools);
    EXPECT_EQ(vqhost::live_handle_count(), handles_before);

    // Without a place for the handle the request is refused, even though the count could still be
    // answered.
    EXPECT_EQ(api.host_environment_request(host_fourcc("GTBI"), &count, nullptr), HOST_ERR_BADPARS);
    vqhost::model().reset(); // the default toolbox: types 1 to 22
    ASSERT_EQ(api.host_environment_request(host_fourcc("GTBI"), &count, &tools), NoError);
    EXPECT_EQ(count, 22);
    BMKillHandle(&tools);
}

TEST_F(host_model_test, language_neighbour_types_and_edit_operation)
{
    // Starts with a text in it, so an empty result proves that the request wrote to the string.
    GS::UniString language(u"stale");
    ASSERT_EQ(api.host_environment_request(host_fourcc("ULNG"), &language, nullptr), NoError);
    EXPECT_TRUE(language.IsEmpty()); // default: no setting
    vqhost::model().ui_language = GS::UniString(u"German");
    ASSERT_EQ(api.host_environment_request(host_fourcc("ULNG"), &language, nullptr), NoError);
    EXPECT_EQ(language, GS::UniString(u"German"));

    host_neig neig{};
    neig.neig_id = 3;
    std::int32_t type = -1;
    EXPECT_EQ(api.host_utility_request(host_fourcc("NTOE"), &neig, &type), HOST_ERR_BADID);
    // The model looks the type up by neig_id, so the same request that failed above now answers 5.
    vqhost::model().neig_types[3] = 5;
    ASSERT_EQ(api.host_utility_request(host_fourcc("NTOE"), &neig, &type), NoError);
    EXPECT_EQ(type, 5);

    host_edit_operation op{};
    EXPECT_EQ(api.host_notify_get_transformation(&op), HOST_ERR_GENERAL); // nothing in progress
    // Filled in apart from `op`, so that what is read back can come from nowhere but the model.
    host_edit_operation rotation{};
    rotation.type_id = host_fourcc("ROTZ");
    rotation.origin[0] = 2;
    vqhost::model().edit_operation = rotation;
    ASSERT_EQ(api.host_notify_get_transformation(&op), NoError);
    EXPECT_EQ(op.type_id, host_fourcc("ROTZ"));
    EXPECT_EQ(op.origin[0], 2);
}

// Operations nest: an inner begin adds its title to the open step, and each end closes one level.
// The step itself is closed by the end that matches its own begin.
TEST_F(host_model_test, an_undo_operation_begun_inside_another_is_part_of_that_step)
{
    const GS::UniString first(u"Quillmark Manager"), second(u"Update Notes"), third(u"Attach Notes");
    EXPECT_EQ(api.host_undo_end(), HOST_ERR_GENERAL); // nothing open
    ASSERT_EQ(api.host_undo_begin(&first), NoError);
    ASSERT_EQ(api.host_undo_begin(&second), NoError);
    ASSERT_EQ(api.host_undo_end(), NoError); // ends the inner one: the step stays open
    EXPECT_FALSE(vqhost::model().undo.back().closed);
    ASSERT_EQ(api.host_undo_end(), NoError);
    // Two begins have had their two ends, so a third end finds nothing open.
    EXPECT_EQ(api.host_undo_end(), HOST_ERR_GENERAL);
    ASSERT_EQ(api.host_undo_begin(&third), NoError);
    // A missing title is refused without a trace: the step stays without nested titles, as the
    // last check shows.
    EXPECT_EQ(api.host_undo_begin(nullptr), HOST_ERR_BADPARS);

    const auto& undo = vqhost::model().undo;
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[0].title, first);
    EXPECT_TRUE(undo[0].closed);
    // The inner title is kept inside the first step, which is why there are two steps for three
    // begins.
    EXPECT_EQ(undo[0].nested, std::vector<GS::UniString>{second});
    EXPECT_EQ(undo[1].title, third);
    EXPECT_FALSE(undo[1].closed);
    EXPECT_TRUE(undo[1].nested.empty());
}

TEST_F(host_model_test, module_data_round_trip_by_name)
{
    const GS::UniString name(u"Favorites Data"), other(u"");
    host_module_data record{1, GS_WIN_PLATFORM_SIGN, 0, BMAllocateHandle(5, ALLOCATE_CLEAR, 0)};
    std::memcpy(*record.data_handle, "abcde", 5);
    ASSERT_EQ(api.host_module_data_store(&record, &name), NoError);
    std::memcpy(*record.data_handle, "XXXXX", 5); // the host keeps its own copy
    // The record's handle stays the caller's after storing, so the test frees it.
    BMKillHandle(&record.data_handle);

    host_module_data info{};
    // Nothing has been stored under this name.
    EXPECT_EQ(api.host_module_data_get_info(&info, &other), HOST_ERR_BADNAME);
    ASSERT_EQ(api.host_module_data_get_info(&info, &name), NoError);
    EXPECT_EQ(info.data_version, 1);
    // The info request describes the data without handing out a handle, so there is nothing to
    // free.
    EXPECT_EQ(info.data_handle, nullptr);

    // A handle already in the record is reused: nothing leaks when a caller reads twice.
    host_module_data read{};
    const std::int64_t handles_before = vqhost::live_handle_count();
    ASSERT_EQ(api.host_module_data_get(&read, &name), NoError);
    ASSERT_EQ(api.host_module_data_get(&read, &name), NoError);
    // Two reads add one handle, not two, because the second fills the handle the first one left in
    // the record.
    EXPECT_EQ(vqhost::live_handle_count(), handles_before + 1);
    ASSERT_EQ(BMGetHandleSize(read.data_handle), 5);
    EXPECT_EQ(std::string(*read.data_handle, 5), "abcde");
    BMKillHandle(&read.data_handle);

    const vqhost::module_data_entry* entry = vqhost::model().get_module_data(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->bytes, "abcde");
    EXPECT_EQ(vqhost::model().list_module_data().size(), 1u);
    vqhost::model().clear_module_data();
    // `read` had its handle freed above, and this failing read must not be relied on to supply a
    // new one.
    EXPECT_EQ(api.host_module_data_get(&read, &name), HOST_ERR_BADNAME);
}

TEST_F(host_model_test, resource_strings_come_from_the_active_module)
{
    char buffer[256] = "untouched";
    // The active module is shared state, so it is remembered here and put back at the end.
    const GSResModule previous = RSSetActiveModule(SysResModule);
    // The list belongs to the test module, so it is not found while another module is active.
    EXPECT_EQ(api.host_resource_get_string(buffer, 101, 1, 0), HOST_ERR_BADID);
    RSSetActiveModule(module);
    EXPECT_EQ(api.host_resource_get_string(buffer, 101, 1, 0), NoError);
    EXPECT_STREQ(buffer, "Palette^ES");
    // List 101 has a single string, so index 2 lies past its end.
    EXPECT_EQ(api.host_resource_get_string_converted(buffer, 101, 2, 0), HOST_ERR_BADID);
    RSSetActiveModule(previous);
}

TEST_F(host_model_test, unbound_operations_are_not_supported)
{
    // The entry can be called like the others and answers with a code, so an add-on that uses it
    // gets an error back.
    EXPECT_EQ(api.host_utility_neig_to_element_type(nullptr, nullptr, nullptr, nullptr),
              HOST_ERR_NOTSUPPORTED);
    // The table states its own size, which must agree with the structure as compiled here.
    EXPECT_EQ(api.size, sizeof(host_function_table));
}
} // namespace
