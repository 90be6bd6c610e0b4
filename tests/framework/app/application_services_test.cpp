/*
 * Checks the application's services in groups: Teamwork rights and reservations, identifiers and
 * paths, menu items, windows, printing, library folders and project data handed out in host
 * blocks. A test sets up the shared host model, calls the application, and compares the answer
 * with the state and the requests the model recorded. Host failures are simulated by storing an
 * error in request_answers under the four-letter code of the request. The fixture resets the model
 * before and after each of its tests and compares the number of live host handles, so a block that
 * is not freed fails the test that left it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "IO/file_system.h"
#include "IO/sandbox.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/app/project_data_handles.h"
#include "framework/core/host_binding.h"
#include "framework/io/project_data_provider.h"
#include "framework/io/project_data_store.h"
#include "host/api_teamwork.h"
#include "host/project.h"
#include "win/windows.h"

using namespace Archi_frame;

namespace
{
class services_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        host().reset();
        // The count is compared with this starting value and not with zero, so handles that were
        // alive before the test do not count against it.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The application member is still alive at this point, so a handle it kept would be
        // counted too.
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "every host answer is freed";
        host().reset();
    }
    static vqhost::host_model& host() { return vqhost::model(); }

    void open_project()
    {
        host().project.open = true;
        host().project.untitled = false;
    }
    // A connected Teamwork project in which the current user has the id 3.
    void open_teamwork_project()
    {
        open_project();
        host().project.teamwork = true;
        host().project.teamwork_connected = true;
        host().project.teamwork_online = true;
        host().project.user_id = 3;
    }
    // Finds the set through the application's own mapping from right to GUID. Rights that share a
    // GUID, such as 1001 and 1002, give the same set, and the reference lets a test change it in
    // place.
    vqhost::teamwork_object_set& set_of(std::int32_t right_id)
    {
        GS::Guid guid;
        app.permission_object_guid(guid, right_id);
        return host().object_set(guid);
    }
    // The array reference accepts only literals of four letters plus the closing zero; a code of
    // another length does not compile.
    std::size_t requests_of(const char (&code)[5])
    {
        return static_cast<std::size_t>(
            std::count(host().requests.begin(), host().requests.end(), host_fourcc(code)));
    }

    addon_application app;
    std::int64_t handles_before = 0;
};
} // namespace

// ---- Teamwork rights

TEST_F(services_test, right_ids_name_the_object_sets_of_the_table)
{
    struct row
    {
        std::int32_t id;
        const char* guid; // null: no object set
    };
    // Neighbouring ids can share one set, as 1001 and 1002 do. 1000 and 1063 lie just outside the
    // range of ids used here, while 1023, 1025 and 1031 are gaps inside it.
    const row rows[] = {
        {1001, "702A8569-EA8F-4de8-900C-696980FB13D6"},
        {1002, "702A8569-EA8F-4de8-900C-696980FB13D6"},
        {1011, "5D8068E2-7430-4871-9D67-E06001F256A1"},
        {1022, "F97013BD-662E-42a1-A749-9C73CD2D0790"},
        {1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
        {1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47"},
        {1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C"},
        {1060, "258B2630-3098-48ea-8923-F712214FBDAE"},
        {1061, "258B2630-3098-48ea-8923-F712214FBDAE"},
        {1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA"},
        {1000, nullptr},
        {1023, nullptr},
        {1025, nullptr},
        {1031, nullptr},
        {1063, nullptr},
    };
    for (const row& r : rows)
    {
        // Starting from a GUID that is not null shows that an id without a set clears the output
        // instead of leaving it untouched.
        GS::Guid guid("11111111-2222-3333-4444-555555555555");
        app.permission_object_guid(guid, r.id);
        if (r.guid == nullptr)
            EXPECT_TRUE(guid.IsNull()) << r.id;
        else
            EXPECT_EQ(guid, GS::Guid(r.guid)) << r.id;
    }
}

TEST_F(services_test, the_permission_matrix_follows_the_project_the_connection_and_the_rights)
{
    const std::int32_t ids[] = {1001, 1002, 1003, 1004, 1029, 1030, 1037, 1060, 1061, 1062, 1025, 1023};

    // Outside Teamwork every right is held, without asking the host about rights.
    open_project();
    for (std::int32_t id : ids)
        EXPECT_TRUE(app.has_permission(id)) << id;
    EXPECT_TRUE(host().object_sets.empty());

    // In a Teamwork project without a connection no right is held, not even one without a set.
    open_teamwork_project();
    // The rights ids without a set, 1025 and 1023, are refused here too, so the connection is
    // decided before the table is consulted.
    host().project.teamwork_connected = false;
    for (std::int32_t id : ids)
        EXPECT_FALSE(app.has_permission(id)) << id;

    // Connected: the first id of a pair asks the create right, the second the modify right; the
    // single ids accept either; ids without a set are held.
    host().project.teamwork_connected = true;
    set_of(1001).create_right = true;
    set_of(1003).modify_right = true;
    set_of(1029).modify_right = true;
    set_of(1037).create_right = true;
    set_of(1060).modify_right = true;
    // Rights 1001 and 1002 share a set with only the create right, so the first is held and the
    // second is not; 1060 and 1061 share one with only the modify right, so it is the other way
    // round. 1030 and 1062 have a set but no right on it.
    const std::pair<std::int32_t, bool> expected[] = {
        {1001, true}, {1002, false}, {1003, false}, {1004, true},  {1029, true}, {1030, false},
        {1037, true}, {1060, false}, {1061, true},  {1062, false}, {1025, true}, {1023, true},
    };
    for (const auto& [id, held] : expected)
        EXPECT_EQ(app.has_permission(id), held) << id;
}

TEST_F(services_test, teamwork_states_come_from_the_project_and_the_host)
{
    EXPECT_FALSE(app.is_teamwork_project()) << "no project: the query fails";
    open_teamwork_project();
    EXPECT_TRUE(app.is_teamwork_project());
    EXPECT_TRUE(app.has_teamwork_connection());
    EXPECT_TRUE(app.is_teamwork_online());
    EXPECT_FALSE(app.is_working_offline());
    host().project.teamwork_online = false;
    EXPECT_TRUE(app.is_working_offline());
    // The host still counts as not online here, but working offline is only reported for a
    // Teamwork project.
    host().project.teamwork = false;
    EXPECT_FALSE(app.is_working_offline());
}

TEST_F(services_test, reserving_and_releasing_an_object_set)
{
    open_teamwork_project();
    // 1001 is the first id of its pair, so the create right is what allows the reservation.
    set_of(1001).create_right = true;

    EXPECT_TRUE(app.reserve_permission_object(1001));
    EXPECT_EQ(set_of(1001).holder, 3);
    // The leftover 99 shows that the call empties the list before filling it; otherwise an old
    // conflict would look current.
    std::vector<std::int16_t> conflicts{99};
    EXPECT_EQ(app.get_reservation_state(1001, conflicts), HOST_TW_RESERVED_BY_ME);
    EXPECT_TRUE(conflicts.empty());

    // Already reserved: answered from the status, without a second reservation.
    EXPECT_TRUE(app.reserve_permission_object(1001));
    // Two successful calls have made one TWRS request: the second saw the set held by user 3, the
    // current user, and stopped there.
    EXPECT_EQ(requests_of("TWRS"), 1u);

    EXPECT_TRUE(app.release_permission_object(1001));
    EXPECT_EQ(set_of(1001).holder, 0);
    EXPECT_EQ(app.get_reservation_state(1001, conflicts), HOST_TW_FREE);

    // Held by another member: neither call succeeds, and the state names the holder.
    set_of(1001).holder = 7;
    // The create right is still there, so the refusal comes from the holder alone.
    EXPECT_FALSE(app.reserve_permission_object(1001));
    EXPECT_FALSE(app.release_permission_object(1001));
    EXPECT_EQ(set_of(1001).holder, 7);
    EXPECT_EQ(app.get_reservation_state(1001, conflicts), HOST_TW_RESERVED_BY_OTHER);
    EXPECT_EQ(conflicts, std::vector<std::int16_t>{7});

    // A host failure of the reservation answers false.
    set_of(1001).holder = 0;
    set_of(1001).reserve_answer = HOST_ERR_GENERAL;
    EXPECT_FALSE(app.reserve_permission_object(1001));
    EXPECT_EQ(set_of(1001).holder, 0);
}

TEST_F(services_test, a_right_the_user_lacks_reserves_nothing)
{
    open_teamwork_project();
    EXPECT_FALSE(app.reserve_permission_object(1002)); // no modify right on the set
    EXPECT_FALSE(app.release_permission_object(1002));
    EXPECT_EQ(requests_of("TWST"), 0u) << "the host's status is not asked";
    // Holder 0 means that nobody has the set, so it was free and only the missing right stood in
    // the way.
    EXPECT_EQ(set_of(1002).holder, 0);
}

// ---- identifiers, locations and versions

TEST_F(services_test, guid_texts_are_36_lower_case_hex_digits_in_five_groups)
{
    // A set drops duplicates, so two seeds with 20 texts each must leave 40 entries; a repeated
    // text would lower the count.
    std::set<std::string> made;
    for (std::uint64_t seed : {0ull, 42ull})
    {
        vqhost::seed_uuids(seed);
        for (int i = 0; i < 20; ++i)
        {
            // Old content must be replaced, not appended to: a text added behind "old" would be 39
            // characters long.
            std::string text = "old";
            ASSERT_TRUE(app.new_guid_text(text));
            ASSERT_EQ(text.size(), 36u) << text;
            for (std::size_t k = 0; k < text.size(); ++k)
            {
                // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23. The
                // casts below are needed because the character functions are undefined for
                // negative char values.
                if (k == 8 || k == 13 || k == 18 || k == 23)
                    EXPECT_EQ(text[k], '-') << text;
                else
                    EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[k])) &&
                                !std::isupper(static_cast<unsigned char>(text[k])))
                        << text;
            }
            made.insert(text);
        }
    }
    // The seed applies to the whole process, so it is set back for the tests that follow.
    vqhost::seed_uuids(0);
    EXPECT_EQ(made.size(), 40u) << "every text is new";
}

TEST_F(services_test, the_addon_folder_lies_two_levels_above_the_addon_file)
{
    app.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu, 143,
              "14.0.104.0");
    EXPECT_EQ(app.get_addon_folder(), "C:\\Program Files\\Host\\Add-Ons");
    EXPECT_EQ(app.get_module_path(),
              "C:\\Program Files\\Host\\Add-Ons\\VantrelTools\\Vantrel Quillmarks.apx");

    vqhost::set_own_location(IO::Location("C:\\Apps\\Tools\\Other\\x.apx"));
    // Taking off x.apx gives the folder Other, and taking that off gives Tools.
    EXPECT_EQ(app.get_addon_folder(), "C:\\Apps\\Tools");
    vqhost::set_own_location(IO::Location());
    EXPECT_EQ(app.get_addon_folder(), "") << "the host cannot tell";
    // The replaced location would otherwise outlive this test and change the module path seen by
    // later ones.
    vqhost::reset_own_location();
}

TEST_F(services_test, the_file_version_is_four_decimal_numbers)
{
    app.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 1, 2, 143, "14.0.104.0");
    // This has to be asked before the loop stores version information for the same module path.
    EXPECT_EQ(app.get_file_version(), "") << "no version information";
    struct row
    {
        std::uint16_t a, b, c, d;
        const char* text;
    };
    // The second row goes past the signed 16-bit range: a part handled as a signed short would
    // turn 40000 into -25536.
    for (const row& r : {row{14, 0, 104, 0, "14.0.104.0"}, row{40000, 1, 2, 65535, "40000.1.2.65535"}})
    {
        vqhost::set_file_version(app.get_module_path().c_str(), r.a, r.b, r.c, r.d);
        EXPECT_EQ(app.get_file_version(), r.text);
    }
}

// ---- menu items

class menu_services_test : public services_test
{
  protected:
    void SetUp() override
    {
        // The base setup comes first because it resets the host model, which would discard a menu
        // added earlier.
        services_test::SetUp();
        vqhost::menu_record menu;
        menu.id = 32401;
        menu.items.resize(3);
        // The vector counts from 0 and the host from 1, so this is the text of item 2, the item
        // used throughout these tests.
        menu.items[1].text = GS::UniString(u"Attach Notes^E3");
        host().menus.push_back(menu);
    }
    // Looks the item up anew on each call, so the reference stays right if the menus change. The
    // item must exist, since the pointer is not checked.
    std::int32_t& flags() { return host().find_item(32401, 2)->flags; }
};

TEST_F(menu_services_test, flags_round_trip_and_leave_the_other_bit_alone)
{
    EXPECT_TRUE(app.is_menu_item_enabled(32401, 2));
    EXPECT_FALSE(app.is_menu_item_marked(32401, 2));

    // Both bits are set and then cleared one at a time, so a write that replaced the whole flag
    // word would show in the middle steps.
    EXPECT_TRUE(app.check_menu_item(32401, 2, true));
    EXPECT_TRUE(app.enable_menu_item(32401, 2, false));
    EXPECT_FALSE(app.is_menu_item_enabled(32401, 2));
    EXPECT_TRUE(app.is_menu_item_marked(32401, 2));
    EXPECT_EQ(flags(), HOST_MENU_DISABLED | HOST_MENU_CHECKED);

    EXPECT_TRUE(app.enable_menu_item(32401, 2, true));
    EXPECT_EQ(flags(), HOST_MENU_CHECKED);
    EXPECT_TRUE(app.check_menu_item(32401, 2, false));
    EXPECT_EQ(flags(), 0);

    EXPECT_FALSE(app.try_disable_menu_item(32401, 2)) << "false: no host call failed";
    EXPECT_EQ(flags(), HOST_MENU_DISABLED);
    // The try_ functions answer the other way round from enable_menu_item(): true reports a
    // failure, false a success.
    EXPECT_FALSE(app.try_enable_menu_item(32401, 2));
    EXPECT_EQ(flags(), 0);
}

TEST_F(menu_services_test, a_failed_read_reports_the_failure_and_writes_nothing)
{
    flags() = HOST_MENU_CHECKED;
    // Changing one bit needs the old flags from GMIF. Writing after a failed read would wipe the
    // check mark, so no SMIF request may follow.
    host().request_answers[host_fourcc("GMIF")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(app.enable_menu_item(32401, 2, false));
    EXPECT_FALSE(app.check_menu_item(32401, 2, false));
    EXPECT_TRUE(app.try_disable_menu_item(32401, 2));
    EXPECT_EQ(requests_of("SMIF"), 0u);
    EXPECT_EQ(flags(), HOST_MENU_CHECKED) << "the check mark survives";
    EXPECT_FALSE(app.is_menu_item_enabled(32401, 2)) << "unknown flags are not reported as enabled";
    EXPECT_FALSE(app.is_menu_item_marked(32401, 2));

    // A failed write is reported too.
    host().request_answers.clear();
    // Only the write fails now; the read works again, so this reaches the second host call.
    host().request_answers[host_fourcc("SMIF")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(app.enable_menu_item(32401, 2, false));
    EXPECT_TRUE(app.try_enable_menu_item(32401, 2));

    // A missing item fails the same way.
    host().request_answers.clear();
    EXPECT_FALSE(app.check_menu_item(32401, 9, true));
    EXPECT_TRUE(app.try_enable_menu_item(32401, 9));
}

TEST_F(menu_services_test, item_texts_round_trip)
{
    EXPECT_EQ(app.get_menu_item_text(32401, 2), "Attach Notes^E3");
    // Narrow text uses the ANSI code page, where byte E4 is ä, while the host keeps Unicode. The
    // text is converted on the way in and again on the way out.
    EXPECT_TRUE(app.set_menu_item_text(32401, 2, "Notizen anh\xe4ngen"));
    EXPECT_EQ(host().find_item(32401, 2)->text, GS::UniString(u"Notizen anhängen"));
    EXPECT_EQ(app.get_menu_item_text(32401, 2), "Notizen anh\xe4ngen");
    EXPECT_EQ(app.get_menu_item_text(32401, 9), "");
    EXPECT_FALSE(app.set_menu_item_text(32401, 9, "x"));
}

// ---- views, databases, groups, printing

TEST_F(services_test, database_and_window_queries)
{
    EXPECT_FALSE(app.is_floor_plan_current()) << "no project";
    // The answer -1 stands for no number, so it can be told from the 77 used below.
    EXPECT_EQ(app.current_database_number(), -1);

    open_project();
    host().current_database.database_id.number = 77;
    EXPECT_TRUE(app.is_floor_plan_current());
    EXPECT_TRUE(app.is_current_database(HOST_DB_FLOOR_PLAN));
    EXPECT_EQ(app.current_database_number(), 77);
    // The current database and the front window get different types, so a query that read the
    // wrong one of the two would fail.
    host().current_database.type_id = HOST_DB_SECTION;
    host().front_window.type_id = HOST_DB_LAYOUT;
    EXPECT_FALSE(app.is_floor_plan_current());
    EXPECT_TRUE(app.is_current_database(HOST_DB_SECTION));
    EXPECT_TRUE(app.is_front_window(HOST_DB_LAYOUT));
    EXPECT_FALSE(app.is_front_window(HOST_DB_SECTION));

    EXPECT_TRUE(app.view_settings_on());
    EXPECT_TRUE(host().view_settings_on);
    EXPECT_TRUE(app.view_settings_off());
    EXPECT_FALSE(host().view_settings_on);
    host().request_answers[host_fourcc("STVS")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(app.view_settings_on());
}

TEST_F(services_test, view_option_changes_only_its_byte_and_only_for_one_and_two)
{
    open_project();
    // The marker bytes surround the option. They survive only if the record is read first, changed
    // in one byte and written back whole.
    host().view_options.reserved0[0] = 9;
    host().view_options.reserved1[0] = 8;

    // False answers a refused value as well as a successful change; only true means that a host
    // call failed.
    EXPECT_FALSE(app.set_view_option(3));
    EXPECT_TRUE(host().requests.empty()) << "other values call nothing";

    EXPECT_FALSE(app.set_view_option(2)) << "false: no host call failed";
    EXPECT_EQ(host().view_options.option_35, 2);
    EXPECT_EQ(host().view_options.reserved0[0], 9);
    EXPECT_EQ(host().view_options.reserved1[0], 8);
    std::uint8_t value = 0;
    EXPECT_FALSE(app.get_view_option(value));
    EXPECT_EQ(value, 2);

    host().request_answers[host_fourcc("GDOP")] = HOST_ERR_GENERAL;
    value = 5;
    EXPECT_TRUE(app.get_view_option(value));
    EXPECT_EQ(value, 5) << "a failed read stores nothing";
    // The read fails, so the call reports true and stops before writing. The single CDOP request
    // is the one from setting 2 above.
    EXPECT_TRUE(app.set_view_option(1));
    EXPECT_EQ(requests_of("CDOP"), 1u) << "nothing is written after a failed read";
    EXPECT_EQ(host().view_options.option_35, 2);
}

TEST_F(services_test, group_suspension_is_switched_only_when_it_differs)
{
    open_project();
    EXPECT_FALSE(app.groups_suspended());
    // Suspension is already off, so the call succeeds without sending SUSP.
    EXPECT_TRUE(app.set_groups_suspended(false));
    EXPECT_EQ(requests_of("SUSP"), 0u);
    EXPECT_TRUE(app.set_groups_suspended(true));
    EXPECT_TRUE(app.groups_suspended());
    EXPECT_TRUE(app.set_groups_suspended(true));
    EXPECT_EQ(requests_of("SUSP"), 1u);

    host().request_answers[host_fourcc("SUSP")] = HOST_ERR_GENERAL;
    // Suspension is on at this point, so switching it off needs the host call, and that call's
    // error becomes the false answer.
    EXPECT_FALSE(app.set_groups_suspended(false));
    host().request_answers[host_fourcc("ISSG")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(app.groups_suspended()) << "a failed query answers false";
}

TEST_F(services_test, print_hands_the_host_its_record)
{
    EXPECT_FALSE(app.print(5, 1, 0)) << "no project";
    open_project();
    EXPECT_TRUE(app.print(-2, 1, 7));
    ASSERT_EQ(host().print_log.size(), 1u);
    const host_print_record& r = host().print_log[0];
    EXPECT_EQ(r.value, -2);
    EXPECT_EQ(r.flag_a, 1);
    EXPECT_EQ(r.flag_b, 7);
    // The caller does not pass this value: flag_c is set to 1 by print() itself, and the reserved
    // bytes must be zero.
    EXPECT_EQ(r.flag_c, 1);
    EXPECT_TRUE(
        std::all_of(std::begin(r.reserved), std::end(r.reserved), [](std::uint8_t b) { return b == 0; }));
}

// ---- library folders

TEST_F(services_test, library_folders_are_made_inside_the_selected_library)
{
    open_project();
    host().libraries = {GS::UniString(u"C:\\Libs\\Main"), GS::UniString(u"C:\\Libs\\Extra")};
    // The index counts from 0, so the selected library is Extra. Main is listed too, but its
    // folder is not made here, which the later case with index 0 uses.
    host().selected_library = 1;
    ASSERT_EQ(IO::fileSystem.CreateFolderTree(IO::Location("C:\\Libs\\Extra")), NoError);
    ASSERT_EQ(IO::fileSystem.CreateFolderTree(IO::Location("C:\\Libs\\Extra\\A")), NoError);

    // A exists already and is accepted; B is made inside it.
    auto made = app.create_library_folder("A:B");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*made, IO::Location("C:\\Libs\\Extra\\A\\B"));
    std::string disk;
    // The location names a folder on the simulated C drive; sandbox_path() gives the real path
    // behind it, which std::filesystem can check.
    ASSERT_TRUE(vqhost::sandbox_path(*made, &disk));
    EXPECT_TRUE(std::filesystem::is_directory(disk));
    EXPECT_NE(app.create_library_folder("A:B"), nullptr) << "a second run finds both";

    // With no folder names to walk through, the answer is the library folder itself.
    EXPECT_EQ(*app.create_library_folder(""), IO::Location("C:\\Libs\\Extra"));

    // The library folder itself missing: the host refuses the first folder.
    host().selected_library = 0;
    EXPECT_EQ(app.create_library_folder("A"), nullptr);

    // No library at the selected index, or no list at all.
    host().selected_library = 2;
    EXPECT_EQ(app.create_library_folder("A"), nullptr);
    // A valid index again, so only the failed list request can cause the null answer.
    host().selected_library = 1;
    host().request_answers[host_fourcc("GLIB")] = HOST_ERR_GENERAL;
    EXPECT_EQ(app.create_library_folder("A"), nullptr);
}

// ---- project data in host blocks

namespace
{
// Supplies one text under the nested key A\B and one number under Items, enough to tell the two
// kinds of answer apart.
class sample_provider : public project_data_provider
{
  public:
    sample_provider() : project_data_provider(1, false) {}
    void populate(project_data_ref& store, std::int32_t) override
    {
        store->set_text_item("A\\B", "hello", "Label", "", false, false, 0, false);
        store->set_number_item("Items", 12, "Count", "", false, false, "", "", "", false);
    }
    void after_load(project_data_store&) override {}
};

// Holds the three blocks of one query and frees them before the next query and on destruction, so
// the fixture's handle count comes out even.
struct handles
{
    // No answer gives -5, so finding it after a call shows that the count was not written.
    // release() leaves it alone.
    std::int32_t count = -5;
    GSHandle entries = nullptr, numbers = nullptr, texts = nullptr;
    std::uint16_t ask(const char* path, const char* first = nullptr, const char* second = nullptr)
    {
        release();
        return query_project_data_handles(path, 0, first, second, 0, &count, &entries, &numbers, &texts);
    }
    std::vector<std::int32_t> entry_values() const
    {
        // A handle points to the pointer to its block, so one dereference gives the data. The
        // block size divided by 4 bytes gives the number of entries.
        const auto* e = reinterpret_cast<const std::int32_t*>(*entries);
        return std::vector<std::int32_t>(e, e + BMGetHandleSize(entries) / 4);
    }
    std::string text_bytes() const
    {
        // The size is passed along because the texts contain zero bytes, at which a plain C string
        // would end.
        return std::string(*texts, static_cast<std::size_t>(BMGetHandleSize(texts)));
    }
    void release()
    {
        // Releasing twice, as when the destructor follows an explicit release(), relies on
        // BMKillHandle clearing the handle whose address it gets.
        for (GSHandle* h : {&entries, &numbers, &texts})
            if (*h != nullptr)
                BMKillHandle(h);
    }
    ~handles() { release(); }
};
} // namespace

TEST_F(services_test, project_data_queries_are_handed_out_in_host_blocks)
{
    // The query is a free function without an application argument, so it is tested through
    // the_application() and not through the fixture's own app.
    addon_application& application = the_application();
    handles out;
    std::int32_t count = 0;
    // A missing out pointer answers 0 like a successful query, but no block is handed out.
    EXPECT_EQ(
        query_project_data_handles("A", 0, nullptr, nullptr, 0, &count, &out.entries, nullptr, &out.texts), 0)
        << "a missing out pointer";
    EXPECT_EQ(out.ask("A"), 0xFFFF) << "no provider";

    sample_provider provider;
    application.get_project(0); // the provider reaches a project object that exists already
    application.set_data_provider(&provider);
    EXPECT_EQ(application.get_project(0)->get_provider(), &provider);
    EXPECT_EQ(out.ask("A", "B"), 0xFFFF) << "the project data were never opened";
    EXPECT_EQ(out.entries, nullptr);
    EXPECT_EQ(out.count, -5) << "the count is only set by an answer";

    application.get_project(0)->open_project_data();
    // A and the sub-path B, the empty second sub-path left out: the text of A\B.
    ASSERT_EQ(out.ask("A", "B", ""), 0);
    EXPECT_EQ(out.count, 1);
    // A text shows up as -1 in the entries and a number, further down, as 1. The number block
    // stays empty for a text answer.
    EXPECT_EQ(out.entry_values(), std::vector<std::int32_t>{-1});
    EXPECT_EQ(BMGetHandleSize(out.numbers), 0);
    // Five letters plus two closing zeros make 7 bytes. The length must be given, or the expected
    // string would end at the first zero.
    EXPECT_EQ(out.text_bytes(), std::string("hello\0\0", 7));

    ASSERT_EQ(out.ask("Items"), 0);
    EXPECT_EQ(out.entry_values(), std::vector<std::int32_t>{1});
    // One value of type double takes 8 bytes.
    ASSERT_EQ(BMGetHandleSize(out.numbers), 8);
    EXPECT_EQ(*reinterpret_cast<const double*>(*out.numbers), 12.0);

    // A trailing [attribute] names the attribute asked for.
    ASSERT_EQ(out.ask("Items[type]"), 0);
    EXPECT_EQ(out.text_bytes(), std::string("Number\0\0", 8));

    // A key path that names nothing answers 0 with no values.
    ASSERT_EQ(out.ask("Nothing", "Here"), 0);
    // An unknown key is a valid answer with count 0, unlike 0xFFFF, which means that there were no
    // project data to ask.
    EXPECT_EQ(out.count, 0);
    out.release();

    // The provider is a local and the_application() lives on after this test, so the pointer has
    // to be withdrawn before the provider dies. Dropping the project removes the data loaded from
    // it.
    application.set_data_provider(nullptr);
    application.drop_project();
}

// ---- helpers

TEST(application_helpers, string_ends_with)
{
    struct row
    {
        const char* text;
        const char* suffix;
        bool ignore_case;
        bool expected;
    };
    // A suffix longer than the text must answer false without reading before its start, as with
    // ".xml" and "a.xml". An empty suffix matches any text, and ".xml" inside ".xmlx" does not
    // count because it is not at the end.
    const row rows[] = {
        {"File.XML", ".xml", true, true},
        {"File.XML", ".xml", false, false},
        {"File.xml", ".xml", false, true},
        {".xml", "a.xml", true, false},
        {"abc", "", false, true},
        {"", "", true, true},
        {"Notes.xmlx", ".xml", true, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(string_ends_with(r.text, r.suffix, r.ignore_case), r.expected)
            << r.text << " / " << r.suffix;
}
