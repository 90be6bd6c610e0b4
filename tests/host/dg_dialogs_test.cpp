/*
 * Tests a scripted host for the DG dialog calls: a test queues user actions or alert answers,
 * makes DG calls, and reads back the messages, records, errors or call journal they left. The
 * dialogs come from a small resource text that the fixture registers as the active module.
 * Messages reach a plain callback function, which copies them into the running test's message_log
 * and lets that log's react function choose the answer. A modal run plays queued actions by itself
 * until something ends it, while a modeless dialog plays one action for each
 * dg_run_modeless_action call. Queues and logs are shared host state, so the fixture resets them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/resources.h"

namespace
{
// Items are numbered from 1 in the order of their lines, so dialog 32600 has items 1 to 7: the
// radio buttons are 3 and 4, the tab control is 5 and its pages are 6 and 7. The tests use these
// numbers directly, so a line inserted in the middle would shift them. The 5 in both radio lines
// is the group that DGGetCheckedRadio is asked about. The first page line names resource 32601 as
// its content; the second has 0 there and gives an empty page.
const char dialogs_rc[] = "DLG 32600 \"Main\" 300 200\n"
                          "ITEM 1 1 10 10 70 20 \"OK\"\n"
                          "ITEM 12 0 10 40 100 20 \"typed\"\n"
                          "ITEM 3 5 10 70 80 20 \"First\"\n"
                          "ITEM 3 5 10 90 80 20 \"Second\"\n"
                          "ITEM 20 0 0 110 300 90 \"\"\n"
                          "ITEM 21 32601 0 130 300 70 \"\"\n"
                          "ITEM 21 0 0 130 300 70 \"\"\n"
                          "END\n"
                          "DLG 32601 \"Page\" 300 70\n"
                          "ITEM 1 1 5 5 60 20 \"In page\"\n"
                          "END\n";
// The length leaves out the literal's terminating zero, so the resource ends with its last END
// line.
const vq_embedded_file dialog_files[] = {
    {"en/dialogs.rc", reinterpret_cast<const unsigned char*>(dialogs_rc), sizeof(dialogs_rc) - 1}};

// What the dialog callback received, and how it answers.
struct message_log
{
    // One callback call with its five arguments, in the order in which recording_callback fills
    // them.
    struct entry
    {
        short message, dialog_id, item;
        DGUserData user_data;
        DGMessageData data;
    };
    std::vector<entry> received;
    // While this is empty the callback answers 0, which keeps a dialog open after a click.
    std::function<short(const entry&)> react;
};
// The callback is a plain function and its user_data carries test values, so it finds the log
// through this pointer. The fixture sets it for the length of one test.
message_log* current_log = nullptr;

short recording_callback(short message, short dialog_id, short item, DGUserData user_data, DGMessageData data)
{
    // A local copy, not a reference into received: react may run a nested dialog, whose messages
    // grow the vector and can move its elements while this entry is still in use.
    const message_log::entry e{message, dialog_id, item, user_data, data};
    current_log->received.push_back(e);
    return current_log->react ? current_log->react(e) : short(0);
}

// Reduces a log to its message codes, so that a whole run can be compared as one sequence.
std::vector<short> codes(const message_log& log)
{
    std::vector<short> result;
    for (const auto& e : log.received)
        result.push_back(e.message);
    return result;
}

// Gives each test a clean host, the module with the dialogs above and a fresh log. GoogleTest
// builds a new fixture object for each test, so received and react start empty.
class dg_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::dg_reset();
        module = RSRegisterModule("dg-test.apx", dialog_files, 1);
        // Dialog resources are looked up without naming a module, so this one has to be active.
        // The former one is kept so that TearDown can put it back.
        previous = RSSetActiveModule(module);
        current_log = &log;
    }
    void TearDown() override
    {
        current_log = nullptr;
        // The former module becomes active again before this one is unregistered, so the active
        // module is not one that has gone.
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
        // An observer set by a test is a local of that test's body and no longer exists here, so
        // it is taken out before the host is reset.
        vqhost::dg_set_observer(nullptr);
        vqhost::dg_reset();
    }
    // Builds an action without queueing it, for tests that still have to fill in a text, a value,
    // a size change or a tab page.
    static vqhost::dg_action action(vqhost::dg_action::kind what, short item = 0)
    {
        vqhost::dg_action a;
        a.what = what;
        a.item = item;
        return a;
    }
    static void push(vqhost::dg_action::kind what, short item = 0)
    {
        vqhost::dg_push_action(action(what, item));
    }
    // Clicks on item 1 close the dialog with 1, everything else keeps it open.
    static short close_on_ok(const message_log::entry& e)
    {
        return e.message == DG_MSG_CLICK && e.item == 1 ? 1 : 0;
    }

    message_log log;
    GSResModule module = InvalidResModule;
    GSResModule previous = InvalidResModule;
};
} // namespace

TEST_F(dg_test, modal_run_plays_the_script_and_answers_the_closing_click)
{
    // With this reaction the clicks on item 2 keep the dialog open, and the click on item 1 ends
    // the run with the answer 1.
    log.react = close_on_ok;
    auto typing = action(vqhost::dg_action::kind::set_text, 2);
    typing.text = "hello";
    vqhost::dg_push_action(typing);
    auto grow = action(vqhost::dg_action::kind::resize);
    grow.dx = -5;
    grow.dy = 12;
    vqhost::dg_push_action(grow);
    push(vqhost::dg_action::kind::double_click, 2);
    push(vqhost::dg_action::kind::click, 2);
    push(vqhost::dg_action::kind::click, 1);
    push(vqhost::dg_action::kind::click, 2); // never played: the dialog closed before

    // The closing click's answer becomes the result of the call.
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 77), 1);

    // In order: initialisation, the text change, the resize, the double click, the clicks on items
    // 2 and 1, and the close message. The queued last click leaves no code here.
    EXPECT_EQ(codes(log), (std::vector<short>{1, 6, 12, 5, 4, 4, 3}));
    const auto& r = log.received;
    const short id = r[0].dialog_id;
    EXPECT_GT(id, 0);
    for (const auto& e : r)
    {
        EXPECT_EQ(e.dialog_id, id);
        EXPECT_EQ(e.user_data, 77);
    }
    EXPECT_EQ(r[1].item, 2);
    // The resize packs both deltas into one value, the width change in the low 16 bits and the
    // height change above it: -5 becomes 0xFFFB and 12 becomes 0xC0000, together 0xCFFFB.
    EXPECT_EQ(r[2].data, (0xFFFF & -5) | (12 << 16));
    EXPECT_EQ(r[6].item, 1); // the close message carries the closing item
    // The click queued after the closing one is still there, so a run takes no more actions than
    // it plays.
    EXPECT_EQ(vqhost::dg_pending_actions(), 1u);
    EXPECT_TRUE(vqhost::dg_errors().empty());
    EXPECT_EQ(DGIsDialogOpen(id), 0);

    const auto& records = vqhost::dg_dialog_log();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].moment, "opened");
    EXPECT_EQ(records[0].resource_id, 32600);
    EXPECT_TRUE(records[0].modal);
    EXPECT_EQ(records[0].title, "Main");
    // The records are snapshots: the opening one still says "typed" after the script changed the
    // text, and the closing one says "hello".
    EXPECT_EQ(records[0].items[1].text, "typed");
    EXPECT_EQ(records[1].moment, "closed");
    EXPECT_EQ(records[1].result, 1);
    EXPECT_EQ(records[1].items[1].text, "hello");
    // The resource size 300 by 200 with the scripted change of -5 and 12 gives 295 by 212.
    EXPECT_EQ(records[1].width, 295);
    EXPECT_EQ(records[1].height, 212);
}

TEST_F(dg_test, the_close_action_is_a_click_on_item_minus_one)
{
    // Answers 2 rather than 1, to show that the run returns whatever nonzero number the callback
    // gave and not a fixed one.
    log.react = [](const message_log::entry& e)
    { return e.message == DG_MSG_CLICK && e.item == -1 ? short(2) : short(0); };
    push(vqhost::dg_action::kind::close);
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 0), 2);
    EXPECT_EQ(codes(log), (std::vector<short>{1, 4, 3}));
    EXPECT_EQ(log.received[1].item, -1);
}

TEST_F(dg_test, a_modal_run_out_of_actions_closes_with_item_0_and_answers_0)
{
    // No reaction is set, so this click is answered with 0 and the dialog stays open with an empty
    // queue. The host then closes it and logs an error instead of waiting for more input.
    vqhost::dg_push_action(action(vqhost::dg_action::kind::click, 2));
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 0), 0);
    EXPECT_EQ(codes(log), (std::vector<short>{1, 4, 3}));
    EXPECT_EQ(log.received[2].item, 0);
    ASSERT_EQ(vqhost::dg_errors().size(), 1u);
    EXPECT_EQ(vqhost::dg_errors()[0], "modal dialog 32600 \"Main\" ran out of scripted actions");
    EXPECT_EQ(vqhost::dg_dialog_log().back().result, 0);
}

TEST_F(dg_test, a_nested_modal_run_takes_the_next_actions_of_the_same_queue)
{
    std::vector<std::string> order;
    // Both dialogs share this callback and are told apart by their user data, 1 for the outer and
    // 2 for the inner.
    log.react = [&](const message_log::entry& e) -> short
    {
        if (e.message != DG_MSG_CLICK)
            return 0;
        if (e.user_data == 1 && e.item == 2)
        {
            order.push_back("outer click 2 opens inner");
            // The inner run happens inside the outer click's callback and finishes before the text
            // is stored. It takes the close action, answers 5 for item -1, and leaves the click on
            // item 1 for the outer dialog.
            order.push_back("inner answered " + std::to_string(DGModalDialog(0, recording_callback, 2)));
            return 0;
        }
        if (e.user_data == 2)
            return e.item == -1 ? 5 : 0;
        return e.item == 1 ? 1 : 0;
    };
    push(vqhost::dg_action::kind::click, 2); // outer
    push(vqhost::dg_action::kind::close);    // inner
    push(vqhost::dg_action::kind::click, 1); // outer again
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 1), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"outer click 2 opens inner", "inner answered 5"}));
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(dg_test, resource_0_is_an_empty_dialog_and_a_missing_resource_opens_nothing)
{
    // The starting values differ from the expected ones, so a call that writes nothing shows up as
    // a failure.
    short items = -1;
    short width = -1;
    short height = -1;
    std::string title = "x";
    log.react = [&](const message_log::entry& e) -> short
    {
        if (e.message == DG_MSG_INIT)
        {
            char buffer[16] = "stale";
            DGGetDialogTitle(e.dialog_id, buffer, sizeof(buffer));
            title = buffer;
            DGGetDialogSize(e.dialog_id, 0, &width, &height);
            // The answer is the number of the new item, 1 in a dialog that had none.
            items = DGAppendDialogItem(e.dialog_id, 1, 1, 0, 1, 2, 3, 4);
        }
        return e.message == DG_MSG_CLICK ? short(2) : short(0);
    };
    push(vqhost::dg_action::kind::close);
    // The close action is a click on item -1, which the reaction answers with 2, so this run needs
    // no further actions.
    DGModalDialog(0, recording_callback, 0);
    EXPECT_EQ(title, "");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(items, 1);
    // The item was appended during initialisation and is already in the first record, so the
    // opening is recorded after the callback has handled that message.
    EXPECT_EQ(vqhost::dg_dialog_log().front().items.size(), 1u);
    EXPECT_FALSE(vqhost::dg_dialog_log().front().items[0].visible) << "appended items show when asked to";

    // Both calls name a resource that does not exist. They answer 0, send no message, and log one
    // error each.
    log.received.clear();
    EXPECT_EQ(DGModalDialog(31999, recording_callback, 0), 0);
    EXPECT_EQ(DGModelessInit(31999, recording_callback, 0, 1), 0);
    EXPECT_TRUE(log.received.empty());
    EXPECT_EQ(vqhost::dg_errors().size(), 2u);
}

TEST_F(dg_test, tab_pages_get_panels_of_their_own_and_their_messages_carry_the_panel_id)
{
    // The page's button is item 1 as well, so this reaction answers its click with 1. That is what
    // makes the later check on the parent meaningful.
    log.react = close_on_ok;
    const short id = DGModelessInit(32600, recording_callback, 9, 1);
    ASSERT_GT(id, 0);
    // Pages are counted from 1 within the tab control, item 5. A third page does not exist and
    // item 4 is no tab control, so both of those questions get 0.
    const short first = DGTabControlGetTabPageId(id, 5, 1);
    const short second = DGTabControlGetTabPageId(id, 5, 2);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, id);
    EXPECT_NE(first, second);
    EXPECT_EQ(DGTabControlGetTabPageId(id, 5, 3), 0);
    EXPECT_EQ(DGTabControlGetTabPageId(id, 4, 1), 0);

    // The first page is built from its own resource, placed where its page item lies.
    char text[32] = {};
    DGGetItemText(first, 1, text, sizeof(text));
    EXPECT_STREQ(text, "In page");
    short left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(DGGetTabPageRect(first, &left, &top, &right, &bottom));
    // The size of the page items, 300 by 70, not a size of the tab control, which is 300 by 90.
    EXPECT_EQ(right - left, 300);
    EXPECT_EQ(bottom - top, 70);
    // The length 0 means that there is no such item; an existing item with an empty text would
    // answer 1 for its terminator.
    EXPECT_EQ(DGGetItemText(second, 1, nullptr, 0), 0) << "the second page is empty";

    auto in_page = action(vqhost::dg_action::kind::click, 1);
    // With page set, the item number counts within that tab page and not within the parent dialog.
    in_page.page = 1;
    vqhost::dg_push_action(in_page);
    log.received.clear();
    EXPECT_TRUE(vqhost::dg_run_modeless_action(id));
    ASSERT_EQ(log.received.size(), 1u);
    // The message names the page's own panel but carries the user data given to the parent.
    EXPECT_EQ(log.received[0].dialog_id, first);
    EXPECT_EQ(log.received[0].user_data, 9);
    EXPECT_EQ(DGIsDialogOpen(id), id) << "a page's answer does not close its parent";

    // Closing the parent takes its panels along, and the last message is the parent callback's
    // close message.
    DGModelessClose(id);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_EQ(DGIsDialogOpen(first), 0);
    EXPECT_EQ(log.received.back().message, DG_MSG_CLOSE);
}

TEST_F(dg_test, changes_made_by_code_send_no_messages)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    // Drops the initialisation message, so whatever is in the log afterwards came from the calls
    // below.
    log.received.clear();
    DGSetItemText(id, 2, "code");
    DGSetItemValLong(id, 2, 5);
    DGSelectRadio(id, 4);
    DGSetDialogSize(id, 0, 10, 10, 1, 1);
    DGMoveGrowItem(id, 2, 1, 1, 1, 1);
    EXPECT_TRUE(log.received.empty());
    DGModelessClose(id);
}

TEST_F(dg_test, radio_buttons_of_a_group_exclude_each_other)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    // The answer 0 means that no button of the group is checked yet.
    EXPECT_EQ(DGGetCheckedRadio(id, 5), 0);
    DGSelectRadio(id, 3);
    EXPECT_EQ(DGGetCheckedRadio(id, 5), 3);
    vqhost::dg_push_action(action(vqhost::dg_action::kind::click, 4)); // the user picks the other one
    // A scripted click on a radio button moves the choice as DGSelectRadio does: item 4 is checked
    // and item 3 falls back to 0.
    vqhost::dg_run_modeless_action(id);
    EXPECT_EQ(DGGetCheckedRadio(id, 5), 4);
    EXPECT_EQ(DGGetItemValLong(id, 3), 0);
    // Selecting an item that is no radio button leaves the group's choice as it was.
    DGSelectRadio(id, 1); // not a radio button
    EXPECT_EQ(DGGetCheckedRadio(id, 5), 4);
    DGModelessClose(id);
}

TEST_F(dg_test, values_keep_within_their_range)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    DGSetItemMinLong(id, 2, 1);
    DGSetItemMaxLong(id, 2, 10);
    // The limits 1 and 10 hold for code and user alike: 50 set by code becomes 10, and -4 typed by
    // the user becomes 1.
    DGSetItemValLong(id, 2, 50);
    EXPECT_EQ(DGGetItemValLong(id, 2), 10);
    auto typed = action(vqhost::dg_action::kind::set_value, 2);
    typed.value = -4;
    vqhost::dg_push_action(typed);
    vqhost::dg_run_modeless_action(id);
    EXPECT_EQ(DGGetItemValLong(id, 2), 1);
    // Floating-point values have limits too, so 0.25 is raised to 0.5.
    DGSetItemMinDouble(id, 2, 0.5);
    DGSetItemValDouble(id, 2, 0.25);
    EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 2), 0.5);
    DGModelessClose(id);
}

TEST_F(dg_test, text_reads_follow_the_buffer_contract)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    DGSetItemText(id, 2, "abcdef");
    // Without a buffer the answer is the size needed with the terminator, 6 + 1 = 7. With one it
    // is the number of characters copied, and the text is cut to leave room for the terminator: 4
    // bytes hold "abc" and answer 3.
    EXPECT_EQ(DGGetItemText(id, 2, nullptr, 0), 7);
    char small[4] = "xyz";
    EXPECT_EQ(DGGetItemText(id, 2, small, 4), 3);
    EXPECT_STREQ(small, "abc");

    DGPopUpInsertItem(id, 2, DG_POPUP_BOTTOM);
    DGPopUpInsertItem(id, 2, DG_POPUP_BOTTOM);
    DGPopUpInsertItem(id, 2, 1); // before the first
    DGPopUpSetItemText(id, 2, 1, "one");
    DGPopUpSetItemText(id, 2, 2, "two");
    // After two inserts at the bottom and one before the first there are three entries, so
    // DG_POPUP_BOTTOM means entry 3 here.
    DGPopUpSetItemIconId(id, 2, DG_POPUP_BOTTOM, 40);
    EXPECT_EQ(DGPopUpGetItemCount(id, 2), 3);
    char buffer[8] = "-------";
    // Popup texts follow another rule than item texts: the size counts characters only, so "two"
    // fills all 3 and the dash behind it stays.
    EXPECT_EQ(DGPopUpGetItemText(id, 2, 2, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 4), "two-") << "a full copy is not terminated";
    EXPECT_EQ(DGPopUpGetItemText(id, 2, 3, buffer, 7), 0);
    EXPECT_EQ(DGPopUpGetItemIconId(id, 2, 3), 40);
    EXPECT_EQ(DGPopUpGetItemIconId(id, 2, 4), 0);
    // Selects entry 3, which is then deleted, so the selection has to move to the new last entry,
    // 2.
    DGSetItemValLong(id, 2, 3);
    DGPopUpDeleteItem(id, 2, DG_POPUP_BOTTOM);
    EXPECT_EQ(DGPopUpGetItemCount(id, 2), 2);
    EXPECT_EQ(DGGetItemValLong(id, 2), 2) << "the selection stays on an entry";
    DGModelessClose(id);
}

TEST_F(dg_test, alerts_answer_the_scripted_button_when_it_exists)
{
    // One alert: the answers queued beforehand, the text of the second button, and what DGAlert
    // should return and record.
    struct row
    {
        std::vector<std::int16_t> queued;
        const char* second;
        std::int16_t answer;
        bool scripted;
    };
    // An empty queue gives button 1 and counts as unscripted. Answers that name no button, such as
    // 0 and 4, also become 1 but still count as scripted.
    const row rows[] = {
        {{}, "Cancel", 1, false}, {{2}, "Cancel", 2, true},
        {{3}, "Cancel", 3, true}, {{2}, nullptr, 1, true}, // no second button: clamped to 1
        {{4}, "Cancel", 1, true}, {{0}, "Cancel", 1, true},
    };
    for (const row& r : rows)
    {
        // Starts each row with empty queues and logs, so that no answer or record of the former
        // row is left over.
        vqhost::dg_reset();
        for (std::int16_t a : r.queued)
            vqhost::dg_push_alert_answer(a);
        EXPECT_EQ(DGAlert(-1, "Title", "Large", nullptr, "OK", r.second, "Other"), r.answer);
        const auto& record = vqhost::dg_alert_log().back();
        EXPECT_EQ(record.answer, r.answer);
        EXPECT_EQ(record.scripted, r.scripted);
    }
    // The record of the last row. The null small text is stored as an empty string.
    const auto& record = vqhost::dg_alert_log().back();
    EXPECT_EQ(record.kind, -1);
    EXPECT_EQ(record.title, "Title");
    EXPECT_EQ(record.large_text, "Large");
    EXPECT_EQ(record.small_text, "");
    EXPECT_EQ(record.buttons[0], "OK");
    EXPECT_EQ(record.buttons[2], "Other");
}

TEST_F(dg_test, the_observer_hears_records_alerts_and_errors_as_they_are_logged)
{
    // Turns each notification into a short string, so one list shows the order across alerts,
    // dialogs and errors.
    struct listener : vqhost::dg_observer
    {
        std::vector<std::string> heard;
        void on_alert(const vqhost::dg_alert_record& a) override { heard.push_back("alert " + a.title); }
        void on_dialog(const vqhost::dg_dialog_record& d) override { heard.push_back("dialog " + d.moment); }
        void on_error(const std::string&) override { heard.push_back("error"); }
    } observer;
    vqhost::dg_set_observer(&observer);
    DGAlert(1, "Note", "", nullptr, "OK", nullptr, nullptr);
    // Nothing is queued, so the run logs its error between the opening and closing records, and
    // the observer hears them in that order.
    DGModalDialog(32600, recording_callback, 0);
    EXPECT_EQ(observer.heard,
              (std::vector<std::string>{"alert Note", "dialog opened", "error", "dialog closed"}));
}

TEST_F(dg_test, scripted_actions_the_user_could_not_do_are_errors)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    // Item 1 is made disabled and item 2 hidden, so that each of the four clicks below fails for a
    // different reason.
    DGDisableItem(id, 1);
    DGHideItem(id, 2);
    vqhost::dg_push_action(action(vqhost::dg_action::kind::click, 1));
    vqhost::dg_push_action(action(vqhost::dg_action::kind::click, 2));
    vqhost::dg_push_action(action(vqhost::dg_action::kind::click, 40));
    auto page = action(vqhost::dg_action::kind::click, 1);
    // Item 1 is disabled in the dialog itself, yet the error is about the missing page.
    page.page = 3;
    vqhost::dg_push_action(page);
    log.received.clear();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_TRUE(log.received.empty());
    // The dialog named as the transcript names it, by its resource and title.
    EXPECT_EQ(vqhost::dg_errors(),
              (std::vector<std::string>{"click on disabled item 1 of dialog 32600 \"Main\"",
                                        "click on hidden item 2 of dialog 32600 \"Main\"",
                                        "click on missing item 40 of dialog 32600 \"Main\"",
                                        "dialog 32600 \"Main\" has no tab page 3"}));
    EXPECT_FALSE(vqhost::dg_run_modeless_action(id)) << "nothing left to play";
    DGModelessClose(id);
}

TEST_F(dg_test, an_exception_escaping_a_callback_is_reported_not_propagated)
{
    log.react = [](const message_log::entry& e) -> short
    {
        if (e.message == DG_MSG_CLICK)
            throw 1;
        return 0;
    };
    push(vqhost::dg_action::kind::click, 1);
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 0), 0);
    ASSERT_FALSE(vqhost::dg_errors().empty());
    EXPECT_NE(vqhost::dg_errors()[0].find("an exception escaped the callback of dialog"), std::string::npos);
}

TEST_F(dg_test, modeless_dialogs_and_palettes_open_initialised_and_close_with_the_close_message)
{
    GS::Guid guid;
    guid.Generate();
    // The palette gets its initialisation message at once but stays hidden until it is shown,
    // whereas DGModelessInit below opens a dialog that is visible right away.
    const short palette = DGCreateDockablePalette(32600, recording_callback, 3, guid);
    ASSERT_GT(palette, 0);
    EXPECT_EQ(log.received.front().message, DG_MSG_INIT);
    EXPECT_EQ(DGIsModelessDialogVisible(palette), 0) << "a palette shows once asked to";
    DGShowModelessDialog(palette, DG_DF_FIRST);
    EXPECT_EQ(DGIsModelessDialogVisible(palette), 1);
    DGHideModelessDialog(palette);
    EXPECT_EQ(DGIsModelessDialogVisible(palette), 0);

    const short modeless = DGModelessInit(32600, recording_callback, 4, 0);
    EXPECT_NE(modeless, palette);
    EXPECT_EQ(DGIsModelessDialogVisible(modeless), 1);
    EXPECT_EQ(vqhost::dg_dialog_log().back().moment, "opened");
    EXPECT_FALSE(vqhost::dg_dialog_log().back().modal);

    // Palette and dialog share one log, so it is emptied here to count just the messages of the
    // close. Item 0 in the close message marks a dialog that no item closed.
    log.received.clear();
    DGModelessClose(modeless);
    DGModelessClose(modeless); // already closed: nothing
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].message, DG_MSG_CLOSE);
    EXPECT_EQ(log.received[0].item, 0);
    EXPECT_EQ(vqhost::dg_dialog_log().back().moment, "closed");
    DGModelessClose(palette);
}

TEST_F(dg_test, a_modal_run_ends_on_abort_and_on_being_closed_by_code)
{
    // The callback ends its own dialog in two ways and still answers 0, so the run has to notice
    // the end without a nonzero answer.
    log.react = [](const message_log::entry& e) -> short
    {
        if (e.message == DG_MSG_CLICK && e.item == 1)
            DGAbortModalDialog(e.dialog_id);
        if (e.message == DG_MSG_CLICK && e.item == 2)
            DGModelessClose(e.dialog_id);
        return 0;
    };
    push(vqhost::dg_action::kind::click, 1);
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 0), 0);
    EXPECT_EQ(codes(log).back(), DG_MSG_CLOSE);
    push(vqhost::dg_action::kind::click, 2);
    EXPECT_EQ(DGModalDialog(32600, recording_callback, 0), 0);
    EXPECT_EQ(codes(log).back(), DG_MSG_CLOSE);
    // Running out of actions would also answer 0 and send the close message. The empty error list
    // shows that the callback's calls ended these runs.
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(dg_test, every_call_is_safe_on_an_unknown_dialog_or_item)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    for (const short bad_dialog : {short(0), short(-1), short(31000)})
    {
        // Nonzero values and a filled text show that the failing reads clear their outputs instead
        // of leaving them alone.
        short a = 9, b = 9, c = 9, d = 9;
        EXPECT_FALSE(DGGetItemRect(bad_dialog, 1, &a, &b, &c, &d));
        EXPECT_EQ(a + b + c + d, 0);
        EXPECT_FALSE(DGGetDialogSize(bad_dialog, 0, &a, &b));
        EXPECT_FALSE(DGGetTabPageRect(bad_dialog, &a, &b, &c, &d));
        char text[4] = "abc";
        EXPECT_EQ(DGGetDialogTitle(bad_dialog, text, 4), 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(DGIsDialogOpen(bad_dialog), 0);
        EXPECT_EQ(DGTabControlGetTabPageId(bad_dialog, 5, 1), 0);
        EXPECT_EQ(DGAppendDialogItem(bad_dialog, 1, 1, 0, 0, 0, 1, 1), 0);
        DGModelessClose(bad_dialog);
        DGSetDialogTitle(bad_dialog, "x");
    }
    // The dialog has seven items, so 8 is the first number past the end.
    for (const short bad_item : {short(0), short(-1), short(8), short(400)})
    {
        EXPECT_EQ(DGGetItemText(id, bad_item, nullptr, 0), 0);
        char text[4] = "abc";
        EXPECT_EQ(DGGetItemText(id, bad_item, text, 4), 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(DGIsItemVisible(id, bad_item), 0);
        EXPECT_FALSE(DGIsItemEnabled(id, bad_item));
        EXPECT_EQ(DGGetItemValLong(id, bad_item), 0);
        EXPECT_EQ(DGPopUpGetItemCount(id, bad_item), 0);
        EXPECT_EQ(DGPopUpGetItemText(id, bad_item, 1, text, 4), 0);
        DGSetItemText(id, bad_item, nullptr);
        DGMoveGrowItem(id, bad_item, 1, 1, 1, 1);
        DGPopUpInsertItem(id, bad_item, 1);
        DGPopUpSetItemText(id, bad_item, 1, "x");
    }
    // On an existing item a null text counts as an empty one, so the size asked for is 1, the
    // terminator alone.
    DGSetItemText(id, 2, nullptr);
    EXPECT_EQ(DGGetItemText(id, 2, nullptr, 0), 1);
    DGMousePosData position;
    EXPECT_FALSE(DGGetMousePosition(31000, &position));
    DGRect monitor;
    // A rectangle at 3000, 3000 still gets a monitor as its answer. The checks compare the
    // monitor's size, not where it lies.
    const DGRect somewhere{3000, 3000, 3100, 3100};
    EXPECT_TRUE(DGGetMonitorRectFromRect(&somewhere, &monitor));
    EXPECT_EQ(monitor.right - monitor.left, 1920);
    EXPECT_EQ(monitor.bottom - monitor.top, 1080);
    DGModelessClose(id);
}

TEST_F(dg_test, the_call_journal_names_each_call_with_its_arguments)
{
    const short id = DGModelessInit(32600, recording_callback, 0, 1);
    // Drops what opening the dialog wrote, so the journal starts with the three calls below.
    vqhost::dg_clear_call_log();
    DGMoveItem(id, 2, 10, -3);
    DGSetItemText(id, 2, "a b");
    DGAlert(2, "T", "L", nullptr, "OK", nullptr, nullptr);
    // The host hands out the dialog number, so the expected lines are built from it.
    const std::string d = std::to_string(id);
    EXPECT_EQ(
        vqhost::dg_call_log(),
        (std::vector<std::string>{"DGMoveItem(" + d + ", 2, 10, -3)", "DGSetItemText(" + d + ", 2, \"a b\")",
                                  "DGAlert(2, \"T\", \"L\", null, \"OK\", null, null)"}));
    // Calls made after a reading join the journal at the next one; a clear empties it, texts and all.
    DGSetItemText(id, 2, "");
    DGMoveItem(id, 2, -32768, 32767);
    // Reading the journal does not empty it: three earlier calls and two new ones make five.
    ASSERT_EQ(vqhost::dg_call_log().size(), 5u);
    EXPECT_EQ(vqhost::dg_call_log()[3], "DGSetItemText(" + d + ", 2, \"\")");
    EXPECT_EQ(vqhost::dg_call_log()[4], "DGMoveItem(" + d + ", 2, -32768, 32767)");
    vqhost::dg_clear_call_log();
    EXPECT_TRUE(vqhost::dg_call_log().empty());
    DGSetItemText(id, 2, "x");
    EXPECT_EQ(vqhost::dg_call_log(), std::vector<std::string>{"DGSetItemText(" + d + ", 2, \"x\")"});
    DGModelessClose(id);
    vqhost::dg_reset();
    EXPECT_TRUE(vqhost::dg_call_log().empty());
}
