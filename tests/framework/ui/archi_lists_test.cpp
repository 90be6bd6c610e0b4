/*
 * Runs a dialog's list views, list boxes, pop-ups, push menus and trees against a scripted host
 * and compares the framework's answers with the state and calls the host recorded. The fixture
 * opens a modeless dialog for each test; tests change items through the dialog, or through
 * wrappers that share its id, and read host snapshots back. User input is queued as an action and
 * takes effect when the modeless dialog is run for it. Picture ownership is checked with a count
 * of living objects, which must be zero again before the dialog closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "framework/app/addon_application.h"
#include "framework/io/project_data_item.h"
#include "framework/ui/archi_image.h"
#include "framework/ui/archi_list_box.h"
#include "framework/ui/archi_tree_view.h"
#include "host/api_attributes.h"
#include "host/project.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
constexpr std::int16_t list_box = 1, list_view = 2, tree = 3, popup = 4, push_menu = 5, single_tree = 8;

// A resource picture that counts how many of its kind are alive.
class counted_image : public Archi_image
{
  public:
    explicit counted_image(std::int32_t id, std::string name = "") : Archi_image(id), name(std::move(name))
    {
        ++alive();
    }
    // Overriding the base destructor means that a picture deleted through an Archi_image pointer
    // still lowers the count.
    ~counted_image() override { --alive(); }
    // Returns a reference to one counter shared by all instances, so the fixture can also set it
    // back to zero.
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    std::string name;
};

class lists : public dialog_test
{
  protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        counted_image::alive() = 0;
        // The assertion leaves SetUp when opening fails, so no id is read from a dialog that is
        // not open.
        ASSERT_TRUE(dialog.open_modeless(false));
        id = dialog.get_dialog_id();
        // Tests compare the whole journal, so anything written to it while opening must be gone.
        log.clear();
    }
    void TearDown() override
    {
        // Position 0 means all rows. They have to go while the dialog is still open and before the
        // count is read, because a picture lives as long as its row.
        dialog.delete_list_item(list_view, 0);
        EXPECT_EQ(counted_image::alive(), 0) << "every row picture is deleted with its row";
        dialog.close_modeless();
        dialog_test::TearDown();
    }
    // Returns a snapshot by value: later calls do not change it, so ask again after each change.
    vqhost::dg_item_state state(std::int16_t item) const { return vqhost::dg_get_item_state(id, item); }
    std::vector<std::string> row_texts(std::int16_t item) const
    {
        std::vector<std::string> texts;
        // The loop binds to a member of the temporary snapshot, which keeps the whole snapshot
        // alive until the loop ends. A row without cells counts as an empty text.
        for (const auto& row : state(item).rows)
            texts.push_back(row.texts.empty() ? "" : row.texts[0]);
        return texts;
    }
    // Queues a user selection but does not carry it out; nothing changes until
    // dg_run_modeless_action takes the action from the queue. The rows are row numbers in a list
    // and item ids in a tree.
    static void select(std::int16_t item, std::vector<std::int32_t> rows)
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::select;
        action.item = item;
        action.rows = std::move(rows);
        vqhost::dg_push_action(action);
    }

    // Must stay declared before the dialog, which takes a reference to it: members are built in
    // declaration order and destroyed in reverse.
    journal log;
    recording_dialog dialog{log, "lists", lists_dialog, false};
    short id = 0;
};
} // namespace

TEST_F(lists, list_view_rows_insert_sorted_or_appended_and_own_their_pictures)
{
    // Position -1 appends and -2 inserts by text, ignoring case: "charlie" lands between "Beta"
    // and "Delta", though a plain byte comparison would put it last. "Echo" sorts after every row
    // and so ends up appended.
    dialog.insert_list_item(list_view, "Beta", nullptr, -1);
    dialog.insert_list_item(list_view, "Delta", nullptr, -1);
    dialog.insert_list_item(list_view, "charlie", new counted_image(32415), -2);
    dialog.insert_list_item(list_view, "Echo", new counted_image(32425), -2);
    // An empty text makes the row take its name from the picture file, cut at the first dot:
    // "plan.v2.bmp" gives "plan".
    dialog.insert_list_item(list_view, "", new Archi_image("plan.v2.bmp", "C:\\Pictures\\"), -1);
    EXPECT_EQ(row_texts(list_view), (std::vector<std::string>{"Beta", "charlie", "Delta", "Echo", "plan"}));
    const auto rows = state(list_view).rows;
    EXPECT_EQ(rows[1].image_type, 3);
    EXPECT_EQ(rows[1].image_id, 32415);
    EXPECT_EQ(rows[3].image_id, 32425) << "the appended row gets its picture";
    EXPECT_EQ(counted_image::alive(), 2);

    EXPECT_EQ(dialog.find_list_item_by_text(list_view, "CHARLIE"), 2);
    EXPECT_EQ(dialog.find_list_item_by_text(list_view, "Foxtrot"), -1);
    // The answer is the row to insert before, or -1 when the text belongs at the end. An equal
    // text yields the position of the existing row, so "beta" gives 1.
    EXPECT_EQ(dialog.find_sorted_list_position(list_view, "Zulu"), -1);
    EXPECT_EQ(dialog.find_sorted_list_position(list_view, "beta"), 1) << "equal texts go before";

    // Deleting one row deletes its picture; all rows: every picture.
    dialog.delete_list_item(list_view, 2);
    EXPECT_EQ(counted_image::alive(), 1);
    dialog.delete_list_item(list_view, 0);
    EXPECT_EQ(counted_image::alive(), 0);
    EXPECT_TRUE(state(list_view).rows.empty());
}

TEST_F(lists, list_view_pictures_replaced_set_again_or_handed_to_no_row)
{
    dialog.insert_list_item(list_view, "One", nullptr, -1);
    auto* first = new counted_image(32415);
    // The row takes ownership of the picture, and its user data holds the pointer. The test must
    // not delete it, and other code must not use that user data slot for its own values.
    dialog.set_list_item_image(list_view, first, 1);
    // The same picture again: nothing is deleted, the row keeps a live picture.
    dialog.set_list_item_image(list_view, first, 1);
    EXPECT_EQ(counted_image::alive(), 1);
    EXPECT_EQ(dialog.get_list_item_user_data(list_view, 1), first);
    // Another picture replaces and deletes it.
    dialog.set_list_item_image(list_view, new counted_image(32425), 1);
    EXPECT_EQ(counted_image::alive(), 1);
    // A null picture only clears the row.
    dialog.set_list_item_image(list_view, nullptr, 1);
    EXPECT_EQ(counted_image::alive(), 0);
    EXPECT_EQ(state(list_view).rows[0].user_data, 0);
    // Pictures for rows that do not exist are freed, not leaked.
    dialog.set_list_item_image(list_view, new counted_image(1), 0);
    dialog.set_list_item_image(list_view, new counted_image(1), 2);
    EXPECT_EQ(counted_image::alive(), 0);
}

TEST_F(lists, list_view_selection_clamps_and_colours_take_red_green_blue)
{
    for (const char* text : {"a", "b", "c"})
        dialog.insert_list_item(list_view, text, nullptr, -1);
    // Row 0 is raised to 1 and row 4 is lowered to the last of three rows. The host is then sent
    // -1 for the last row, which is why the recorded call does not contain a 3.
    dialog.select_list_item(list_view, 0);
    EXPECT_EQ(dialog.get_selected_list_item(list_view, 1), 1);
    // For deselecting, 0 is not clamped but clears the whole selection; otherwise row 1 would
    // still be the first selected row below.
    dialog.deselect_list_item(list_view, 0);
    dialog.select_list_item(list_view, 4);
    EXPECT_EQ(calls("DGListViewSelectItem").back(),
              "DGListViewSelectItem(" + std::to_string(id) + ", 2, -1)");
    EXPECT_EQ(dialog.get_selected_list_item(list_view, 1), 3);
    EXPECT_EQ(dialog.get_list_item_text(list_view, -1), "c");
    dialog.deselect_list_item(list_view, 0);
    dialog.select_list_item_by_text(list_view, "b", 1);
    dialog.select_list_item_by_text(list_view, "B", 3); // exact match only: falls back to 3
    // The second argument is the row where the search starts. Rows 2 and 3 are selected, so a
    // search from 1 finds 2 and a search from 3 finds 3.
    EXPECT_EQ(dialog.get_selected_list_item(list_view, 1), 2);
    EXPECT_EQ(dialog.get_selected_list_item(list_view, 3), 3);

    struct row
    {
        const char* name;
        std::uint16_t red, green, blue;
    };
    // Channels use the full 16-bit range, so 65535 is full intensity. A different value for each
    // primary colour also catches swapped channels.
    const row colours[] = {
        {"black", 0, 0, 0}, {"red", 65535, 0, 0}, {"green", 0, 65535, 0}, {"blue", 0, 0, 65535}};
    for (const row& c : colours)
    {
        dialog.set_list_item_colour_by_name(list_view, 1, c.name);
        const auto r = state(list_view).rows[0];
        EXPECT_EQ(r.colour[0], c.red) << c.name;
        EXPECT_EQ(r.colour[1], c.green) << c.name;
        EXPECT_EQ(r.colour[2], c.blue) << c.name;
    }
    // The loop above has already sent colour calls, so the log is emptied before checking that an
    // unknown name sends none.
    vqhost::dg_clear_call_log();
    dialog.set_list_item_colour_by_name(list_view, 1, "Red");
    EXPECT_TRUE(calls("DGListViewSetItemColor").empty()) << "names are case-sensitive";
}

TEST_F(lists, popups_fill_sorted_read_whole_texts_and_find_by_trimmed_text)
{
    // The second argument is the position and the last one the user data. "Doors" is sorted in
    // before "Walls", and "Roofs" then goes between them, so the final order differs from the
    // order of insertion.
    dialog.insert_popup_item(popup, "Walls", -1, 11);
    dialog.insert_popup_item(popup, "Doors", -2, 22);
    dialog.insert_popup_item(popup, "Roofs", -2, 33);
    const std::string long_text(300, 'x');
    // The text is longer than the wrapper's buffer and the number needs more than 32 bits, so a
    // shortened text or a narrowed value would show up below.
    dialog.insert_popup_item(popup, long_text, -1, 1LL << 40);
    const auto entries = state(popup).entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "Doors");
    EXPECT_EQ(entries[1].text, "Roofs");
    EXPECT_EQ(entries[2].text, "Walls");
    EXPECT_EQ(dialog.get_popup_item_text(popup, 4), long_text);
    EXPECT_EQ(dialog.get_popup_item_user_data(popup, 4), 1LL << 40);
    EXPECT_EQ(dialog.get_popup_item_value(popup, 1), 22);
    EXPECT_EQ(dialog.find_popup_item_by_text(popup, "roofs"), 2);

    // Spaces and tabs around the wanted text are ignored; the last argument is the entry to select
    // when nothing matches, as "Slabs" shows by ending on 2.
    dialog.select_popup_item_by_text(popup, "  Walls\t", 1);
    EXPECT_EQ(dialog.get_popup_selected(popup), 3);
    // For these getters -1 means the selected entry, not the last one: the last entry is the long
    // text, yet "Walls" is returned.
    EXPECT_EQ(dialog.get_popup_item_text(popup, -1), "Walls");
    EXPECT_EQ(dialog.get_popup_item_user_data(popup, -1), 11);
    dialog.select_popup_item_by_text(popup, "Slabs", 2);
    EXPECT_EQ(dialog.get_popup_selected(popup), 2);

    // The pop-up wrapper's fixed buffer is bounded and terminated.
    Archi_popup wrapper(id, popup);
    std::string text = "old";
    wrapper.get_text(text, 4, 1);
    EXPECT_EQ(text, std::string(254, 'x'));
}

TEST_F(lists, deleting_every_popup_entry_stops_when_the_host_refuses)
{
    for (int i = 0; i < 5; ++i)
        dialog.insert_popup_item(popup, "entry " + std::to_string(i), -1, i);
    vqhost::dg_clear_call_log();
    // Clearing removes the last entry again and again, one host call per entry, so five entries
    // give five identical calls with position -1.
    dialog.delete_popup_item(popup, 0);
    EXPECT_EQ(calls("DGPopUpDeleteItem"),
              std::vector<std::string>(5, "DGPopUpDeleteItem(" + std::to_string(id) + ", 4, -1)"));
    EXPECT_EQ(dialog.get_popup_item_count(popup), 0);

    for (int i = 0; i < 3; ++i)
        dialog.insert_popup_item(popup, "entry", -1, i);
    // The number of attempts is fixed by the count at the start: three entries give three calls
    // even though none succeeds. A loop that waited for an empty pop-up would never end here.
    vqhost::dg_refuse_call("DGPopUpDeleteItem");
    vqhost::dg_clear_call_log();
    dialog.delete_popup_item(popup, 0); // returns
    EXPECT_EQ(calls("DGPopUpDeleteItem").size(), 3u);
    EXPECT_EQ(dialog.get_popup_item_count(popup), 3);
}

TEST_F(lists, push_menus_select_only_existing_entries)
{
    for (const char* text : {"Open", "Save", "Close"})
        DGPushMenuInsertItem(id, push_menu, -1, text);
    dialog.select_push_menu_item(push_menu, 2);
    // Valid entries are 1 to 3. Both 0 and 4 are dropped before the host is called, so one call is
    // logged and entry 2 stays selected. Nothing is clamped, unlike in the list view.
    dialog.select_push_menu_item(push_menu, 0);
    dialog.select_push_menu_item(push_menu, 4);
    EXPECT_EQ(calls("DGPushMenuSelectItem").size(), 1u);
    EXPECT_EQ(dialog.get_push_menu_selected(push_menu), 2);
}

TEST_F(lists, list_box_lays_out_equal_columns_and_keeps_the_host_rows_matched)
{
    // The constructor takes columns before rows, while set_size takes rows before columns. The
    // edges are begin and end pairs over a width of 300, so three columns are 100 wide each.
    Archi_list_box box(id, list_box, 3, 5);
    EXPECT_EQ(state(list_box).tab_edges, (std::vector<std::int16_t>{0, 100, 100, 200, 200, 300}));
    EXPECT_EQ(state(list_box).rows.size(), 5u);

    // A -1 keeps that dimension. Growing spreads all columns evenly again: 300 / 5 = 60.
    box.set_size(-1, 5);
    EXPECT_EQ(state(list_box).tab_edges,
              (std::vector<std::int16_t>{0, 60, 60, 120, 120, 180, 180, 240, 240, 300}));
    // Shrinking drops columns from the right and leaves the rest as they were, so the second one
    // still ends at 120 and not at 300. Tabs are counted from 0, which makes index 1 the last.
    box.set_size(-1, 2);
    EXPECT_EQ(box.get_tab(1)->get_end(), 120);
    EXPECT_EQ(box.get_tab(2), nullptr);
    EXPECT_EQ(box.get_tab(-1), nullptr);
    EXPECT_EQ(box.set_tab_begin(2, 5), -1);
    vqhost::dg_clear_call_log();
    box.set_size(-1, 2);
    EXPECT_TRUE(calls("DGListSetTabData").empty()) << "an explicit unchanged column count sends nothing";
    // Going from five rows to two deletes three. With -1 for the columns the tab layout is sent
    // once more, whereas passing the current column count sends nothing.
    box.set_size(2, -1);
    EXPECT_EQ(calls("DGListDeleteItem").size(), 3u);
    EXPECT_EQ(calls("DGListSetTabData").size(), 1u);
    EXPECT_EQ(state(list_box).rows.size(), 2u);

    struct cell
    {
        std::int16_t row, column;
        bool valid;
    };
    // The box is now 2 by 2. Cells count from 1, and -1 is accepted as well, while 0 and anything
    // past the end are rejected.
    for (const cell& c : {cell{0, 1, false}, cell{1, 0, false}, cell{3, 1, false}, cell{1, 3, false},
                          cell{-1, -1, true}, cell{2, 2, true}})
        EXPECT_EQ(box.is_valid_cell(c.row, c.column), c.valid) << c.row << "," << c.column;

    box.set_text("left", 1, 1);
    box.set_text(std::string(400, 'y'), 2, 2);
    // The write to a cell outside the box is dropped, and reading such a cell empties the string,
    // so the 400 characters read before do not linger.
    box.set_text("nowhere", 3, 1);
    std::string text;
    box.get_text(text, 2, 2);
    EXPECT_EQ(text, std::string(400, 'y'));
    box.get_text(text, 3, 1);
    EXPECT_EQ(text, "");
    box.set_icon(7, 4, 1); // no cell test: the host hears of it
    EXPECT_EQ(calls("DGListSetTabItemIconId").size(), 1u);
    box.delete_item(0);
    EXPECT_EQ(box.get_row_count(), 0);
}

TEST_F(lists, a_list_box_cut_to_no_columns_leaves_the_host_no_tabs)
{
    Archi_list_box box(id, list_box, 3, 2);
    ASSERT_EQ(state(list_box).tab_edges.size(), 6u);
    vqhost::dg_clear_call_log();
    // Zero is a real column count, unlike -1. The host must receive the empty layout too, or it
    // would go on using the old tabs; the rows stay.
    box.set_size(-1, 0);
    EXPECT_EQ(box.get_tab(0), nullptr);
    EXPECT_EQ(calls("DGListSetTabData").size(), 1u) << "the empty layout is handed over too";
    EXPECT_TRUE(state(list_box).tab_edges.empty()) << "the host has the tab layout of the entries";
    EXPECT_EQ(state(list_box).rows.size(), 2u);

    // With no columns left to keep, the new ones share the full width: 300 / 2 = 150.
    box.set_size(-1, 2);
    EXPECT_EQ(state(list_box).tab_edges, (std::vector<std::int16_t>{0, 150, 150, 300}));
}

TEST_F(lists, list_box_selection_and_column_edges)
{
    Archi_list_box box(id, list_box, 2, 5);
    EXPECT_EQ(box.get_selected(1), -1);
    // Selecting adds to the selection, so rows 2 and 4 are both selected. The search from 3 skips
    // the unselected row 3 and finds 4.
    box.select_item(2);
    box.select_item(4);
    EXPECT_EQ(box.get_selected(3), 4);
    EXPECT_FALSE(box.is_selected(3));
    EXPECT_TRUE(box.is_selected(4));
    EXPECT_EQ(box.get_selection_count(), 2);

    // Tabs (0, 150), (150, 300) set to (0, 100), (100, 200) first.
    box.set_tab_end(0, 100);
    box.set_tab_end(1, 200);
    box.set_tab_begin(1, 100);
    EXPECT_EQ(state(list_box).tab_edges, (std::vector<std::int16_t>{0, 100, 100, 200}));
    // Neighbouring columns share an edge, so moving one side moves the other. Each column keeps a
    // width of at least 1: the edge asked for at 0 stops at 0 + 1 = 1, and the one asked for at
    // 500 stops at 200 - 1 = 199. The setter returns the edge it really set.
    EXPECT_EQ(box.set_tab_begin(1, 0), 1);
    EXPECT_EQ(state(list_box).tab_edges, (std::vector<std::int16_t>{0, 1, 1, 200}));
    box.set_tab_begin(1, 100);
    box.set_tab_end(0, 100);
    EXPECT_EQ(box.set_tab_end(0, 500), 199);
    EXPECT_EQ(state(list_box).tab_edges, (std::vector<std::int16_t>{0, 199, 199, 200}));
}

TEST_F(lists, a_copied_list_box_owns_its_own_tab_entries)
{
    // Held by pointer so that the original can be destroyed while its copy is still in use.
    auto original = std::make_unique<Archi_list_box>(id, list_box, 3, 1);
    Archi_list_box copy(*original);
    ASSERT_NE(copy.get_tab(0), nullptr);
    EXPECT_NE(copy.get_tab(0), original->get_tab(0));
    copy.set_tab_end(0, 50);
    EXPECT_EQ(original->get_tab(0)->get_end(), 100);
    original.reset(); // must leave the copy's entries alone
    EXPECT_EQ(copy.get_tab(0)->get_end(), 50);
    Archi_list_box assigned(id, list_box, 1, 1);
    // Assignment replaces the single column of the target with the three of the source, so tab 2
    // exists afterwards.
    assigned = copy;
    EXPECT_EQ(assigned.get_tab(2)->get_begin(), 200);
}

TEST_F(lists, user_selection_by_script_sends_the_change_and_reads_back)
{
    Archi_list_box box(id, list_box, 1, 4);
    select(list_box, {2, 3});
    // Each run handles one queued action, hence two runs. The rejected selection still counts as
    // handled, but it adds an error and no item_change entry.
    select(list_box, {9}); // no such row: an error, nothing changes
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_EQ(log, (journal{"lists.item_change(1,0)"}));
    EXPECT_EQ(box.get_selection_count(), 2);
    EXPECT_EQ(vqhost::dg_errors().size(), 1u);
}

TEST_F(lists, tree_walks_children_and_multiple_selection)
{
    Archi_tree_view view(id, tree);
    const std::int32_t a = view.insert_item(0, "A", 1, DG_TVI_LAST, 5);
    const std::int32_t b = view.insert_item(0, "B", 2, DG_TVI_LAST, 5);
    const std::int32_t a1 = view.insert_item(a, "a1", 3, DG_TVI_LAST, 6);
    const std::int32_t a2 = view.insert_item(a, "a2", 4, DG_TVI_LAST, 6);
    // The 99 shows that children are appended to what the vector already holds. The returned
    // number is the vector's size, 1 + 2 = 3, so clear it first to get a plain child count.
    std::vector<std::int32_t> children{99};
    EXPECT_EQ(dialog.get_tree_children(tree, a, children), 3);
    EXPECT_EQ(children, (std::vector<std::int32_t>{99, a1, a2}));
    children.clear();
    EXPECT_EQ(dialog.get_tree_children(tree, b, children), 0) << "a leaf";
    EXPECT_TRUE(children.empty());
    EXPECT_TRUE(dialog.tree_item_has_children(tree, a));
    EXPECT_FALSE(dialog.tree_item_has_children(tree, a2));
    EXPECT_EQ(dialog.get_tree_item_relative(tree, a2), a);

    // The user selects three items; the dialog and the wrapper read them in tree order.
    select(tree, {b, a2, a});
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_EQ(log, (journal{"lists.item_change(3,0)"}));
    std::vector<std::int32_t> selected;
    EXPECT_EQ(dialog.get_selected_tree_items(tree, selected), 3);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{a, a2, b}));
    // The vector still holds three ids here. This reader replaces the contents instead of
    // appending, as the empty result after deselect_all confirms.
    EXPECT_EQ(view.get_selected_items(selected), 3);
    view.deselect_all();
    EXPECT_EQ(view.get_selected_items(selected), 0);
    EXPECT_TRUE(selected.empty());

    // A single-selection tree takes one item only.
    Archi_tree_view single(id, single_tree);
    const std::int32_t x = single.insert_top_item("x", 0);
    const std::int32_t y = single.insert_top_item("y", 0);
    single.select_item(x);
    // Selecting y replaces x, while a user action naming both items is refused with an error.
    single.select_item(y);
    EXPECT_EQ(single.get_selection_count(), 1);
    select(single_tree, {x, y});
    ASSERT_TRUE(vqhost::dg_run_modeless_action(id));
    EXPECT_EQ(vqhost::dg_errors().size(), 1u);
}

TEST_F(lists, tree_sorted_insertion_depth_expansion_and_user_data_by_level)
{
    Archi_tree_view view(id, tree);
    const std::int32_t alpha = view.insert_top_item("Alpha", 10);
    const std::int32_t gamma = view.insert_sorted(0, "Gamma", 20);
    // The result is the item to insert after, or one of the two end markers. This lookup respects
    // case: "beta" sorts behind "Gamma" and goes last, while "Beta" goes after Alpha.
    EXPECT_EQ(view.find_sorted_position(0, "beta"), DG_TVI_LAST) << "capitals sort first when case counts";
    EXPECT_EQ(view.find_sorted_position(0, "Beta"), alpha);
    EXPECT_EQ(view.find_sorted_position(0, "Aardvark"), DG_TVI_FIRST);
    // Insertion ignores case, unlike the lookups above, so "beta" comes before "Gamma".
    view.insert_sorted(0, "beta", 30);
    view.insert_sorted(0, "gamma", 40); // after its equal
    std::vector<std::string> texts;
    for (const auto& node : state(tree).tree)
        texts.push_back(node.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "beta", "Gamma", "gamma"}));
    EXPECT_EQ(view.find_sorted_position(alpha, "x"), DG_TVI_LAST);
    const std::int32_t child = view.insert_sorted(alpha, "a", 11);
    EXPECT_EQ(view.insert_sorted(gamma, "c", 21), child + 1);
    view.insert_sorted(gamma, "d", 22);
    // Depth starts at 1 for top items, which leaves 0 to report an unknown id.
    EXPECT_EQ(view.get_depth(alpha), 1);
    EXPECT_EQ(view.get_depth(child), 2);
    EXPECT_EQ(view.get_depth(4711), 0);
    std::vector<std::int32_t> data;
    // Values come in tree order across all parents: Alpha's child first, then the two below Gamma.
    view.collect_user_data(2, data);
    EXPECT_EQ(data, (std::vector<std::int32_t>{11, 21, 22}));
    data.clear();
    view.collect_user_data(1, data);
    EXPECT_EQ(data, (std::vector<std::int32_t>{10, 30, 20, 40}));
    view.expand_all();
    for (const auto& node : state(tree).tree)
        EXPECT_TRUE(node.expanded) << node.text;
    // A text longer than the wrapper's 1000-byte buffer is cut, and terminated.
    view.set_item_text(child, std::string(1500, 'z'));
    EXPECT_EQ(view.get_item_text(child), std::string(999, 'z'));
    // Only the wrapper's read is cut; the host keeps all 1500 characters and the dialog's reader
    // returns them.
    EXPECT_EQ(dialog.get_tree_item_text(tree, child), std::string(1500, 'z'));
}

TEST_F(lists, fill_tree_from_project_data_mirrors_the_values)
{
    // A nested list becomes a branch. Its items are moved into the "Parts" value below, so parts
    // is empty after that.
    auto parts = std::make_unique<project_data_item_list>();
    parts->append(std::make_unique<project_data_item>("A", "x", "", "", false, false, pd_string, false));
    project_data_item_list values;
    values.append(
        std::make_unique<project_data_item>("Width", "12 cm", "", "", false, false, pd_string, false));
    values.append(std::make_unique<project_data_item>("Count", 3, "", "", false, false, "", "", "", false));
    values.append(std::make_unique<project_data_item>("Ratio", 0.1, "", "", false, false, "", "", "", false));
    values.append(std::make_unique<project_data_item>("Kind", "p", "", "", false, false, pd_product, false));
    values.append(
        std::make_unique<project_data_item>("Parts", std::move(parts), "", "", false, false, false));

    Archi_tree_view view(id, tree);
    view.insert_top_item("left over", 0);
    // The flag puts the name before the value, and parent 0 empties the tree first, which removes
    // "left over". The last two numbers are the icons for branches and for plain values.
    dialog.fill_tree_from_data(tree, &values, true, 0, 100, 200);
    struct row
    {
        std::string text;
        int depth;
        std::int16_t icon;
    };
    std::vector<row> got;
    for (const auto& node : state(tree).tree)
        got.push_back({node.text, node.depth, node.icon});
    // "Kind" has no row because product values are skipped. "Parts" shows just its name and the
    // branch icon, with its content one level deeper.
    const std::vector<row> want = {{"Width - 12 cm", 1, 200},
                                   {"Count - 3", 1, 200},
                                   {"Ratio - 0.1", 1, 200},
                                   {"Parts", 1, 100},
                                   {"A - x", 2, 200}};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].depth, want[i].depth) << want[i].text;
        EXPECT_EQ(got[i].icon, want[i].icon) << want[i].text;
    }
    // Under a parent the tree is not emptied; parent 0 with an empty list empties it.
    dialog.fill_tree_from_data(tree, &values, false, state(tree).tree[3].id, 100, 200);
    EXPECT_EQ(state(tree).tree.size(), 10u);
    EXPECT_EQ(state(tree).tree[5].text, "12 cm");
    project_data_item_list empty;
    dialog.fill_tree_from_data(tree, &empty, true, 0, 100, 200);
    EXPECT_TRUE(state(tree).tree.empty());
    dialog.fill_tree_from_data(tree, nullptr, true, 0, 100, 200);
}

TEST_F(lists, font_popups_list_the_projects_fonts_trimmed_and_keep_the_chosen_variant)
{
    vqhost::model().reset();
    vqhost::model().project.open = true;
    // The font list is kept until the project is dropped, so this has to come before the first
    // fill or fonts from an earlier project could be used.
    the_application().drop_project(); // fonts are read once per project
    for (const char* name : {"Arial", "Arial Black", "@Arial Unicode", "Courier", "Times New Roman"})
        vqhost::model().attributes.add(HOST_ATTR_FONT, name);

    dialog.fill_font_popup(popup, " Times New Roman ", true);
    std::vector<std::string> names;
    for (const auto& entry : state(popup).entries)
        names.push_back(entry.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Arial Black", "Courier", "Times New Roman"}))
        << "full names, the family's own face trimmed of its trailing space, no vertical fonts";
    EXPECT_EQ(dialog.get_popup_selected(popup), 4);

    dialog.delete_popup_item(popup, 0);
    // Without full names there is one entry per family, named by the first word: both Arial fonts
    // become one entry and "Times New Roman" becomes "Times".
    dialog.fill_font_popup(popup, "Courier", false);
    EXPECT_EQ(dialog.get_popup_item_count(popup), 3) << "Arial, Courier, Times";
    EXPECT_EQ(dialog.get_popup_selected(popup), 2);

    // The variant fill replaces the family entries itself. The selected text is still "Courier",
    // which is no variant of Arial, so the first entry is chosen.
    dialog.fill_font_variant_popup(popup, "Arial");
    ASSERT_EQ(dialog.get_popup_item_count(popup), 2);
    EXPECT_EQ(dialog.get_popup_item_text(popup, 2), "Black");
    EXPECT_EQ(dialog.get_popup_selected(popup), 1) << "no variant of the old text: the first";
    dialog.select_popup_item(popup, 2);
    vqhost::model().attributes.add(HOST_ATTR_FONT, "Arial Narrow");
    dialog.fill_font_variant_popup(popup, "Arial");
    EXPECT_EQ(dialog.get_popup_item_count(popup), 2) << "fonts added later wait for the next project";
    EXPECT_EQ(dialog.get_popup_item_text(popup, -1), "Black") << "the variant of the same text stays chosen";
    dialog.fill_font_variant_popup(popup, "Helvetica");
    EXPECT_EQ(dialog.get_popup_item_count(popup), 0) << "not a family";

    // Dropping the project again keeps this test's font list out of later tests.
    the_application().drop_project();
    vqhost::model().reset();
}
