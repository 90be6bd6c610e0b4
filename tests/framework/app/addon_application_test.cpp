/*
 * Exercises the add-on application object and the event records against the host model that vqhost
 * supplies. In the task tests, tasks that log their own name are registered, an event is
 * dispatched, and the shared log then shows who was asked and in which order. The later tests do
 * without tasks: they put users, menus or an edit operation into the host model and read the
 * result through the application or an event record. That model and the alert log are shared
 * between tests, so tests that change them also reset them at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "framework/app/addon_application.h"
#include "framework/app/file_events.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "host/api.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
// Records which tasks were asked, in order, and answers as told.
struct offer_log
{
    std::vector<std::string> asked;
};

// Both event handlers end in record(), so the order of the log entries is the order in which the
// application asked. The answer is fixed at construction: true stops the dispatch, false lets it
// go on.
class recording_task : public Archi_task
{
  public:
    // The parameters hide the members of the same name, so std::move(name) moves from the
    // parameter into the member. The log is kept by reference and must outlive the task.
    recording_task(std::string name, offer_log& log, bool handles = false)
        : name(std::move(name)), log(log), handles(handles)
    {
    }
    std::string get_name() override { return name; }
    bool on_menu_command(menu_event&) override { return record(); }
    bool on_project_event(project_event& e) override
    {
        // Throwing comes before record(), so a failing task leaves no entry. The default 0 matches
        // none of the event ids dispatched in these tests.
        if (throw_on == e.get_event_id())
            throw std::runtime_error("task failed");
        return record();
    }
    bool deactivate() override
    {
        // The suffix keeps state changes apart from plain asks in the same log. Writing the entry
        // before the base call records the order in which the application calls the tasks.
        log.asked.push_back(name + ":deactivate");
        return Archi_task::deactivate();
    }
    bool activate() override
    {
        log.asked.push_back(name + ":activate");
        return Archi_task::activate();
    }
    std::uint32_t throw_on = 0;

  private:
    bool record()
    {
        log.asked.push_back(name);
        return handles;
    }
    std::string name;
    offer_log& log;
    bool handles;
};

class application_test : public ::testing::Test
{
  protected:
    void SetUp() override { bind_host(vqhost_function_table()); }
    void TearDown() override
    {
        // The fixture's tasks are declared after app and so die before it; taking them off the
        // list first keeps app from holding pointers to dead tasks. A test may register only some
        // of them, so removing a task that is not on the list has to be harmless.
        for (auto* t : {&a, &b, &c})
            app.remove_task(t);
    }
    offer_log log;
    addon_application app;
    // Members are built in the order of declaration, so log exists before the tasks take their
    // reference to it.
    recording_task a{"A", log}, b{"B", log}, c{"C", log};
};
} // namespace

TEST_F(application_test, offers_from_the_most_recently_registered_and_stops_at_the_first_handler)
{
    // A local task dies before TearDown runs, so the test has to remove it itself at the end. It
    // shares the name B with the fixture's own b, which is not registered here.
    recording_task handler{"B", log, true};
    app.add_borrowed_task(&a, false);
    app.add_borrowed_task(&handler, false);
    app.add_borrowed_task(&c, false);
    host_menu_params params{32401, 0, 1, 0};
    // The result does not tell whether a task handled the command: B handles it and the answer is
    // still 0.
    EXPECT_EQ(app.dispatch_menu_command(&params), 0);
    // The tasks were registered as A, B, C and are asked from the newest: C declines, B handles,
    // and A is never reached.
    EXPECT_EQ(log.asked, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(app.get_current_task_name(), "B");
    app.remove_task(&handler);
}

TEST_F(application_test, an_unhandled_event_reaches_every_task_and_names_the_first_registered_last)
{
    app.add_borrowed_task(&a, false);
    app.add_borrowed_task(&b, false);
    app.add_borrowed_task(&c, false);
    host_menu_params params{32401, 0, 2, 0};
    app.dispatch_menu_command(&params);
    EXPECT_EQ(log.asked, (std::vector<std::string>{"C", "B", "A"}));
    // The name is that of the last task asked, not of one that handled the command: A declined as
    // well.
    EXPECT_EQ(app.get_current_task_name(), "A");
}

TEST_F(application_test, an_exclusive_task_is_asked_alone_and_records_no_name)
{
    app.add_borrowed_task(&a, false);
    app.add_borrowed_task(&b, false);
    app.add_borrowed_task(&c, true);
    // Taking the exclusive place deactivates the normal tasks, newest first; C itself gets no such
    // call.
    EXPECT_EQ(log.asked, (std::vector<std::string>{"B:deactivate", "A:deactivate"}));
    log.asked.clear();
    // A marker value: if the dispatch to the exclusive task wrote a name, "before" would be gone.
    app.set_current_task_name("before");
    host_menu_params params{32401, 0, 1, 0};
    app.dispatch_menu_command(&params);
    EXPECT_EQ(log.asked, (std::vector<std::string>{"C"}));
    EXPECT_EQ(app.get_current_task_name(), "before");

    // A second exclusive registration goes to the front of the normal list.
    recording_task d{"D", log};
    app.add_borrowed_task(&d, true);
    EXPECT_EQ(app.get_tasks().front(), &d);
    log.asked.clear();
    app.remove_task(&c);
    EXPECT_EQ(app.get_exclusive_task(), nullptr);
    // The normal list runs from newest to oldest, here D, B, A, and removing the exclusive task
    // activates it in that order.
    EXPECT_EQ(log.asked, (std::vector<std::string>{"D:activate", "B:activate", "A:activate"}));
    app.remove_task(&d);
}

// A task that says when it goes.
class counted_task : public recording_task
{
  public:
    counted_task(std::string name, offer_log& log, int& deleted)
        : recording_task(std::move(name), log), deleted(deleted)
    {
    }
    // The counter lives outside the object, so the deletion can still be seen once the task is
    // gone.
    ~counted_task() override { ++deleted; }

  private:
    int& deleted;
};

TEST_F(application_test, owned_tasks_go_with_the_application_and_borrowed_ones_stay_with_their_owner)
{
    int deleted = 0;
    auto owned = std::make_unique<counted_task>("owned", log, deleted);
    // Ownership moves into the application on the next line; the raw pointer stays as the key for
    // removing the task later.
    counted_task* owned_seen = owned.get();
    app.add_task(std::move(owned));
    app.add_task(std::make_unique<counted_task>("second", log, deleted));
    counted_task borrowed("borrowed", log, deleted);
    app.add_borrowed_task(&borrowed, false);
    host_menu_params params{1, 0, 1, 0};
    app.dispatch_menu_command(&params);
    // Owned and borrowed tasks stand in one list, so only the order of registration decides who is
    // asked first.
    EXPECT_EQ(log.asked, (std::vector<std::string>{"borrowed", "second", "owned"}));

    // Removing an owned task hands it back; a borrowed one is simply taken off the list.
    std::unique_ptr<Archi_task> back = app.remove_task(owned_seen);
    EXPECT_EQ(back.get(), owned_seen);
    EXPECT_EQ(app.remove_task(&borrowed), nullptr);
    // Registered again so that release_all() meets one owned and one borrowed task and has to tell
    // them apart.
    app.add_borrowed_task(&borrowed, false);
    // The application gave up ownership with the removal, so this reset is what deletes the first
    // task and brings the counter to 1.
    back.reset();
    EXPECT_EQ(deleted, 1);

    app.release_all();
    EXPECT_EQ(deleted, 2) << "the second owned task went, the borrowed one did not";
    EXPECT_TRUE(app.get_tasks().empty());
}

TEST_F(application_test, project_events_refresh_the_plan_except_0x40_and_drop_the_project_on_0x20)
{
    app.add_borrowed_task(&a, false);
    app.dispatch_project_event(0x40, 0);
    EXPECT_FALSE(app.has_project()) << "0x40 must not even create the project object";
    app.dispatch_project_event(0x4, 0);
    ASSERT_TRUE(app.has_project());
    project_context* first = app.get_project(0);
    app.dispatch_project_event(0x20, 0);
    EXPECT_FALSE(app.has_project());
    // A new project object is made on demand after the drop. It could get the address of the old
    // one, so comparing it with first would prove nothing.
    EXPECT_NE(app.get_project(0), nullptr);
    (void)first;
}

TEST_F(application_test, a_task_failing_on_0x20_still_drops_the_project)
{
    a.throw_on = 0x20;
    app.add_borrowed_task(&a, false);
    // The project object must exist beforehand, or the last check would hold even if nothing had
    // been dropped.
    app.get_project(0);
    // The exception passes through the dispatch to the caller, and the project is dropped all the
    // same.
    EXPECT_THROW(app.dispatch_project_event(0x20, 0), std::runtime_error);
    EXPECT_FALSE(app.has_project());
}

TEST(project_event_record, default_is_0x40)
{
    EXPECT_EQ(project_event().get_event_id(), 0x40u);
    EXPECT_EQ(project_event().get_kind(), 6);
}

// The neutral value depends on the field: event ids and io codes answer -1, while menu ids, item
// indexes and type ids answer 0.
TEST(event_records, answer_neutral_values_without_a_host_record)
{
    menu_event menu;
    EXPECT_EQ(menu.get_menu_id(), 0);
    EXPECT_EQ(menu.get_item_index(), 0);
    element_event element;
    EXPECT_EQ(element.get_event_id(), -1);
    EXPECT_EQ(element.get_type_id(), 0);
    EXPECT_TRUE(element.get_guid().IsNull());
    EXPECT_EQ(element.get_database_id(), 0u);
    io_event io;
    EXPECT_EQ(io.get_code(), -1);
    EXPECT_EQ(io.get_subcode(), -1);
    EXPECT_TRUE(io.get_name().IsEmpty());
    toolbox_event_2 tool2;
    EXPECT_EQ(tool2.get_kind(), 10);
}

TEST(application_start, keeps_the_names_and_writes_identifiers_as_unsigned_decimal)
{
    bind_host(vqhost_function_table());
    addon_application app;
    app.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", 0xC281668Bu, 0xC281668Bu, 143,
              "14.0.104.0");
    // 0xC281668B lies above the signed 32-bit range: read as signed it would print as -1031706997
    // instead of 3263260299.
    EXPECT_EQ(app.get_identifier_text(), "3263260299");
    EXPECT_EQ(app.get_base_identifier_text(), "3263260299");
    EXPECT_EQ(app.get_short_name(), "Quillmarks");
    EXPECT_EQ(app.get_product_name(), "Vantrel Quillmarks");
    EXPECT_EQ(app.get_file_name(), "Vantrel Quillmarks.apx");
    EXPECT_EQ(app.get_release_id(), 143u);
    EXPECT_EQ(app.get_version(), "14.0.104.0");
    app.stop();
}

TEST(application_alert, blank_captions_give_no_button)
{
    bind_host(vqhost_function_table());
    vqhost::dg_reset();
    addon_application app;
    // A caption of spaces only counts as blank, just like an empty one, so only the first button
    // remains.
    EXPECT_EQ(app.alert(-3, "Title", "Text", "OK", "", "   "), 1);
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    const auto& shown = vqhost::dg_alert_log()[0];
    EXPECT_EQ(shown.kind, -3);
    EXPECT_EQ(shown.title, "Title");
    EXPECT_EQ(shown.large_text, "Text");
    EXPECT_EQ(shown.small_text, "");
    EXPECT_EQ(shown.buttons[0], "OK");
    EXPECT_EQ(shown.buttons[1], "");
    EXPECT_EQ(shown.buttons[2], "");

    // Answers count the buttons from 1, so 2 picks the second one, which is "Cancel" at index 1 of
    // the log, and ask() gives false.
    vqhost::dg_push_alert_answer(2);
    Archi_confirm confirm(-2, "Proceed?");
    EXPECT_FALSE(confirm.ask("Go on?"));
    EXPECT_EQ(vqhost::dg_alert_log().back().buttons[1], "Cancel");
    Archi_message message("Information");
    message.show("Done.");
    EXPECT_EQ(vqhost::dg_alert_log().back().kind, -3);
    EXPECT_EQ(vqhost::dg_alert_log().back().buttons[0], "OK");
    vqhost::dg_reset();
}

TEST(application_teamwork, user_texts_come_from_the_sharing_information)
{
    bind_host(vqhost_function_table());
    vqhost::host_model& host = vqhost::model();
    host.reset();
    addon_application app;
    // No project: every question has its neutral answer.
    EXPECT_EQ(app.get_user_id(), 0);
    EXPECT_EQ(app.get_user_name(0), "");
    EXPECT_EQ(app.count_users_with_flag(), 0);

    host.project.open = true;
    host.project.untitled = false;
    host.project.teamwork = true;
    host.project.user_id = 3;
    // Each row holds login, full name, user id and the flag that is counted. Two of the three
    // flags are set, hence the count of 2 below.
    host.project.users = {{GS::UniString(u"anna"), GS::UniString(u"Anna Berg"), 2, true},
                          {GS::UniString(u"jürgen"), GS::UniString(u"Jürgen Kühn"), 3, false},
                          {GS::UniString(u"mo"), GS::UniString(u"Mo"), 4, true}};
    EXPECT_EQ(app.get_user_id(), 3);
    // Id 0 stands for the current user, here 3. The escape \xfc ends at the next letter only
    // because r and h are not hex digits; a letter from a to f would be read as part of it.
    EXPECT_EQ(app.get_user_name(0), "J\xfcrgen K\xfchn"); // narrow text is the ANSI code page
    EXPECT_EQ(app.get_user_login(0), "j\xfcrgen");
    EXPECT_EQ(app.get_user_name(2), "Anna Berg");
    EXPECT_EQ(app.get_user_name(9), "");
    EXPECT_EQ(app.count_users_with_flag(), 2);
    EXPECT_EQ(vqhost::live_handle_count(), 0) << "every sharing answer is freed";

    // Outside Teamwork the current user is 0, so no name is asked for.
    host.project.teamwork = false;
    EXPECT_EQ(app.get_user_id(), 0);
    EXPECT_EQ(app.get_user_name(0), "");
    host.reset();
}

TEST(menu_flags, checking_an_item_keeps_its_disabled_bit_and_the_reverse)
{
    bind_host(vqhost_function_table());
    vqhost::host_model& host = vqhost::model();
    host.reset();
    vqhost::menu_record menu;
    menu.id = 32401;
    // Item indexes count from 1, so these are items 1 to 3, and 0 and 9 are both missing.
    menu.items.resize(3);
    host.menus.push_back(menu);
    ASSERT_NE(host.find_item(32401, 2), nullptr);
    host.find_item(32401, 2)->flags = HOST_MENU_DISABLED;

    host_menu_params params{32401, 0, 2, 0};
    menu_event(&params).set_checked(true);
    EXPECT_EQ(host.find_item(32401, 2)->flags, HOST_MENU_DISABLED | HOST_MENU_CHECKED);
    menu_event::set_item_disabled(32401, 2, false);
    EXPECT_EQ(host.find_item(32401, 2)->flags, HOST_MENU_CHECKED);
    menu_event(&params).set_checked(false);
    EXPECT_EQ(host.find_item(32401, 2)->flags, 0);

    // Item 1 is now checked, item 2 has no flags and item 3 is disabled, so a write that lands on
    // a wrong item shows up in the comparison.
    host.find_item(32401, 1)->flags = HOST_MENU_CHECKED;
    host.find_item(32401, 3)->flags = HOST_MENU_DISABLED;
    // Takes the flags of every item of every menu, so the comparison also catches added or lost
    // items and menus.
    const auto all_flags = [&host]
    {
        std::vector<std::vector<std::int32_t>> flags;
        for (const vqhost::menu_record& m : host.menus)
        {
            flags.emplace_back();
            for (const vqhost::menu_item& item : m.items)
                flags.back().push_back(item.flags);
        }
        return flags;
    };
    const std::vector<std::vector<std::int32_t>> before = all_flags();

    // A missing item changes nothing and does not fail.
    host_menu_params beyond{32401, 0, 9, 0};
    host_menu_params no_menu{32499, 0, 1, 0};
    struct missing_case
    {
        const char* what;
        // std::function gives one type to lambdas with and without captures. The captured records
        // are locals of this test and outlive the loop that calls them.
        std::function<void()> change;
    };
    const missing_case cases[] = {
        {"disable an item past the last", [] { menu_event::set_item_disabled(32401, 9, true); }},
        {"enable an item past the last", [] { menu_event::set_item_disabled(32401, 9, false); }},
        {"disable item 0", [] { menu_event::set_item_disabled(32401, 0, true); }},
        {"disable an item of a menu not registered", [] { menu_event::set_item_disabled(32499, 1, true); }},
        {"check the item of an event past the last", [&] { menu_event(&beyond).set_checked(true); }},
        {"clear the item of an event of a menu not registered",
         [&] { menu_event(&no_menu).set_checked(false); }},
        {"check without a host record", [] { menu_event().set_checked(true); }},
    };
    for (const missing_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(c.change());
        EXPECT_EQ(all_flags(), before);
        EXPECT_EQ(host.find_item(32401, 9), nullptr) << "no item appears";
        EXPECT_EQ(host.menus.size(), 1u) << "no menu appears";
    }
    host.reset();
}

TEST(element_event_record, a_rotation_fills_the_three_points)
{
    bind_host(vqhost_function_table());
    vqhost::host_model& host = vqhost::model();
    host.reset();
    element_event::transformation t{};
    EXPECT_FALSE(element_event().get_transformation(t)) << "no edit operation in progress";
    EXPECT_FALSE(t.valid);

    host_edit_operation rotation{};
    rotation.type_id = host_fourcc("ROTZ");
    rotation.origin[0] = 2;
    rotation.origin[1] = 3;
    // The direction (0, 1) is a quarter turn. The first point is the origin (2, 3), the second
    // lies one unit along x at (3, 3), and the third is the origin plus the direction, (2, 4).
    rotation.rotation[0] = 0;
    rotation.rotation[1] = 1;
    host.edit_operation = rotation;
    ASSERT_TRUE(element_event().get_transformation(t));
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.code, host_fourcc("ROTZ"));
    EXPECT_EQ(t.first[0], 2);
    EXPECT_EQ(t.first[1], 3);
    EXPECT_EQ(t.second[0], 3);
    EXPECT_EQ(t.second[1], 3);
    EXPECT_EQ(t.third[0], 2);
    EXPECT_EQ(t.third[1], 4);

    host_edit_operation unknown{};
    unknown.type_id = host_fourcc("ZZZZ");
    host.edit_operation = unknown;
    // An unknown operation still succeeds and is marked valid; only code 0 tells the caller that
    // the type was not recognised. The old code from the rotation is overwritten.
    ASSERT_TRUE(element_event().get_transformation(t));
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.code, 0u);
    host.reset();
}
