// The headless dialog manager as the user meets it: typing limits, idle time for the dialogs that
// asked for it, the mouse as a setting, tree selections by the user, actions played at once on
// open windows, and what the add-on's own calls do not send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/resources.h"

namespace
{
// Item 7 is the page area of tab control 6, and its second number names dialog 32621 as the
// content. The page has a dialog number of its own, asked for with DGTabControlGetTabPageId(id, 6,
// 1), and calls for its button use that number and not the window's.
const char dialogs_rc[] = "DLG 32620 \"Typing\" 300 200\n"
                          "ITEM 12 4 10 10 100 20 \"\"\n"       // 1 at most 4 typed characters
                          "ITEM 12 0 10 40 100 20 \"\"\n"       // 2 no limit
                          "ITEM 1 1 10 70 60 20 \"OK\"\n"       // 3
                          "ITEM 23 1 10 100 100 60 \"\"\n"      // 4 tree, multiple selection
                          "ITEM 23 0 120 10 100 60 \"\"\n"      // 5 tree, single selection
                          "ITEM 20 0 150 90 140 100 \"\"\n"     // 6
                          "ITEM 21 32621 150 100 100 60 \"\"\n" // 7
                          "END\n"
                          "DLG 32621 \"Page\" 100 60\n"
                          "ITEM 1 1 10 10 50 20 \"In page\"\n"
                          "END\n"
                          "DLG 32622 \"Other\" 100 50\n"
                          "ITEM 1 1 0 0 100 50 \"All of it\"\n"
                          "END\n";
const vq_embedded_file dialog_files[] = {
    {"en/dialogs.rc", reinterpret_cast<const unsigned char*>(dialogs_rc), sizeof(dialogs_rc) - 1}};

struct received
{
    short message, dialog_id, item;
};
std::vector<received> log;
// Dialogs (or pages) that ask for idle time in their init message.
std::vector<short> wants_idle;
// When set, it gives the callback's answer in place of the default one. SetUp clears it so that
// one test's answers do not reach the next.
short (*inner)(short, short, short) = nullptr;

// Logs before it answers, so a message that opens another dialog stands in the log ahead of that
// dialog's own messages.
short callback(short message, short dialog_id, short item, DGUserData, DGMessageData)
{
    log.push_back({message, dialog_id, item});
    if (message == DG_MSG_INIT)
        for (short id : wants_idle)
            DGEnableMessage(id == 0 ? dialog_id : id, 0, DG_MSG_NULL, 0);
    if (inner != nullptr)
        return inner(message, dialog_id, item);
    if (message != DG_MSG_CLICK)
        return 0;
    // A click answer other than 0 ends the dialog and becomes its result, as the 2 from
    // DGModalDialog in the idle test shows; 0 keeps it open.
    return item == 3 ? 3 : item == -1 ? 2 : 0; // OK, the close box
}

vqhost::dg_action action(vqhost::dg_action::kind what, short item = 0)
{
    vqhost::dg_action a;
    a.what = what;
    a.item = item;
    return a;
}

class dg_windows : public ::testing::Test
{
  protected:
    // No dialog is opened here, because a test may have to fill wants_idle before the init message
    // arrives.
    void SetUp() override
    {
        vqhost::dg_reset();
        log.clear();
        wants_idle.clear();
        inner = nullptr;
        module = RSRegisterModule("dg-windows-test.apx", dialog_files, 1);
        previous = RSSetActiveModule(module);
    }
    void TearDown() override
    {
        for (short id : vqhost::dg_open_dialogs())
            DGModelessClose(id);
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
        vqhost::dg_reset();
    }
    static std::vector<received> of(short message)
    {
        std::vector<received> found;
        for (const received& r : log)
            if (r.message == message)
                found.push_back(r);
        return found;
    }
    GSResModule module = InvalidResModule, previous = InvalidResModule;
};
} // namespace

