/*
 * Checks the dialog's own methods for its items against the host. The fixture opens a modeless
 * dialog whose item 3 starts at 100, 50 with a size of 120 x 22. Absolute positions and sizes are
 * turned into differences from the present ones, so the log holds deltas while the read-back gives
 * the target. Reads are filtered from the log before the comparison, and effects such as clamped
 * values are checked by asking the dialog again. One last test needs no open dialog and covers
 * number formatting.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
// An open plain dialog; the journal starts empty after the opening.
class dialog_items : public dialog_test
{
  protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        ASSERT_TRUE(dialog.open_modeless(false));
        id = std::to_string(dialog.get_dialog_id());
        vqhost::dg_clear_call_log();
    }
    void TearDown() override
    {
        dialog.close_modeless();
        dialog_test::TearDown();
    }
    // The host calls that change things, without the reads.
    static std::vector<std::string> changes()
    {
        std::vector<std::string> found;
        // rfind with start 0 can match only at the front, so a call that merely contains DGGet
        // stays in.
        for (const std::string& call : vqhost::dg_call_log())
            if (call.rfind("DGGet", 0) != 0)
                found.push_back(call);
        return found;
    }
    void expect_rect(std::int16_t item, std::int16_t left, std::int16_t top, std::int16_t width,
                     std::int16_t height)
    {
        std::int16_t l = 0, t = 0, r = 0, b = 0;
        dialog.get_item_edges(item, l, t, r, b);
        EXPECT_EQ(l, left);
        EXPECT_EQ(t, top);
        EXPECT_EQ(r - l, width);
        EXPECT_EQ(b - t, height);
    }

    journal log;
    recording_dialog dialog{log, "d", plain_dialog, false};
    std::string id;
};
} // namespace

TEST_F(dialog_items, set_item_rect_places_and_sizes_with_one_host_call)
{
    // Left 40 - 100 = -60, top 60 - 50 = 10, width 100 - 120 = -20, height 30 - 22 = 8.
    dialog.set_item_rect(3, 40, 60, 100, 30); // from 100, 50, 120 x 22
    EXPECT_EQ(changes(), (std::vector<std::string>{"DGMoveGrowItem(" + id + ", 3, -60, 10, -20, 8)"}));
    expect_rect(3, 40, 60, 100, 30);
}

TEST_F(dialog_items, move_item_to_and_set_item_size_are_absolute)
{
    // Nothing is skipped when the item is already in place: both calls go out with zero
    // differences, unlike set_rect of the controls.
    dialog.move_item_to(3, 100, 50);  // where it is
    dialog.set_item_size(3, 120, 22); // the size it has
    dialog.move_item_to(3, 7, 9);
    dialog.set_item_size(3, 60, 40);
    EXPECT_EQ(changes(), (std::vector<std::string>{
                             "DGMoveItem(" + id + ", 3, 0, 0)", "DGGrowItem(" + id + ", 3, 0, 0)",
                             "DGMoveItem(" + id + ", 3, -93, -41)", "DGGrowItem(" + id + ", 3, -60, 18)"}));
    expect_rect(3, 7, 9, 60, 40);
    std::int16_t width = 0, height = 0;
    dialog.get_item_size(3, width, height);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 40);
    const Archi_rect rect = dialog.get_item_rect(3);
    EXPECT_EQ(rect.get_start().x, 7);
    EXPECT_EQ(rect.get_end().y, 49);
}

TEST_F(dialog_items, get_item_text_reads_any_length_and_gives_empty_text_on_a_zero_answer)
{
    EXPECT_EQ(dialog.get_item_text(3), "start");
    // Long enough to show that the text is not cut to a fixed buffer of 256 bytes, as a static
    // text control's is.
    const std::string long_text(700, 'x');
    dialog.set_item_text(3, long_text);
    EXPECT_EQ(dialog.get_item_text(3), long_text);
    dialog.set_item_text(3, "");
    EXPECT_EQ(dialog.get_item_text(3), "");
    EXPECT_EQ(dialog.get_item_text(99), "") << "the size query answers 0";
}

TEST_F(dialog_items, visibility_counts_only_the_answer_1)
{
    EXPECT_TRUE(dialog.is_item_visible(1));
    dialog.hide_item(1);
    EXPECT_FALSE(dialog.is_item_visible(1));
    dialog.show_item(1);
    EXPECT_TRUE(dialog.is_item_visible(1));
    EXPECT_FALSE(dialog.is_item_visible(99));
    dialog.disable_item(2);
    EXPECT_FALSE(dialog.is_item_enabled(2));
    dialog.enable_item(2);
    EXPECT_TRUE(dialog.is_item_enabled(2));
}

TEST_F(dialog_items, values_ranges_and_radios)
{
    dialog.set_item_value(3, 50);
    // The value is set before the range, so the host has to pull 50 down to 10 by itself; the log
    // shows no second value call.
    dialog.set_item_range(3, 1, 10);
    EXPECT_EQ(changes(), (std::vector<std::string>{"DGSetItemValLong(" + id + ", 3, 50)",
                                                   "DGSetItemMinLong(" + id + ", 3, 1)",
                                                   "DGSetItemMaxLong(" + id + ", 3, 10)"}));
    EXPECT_EQ(dialog.get_item_value(3), 10);
    dialog.set_item_min_double(3, -1.5);
    dialog.set_item_max_double(3, 2.5);
    dialog.set_item_double(3, 9.0);
    EXPECT_DOUBLE_EQ(dialog.get_item_double(3), 2.5);

    EXPECT_EQ(dialog.get_checked_radio(1), 0);
    dialog.select_radio(6);
    EXPECT_EQ(dialog.get_checked_radio(1), 6);
    dialog.select_radio(5);
    EXPECT_EQ(dialog.get_checked_radio(1), 5);
}

TEST_F(dialog_items, thin_calls_pass_the_dialog_id_first)
{
    // The flag reads as the end: false begins the batch and true ends it.
    dialog.begin_end_move_grow(false);
    dialog.move_item(1, 2, 3);
    dialog.grow_item(1, 4, 5);
    dialog.move_grow_item(1, 1, 2, 3, 4);
    dialog.begin_end_move_grow(true);
    dialog.enable_message(0, 0);
    dialog.set_item_icon(1, 32414);
    dialog.set_item_font(1, 2);
    dialog.set_focus(3);
    dialog.redraw_item(3);
    EXPECT_EQ(changes(), (std::vector<std::string>{
                             "DGBeginMoveGrowItems(" + id + ")", "DGMoveItem(" + id + ", 1, 2, 3)",
                             "DGGrowItem(" + id + ", 1, 4, 5)", "DGMoveGrowItem(" + id + ", 1, 1, 2, 3, 4)",
                             "DGEndMoveGrowItems(" + id + ")", "DGEnableMessage(" + id + ", 0, 0, 0)",
                             "DGSetItemImageId(" + id + ", 1, 32414)", "DGSetItemFont(" + id + ", 1, 2)",
                             "DGSetFocus(" + id + ", 3)", "DGRedrawItem(" + id + ", 3)"}));
    EXPECT_EQ(dialog.get_item_image(1), 32414);
}

TEST_F(dialog_items, append_item_answers_the_new_number)
{
    // The plain dialog has six items, so the next numbers are 7 and 8; the last four arguments are
    // left, top, width and height.
    EXPECT_EQ(dialog.append_item(13, 0, 0, 1, 2, 3, 4), 7);
    EXPECT_EQ(dialog.append_item(1, 1, 0, 1, 2, 3, 4), 8);
    expect_rect(8, 1, 2, 3, 4);
}

TEST(dialog_format, format_real_writes_14_significant_digits)
{
    EXPECT_EQ(Archi_dialog::format_real(0.1), "0.1");
    // A third gives fourteen threes; 0.1 loses its trailing zeros, and -2.5e20, too large for 14
    // digits, switches to an exponent.
    EXPECT_EQ(Archi_dialog::format_real(1.0 / 3.0), "0.33333333333333");
    EXPECT_EQ(Archi_dialog::format_real(-2.5e20), "-2.5e+20");
}
