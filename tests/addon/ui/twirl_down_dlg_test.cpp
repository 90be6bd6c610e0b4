// The twirl-down dialog on a dialog of three sections, driven as the host drives a modeless window:
// the closed sections start collapsed, a header click toggles its section, and a section that grows
// the dialog past its monitor folds the other open sections, the last first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "GS/resources.h"
#include "addon/ui/twirl_down_dlg.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "host/api.h"

namespace
{
// Sections A (header 9), B (header 6) and C (header 3): each header has its content one below it
// and its icon one above it; item 1 lies below every section.
const char sections_rc[] = "DLG 32750 \"Sections\" 300 400\n"
                           "ITEM 1 1 10 370 80 20 \"OK\"\n"       // 1
                           "ITEM 13 0 10 300 280 60 \"C text\"\n" // 2
                           "ITEM 17 0 10 276 280 24 \"\"\n"       // 3 header C
                           "ITEM 16 32751 48 278 22 20 \"\"\n"    // 4 icon C
                           "ITEM 13 0 10 196 280 80 \"B text\"\n" // 5
                           "ITEM 17 0 10 172 280 24 \"\"\n"       // 6 header B
                           "ITEM 16 32751 48 174 22 20 \"\"\n"    // 7 icon B
                           "ITEM 13 0 10 72 280 100 \"A text\"\n" // 8
                           "ITEM 17 0 10 48 280 24 \"\"\n"        // 9 header A
                           "ITEM 16 32751 48 50 22 20 \"\"\n"     // 10 icon A
                           "END\n";
// The size leaves out the literal's terminating zero, which is not part of the resource text.
const vq_embedded_file sections_files[] = {
    {"en/sections.rc", reinterpret_cast<const unsigned char*>(sections_rc), sizeof(sections_rc) - 1}};

// Item numbers run from the bottom of the dialog to the top, so the topmost section has the
// highest header number.
constexpr std::int16_t header_a = 9, header_b = 6, header_c = 3;

class sections_dialog : public twirldown_dialog
{
  public:
    // Sections are added from top to bottom. The heights 100, 80 and 60 are those of the content
    // items 8, 5 and 2 in the resource, and the expected dialog heights below are 400 less the
    // heights of the folded sections.
    sections_dialog(bool small, bool open_a, bool open_b, bool open_c) : twirldown_dialog(32750, small)
    {
        add_section(header_a, open_a, 100, 32751, "Alpha");
        add_section(header_b, open_b, 80, 32751, "Beta");
        add_section(header_c, open_c, 60, 32751, "Gamma");
    }
    std::string get_name() override { return "Sections"; }
    void on_init(std::intptr_t data) override
    {
        // The header is disabled before the base class initialises, so that its state is already
        // in place when the sections get their first fold.
        if (disable_a)
            disable_item(header_a);
        twirldown_dialog::on_init(data);
    }
    // Has to be set before the dialog is opened, since on_init reads it.
    bool disable_a = false;
};

// Makes the test's own resource module the one the framework loads dialogs from, and puts the
// former one back afterwards.
class twirl_down_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::dg_reset();
        module = RSRegisterModule("twirl-test.apx", sections_files, 1);
        // The module in use before is kept so that TearDown can restore it for tests that follow.
        saved = Archi_frame::get_own_resource_module();
        Archi_frame::set_own_resource_module(module);
    }
    void TearDown() override
    {
        // The monitors chosen by a folding test are taken back so that they do not carry over to
        // the next test.
        vqhost::dg_set_monitors({});
        // The former module is put back before this one is unregistered, so the framework is not
        // left with a module that is gone.
        Archi_frame::set_own_resource_module(saved);
        RSUnregisterModule(module);
        // Errors are read before the reset below. The message is evaluated only when the
        // expectation fails, so front() is not called on an empty list.
        EXPECT_TRUE(vqhost::dg_errors().empty()) << vqhost::dg_errors().front();
        vqhost::dg_reset();
    }
    // Queues a click on the item and lets the modeless dialog handle that one action. The fatal
    // assertion needs a void function and leaves this helper alone, not the calling test.
    static void click(sections_dialog& dialog, std::int16_t item)
    {
        vqhost::dg_action action;
        action.item = item;
        vqhost::dg_push_action(action);
        ASSERT_TRUE(vqhost::dg_run_modeless_action(dialog.get_dialog_id()));
    }
    static std::int16_t height_of(const sections_dialog& dialog)
    {
        std::int16_t width = 0, height = 0;
        // The cast is there because get_size cannot be called on a const dialog; the helper merely
        // reads the size.
        const_cast<sections_dialog&>(dialog).get_size(width, height, 1);
        return height;
    }
    // Gives the item's top edge inside the dialog, the same measure as the second coordinate in
    // the resource text.
    static std::int16_t item_top(const sections_dialog& dialog, std::int16_t item)
    {
        short left = 0, top = 0, right = 0, bottom = 0;
        DGGetItemRect(dialog.get_dialog_id(), item, &left, &top, &right, &bottom);
        return top;
    }
    static std::int16_t header_height(const sections_dialog& dialog, std::int16_t header)
    {
        std::int16_t width = 0, height = 0;
        dialog.get_item_size(header, width, height);
        return height;
    }

    GSResModule module = InvalidResModule;
    GSResModule saved = InvalidResModule;
};

