// The headless dialog manager's lists, trees, user items and pictures, driven as the add-on and
// the user would and read back from its state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/memory.h"
#include "GS/resources.h"
#include "host/api.h"
#include "host/api_dialogs.h"
#include "win/gdi.h"

namespace
{
// Tests address items by their position in this script, counted from 1, so a line put in front of
// another renumbers every item after it. The last four numbers are x, y, width and height; the 300
// by 24 of item 4 comes back in the Rectangle call the paint test expects.
const char dialogs_rc[] = "DLG 32610 \"Lists\" 400 300\n"
                          "ITEM 4 0 10 10 200 100 \"\"\n"   // 1 list box, single selection
                          "ITEM 22 2 10 120 200 100 \"\"\n" // 2 list view, multiple selection
                          "ITEM 23 1 220 10 150 200 \"\"\n" // 3 tree view, multiple selection
                          "ITEM 17 0 10 230 300 24 \"\"\n"  // 4 user item
                          "END\n";
const vq_embedded_file dialog_files[] = {
    {"en/dialogs.rc", reinterpret_cast<const unsigned char*>(dialogs_rc), sizeof(dialogs_rc) - 1}};

// Messages in the order the callback got them. SetUp empties the list again once the dialog is
// open, so a test sees just the messages it caused.
std::vector<short> received;
bool leak_brush = false;
HBRUSH left_over = nullptr;

// Logs the message first and answers 0 to each one. In a draw message, data is the address of a
// DGUserItemDrawData, and its drawContext serves as a GDI device context.
short callback(short message, short, short item, DGUserData, DGMessageData data)
{
    received.push_back(message);
    if (message == DG_MSG_DRAW && item == 4)
    {
        auto* draw = reinterpret_cast<DGUserItemDrawData*>(data);
        HDC dc = static_cast<HDC>(draw->drawContext);
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        HGDIOBJ old = SelectObject(dc, brush);
        // The corners are relative to the item, so the size comes from the differences of the draw
        // rectangle, 300 by 24 for the item in the script.
        Rectangle(dc, 0, 0, draw->right - draw->left, draw->bottom - draw->top);
        // GDI wants a brush deselected before it is deleted, so the former object goes back in
        // first. In the paint record this step is the entry for stock 0.
        SelectObject(dc, old);
        if (!leak_brush)
            DeleteObject(brush);
        else
            left_over = brush;
    }
    return 0;
}

class dg_lists : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::dg_reset();
        received.clear();
        module = RSRegisterModule("dg-lists-test.apx", dialog_files, 1);
        // DGModelessInit is given a resource number and no module, so the module with the script
        // has to be active before the call.
        previous = RSSetActiveModule(module);
        id = DGModelessInit(32610, &callback, 0, 1);
        ASSERT_NE(id, 0);
        received.clear();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the dialog goes while its module is still registered, and the
        // previous module is active again before this one is unregistered.
        DGModelessClose(id);
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
        vqhost::dg_reset();
    }
    // Queues one user action without playing it. Each dg_run_modeless_action call plays one, so
    // two queued actions need two calls.
    static void act(vqhost::dg_action::kind what, short item, std::vector<std::int32_t> rows = {})
    {
        vqhost::dg_action a;
        a.what = what;
        a.item = item;
        a.rows = std::move(rows);
        vqhost::dg_push_action(a);
    }
    GSResModule module = InvalidResModule, previous = InvalidResModule;
    short id = 0;
};
} // namespace

TEST_F(dg_lists, list_rows_insert_delete_and_read_by_both_text_contracts)
{
    for (int i = 0; i < 3; ++i)
        DGListInsertItem(id, 1, DG_LIST_BOTTOM);
    // A fourth row goes in at position 1. Once the bottom row is deleted, 4 - 1 = 3 rows remain
    // and row 1 still carries its text.
    DGListInsertItem(id, 1, 1);
    DGListSetTabItemText(id, 1, 1, 2, "second field");
    DGListDeleteItem(id, 1, DG_LIST_BOTTOM);
    EXPECT_EQ(DGListGetItemCount(id, 1), 3);
    char buffer[8];
    // The filler shows how far a call writes: with room for 6 of the 12 characters, the seventh
    // byte must still be #.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(DGListGetTabItemText(id, 1, 1, 2, nullptr, 0), 12) << "entry text: the length";
    EXPECT_EQ(DGListGetTabItemText(id, 1, 1, 2, buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 7), "second#") << "not terminated when the buffer is full";

    DGListViewInsertItem(id, 2, DG_LIST_BOTTOM);
    DGListViewSetItemText(id, 2, 1, "row");
    EXPECT_EQ(DGListViewGetItemText(id, 2, 1, nullptr, 0), 4) << "item text: length + 1";
    // Item text keeps one byte for the terminator, so a size of 3 yields 2 characters and a zero,
    // while entry text above filled all 6 bytes with characters.
    EXPECT_EQ(DGListViewGetItemText(id, 2, 1, buffer, 3), 2);
    EXPECT_STREQ(buffer, "ro");
    DGListViewDeleteItem(id, 2, DG_LIST_ALL);
    EXPECT_EQ(DGListViewGetItemCount(id, 2), 0);
    EXPECT_TRUE(received.empty()) << "the add-on's own calls send no message";
}