TEST_F(dg_windows, a_field_limits_typing_but_keeps_what_the_add_on_sets)
{
    const short id = DGModelessInit(32620, callback, 0, 1);
    // The text set by the add-on has 16 characters and stays whole in a field limited to 4, as the
    // limit holds for typing alone. It also sends no change, so the count at the end is 4, one for
    // each case.
    DGSetItemText(id, 1, "longer than four");
    char text[32] = {};
    DGGetItemText(id, 1, text, sizeof text);
    EXPECT_STREQ(text, "longer than four");

    struct case_
    {
        short item;
        const char* typed;
        const char* kept;
    };
    const case_ cases[] = {
        {1, "abcdefgh", "abcd"}, {1, "abc", "abc"}, {1, "", ""}, {2, "abcdefgh", "abcdefgh"}};
    // The cases build on each other: typing replaces the whole text, so abc follows abcd and the
    // empty string then clears abc.
    for (const case_& c : cases)
    {
        vqhost::dg_action typing = action(vqhost::dg_action::kind::set_text, c.item);
        typing.text = c.typed;
        ASSERT_TRUE(vqhost::dg_play_action(id, typing));
        DGGetItemText(id, c.item, text, sizeof text);
        EXPECT_STREQ(text, c.kept) << c.typed;
    }
    EXPECT_EQ(of(DG_MSG_CHANGE).size(), 4U) << "each typing is a change";
}

TEST_F(dg_windows, idle_time_reaches_only_the_dialogs_that_asked_for_it)
{
    // The callback reads 0 as the number of the dialog being opened. The list is emptied before
    // the second dialog opens, so that one does not ask in its init message.
    wants_idle = {0};
    const short asking = DGModelessInit(32620, callback, 0, 1);
    wants_idle.clear();
    const short silent = DGModelessInit(32622, callback, 0, 1);
    DGEnableMessage(silent, 0, DG_MSG_MOUSEMOVE, 0); // other messages, or idle for an item only
    DGEnableMessage(silent, 1, DG_MSG_NULL, 0);
    log.clear();
    vqhost::dg_idle();
    ASSERT_EQ(of(DG_MSG_NULL).size(), 1U);
    EXPECT_EQ(of(DG_MSG_NULL)[0].dialog_id, asking);
    EXPECT_EQ(of(DG_MSG_NULL)[0].item, 0);

    // A page may ask on its own; a modal dialog that asked gets idle time while it runs, beside
    // the open windows that asked.
    DGEnableMessage(DGTabControlGetTabPageId(asking, 6, 1), 0, DG_MSG_NULL, 0);
    // The two open windows are past their init message, so this request reaches just the modal
    // dialog. It plays the queue in order: one idle round, then the close box, whose answer 2 is
    // the result.
    wants_idle = {0};
    log.clear();
    vqhost::dg_push_action(action(vqhost::dg_action::kind::idle));
    vqhost::dg_push_action(action(vqhost::dg_action::kind::close));
    EXPECT_EQ(DGModalDialog(32622, callback, 0), 2);
    // DGModalDialog returns the answer and not the dialog's number, so the number is read from the
    // init message. It differs from silent although both come from resource 32622.
    const short modal = of(DG_MSG_INIT).at(0).dialog_id;
    std::vector<short> idled;
    for (const received& r : of(DG_MSG_NULL))
        idled.push_back(r.dialog_id);
    EXPECT_EQ(idled, (std::vector<short>{asking, DGTabControlGetTabPageId(asking, 6, 1), modal}));
    EXPECT_NE(modal, silent);
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(dg_windows, the_mouse_is_a_setting_answered_with_the_dialog_and_item_under_it)
{
    const short id = DGModelessInit(32620, callback, 0, 1);
    const short page = DGTabControlGetTabPageId(id, 6, 1);
    DGMousePosData where;
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, 0) << "off every dialog at the start";

    struct case_
    {
        short x, y;
        short dialog_id, item, local_x, local_y;
    };
    // The window's corner is at (100, 100), so 115 on the screen is 15 inside. The page starts at
    // (150, 100) in the window, which puts (265, 215) at (15, 15) in the page. Right and bottom
    // edges are exclusive: 100 + 300 = 400 and 100 + 200 = 300 are already outside.
    const case_ cases[] = {
        {115, 115, id, 1, 15, 15},   // over the limited field
        {105, 105, id, 0, 5, 5},     // over the dialog, no item
        {265, 215, page, 1, 15, 15}, // over the page's button
        {255, 205, id, 0, 155, 105}, // in the page panel, between its items: the tab page item does not count
        {50, 50, 0, 0, 0, 0},        // beside the dialog
        {400, 300, 0, 0, 0, 0},      // the dialog's far corner is outside it
    };
    for (const case_& c : cases)
    {
        vqhost::dg_set_mouse_position(c.x, c.y);
        ASSERT_TRUE(DGGetMousePosition(id, &where));
        EXPECT_EQ(where.dialog_id, c.dialog_id) << c.x << "," << c.y;
        EXPECT_EQ(where.item, c.item) << c.x << "," << c.y;
        if (c.dialog_id != 0)
        {
            EXPECT_EQ(where.x, c.local_x) << c.x << "," << c.y;
            EXPECT_EQ(where.y, c.local_y) << c.x << "," << c.y;
        }
    }

    // The last dialog brought forward lies above; a hidden one is not under the mouse.
    const short other = DGModelessInit(32622, callback, 0, 1);
    vqhost::dg_set_mouse_position(120, 120);
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, other);
    DGShowModelessDialog(id, 0);
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, id);
    DGHideModelessDialog(id);
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, other);
    // Shown again because a hidden window refuses the user's actions, which follow below.
    DGShowModelessDialog(id, 0);

    // The user rests the mouse over an item of a page, then takes it away; neither sends a message.
    log.clear();
    vqhost::dg_action over = action(vqhost::dg_action::kind::mouse, 1);
    // The action is played on the window and picks the page by its place there; the mouse position
    // then names the page by its own dialog number.
    over.page = 1;
    ASSERT_TRUE(vqhost::dg_play_action(id, over));
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, page);
    EXPECT_EQ(where.item, 1);
    ASSERT_TRUE(vqhost::dg_play_action(id, action(vqhost::dg_action::kind::mouse, 0)));
    ASSERT_TRUE(DGGetMousePosition(id, &where));
    EXPECT_EQ(where.dialog_id, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(vqhost::dg_errors().empty());
}