TEST_F(twirl_down_test, a_closed_section_starts_collapsed_and_a_header_click_toggles_its_section)
{
    sections_dialog dialog(false, true, false, true);
    ASSERT_TRUE(dialog.open_modeless(false));
    // B starts closed, so its 80 pixels of content are taken off: 400 - 80 = 320.
    EXPECT_EQ(dialog.get_height_change(), -80);
    EXPECT_EQ(height_of(dialog), 320);
    EXPECT_FALSE(dialog.is_item_visible(5));
    // The resource gives every header 24 pixels; a collapsed one shrinks to 16 and an expanded one
    // grows to 28, without any effect on the dialog's height.
    EXPECT_EQ(header_height(dialog, header_b), 16);
    EXPECT_EQ(item_top(dialog, 1), 370 - 80) << "the items below B move up";
    EXPECT_EQ(item_top(dialog, 8), 72) << "the items above B stay";
    for (std::int16_t icon : {4, 7, 10})
        EXPECT_FALSE(dialog.is_item_visible(icon)) << icon;

    click(dialog, header_a);
    // The height change covers the last action only. It is -100 for A, while item 1 has moved up
    // by both folds, 80 + 100 = 180, and the dialog is down to 400 - 180 = 220.
    EXPECT_EQ(dialog.get_height_change(), -100);
    EXPECT_FALSE(dialog.is_section_open(header_a));
    EXPECT_FALSE(dialog.is_item_visible(8));
    EXPECT_EQ(height_of(dialog), 220);
    EXPECT_EQ(item_top(dialog, 1), 370 - 180);

    click(dialog, header_a);
    EXPECT_EQ(dialog.get_height_change(), 100);
    EXPECT_TRUE(dialog.is_section_open(header_a));
    EXPECT_TRUE(dialog.is_item_visible(8));
    EXPECT_EQ(header_height(dialog, header_a), 28);
    EXPECT_EQ(height_of(dialog), 320);

    // Any other item is the dialog's default: nothing folds.
    click(dialog, 1);
    // An action that folds nothing sets the change back to 0; the 100 of the click before does not
    // linger.
    EXPECT_EQ(dialog.get_height_change(), 0);
    EXPECT_EQ(height_of(dialog), 320);
    dialog.close_modeless();
}

TEST_F(twirl_down_test, an_open_section_with_a_disabled_header_starts_collapsed_yet_counts_as_open)
{
    sections_dialog dialog(false, true, true, true);
    dialog.disable_a = true;
    ASSERT_TRUE(dialog.open_modeless(false));
    EXPECT_EQ(dialog.get_height_change(), -100);
    EXPECT_FALSE(dialog.is_item_visible(8));
    // The open state and what is visible differ here: the section keeps its open mark although its
    // content is hidden.
    EXPECT_TRUE(dialog.is_section_open(header_a));
    dialog.close_modeless();
}

TEST_F(twirl_down_test, small_headers_fold_their_items_without_resizing_the_dialog_or_the_header)
{
    sections_dialog dialog(true, true, false, true);
    ASSERT_TRUE(dialog.open_modeless(false));
    // With small headers the change is still reported, so the owner can read it, but the dialog
    // keeps its 400 pixels and the header its 24.
    EXPECT_EQ(dialog.get_height_change(), -80);
    EXPECT_EQ(height_of(dialog), 400);
    EXPECT_EQ(header_height(dialog, header_b), 24);
    EXPECT_TRUE(dialog.is_item_visible(7)) << "small headers have no icon item to hide";
    click(dialog, header_b);
    EXPECT_EQ(dialog.get_height_change(), 80);
    EXPECT_TRUE(dialog.is_item_visible(5));
    EXPECT_EQ(height_of(dialog), 400);
    dialog.close_modeless();
}