TEST_F(dg_lists, selections_follow_the_selection_kind)
{
    for (int i = 0; i < 3; ++i)
    {
        DGListInsertItem(id, 1, DG_LIST_BOTTOM);
        DGListViewInsertItem(id, 2, DG_LIST_BOTTOM);
    }
    DGListSelectItem(id, 1, 1);
    DGListSelectItem(id, 1, 3);
    EXPECT_EQ(DGListGetSelCount(id, 1), 1) << "a single-selection list keeps the last";
    EXPECT_EQ(DGListGetSelected(id, 1, 1), 3);
    DGListViewSelectItem(id, 2, 1);
    DGListViewSelectItem(id, 2, DG_LIST_BOTTOM);
    EXPECT_EQ(DGListViewGetSelected(id, 2, 2), 3);
    EXPECT_EQ(DGListViewGetSelected(id, 2, 1), 1);

    act(vqhost::dg_action::kind::select, 2, {2});
    act(vqhost::dg_action::kind::select, 1, {1, 2}); // one row only in a single-selection list
    // True tells that an action was played, not that it succeeded. The second one is refused: it
    // adds an error and sends no change message, so received holds a single entry.
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_EQ(received, (std::vector<short>{DG_MSG_CHANGE}));
    // The state counts rows from 0 and the DG calls from 1, so rows[1] is the row 2 the user
    // picked.
    const auto rows = vqhost::dg_get_item_state(id, 2).rows;
    EXPECT_FALSE(rows[0].selected);
    EXPECT_TRUE(rows[1].selected);
    EXPECT_EQ(vqhost::dg_errors().size(), 1u);
}

TEST_F(dg_lists, trees_keep_order_parents_and_delete_whole_branches)
{
    const std::int32_t a = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST);
    const std::int32_t c = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST);
    // An item number as the place means directly after that item. The top level ends up as first,
    // a, b, c, although c was inserted before b.
    const std::int32_t b = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, a);
    const std::int32_t first = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_FIRST);
    const std::int32_t a1 = DGTreeViewInsertItem(id, 3, a, DG_TVI_LAST);
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, 4711, DG_TVI_LAST), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, a, c), DG_TVI_NONE) << "the place is no child of the parent";
    EXPECT_EQ(DGTreeViewGetItem(id, 3, DG_TVI_ROOT, DG_TVG_CHILD), first);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, a, DG_TVG_NEXT), b);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, b, DG_TVG_PREVIOUS), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, c, DG_TVG_NEXT), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, a1, DG_TVG_PARENT), a);
    // An item at the top level names DG_TVI_ROOT as its parent; DG_TVI_NONE is the answer for the
    // root itself and for unknown items.
    EXPECT_EQ(DGTreeViewGetItem(id, 3, a, DG_TVG_PARENT), DG_TVI_ROOT);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, DG_TVI_ROOT, DG_TVG_PARENT), DG_TVI_NONE);
    DGTreeViewSelectItem(id, 3, a1);
    DGTreeViewSelectItem(id, 3, c);
    std::int32_t selected[4] = {};
    EXPECT_EQ(DGTreeViewGetSelItems(id, 3, selected, 4), 2);
    EXPECT_EQ(selected[0], a1);
    EXPECT_EQ(DGTreeViewGetSelItems(id, 3, selected, 1), 1) << "never more than asked";
    // Deleting a takes its child a1 along, also out of the selection, so c alone remains of the
    // two selected items.
    DGTreeViewDeleteItem(id, 3, a);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, a1, DG_TVG_PARENT), DG_TVI_NONE) << "deleted with its parent";
    EXPECT_EQ(DGTreeViewGetSelCount(id, 3), 1);
    DGTreeViewDeleteItem(id, 3, DG_TVI_ROOT);
    EXPECT_TRUE(vqhost::dg_get_item_state(id, 3).tree.empty());
    EXPECT_NE(DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST), a) << "item numbers are not reused";
}

