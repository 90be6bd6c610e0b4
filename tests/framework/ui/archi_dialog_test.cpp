/*
 * Drives the dialog layer against a simulated host and checks which handler runs, in what order
 * and with what values. Scripted input such as click, resize and close_box is queued before a
 * dialog runs; the recording dialogs and pages then write a line for a handler call into a shared
 * journal, which is compared with the expected sequence. What the dialogs ask of the host is
 * compared through the host's own call log, so ids known only at run time are pasted into the
 * expected strings. The journal is declared ahead of the dialogs that write to it and so outlives
 * them. The later tests cover exceptions, dialogs run as tasks, and destruction while a dialog is
 * still open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "dialog_fixture.h"
#include "framework/app/addon_application.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
// Adds nothing to the fixture; it only gives the tests that call dialog_callback directly a suite
// name of their own.
class dispatch : public dialog_test
{
};

// Packs two signed 16-bit values into one message word, low half first. Each passes through
// uint16_t before it is widened, because a negative low value would otherwise spread its sign bits
// over the high half. For example halves(20, -10) gives 0xFFF60014: 0xFFF6 is -10 and 0x0014 is
// 20.
DGMessageData halves(std::int16_t low, std::int16_t high)
{
    return static_cast<DGMessageData>(static_cast<std::uint16_t>(low) |
                                      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}
} // namespace

// Calls the callback by hand with each code, so no host message loop takes part. The item is 5
// throughout, and the dialog's own address travels as user data, which is how the static callback
// gets back to the object.
TEST_F(dispatch, every_message_code_reaches_its_handler_or_none)
{
    journal log;
    recording_dialog dialog(log, "d", plain_dialog, false);
    ASSERT_TRUE(dialog.open_modeless(false));
    const short id = dialog.get_dialog_id();
    const auto user = reinterpret_cast<DGUserData>(&dialog);
    dialog.answer = 7; // every handler with a result answers 7 (the hot key: true)
    log.clear();

    // One message and its expected effect. An empty calls list means that no handler may run;
    // answer is what the callback returns to the host.
    struct row
    {
        short message;
        DGMessageData data;
        std::vector<std::string> calls;
        short answer;
    };
    // Although the dialog answers 7, handlers without a result must give 0, and the hot key's true
    // becomes 1. Code 1 runs two handlers in a row. Code 9 turns its data into a flag: 1 gives 1,
    // 2 gives 0. Code 12 is split into two signed halves, tried at both ends of the 16-bit range.
    // The codes next to handled ones, such as 16382 and 16384 around 16383, show that matching is
    // exact.
    const row rows[] = {
        {0, 9, {"d.idle()"}, 7},
        {1, 9, {"d.before_init(9)", "d.init(9)"}, 0},
        {4, 9, {"d.item_click(5,9)"}, 7},
        {5, 9, {"d.item_double_click(5,9)"}, 0},
        {6, 9, {"d.item_change(5,9)"}, 0},
        {7, 9, {"d.item_track(5)"}, 0},
        {8, 9, {"d.mouse_move(5,9)"}, 7},
        {9, 1, {"d.focus(5,1)"}, 0},
        {9, 2, {"d.focus(5,0)"}, 0},
        {10, 9, {"d.filter_char(5,9)"}, 7},
        {11, 9, {"d.hotkey(9)"}, 1},
        {12, halves(20, -10), {"d.resize(20,-10)"}, 0},
        {12, halves(-32768, 32767), {"d.resize(-32768,32767)"}, 0},
        {14, 1, {"d.top_status(1)"}, 0},
        {14, 0, {"d.top_status(0)"}, 0},
        {15, 9, {"d.update(9)"}, 0},
        {16, 9, {"d.drag_drop(5,9)"}, 0},
        {17, 9, {"d.context_menu(5,9)"}, 7},
        {21, 9, {"d.item_draw(5,9)"}, 7},
        {27, 9, {"d.message_27(5,9)"}, 0},
        {16383, 9, {"d.message_16383(5,9)"}, 7},
        // Codes without a handler.
        {2, 9, {}, 0},
        {13, 9, {}, 0},
        {18, 9, {}, 0},
        {19, 9, {}, 0},
        {20, 9, {}, 0},
        {22, 9, {}, 0},
        {26, 9, {}, 0},
        {28, 9, {}, 0},
        {16382, 9, {}, 0},
        {16384, 9, {}, 0},
        {-1, 9, {}, 0},
        {-32768, 9, {}, 0},
        // Last: the close message closes the dialog.
        {3, 9, {"d.close(5)"}, 0},
    };
    for (const row& r : rows)
    {
        // Emptied for each row, so a row is compared only with the calls it caused itself.
        log.clear();
        EXPECT_EQ(Archi_dialog::dialog_callback(r.message, id, 5, user, r.data), r.answer) << r.message;
        EXPECT_EQ(log, r.calls) << r.message;
    }
    // The object regards itself as closed once it has handled the close message, while the host
    // still holds the window. The test therefore closes the window through the host, by the id
    // saved earlier.
    EXPECT_FALSE(dialog.is_open());
    EXPECT_EQ(DGIsDialogOpen(id), id) << "the close message itself closes nothing in the host";
    DGModelessClose(id);
}

// Routing needs two things to agree: the user data must lead to a dialog, and the id must be that
// dialog's own or that of one of its pages.
TEST_F(dispatch, messages_that_belong_to_nobody_are_answered_0)
{
    journal log;
    recording_dialog dialog(log, "d", palette_dialog, false);
    recording_page page(log, "p", std::int16_t(32702), std::uint16_t(tab_control), std::uint16_t(1));
    // The page is attached before the dialog opens, because it gets its panel id during opening
    // and that id is read just below.
    dialog.add_tabpage(&page);
    dialog.answer = 7;
    page.answer = 7;
    ASSERT_TRUE(dialog.open_modeless(false));
    const short id = dialog.get_dialog_id();
    const short page_id = page.get_dialog_id();
    log.clear();

    EXPECT_EQ(Archi_dialog::dialog_callback(4, id, 1, 0, 0), 0) << "no dialog";
    EXPECT_EQ(Archi_dialog::dialog_callback(4, 31000, 1, reinterpret_cast<DGUserData>(&dialog), 0), 0)
        << "an id of no page";
    // The page's address comes with the parent's id. A page has no pages to search, so the id
    // matches nothing and the answer is 0.
    EXPECT_EQ(Archi_dialog::dialog_callback(4, id, 1, reinterpret_cast<DGUserData>(&page), 0), 0)
        << "a page is asked about another id";
    EXPECT_TRUE(log.empty());
    // The parent's address with the page's id is the valid combination: the parent finds the page
    // by id and passes the click on. Both objects answer 7, so it is the journal line with "p."
    // that proves which one was reached.
    EXPECT_EQ(Archi_dialog::dialog_callback(4, page_id, 1, reinterpret_cast<DGUserData>(&dialog), 0), 7);
    EXPECT_EQ(log, (journal{"p.item_click(1,0)"}));
    dialog.close_modeless();
}

// Clicks on items 1 and 2 leave the dialog running. The close box arrives as a click on item -1,
// and only then does the run end with 2, the same value the close handler receives.
TEST_F(dialog_test, the_click_defaults_close_only_on_the_close_box)
{
    journal log;
    recording_dialog dialog(log, "d", plain_dialog, false);
    click(1);
    click(2);
    close_box();
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_EQ(log, (journal{"d.before_init(0)", "d.init(0)", "d.item_click(1,0)", "d.item_click(2,0)",
                            "d.item_click(-1,0)", "d.close(2)"}));
    EXPECT_FALSE(dialog.is_open());
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

// The run first logs before_init and init as entries 0 and 1, so the two resizes are entries 2 and
// 3. Negative changes must stay negative: -5 read as unsigned would come out as 65531.
TEST_F(dialog_test, resizing_hands_both_halves_of_the_change_as_signed_values)
{
    journal log;
    recording_dialog dialog(log, "d", plain_dialog, false);
    resize(-5, 12);
    resize(20, -10);
    close_box();
    dialog.run_modal();
    EXPECT_EQ(log[2], "d.resize(-5,12)");
    EXPECT_EQ(log[3], "d.resize(20,-10)");
}

// Both init steps go to the parent first and then to the pages in the order they were added; the
// close goes to the pages first and the parent last. A click inside a panel reaches one page and
// not the parent.
TEST_F(dialog_test, init_and_close_reach_the_pages_in_order_and_clicks_in_a_page_reach_it_alone)
{
    journal log;
    recording_dialog palette(log, "palette", palette_dialog, false);
    recording_page full(log, "full", std::int16_t(32702), std::uint16_t(tab_control), std::uint16_t(1));
    recording_page recent(log, "recent", std::int16_t(32703), std::uint16_t(tab_control), std::uint16_t(2));
    // Same resource and same tab as the first page, so both end up with one panel id. A click in
    // that panel goes to the page added first, and find_tabpage also returns that one.
    recording_page twin(log, "twin", std::int16_t(32702), std::uint16_t(tab_control), std::uint16_t(1));
    // Belongs to no tab and has resource 0, so it never gets a panel and its id stays -1. It still
    // takes part in the init and close rounds.
    recording_page loose(log, "loose", std::int16_t(0), std::uint16_t(tab_control), Archi_dialog::no_tab);
    for (recording_page* page : {&full, &recent, &twin, &loose})
        palette.add_tabpage(page);
    // Being added gives a page no id yet; that comes when the parent opens.
    EXPECT_EQ(full.get_dialog_id(), -1);

    click(1, 1); // in the full list page
    click(1, 2); // in the recent page
    close_box();
    EXPECT_EQ(palette.run_modal(), 2);

    EXPECT_EQ(log, (journal{"palette.before_init(0)", "full.before_init(0)", "recent.before_init(0)",
                            "twin.before_init(0)", "loose.before_init(0)", "palette.init(0)", "full.init(0)",
                            "recent.init(0)", "twin.init(0)", "loose.init(0)", "full.item_click(1,0)",
                            "recent.item_click(1,0)", "palette.item_click(-1,0)", "full.close(2)",
                            "recent.close(2)", "twin.close(2)", "loose.close(2)", "palette.close(2)"}));
    // Each page had its panel's id by the time of the init handlers, and keeps it after the close.
    EXPECT_GT(full.id_at_init, 0);
    EXPECT_GT(recent.id_at_init, 0);
    EXPECT_NE(full.id_at_init, recent.id_at_init);
    EXPECT_NE(full.id_at_init, palette.id_at_init);
    EXPECT_EQ(twin.id_at_init, full.id_at_init);
    EXPECT_EQ(full.get_dialog_id(), full.id_at_init);
    EXPECT_EQ(loose.id_at_init, -1);
    EXPECT_EQ(loose.get_dialog_id(), -1);
    EXPECT_FALSE(palette.is_open());
    // The lookup still works after the close, since the pages keep their ids and the parent keeps
    // its list.
    EXPECT_EQ(palette.find_tabpage(recent.get_dialog_id()), &recent);
    EXPECT_EQ(palette.find_tabpage(full.get_dialog_id()), &full);
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

// Nesting is one level deep: a page silently refuses pages of its own, and a null page is ignored.
// In both cases the list stays empty.
TEST_F(dialog_test, only_dialogs_that_are_not_pages_take_pages)
{
    journal log;
    recording_dialog parent(log, "parent", plain_dialog, false);
    recording_page page(log, "page", std::int16_t(32702), std::uint16_t(1), std::uint16_t(1));
    recording_page inner(log, "inner", std::int16_t(32703), std::uint16_t(1), std::uint16_t(2));
    parent.add_tabpage(nullptr);
    page.add_tabpage(&inner);
    EXPECT_TRUE(parent.get_tab_pages().empty());
    EXPECT_TRUE(page.get_tab_pages().empty());
    // An unopened page has the id -1, as the inner page does here. Searching for -1 must still
    // find nothing, because the inner page was never accepted.
    EXPECT_EQ(page.find_tabpage(-1), nullptr);
    parent.add_tabpage(&page);
    EXPECT_EQ(parent.get_tab_pages().size(), 1u);
    EXPECT_EQ(parent.find_tabpage(4711), nullptr);
}

// The 0 has to come from the dialog's own check that it is already open. The call log is emptied
// after opening, so a single host call made by run_modal would show up.
TEST_F(dialog_test, run_modal_on_an_open_dialog_answers_0_without_asking_the_host)
{
    journal log;
    recording_dialog dialog(log, "d", plain_dialog, false);
    ASSERT_TRUE(dialog.open_modeless(false));
    vqhost::dg_clear_call_log();
    EXPECT_EQ(dialog.run_modal(), 0);
    EXPECT_TRUE(vqhost::dg_call_log().empty());
    dialog.close_modeless();
    EXPECT_FALSE(dialog.is_open());
}

// A guid selects the dockable palette call followed by a separate show call; a null guid takes the
// plain modeless route, where DGShowModelessDialog is not called at all.
TEST_F(dialog_test, palettes_open_docked_with_a_guid_and_modeless_without)
{
    GS::Guid guid("{3C9F2A61-1D2B-4E5F-9A7B-0123456789AB}");
    journal log;
    recording_dialog docked(log, "docked", palette_dialog, false);
    ASSERT_TRUE(docked.open_palette(false, 1011, &guid));
    const std::string id = std::to_string(docked.get_dialog_id());
    EXPECT_EQ(calls("DGCreateDockablePalette"),
              (std::vector<std::string>{
                  "DGCreateDockablePalette(32701, \"3C9F2A61-1D2B-4E5F-9A7B-0123456789AB\")"}));
    EXPECT_EQ(calls("DGBeginProcessEvents"), (std::vector<std::string>{"DGBeginProcessEvents(" + id + ")"}));
    EXPECT_EQ(calls("DGShowModelessDialog"),
              (std::vector<std::string>{"DGShowModelessDialog(" + id + ", 32768)"}));
    EXPECT_TRUE(docked.is_modeless_visible());
    EXPECT_TRUE(docked.is_dialog_open());

    // Opening again only brings it to the front, and only when asked.
    vqhost::dg_clear_call_log();
    // With false the second call still reports success but sends nothing to the host. With true it
    // makes one show call, whose last argument is 32701 instead of the 32768 of the first opening.
    EXPECT_TRUE(docked.open_palette(false, 1011, &guid));
    EXPECT_TRUE(vqhost::dg_call_log().empty());
    EXPECT_TRUE(docked.open_palette(true, 1011, &guid));
    EXPECT_EQ(vqhost::dg_call_log(), (std::vector<std::string>{"DGShowModelessDialog(" + id + ", 32701)"}));

    vqhost::dg_clear_call_log();
    recording_dialog plain(log, "plain", plain_dialog, false);
    ASSERT_TRUE(plain.open_palette(true, 1011, nullptr));
    EXPECT_EQ(calls("DGModelessInit"), (std::vector<std::string>{"DGModelessInit(32700, 1)"}));
    EXPECT_TRUE(calls("DGCreateDockablePalette").empty());
    EXPECT_TRUE(calls("DGShowModelessDialog").empty());

    plain.hide_modeless();
    EXPECT_FALSE(plain.is_modeless_visible());
    plain.close_modeless();
    docked.close_modeless();
    EXPECT_FALSE(docked.is_dialog_open());
}

// The dialog fits when top + height + 70 is strictly less than the bottom of the monitor. If it
// does not fit and may move, it goes up to bottom - (height + 70), provided that position is on
// the monitor; otherwise it stays where it was. From 700 with height 400: 700 + 470 = 1170 is too
// much, so it moves to 1080 - 470 = 610.
TEST_F(dialog_test, fit_growth_on_screen_checks_room_for_70_more_pixels)
{
    struct row
    {
        std::int16_t top, height;
        bool may_move;
        bool fits;
        std::int16_t top_after;
    };
    const row rows[] = {
        {600, 400, false, true, 600},                               // 600 + 470 < 1080
        {700, 400, false, false, 700}, {700, 400, true, true, 610}, // moved up to 1080 - 470
        {610, 400, false, false, 610},                              // 610 + 470 is not less than 1080
        {100, 1100, true, false, 100},                              // can never fit
    };
    for (const row& r : rows)
    {
        journal log;
        // Each row gets a fresh dialog, so a move made in one row cannot affect the next. It is
        // left open at the end of the pass, and its destructor closes it.
        recording_dialog dialog(log, "d", plain_dialog, false);
        ASSERT_TRUE(dialog.open_modeless(false));
        dialog.set_position(30, r.top, 1, 0);
        dialog.set_size(400, r.height, 1);
        EXPECT_EQ(dialog.fit_growth_on_screen(r.may_move), r.fits) << r.top << " " << r.height;
        std::int16_t x = 0, y = 0;
        dialog.get_position(x, y, 1, 0);
        // Making room is a vertical move only, so the horizontal position has to survive.
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, r.top_after) << r.top << " " << r.height;
    }
}

// The limits come from the monitor with the larger share of the dialog, not from the main one. At
// top -200 with height 300, 200 pixels lie above 0 and 100 below, so the upper monitor counts and
// its bottom edge is 0.
TEST_F(dialog_test, fit_growth_on_screen_uses_the_monitor_that_holds_the_dialog)
{
    // A second monitor above the main one, from -1024 to 0.
    vqhost::dg_set_monitors({{0, 0, 1920, 1080}, {0, -1024, 1280, 0}});
    struct row
    {
        std::int16_t top, height;
        bool fits;
        std::int16_t top_after;
    };
    const row rows[] = {
        {-900, 300, true, -900},    // -900 + 370 < 0
        {-200, 300, true, -370},    // mostly on the upper monitor: moved up to 0 - 370
        {-1000, 980, false, -1000}, // 1050 pixels never fit 1024
        {700, 400, true, 610},      // the main monitor, as before
    };
    for (const row& r : rows)
    {
        journal log;
        recording_dialog dialog(log, "d", plain_dialog, false);
        ASSERT_TRUE(dialog.open_modeless(false));
        dialog.set_position(30, r.top, 1, 0);
        dialog.set_size(400, r.height, 1);
        EXPECT_EQ(dialog.fit_growth_on_screen(true), r.fits) << r.top;
        std::int16_t x = 0, y = 0;
        dialog.get_position(x, y, 1, 0);
        EXPECT_EQ(y, r.top_after) << r.top;
        std::int16_t w = 0, h = 0;
        dialog.get_screen_size(w, h);
        // The screen size follows the dialog too: 1024 high on the upper monitor, 1080 on the main
        // one. The starting top is enough to tell them apart because no row makes the dialog
        // change monitors.
        EXPECT_EQ(h, r.top < 0 ? 1024 : 1080) << r.top;
    }
}

// Position and move add up: 40 - 10 = 30 and 50 + 5 = 55.
TEST_F(dialog_test, geometry_and_title_pass_through_to_the_host)
{
    journal log;
    recording_dialog dialog(log, "d", plain_dialog, false);
    EXPECT_EQ(dialog.get_title(), "") << "closed";
    ASSERT_TRUE(dialog.open_modeless(false));
    EXPECT_EQ(dialog.get_title(), "Plain");
    dialog.set_title("Renamed");
    EXPECT_EQ(dialog.get_title(), "Renamed");
    dialog.set_position(40, 50, 0, 0);
    dialog.move_dialog(-10, 5);
    const Archi_rect rect = dialog.get_rect(false, false);
    EXPECT_EQ(rect.get_start().x, 30);
    EXPECT_EQ(rect.get_start().y, 55);
    // The end corner is inclusive, hence the -1: a dialog 400 wide that starts at 30 ends at 429,
    // and one 300 high that starts at 55 ends at 354.
    EXPECT_EQ(rect.get_end().x, 30 + 400 - 1);
    EXPECT_EQ(rect.get_end().y, 55 + 300 - 1);
    std::int16_t width = 0, height = 0;
    dialog.get_screen_size(width, height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    vqhost::dg_clear_call_log();
    // The third argument reaches the host ahead of the two sizes, so width and height must not be
    // swapped with it on the way.
    dialog.set_size(10, 20, 2);
    dialog.set_min_size(5, 6, 2);
    const std::string id = std::to_string(dialog.get_dialog_id());
    EXPECT_EQ(vqhost::dg_call_log(), (std::vector<std::string>{"DGSetDialogSize(" + id + ", 2, 10, 20, 1, 1)",
                                                               "DGSetDialogMinSize(" + id + ", 2, 5, 6)"}));
    dialog.close_modeless();
}

namespace
{
// A dialog that fails on demand: a click on item 1 throws, other clicks are recorded as usual. It
// can run modally or as a task, so the same failure can be sent down both routes.
class throwing_dialog : public recording_dialog
{
  public:
    using recording_dialog::recording_dialog;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override
    {
        if (item == 1)
            throw std::runtime_error("click failed");
        return recording_dialog::on_item_click(item, data);
    }
    // As a task the dialog gets its messages as events. It takes an event only if the user data is
    // its own address and the kind is 11; false leaves other events unhandled. The answer of
    // dispatch_message has to be stored in the event, because the return value only says whether
    // the event was taken.
    bool on_dialog_event(dialog_item_event& event) override
    {
        if (event.user_data != reinterpret_cast<std::intptr_t>(this) || event.get_kind() != 11)
            return false;
        event.set_result(dispatch_message(event));
        return true;
    }
};

// The details text of the internal-error dialogs that were shown.
std::vector<std::string> internal_errors()
{
    // These dialogs have no resource, so they are picked out by resource id 0 and five items.
    // Counting only the "opened" moment lists each one once, and the size check comes first
    // because the text is read from the fifth item.
    std::vector<std::string> shown;
    for (const auto& record : vqhost::dg_dialog_log())
        if (record.resource_id == 0 && record.moment == "opened" && record.items.size() == 5)
            shown.push_back(record.items[4].text);
    return shown;
}
} // namespace

// An exception from a handler must not pass through the host's callback. It is caught, its text is
// shown in a dialog, and the run goes on to the next input.
TEST_F(dialog_test, a_handler_that_throws_shows_the_internal_error_and_the_dialog_carries_on)
{
    journal log;
    throwing_dialog dialog(log, "d", plain_dialog, false);
    click(1); // throws
    // The internal-error dialog opens inside the handling of the first click, so it consumes this
    // input; the next click goes to the dialog under test.
    click(2); // "Close" of the internal-error dialog
    click(2);
    close_box();
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_TRUE(vqhost::dg_errors().empty());
    EXPECT_EQ(internal_errors(),
              (std::vector<std::string>{"Error reported in standard template library:   click failed"}));
    EXPECT_EQ(log.back(), "d.close(2)");

    // The same barrier stands when the dialog runs as a task.
    vqhost::dg_reset();
    // The reset also emptied the dialog log, so the single error counted below belongs to this
    // second run.
    click(1);
    click(2);
    close_box();
    // The dialog passes its own address as user data, since its on_dialog_event refuses events
    // that carry another value.
    EXPECT_EQ(dialog.run_as_task(reinterpret_cast<std::intptr_t>(&dialog), true), 2);
    EXPECT_TRUE(vqhost::dg_errors().empty());
    EXPECT_EQ(internal_errors().size(), 1u);
}

namespace
{
// Looks at the application from inside its own init handler, the moment at which a modal task must
// already be the exclusive one.
class task_dialog : public throwing_dialog
{
  public:
    using throwing_dialog::throwing_dialog;
    void on_init(std::intptr_t data) override
    {
        throwing_dialog::on_init(data);
        exclusive_at_init = the_application().get_exclusive_task() == this;
        // Item services work on the dialog's own id while it runs as a task.
        set_item_text(3, "from the task");
    }
    // Starts as false, so the test also fails if the init handler never runs.
    bool exclusive_at_init = false;
};
} // namespace

// The journal has the same shape as for a run_modal call, although the messages go from the
// application through on_dialog_event to dispatch_message. The exclusive task must be set during
// the run and be null again after it.
TEST_F(dialog_test, a_modal_task_dialog_receives_its_messages_through_the_application)
{
    journal log;
    task_dialog dialog(log, "task", plain_dialog, false);
    click(2);
    close_box();
    EXPECT_EQ(dialog.run_as_task(reinterpret_cast<std::intptr_t>(&dialog), true), 2);
    EXPECT_TRUE(dialog.exclusive_at_init);
    EXPECT_EQ(the_application().get_exclusive_task(), nullptr);
    EXPECT_EQ(log, (journal{"task.before_init(0)", "task.init(0)", "task.item_click(2,0)",
                            "task.item_click(-1,0)", "task.close(2)"}));
    // Item numbers start at 1 and the logged items at index 0, so item 3 is found at items[2].
    EXPECT_EQ(vqhost::dg_dialog_log().back().items[2].text, "from the task");
    EXPECT_FALSE(dialog.is_open());

    // Modeless: opened and shown, and no longer listed as a task afterwards.
    EXPECT_EQ(dialog.run_as_task(0, false), 0);
    EXPECT_TRUE(dialog.is_open());
    EXPECT_TRUE(dialog.is_modeless_visible());
    for (Archi_task* task : the_application().get_tasks())
        EXPECT_NE(task, &dialog);
    dialog.close_modeless();
}

namespace
{
// A page whose memory outlives it, filled with a pattern when it is deleted: a call on the
// deleted page faults on its overwritten virtual table pointer instead of passing unnoticed.
class poisoned_page : public recording_page
{
  public:
    using recording_page::recording_page;
    // Writes to the journal while the page dies, so tests can see where the deletion falls among
    // the handler calls.
    ~poisoned_page() override { log.push_back(name + " deleted"); }
    // The memory comes from malloc because the matching delete does not release it; the tests do
    // so later with free.
    static void* operator new(std::size_t size) { return std::malloc(size); }
    // Runs after the destructors, so overwriting the whole block destroys no live member. The
    // block is parked instead of freed, which keeps it from being reused and losing its pattern.
    static void operator delete(void* memory, std::size_t size)
    {
        std::memset(memory, 0xA5, size);
        parked().push_back(memory);
    }
    // One list for the whole program. A test that deletes such pages has to free the blocks and
    // also clear the list, or the next test would free them a second time.
    static std::vector<void*>& parked()
    {
        static std::vector<void*> memory;
        return memory;
    }
};

// A concrete palette that keeps its pages in members of its own, deleted before the dialog part.
class palette_with_pages : public recording_dialog
{
  public:
    // The dialog part is built first and the two pages after it, so both exist when they are
    // added. The parent is handed plain pointers; ownership stays with the members.
    explicit palette_with_pages(journal& log)
        : recording_dialog(log, "palette", palette_dialog, false),
          full(new poisoned_page(log, "full", std::int16_t(32702), std::uint16_t(tab_control),
                                 std::uint16_t(1))),
          recent(new poisoned_page(log, "recent", std::int16_t(32703), std::uint16_t(tab_control),
                                   std::uint16_t(2)))
    {
        add_tabpage(full.get());
        add_tabpage(recent.get());
    }

  private:
    // Members die in reverse order of declaration, recent before full, and both before the
    // recording_dialog part. By the time that base is destroyed, the page pointers it was given no
    // longer lead to live pages.
    std::unique_ptr<poisoned_page> full;
    std::unique_ptr<poisoned_page> recent;
};
} // namespace

// The window still has to be closed in the host, but no close handler may run. The journal
// therefore holds the two deletions and no close line, not even one of the palette.
TEST_F(dialog_test, a_dialog_destroyed_while_open_closes_without_reaching_its_deleted_pages)
{
    journal log;
    auto palette = std::make_unique<palette_with_pages>(log);
    ASSERT_TRUE(palette->open_modeless(true));
    // Saved now, because the object is gone when the host is asked about the window.
    const short id = palette->get_dialog_id();
    log.clear();
    palette.reset();

    EXPECT_EQ(log, (journal{"recent deleted", "full deleted"}));
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_EQ(vqhost::dg_dialog_log().back().moment, "closed");
    EXPECT_EQ(vqhost::dg_dialog_log().back().dialog_id, id);
    EXPECT_TRUE(vqhost::dg_errors().empty());
    EXPECT_TRUE(internal_errors().empty());
    // Released only after the checks, so the pattern stays in place for as long as a late call
    // could happen.
    for (void* memory : poisoned_page::parked())
        std::free(memory);
    poisoned_page::parked().clear();
}

// The counterpart with live pages: close_modeless hands 0 to the pages in order and then to the
// palette.
TEST_F(dialog_test, a_normal_close_still_reaches_pages_first_and_a_closed_dialog_is_not_closed_again)
{
    journal log;
    std::string id;
    {
        palette_with_pages palette(log);
        ASSERT_TRUE(palette.open_modeless(true));
        id = std::to_string(palette.get_dialog_id());
        log.clear();
        palette.close_modeless();
        EXPECT_EQ(log, (journal{"full.close(0)", "recent.close(0)", "palette.close(0)"}));
        // Emptied before the block ends, so the calls checked below are those made by the
        // destructors alone.
        vqhost::dg_clear_call_log();
    }
    // The pages keep their panel ids but never close themselves; the palette is not closed again.
    EXPECT_TRUE(calls("DGModelessClose").empty());
    EXPECT_TRUE(vqhost::dg_errors().empty());
    for (void* memory : poisoned_page::parked())
        std::free(memory);
    poisoned_page::parked().clear();
}

// A panel belongs to its parent's window. The single DGModelessClose expected at the end covers
// the whole test: the unshown page, the explicit close on a shown page, and the destruction of
// both page and parent.
TEST_F(dialog_test, a_page_never_sends_a_close_of_its_own)
{
    journal log;
    // Never shown: its id is -1.
    {
        recording_page page(log, "page", std::int16_t(32702), std::uint16_t(tab_control), std::uint16_t(1));
        page.close_modeless();
        EXPECT_EQ(page.get_dialog_id(), -1);
    }
    // Shown, then its parent destroyed while open: one close, with the parent's id.
    auto full = std::make_unique<recording_page>(log, "full", std::int16_t(32702), std::uint16_t(tab_control),
                                                 std::uint16_t(1));
    std::string parent_id;
    {
        recording_dialog palette(log, "palette", palette_dialog, false);
        // The page is created outside this block and outlives its parent, so its own destructor
        // runs when the panel is already gone.
        palette.add_tabpage(full.get());
        ASSERT_TRUE(palette.open_modeless(false));
        parent_id = std::to_string(palette.get_dialog_id());
        ASSERT_GT(full->get_dialog_id(), 0);
        full->close_modeless(); // does nothing at the host
        EXPECT_EQ(DGIsDialogOpen(full->get_dialog_id()), full->get_dialog_id());
    }
    // The page still holds the id of a panel that vanished with the parent. Destroying the page
    // now must not send a close for that old id.
    const short stale = full->get_dialog_id();
    full.reset();
    EXPECT_EQ(calls("DGModelessClose"), (std::vector<std::string>{"DGModelessClose(" + parent_id + ")"}));
    EXPECT_EQ(DGIsDialogOpen(stale), 0);
    EXPECT_TRUE(vqhost::dg_errors().empty());
}