// Expanding C grows the dialog from 340 to 400 pixels; the fit test wants 70 pixels to spare.
struct fold_case
{
    // The monitor's height is the input; the other fields are what is expected after C was
    // expanded: which sections are still open, the dialog's height and its top edge.
    std::int16_t monitor_height;
    bool a_open, b_open;
    std::int16_t height, top;
};

class twirl_down_folding : public twirl_down_test, public ::testing::WithParamInterface<fold_case>
{
};

TEST_P(twirl_down_folding, a_section_too_tall_for_the_monitor_folds_the_last_open_sections_first)
{
    const fold_case& c = GetParam();
    // The monitor is set before the dialog opens. Its rectangle starts at (0, 0), so its height is
    // also its lower edge.
    vqhost::dg_set_monitors({{0, 0, 1920, c.monitor_height}});
    sections_dialog dialog(false, true, true, false);
    ASSERT_TRUE(dialog.open_modeless(false));
    // Before the click C is closed: 400 - 60 = 340.
    ASSERT_EQ(height_of(dialog), 340);
    click(dialog, header_c);
    EXPECT_TRUE(dialog.is_section_open(header_c));
    EXPECT_TRUE(dialog.is_item_visible(2));
    EXPECT_EQ(dialog.is_section_open(header_a), c.a_open);
    EXPECT_EQ(dialog.is_item_visible(8), c.a_open);
    EXPECT_EQ(dialog.is_section_open(header_b), c.b_open);
    EXPECT_EQ(dialog.is_item_visible(5), c.b_open);
    EXPECT_EQ(height_of(dialog), c.height);
    // The change is the sum of the expansion and the folds it caused: with B and A folded it is 60
    // - 80 - 100 = -120, which is 220 - 340.
    EXPECT_EQ(dialog.get_height_change(), c.height - 340);
    std::int16_t x = 0, y = 0;
    dialog.get_position(x, y, 1, 0);
    // At 440 pixels, 400 + 70 does not fit; without B it is 320 + 70 = 390, which does, and the
    // top moves to 440 - 390 = 50. At 380 the 390 are still too many, so A folds too and the top
    // becomes 380 - 220 - 70 = 90. At 200 even 220 + 70 is too tall and the dialog stays at 100.
    EXPECT_EQ(y, c.top);
    dialog.close_modeless();
}

INSTANTIATE_TEST_SUITE_P(monitors, twirl_down_folding,
                         ::testing::Values(fold_case{1080, true, true, 400, 100}, // fits as it is
                                           fold_case{440, true, false, 320, 50},  // B folds, then it moves up
                                           fold_case{380, false, false, 220, 90}, // B, then A
                                           fold_case{200, false, false, 220, 100})); // nothing left: too tall

TEST_F(twirl_down_test, folding_never_opens_a_section_that_started_collapsed_behind_a_disabled_header)
{
    vqhost::dg_set_monitors({{0, 0, 1920, 280}});
    sections_dialog dialog(false, true, true, false);
    dialog.disable_a = true;
    ASSERT_TRUE(dialog.open_modeless(false));
    // A is collapsed behind its disabled header and C is closed: 400 - 100 - 60 = 240.
    ASSERT_EQ(height_of(dialog), 240);
    // C makes it 300, and 300 + 70 exceeds 280, so B folds to 220. As 220 + 70 = 290 is still too
    // tall, A is next by its open mark; it is already collapsed, and toggling it would add its 100
    // pixels instead of taking them off.
    click(dialog, header_c);
    EXPECT_FALSE(dialog.is_section_open(header_b));
    EXPECT_FALSE(dialog.is_item_visible(8)) << "A stays collapsed";
    EXPECT_TRUE(dialog.is_section_open(header_a));
    EXPECT_EQ(height_of(dialog), 220);
    dialog.close_modeless();
}