// Items are kept by number: a deleted item, and every item of a tree emptied since, is unknown to
// every call, while the items left and the numbers handed out later are reached as before.
TEST_F(dg_lists, deleted_tree_items_stay_unknown_while_the_others_keep_their_state)
{
    // a stands alone and c hangs below b, so deleting a must leave the b branch whole. The state
    // then lists b at index 0 and c at index 1.
    const std::int32_t a = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST);
    const std::int32_t b = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST);
    const std::int32_t c = DGTreeViewInsertItem(id, 3, b, DG_TVI_LAST);
    DGTreeViewSetItemText(id, 3, c, "leaf");
    DGTreeViewSetItemIconId(id, 3, c, 0, 7);
    // Kinds 0 and 2 are set and kind 1 is skipped, to show that the kinds are held apart. The icon
    // field of the state answers with kind 0, hence 7 and not 9.
    DGTreeViewSetItemIconId(id, 3, c, 2, 9);
    DGTreeViewSetItemText(id, 3, a, "gone");
    DGTreeViewSelectItem(id, 3, a);
    DGTreeViewDeleteItem(id, 3, a);
    char text[16] = {};
    EXPECT_EQ(DGTreeViewGetItemText(id, 3, c, text, sizeof text), 4);
    EXPECT_STREQ(text, "leaf");
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, c, 0), 7);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, c, 2), 9);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, c, 1), 0) << "a kind never set";
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, b, 0), 0);
    EXPECT_EQ(DGTreeViewGetSelCount(id, 3), 0) << "the selected item went with its deletion";
    EXPECT_EQ(DGTreeViewGetItem(id, 3, a, DG_TVG_PARENT), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, a, DG_TVI_LAST), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, a), DG_TVI_NONE);
    EXPECT_FALSE(DGTreeViewIsItemExpanded(id, 3, a));
    DGTreeViewSetItemText(id, 3, a, "back"); // refused: the item is not there
    ASSERT_EQ(vqhost::dg_get_item_state(id, 3).tree.size(), 2u);
    EXPECT_EQ(vqhost::dg_get_item_state(id, 3).tree[1].text, "leaf");
    EXPECT_EQ(vqhost::dg_get_item_state(id, 3).tree[1].icon, 7);

    DGTreeViewDeleteItem(id, 3, DG_TVI_ROOT);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, c, 0), 0);
    EXPECT_EQ(DGTreeViewGetItemText(id, 3, c, text, sizeof text), 0);
    // Emptying the tree does not restart the numbering, so the old number c does not come to mean
    // the new item.
    const std::int32_t d = DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST);
    EXPECT_GT(d, c);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, DG_TVI_ROOT, DG_TVG_CHILD), d);
    EXPECT_EQ(DGTreeViewGetItem(id, 3, c, DG_TVG_PARENT), DG_TVI_NONE) << "numbers of the emptied tree";
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, c, DG_TVI_LAST), DG_TVI_NONE);
    DGTreeViewDeleteItem(id, 3, d);
    EXPECT_TRUE(vqhost::dg_get_item_state(id, 3).tree.empty());
    EXPECT_EQ(DGTreeViewInsertItem(id, 3, d, DG_TVI_LAST), DG_TVI_NONE);
    EXPECT_GT(DGTreeViewInsertItem(id, 3, DG_TVI_ROOT, DG_TVI_LAST), d);
}

TEST_F(dg_lists, painting_records_the_drawing_calls_and_reports_left_over_objects)
{
    act(vqhost::dg_action::kind::paint, 4);
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_EQ(received, (std::vector<short>{DG_MSG_DRAW}));
    EXPECT_EQ(vqhost::dg_get_item_state(id, 4).paint,
              (std::vector<std::string>{"SelectObject(brush 1 2 3)", "Rectangle(0, 0, 300, 24)",
                                        "SelectObject(stock 0)"}));
    EXPECT_TRUE(vqhost::dg_errors().empty());
    // In this second painting the brush is deselected but not deleted. The flag is global, so it
    // goes back to false at once, and the test deletes the brush after the manager has noticed it.
    leak_brush = true;
    act(vqhost::dg_action::kind::paint, 4);
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    leak_brush = false;
    DeleteObject(left_over);
    ASSERT_EQ(vqhost::dg_errors().size(), 1u);
    EXPECT_NE(vqhost::dg_errors()[0].find("left drawing objects behind"), std::string::npos);
}

