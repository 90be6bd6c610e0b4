/*
 * Checks how control objects turn calls on a dialog item into host calls. The fixture opens a
 * modeless dialog, keeps its number for the controls and empties the host's call log, so a test
 * sees what its own steps cause. Each control is built from the dialog number and an item number
 * and works on that item in the host. Results are checked in two ways: by the exact text of the
 * logged calls, and by reading the item back through the control or the dialog.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "framework/ui/archi_control.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
class controls : public dialog_test
{
  protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        ASSERT_TRUE(dialog.open_modeless(false));
        dialog_id = dialog.get_dialog_id();
        id = std::to_string(dialog_id);
        vqhost::dg_clear_call_log();
    }
    void TearDown() override
    {
        dialog.close_modeless();
        dialog_test::TearDown();
    }

    // The dialog is built with the journal, so the journal has to be declared first; it is then
    // also destroyed last.
    journal log;
    recording_dialog dialog{log, "d", plain_dialog, false};
    std::int16_t dialog_id = 0;
    std::string id;
};

// The edit text item 3 lies at (100, 50), 120 x 22.
Archi_rect rect(double left, double top, double right, double bottom)
{
    return Archi_rect(Archi_point(left, top), Archi_point(right, bottom));
}
} // namespace

TEST_F(controls, set_rect_makes_the_one_host_call_the_change_needs)
{
    struct row
    {
        const char* what;
        Archi_rect target;
        std::vector<std::string> calls;
    };
    const std::string batch_begin = "DGBeginMoveGrowItems(" + id + ")";
    const std::string batch_end = "DGEndMoveGrowItems(" + id + ")";
    // Calls carry differences from the start rectangle. In the last row the size is 10.9 x 20.2,
    // cut to 10 x 20, so the growth is 10 - 120 = -110 and 20 - 22 = -2. An unchanged rectangle
    // sends nothing, not even the batch pair.
    const row rows[] = {
        {"unchanged", rect(100, 50, 220, 72), {}},
        {"moved", rect(90, 60, 210, 82), {batch_begin, "DGMoveItem(" + id + ", 3, -10, 10)", batch_end}},
        {"resized", rect(100, 50, 200, 90), {batch_begin, "DGGrowItem(" + id + ", 3, -20, 18)", batch_end}},
        {"both",
         rect(0, 0, 10.9, 20.2),
         {batch_begin, "DGMoveGrowItem(" + id + ", 3, -100, -50, -110, -2)", batch_end}},
    };
    for (const row& r : rows)
    {
        Archi_static_text text(dialog_id, 3);
        // All rows share item 3, so each begins by restoring the start; the log is emptied after
        // that.
        text.set_rect(rect(100, 50, 220, 72)); // back to the start
        vqhost::dg_clear_call_log();
        text.set_rect(r.target);
        std::vector<std::string> changes;
        for (const std::string& call : vqhost::dg_call_log())
            if (call.rfind("DGGet", 0) != 0)
                changes.push_back(call);
        EXPECT_EQ(changes, r.calls) << r.what;
    }
    Archi_static_text text(dialog_id, 3);
    text.set_rect(text.get_rect());
    const Archi_rect now = text.get_rect();
    EXPECT_EQ(now.get_start().x, 0);
    EXPECT_EQ(now.get_end().x, 10);
    EXPECT_EQ(now.get_end().y, 20);
}

TEST_F(controls, move_and_grow_are_relative_and_truncate_toward_zero)
{
    Archi_static_text text(dialog_id, 3);
    // Truncation is toward zero, so -3.9 becomes -3 and not -4, and -2.5 becomes -2. The third
    // coordinate does not show in the calls.
    text.move(Archi_point(10.9, -3.9, 0));
    text.grow(Archi_point(-2.5, 4.99, 7));
    EXPECT_EQ(
        vqhost::dg_call_log(),
        (std::vector<std::string>{"DGBeginMoveGrowItems(" + id + ")", "DGMoveItem(" + id + ", 3, 10, -3)",
                                  "DGEndMoveGrowItems(" + id + ")", "DGBeginMoveGrowItems(" + id + ")",
                                  "DGGrowItem(" + id + ", 3, -2, 4)", "DGEndMoveGrowItems(" + id + ")"}));
    const Archi_rect now = text.get_rect();
    EXPECT_EQ(now.get_start().x, 110);
    EXPECT_EQ(now.get_start().y, 47);
    EXPECT_EQ(now.get_end().x, 110 + 118);
}

TEST_F(controls, row_and_column_counts)
{
    Archi_static_text text(dialog_id, 3);
    EXPECT_EQ(text.get_row_count(), 1);
    EXPECT_EQ(text.get_column_count(), 1);
    // A count of -1 leaves that dimension as it is.
    text.set_size(5, -1);
    EXPECT_EQ(text.get_row_count(), 5);
    EXPECT_EQ(text.get_column_count(), 1);
    text.set_size(-1, 3);
    EXPECT_EQ(text.get_row_count(), 5);
    EXPECT_EQ(text.get_column_count(), 3);
    text.delete_item(2);
    EXPECT_EQ(text.get_row_count(), 4);
    // Position 77 lies far beyond the four rows, yet one row is added; deleting row 0 below drops
    // all of them.
    text.insert_item(77);
    EXPECT_EQ(text.get_row_count(), 5);
    text.delete_item(0);
    EXPECT_EQ(text.get_row_count(), 0);
}

TEST_F(controls, a_static_text_is_one_cell_that_accepts_every_cell_address)
{
    Archi_static_text text(dialog_id, 3);
    // Row and column are ignored: 7, 3 and -4, 9 reach the same single text.
    text.set_text("seven three", 7, 3);
    EXPECT_EQ(dialog.get_item_text(3), "seven three");
    std::string read = "stale";
    text.get_text(read, -4, 9);
    EXPECT_EQ(read, "seven three");
    dialog.set_item_text(3, std::string(400, 'y'));
    text.get_text(read, 1, 1);
    EXPECT_EQ(read, std::string(255, 'y')) << "what fits the 256-byte buffer";

    text.set_icon(32414, 2, 2);
    std::int16_t icon = 0;
    text.get_icon(icon, 1, 1);
    EXPECT_EQ(icon, 32414);
    for (std::int16_t row : {-1, 0, 1, 9})
    {
        EXPECT_FALSE(text.is_selected(row));
        EXPECT_EQ(text.get_selected(row), -1);
    }

    EXPECT_TRUE(text.is_enabled());
    text.disable();
    EXPECT_FALSE(text.is_enabled());
    text.enable();
    text.hide();
    EXPECT_FALSE(dialog.is_item_visible(3));
    text.show();
    EXPECT_TRUE(dialog.is_item_visible(3));
}

TEST_F(controls, the_dialog_keeps_controls_by_item_and_can_have_them_create_their_item)
{
    Archi_static_text existing(dialog_id, 3);
    Archi_static_text created(dialog_id, 40);
    dialog.add_control(&existing, false);
    // Item 40 does not exist yet, so true makes the dialog append one, while the control is found
    // under the number 40 it was built with.
    dialog.add_control(&created, true);
    EXPECT_EQ(calls("DGAppendDialogItem"),
              (std::vector<std::string>{"DGAppendDialogItem(" + id + ", 13, 0, 0, 0, 0, 0, 0)"}));
    EXPECT_EQ(dialog.get_control(3), &existing);
    EXPECT_EQ(dialog.get_control(40), &created);
    EXPECT_EQ(dialog.get_control(41), nullptr);
    Archi_static_text replacement(dialog_id, 3);
    dialog.add_control(&replacement, false);
    EXPECT_EQ(dialog.get_control(3), &replacement);
}

TEST_F(controls, a_popup_works_on_its_entries_and_its_selection)
{
    for (int i = 0; i < 3; ++i)
        DGPopUpInsertItem(dialog_id, 4, DG_POPUP_BOTTOM);
    Archi_popup popup(dialog_id, 4);
    popup.set_text("First", 1, 1);
    popup.set_text("Third", 3, 1);
    popup.set_icon(32415, 3, 1);

    std::string text = "stale";
    popup.get_text(text, 1, 1);
    EXPECT_EQ(text, "First");
    popup.get_text(text, 2, 1);
    EXPECT_EQ(text, "") << "an empty entry leaves the emptied output";
    text = "stale";
    popup.get_text(text, 9, 1);
    EXPECT_EQ(text, "");
    // An entry gives at most 254 characters, one fewer than a static text.
    DGPopUpSetItemText(dialog_id, 4, 2, std::string(300, 'z').c_str());
    popup.get_text(text, 2, 1);
    EXPECT_EQ(text, std::string(254, 'z'));

    std::int16_t icon = -1;
    popup.get_icon(icon, 3, 1);
    EXPECT_EQ(icon, 32415);
    popup.get_icon(icon, 1, 1);
    EXPECT_EQ(icon, 0);

    // The selection is the item's value in the host: writing 3 selects the third entry, and
    // select(2) writes 2.
    DGSetItemValLong(dialog_id, 4, 3);
    EXPECT_EQ(popup.get_selected(1), 3);
    EXPECT_TRUE(popup.is_selected(3));
    EXPECT_FALSE(popup.is_selected(2));
    popup.select(2);
    EXPECT_EQ(DGGetItemValLong(dialog_id, 4), 2);
    EXPECT_TRUE(popup.is_selected(2));
    EXPECT_FALSE(popup.is_selected(3));
}