TEST_F(twirl_down_test, a_header_paints_its_title_icon_and_state)
{
    sections_dialog dialog(false, true, false, true);
    ASSERT_TRUE(dialog.open_modeless(false));
    // Sends a paint action for the header and returns the drawing calls recorded for it. It checks
    // with EXPECT because a fatal assertion cannot be used in a function that returns a value.
    const auto paint = [&](std::int16_t header)
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::paint;
        action.item = header;
        vqhost::dg_push_action(action);
        EXPECT_TRUE(vqhost::dg_run_modeless_action(dialog.get_dialog_id()));
        return vqhost::dg_get_item_state(dialog.get_dialog_id(), header).paint;
    };
    // Looks for the exact call among all recorded ones, so other drawing calls and their order do
    // not matter.
    const auto has = [](const std::vector<std::string>& calls, const std::string& call)
    { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    const std::vector<std::string> open = paint(header_a);
    EXPECT_TRUE(has(open, "DrawTextExA(\"Alpha\", 72, 0, 300, 14, 0)"));
    // With y growing downwards these points make a triangle that points down; the collapsed one
    // below points right. The title's rectangle is the same in both states although the headers
    // differ in height.
    EXPECT_TRUE(has(open, "Polygon(16,4 25,4 21,9)")) << "expanded";
    const std::vector<std::string> closed = paint(header_b);
    EXPECT_TRUE(has(closed, "DrawTextExA(\"Beta\", 72, 0, 300, 14, 0)"));
    EXPECT_TRUE(has(closed, "Polygon(18,2 23,7 18,12)")) << "collapsed";
    dialog.close_modeless();
}
} // namespace

namespace
{
// The dialog lies at (100, 100) on the screen; a point of an item is the screen point less that.
void mouse_over(std::int16_t x, std::int16_t y)
{
    // The sums are of type int, hence the casts back to 16 bits.
    vqhost::dg_set_mouse_position(static_cast<std::int16_t>(100 + x), static_cast<std::int16_t>(100 + y));
    // The dialog gets to notice the new mouse position in the idle call; moving the mouse alone is
    // not enough.
    vqhost::dg_idle();
}

TEST_F(twirl_down_test, the_header_under_the_mouse_shows_its_icon_until_the_mouse_leaves)
{
    sections_dialog dialog(false, true, true, true);
    ASSERT_TRUE(dialog.open_modeless(false));
    // All sections are open, so the places in the resource text hold: header A covers y from 48 to
    // 72 and header B from 172 to 196.
    mouse_over(150, 60); // header A
    EXPECT_EQ(dialog.get_hot_header(), header_a);
    EXPECT_TRUE(dialog.is_item_visible(10));
    // The icon, from (48, 50) to (70, 72), became visible with the move before and now lies under
    // the mouse itself. If it did not count as its header, it would be hidden again as soon as the
    // mouse reached it.
    mouse_over(60, 60); // the icon of A counts as its header
    EXPECT_EQ(dialog.get_hot_header(), header_a);
    EXPECT_TRUE(dialog.is_item_visible(10));

    mouse_over(150, 184); // header B
    EXPECT_EQ(dialog.get_hot_header(), header_b);
    EXPECT_FALSE(dialog.is_item_visible(10));
    EXPECT_TRUE(dialog.is_item_visible(7));

    mouse_over(150, 120); // A's text: no header
    // The value is the item under the mouse, whether or not it is a header; here it is A's
    // content, and no icon is shown for it.
    EXPECT_EQ(dialog.get_hot_header(), 8);
    EXPECT_FALSE(dialog.is_item_visible(7));

    vqhost::dg_mouse_away();
    vqhost::dg_idle();
    // 0 stands for no item under the mouse.
    EXPECT_EQ(dialog.get_hot_header(), 0);
    for (std::int16_t icon : {4, 7, 10})
        EXPECT_FALSE(dialog.is_item_visible(icon)) << icon;

    // A disabled header is not highlighted.
    dialog.disable_item(header_b);
    mouse_over(150, 184);
    EXPECT_FALSE(dialog.is_item_visible(7));
    dialog.close_modeless();
}

TEST_F(twirl_down_test, small_headers_have_no_icon_to_show)
{
    sections_dialog dialog(true, true, true, true);
    ASSERT_TRUE(dialog.open_modeless(false));
    mouse_over(150, 60);
    EXPECT_EQ(dialog.get_hot_header(), header_a);
    // Compare the large headers, whose icons start hidden: here the item is visible from the start
    // and hovering does not change it.
    EXPECT_TRUE(dialog.is_item_visible(10)) << "the item above a small header is not its icon";
    mouse_over(60, 60);
    EXPECT_EQ(dialog.get_hot_header(), header_a) << "the first visible item there is the header";
    dialog.close_modeless();
}
} // namespace