TEST_F(dg_windows, the_user_selects_several_tree_items_only_where_the_tree_allows_it)
{
    const short id = DGModelessInit(32620, callback, 0, 1);
    std::int32_t many[3], one[2];
    for (int i = 0; i < 3; ++i)
        many[i] = DGTreeViewInsertItem(id, 4, DG_TVI_ROOT, DG_TVI_LAST);
    for (int i = 0; i < 2; ++i)
        one[i] = DGTreeViewInsertItem(id, 5, DG_TVI_ROOT, DG_TVI_LAST);
    log.clear();
    vqhost::dg_action pick = action(vqhost::dg_action::kind::select, 4);
    // The rows of a tree action are item numbers from DGTreeViewInsertItem, not positions.
    pick.rows = {many[0], many[2]};
    ASSERT_TRUE(vqhost::dg_play_action(id, pick));
    EXPECT_EQ(DGTreeViewGetSelCount(id, 4), 2);
    pick.item = 5;
    pick.rows = {one[0], one[1]};
    ASSERT_TRUE(vqhost::dg_play_action(id, pick));
    EXPECT_EQ(DGTreeViewGetSelCount(id, 5), 0) << "a single-selection tree refuses two";
    pick.rows = {DG_TVI_ROOT};
    // A refused action still answers true, but it adds an error and sends no change. The three
    // picks therefore give one change and two errors.
    ASSERT_TRUE(vqhost::dg_play_action(id, pick));
    EXPECT_EQ(of(DG_MSG_CHANGE).size(), 1U);
    EXPECT_EQ(vqhost::dg_errors().size(), 2U);
}