TEST_F(dg_lists, monitors_are_a_setting)
{
    // The rectangle starts at x 2000, right of the default monitor's edge at 1920, and is still
    // answered with that monitor. A second monitor from 1920 to 3200 then holds it wholly.
    const DGRect on_second{2000, 100, 2200, 300};
    DGRect monitor;
    ASSERT_TRUE(DGGetMonitorRectFromRect(&on_second, &monitor));
    EXPECT_EQ(monitor.right, 1920) << "one monitor by default";
    vqhost::dg_set_monitors({{0, 0, 1920, 1080}, {1920, -200, 3200, 824}});
    ASSERT_TRUE(DGGetMonitorRectFromRect(&on_second, &monitor));
    EXPECT_EQ(monitor.left, 1920);
    EXPECT_EQ(monitor.top, -200);
    const DGRect nowhere{-900, -900, -800, -800};
    ASSERT_TRUE(DGGetMonitorRectFromRect(&nowhere, &monitor));
    EXPECT_EQ(monitor.left, 0) << "the first when none holds it";
}

TEST_F(dg_lists, picture_conversion_answers_a_small_bitmap_or_refuses)
{
    // The source made here and the target made by the one successful request are both killed at
    // the end, so a handle left behind by a refused request would show in the count.
    const std::int64_t handles = vqhost::live_handle_count();
    const host_function_table& api = *vqhost_function_table();
    host_picture source{3, BMAllocateHandle(16, ALLOCATE_CLEAR, 0)};
    host_picture target{1, nullptr};
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPIC"), &source, &target), HOST_ERR_GENERAL)
        << "all zeros";
    (*source.data)[3] = 7;
    host_picture wrong{2, nullptr};
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPIC"), &source, &wrong), HOST_ERR_BADPARS);
    ASSERT_EQ(api.host_utility_request(host_fourcc("CPIC"), &source, &target), NoError);
    ASSERT_NE(target.data, nullptr);
    EXPECT_EQ(std::string(*target.data, 2), "BM");
    EXPECT_EQ(BMGetHandleSize(target.data), 70);
    host_picture empty{2, nullptr};
    host_picture again{1, nullptr};
    EXPECT_EQ(api.host_utility_request(host_fourcc("CPIC"), &empty, &again), HOST_ERR_BADPARS);
    BMKillHandle(&source.data);
    BMKillHandle(&target.data);
    EXPECT_EQ(vqhost::live_handle_count(), handles);
}

TEST_F(dg_lists, a_list_box_takes_the_tab_layout_it_is_given_even_an_empty_one)
{
    // The first two numbers of each entry become its pair of edges, so three tabs give six edges,
    // with the shared 100 and 200 kept twice.
    const DGListTabData three[] = {
        {0, 100, 0, 4096, 0, 0}, {100, 200, 0, 4096, 0, 0}, {200, 300, 0, 4096, 0, 0}};
    DGListSetTabData(id, 1, 3, three);
    EXPECT_EQ(vqhost::dg_get_item_state(id, 1).tab_edges,
              (std::vector<std::int16_t>{0, 100, 100, 200, 200, 300}));
    EXPECT_EQ(DGListGetTabFieldCount(id, 1), 3);

    // Refused: a negative count, a missing array for a positive count, an item of another kind.
    DGListSetTabData(id, 1, -1, three);
    DGListSetTabData(id, 1, 2, nullptr);
    DGListSetTabData(id, 2, 1, three);
    EXPECT_EQ(vqhost::dg_get_item_state(id, 1).tab_edges.size(), 6u);
    EXPECT_TRUE(vqhost::dg_get_item_state(id, 2).tab_edges.empty());

    // No tabs: the list has no layout left and one untabbed field.
    DGListSetTabData(id, 1, 0, three);
    EXPECT_TRUE(vqhost::dg_get_item_state(id, 1).tab_edges.empty());
    EXPECT_EQ(DGListGetTabFieldCount(id, 1), 1);
}