TEST_F(dg_windows, the_add_ons_own_calls_on_trees_pages_and_windows_send_nothing)
{
    const short id = DGModelessInit(32620, callback, 0, 1);
    const short page = DGTabControlGetTabPageId(id, 6, 1);
    log.clear();
    const std::int32_t node = DGTreeViewInsertItem(id, 4, DG_TVI_ROOT, DG_TVI_LAST);
    DGTreeViewSetItemText(id, 4, node, "A");
    DGTreeViewSelectItem(id, 4, node);
    DGTreeViewExpandItem(id, 4, node);
    DGTreeViewDeselectItem(id, 4, node);
    DGTreeViewDeleteItem(id, 4, DG_TVI_ROOT);
    DGSetItemText(page, 1, "set");
    DGHideModelessDialog(id);
    DGShowModelessDialog(id, 0);
    DGEnableMessage(id, 0, DG_MSG_NULL, 0);
    vqhost::dg_set_mouse_position(115, 115);
    EXPECT_TRUE(log.empty());
}

TEST_F(dg_windows, actions_played_at_once_leave_the_queue_to_the_dialogs_they_open)
{
    const short id = DGModelessInit(32620, callback, 0, 1);
    const short older = DGModelessInit(32622, callback, 0, 1);
    const short newer = DGModelessInit(32622, callback, 0, 1);
    EXPECT_EQ(vqhost::dg_find_window("Other"), newer) << "the last opened of one title";
    EXPECT_EQ(vqhost::dg_find_window("Nowhere"), 0);
    EXPECT_EQ(vqhost::dg_open_dialogs(), (std::vector<std::int16_t>{id, older, newer}))
        << "pages are not listed";

    // A click on the window opens a modal dialog: it takes the queued close, the window's own
    // action was not taken from the queue.
    inner = [](short message, short, short item) -> short
    {
        if (message == DG_MSG_CLICK && item == 1)
        {
            // Cleared before the modal dialog opens, or this lambda would answer its close box
            // with 0 instead of 2, and a further click on item 1 would open another dialog.
            inner = nullptr;
            DGModalDialog(32622, callback, 0);
        }
        return 0;
    };
    // dg_play_action gets its click directly, so this one queued action is left for the modal
    // dialog and the pending count drops from 1 to 0.
    vqhost::dg_push_action(action(vqhost::dg_action::kind::close));
    log.clear();
    ASSERT_TRUE(vqhost::dg_play_action(id, action(vqhost::dg_action::kind::click, 1)));
    EXPECT_EQ(vqhost::dg_pending_actions(), 0U);
    EXPECT_EQ(DGIsDialogOpen(id), id) << "the window's click answered 0";
    const vqhost::dg_dialog_record now = vqhost::dg_dialog_now(id);
    EXPECT_EQ(now.moment, "now");
    EXPECT_EQ(now.pages.size(), 1U);
    EXPECT_EQ(vqhost::dg_dialog_now(DGTabControlGetTabPageId(id, 6, 1)).parent, id);

    // False means the action reached no window, because the number is unknown or the window is
    // hidden. The errors come in that order and name the hidden one by resource number and title.
    EXPECT_FALSE(vqhost::dg_play_action(31000, action(vqhost::dg_action::kind::click, 1)));
    DGHideModelessDialog(older);
    log.clear();
    EXPECT_FALSE(vqhost::dg_play_action(older, action(vqhost::dg_action::kind::click, 1)));
    EXPECT_TRUE(log.empty()) << "a hidden window is out of the user's reach";
    EXPECT_EQ(vqhost::dg_errors(), (std::vector<std::string>{"no modeless dialog 31000 to act on",
                                                             "action on hidden dialog 32622 \"Other\""}));
}
