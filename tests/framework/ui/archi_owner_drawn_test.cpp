/*
 * Lets the scripted host paint a dialog's twirl-down header and compares the recorded GDI calls
 * with expected text, then folds a section and checks positions, sizes and visibility. The dialog
 * under test paints from public settings that a test changes between paintings. Each painting is a
 * queued action that is run once, after which the calls are read from the item's state. The host's
 * error list serves as the check for leftover drawing objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "win/gdi.h"

using namespace Archi_frame;
using namespace dialog_testing;

namespace
{
constexpr std::int16_t header_item = 6;

// Paints item 6 as a twirl-down header with the settings of the test.
class twirl_dialog : public recording_dialog
{
  public:
    explicit twirl_dialog(journal& log) : recording_dialog(log, "twirl", lists_dialog, false) {}
    std::int16_t on_item_draw(std::int16_t item, std::intptr_t data) override
    {
        // The small header takes neither an icon nor the no-triangle setting, so those two have no
        // effect while small is set.
        if (small)
            draw_twirl_subheader(data, expanded, highlighted, disabled, text);
        else
            draw_twirl_header(data, expanded, highlighted, disabled, text, icon, no_triangle);
        return item;
    }
    bool small = false, expanded = true, highlighted = false, disabled = false, no_triangle = false;
    std::string text = "Layers";
    std::int16_t icon = 32720;
};

class owner_drawn : public dialog_test
{
  protected:
    void SetUp() override
    {
        dialog_test::SetUp();
        ASSERT_TRUE(dialog.open_modeless(false));
    }
    void TearDown() override
    {
        dialog.close_modeless();
        dialog_test::TearDown();
    }
    // The host paints the header; answers the drawing calls it recorded.
    std::vector<std::string> paint()
    {
        vqhost::dg_action action;
        action.what = vqhost::dg_action::kind::paint;
        action.item = header_item;
        vqhost::dg_push_action(action);
        // This must be EXPECT: the ASSERT macros return without a value and so do not compile in a
        // function that returns one.
        EXPECT_TRUE(vqhost::dg_run_modeless_action(dialog.get_dialog_id()));
        return vqhost::dg_get_item_state(dialog.get_dialog_id(), header_item).paint;
    }
    // Declared before the dialog, which is constructed with a reference to it.
    journal log;
    twirl_dialog dialog{log};
};
} // namespace

TEST_F(owner_drawn, a_large_header_open_and_closed)
{
    // The order matters as much as the calls, because GDI draws with whatever is selected at that
    // moment: the brush has to come before the rounded shape, and the background colour and font
    // before the text.
    const std::vector<std::string> open = {"SelectObject(stock 8)",
                                           "SelectObject(brush 233 231 227)",
                                           "RoundRect(0, 0, 300, 24, 24, 24)",
                                           "SetBkColor(RGB 233 231 227)",
                                           "SelectObject(font)",
                                           "DrawTextExA(\"Layers\", 72, 0, 300, 14, 0)",
                                           "DrawIconEx(38, 2, icon 32720, 22, 20, brush 233 231 227, 3)",
                                           "SelectObject(stock 4)",
                                           "Polygon(16,4 25,4 21,9)",
                                           "SelectObject(stock 7)",
                                           "SelectObject(stock 0)"};
    EXPECT_EQ(paint(), open);
    dialog.expanded = false;
    std::vector<std::string> closed = open;
    // Index 8 is the triangle. Open, it points down with its tip at (21,9); closed, it points
    // right with its tip at (23,7). Nothing else may differ between the two states.
    closed[8] = "Polygon(18,2 23,7 18,12)";
    EXPECT_EQ(paint(), closed);
    EXPECT_TRUE(vqhost::dg_errors().empty()) << "no drawing object is left behind";
}

TEST_F(owner_drawn, header_variants_show_their_state)
{
    struct row
    {
        const char* what;
        bool small, expanded, highlighted, disabled, no_triangle;
        std::int16_t icon;
        std::vector<std::string> expected_calls; // each must appear
        std::vector<std::string> absent;         // none may appear (by prefix)
    };
    // Disabled wins over highlighted: the background stays at the normal colour and the text is
    // drawn twice, first shifted by one pixel to (73,1) and then at (72,0). An icon that cannot be
    // found skips just the icon call. A small closed header also gets a rectangle from 9 to 18,
    // the lower half of its height, which squares off the bottom corners.
    const std::vector<row> rows = {
        {"highlighted",
         false,
         true,
         true,
         false,
         false,
         32720,
         {"SetBkColor(RGB 246 245 244)"},
         {"GrayStringA"}},
        {"highlighted but disabled",
         false,
         true,
         true,
         true,
         false,
         32720,
         {"SetBkColor(RGB 233 231 227)", "GrayStringA(stock 0, \"Layers\", 73, 1, 42, 14)",
          "GrayStringA(stock 2, \"Layers\", 72, 0, 42, 14)",
          "DrawIconEx(38, 2, icon 32720, 22, 20, brush 233 231 227, 1)", "SelectObject(stock 2)"},
         {"DrawTextExA"}},
        {"no triangle", false, true, false, false, true, 32720, {}, {"Polygon"}},
        {"missing icon",
         false,
         true,
         false,
         false,
         false,
         4711,
         {"RoundRect(0, 0, 300, 24, 24, 24)"},
         {"DrawIconEx"}},
        {"small open",
         true,
         true,
         false,
         false,
         false,
         0,
         {"RoundRect(0, 0, 300, 18, 18, 18)", "SetBkColor(RGB 224 224 224)", "Polygon(16,4 26,4 21,9)",
          "DrawTextExA(\"Layers\", 30, 0, 150, 14, 0)"},
         {"Rectangle", "DrawIconEx"}},
        {"small closed highlighted",
         true,
         false,
         true,
         false,
         false,
         0,
         {"Rectangle(0, 9, 300, 18)", "SetBkColor(RGB 240 240 240)", "Polygon(18,2 23,7 18,12)"},
         {}},
    };
    for (const row& r : rows)
    {
        // Every setting is assigned for each row, so nothing carries over from the row before.
        dialog.small = r.small;
        dialog.expanded = r.expanded;
        dialog.highlighted = r.highlighted;
        dialog.disabled = r.disabled;
        dialog.no_triangle = r.no_triangle;
        dialog.icon = r.icon;
        const std::vector<std::string> calls = paint();
        for (const std::string& call : r.expected_calls)
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << r.what << ": " << call;
        for (const std::string& prefix : r.absent)
            for (const std::string& call : calls)
                EXPECT_NE(call.rfind(prefix, 0), 0u) << r.what << ": " << call;
    }
    EXPECT_TRUE(vqhost::dg_errors().empty()) << "every painting deletes the brush it made";
}

TEST_F(owner_drawn, a_long_header_text_is_cut_to_255_characters)
{
    dialog.text = std::string(400, 'h');
    const std::vector<std::string> calls = paint();
    // Index 5 is the text call, as in the full list for the large header.
    EXPECT_EQ(calls[5], "DrawTextExA(\"" + std::string(255, 'h') + "\", 72, 0, 300, 14, 0)");
}

TEST_F(owner_drawn, toggling_a_section_twice_restores_items_and_height)
{
    const short id = dialog.get_dialog_id();
    // Turns a rectangle into left, top, right and bottom, so that whole positions can be compared
    // and index 1 is the top edge.
    const auto rect = [&](std::int16_t item)
    {
        const Archi_rect r = dialog.get_item_rect(item);
        return std::vector<double>{r.get_start().x, r.get_start().y, r.get_end().x, r.get_end().y};
    };
    const auto before4 = rect(4), before5 = rect(5);
    std::int16_t w = 0, h = 0;
    dialog.get_size(w, h, 1);
    // Item 5 (just above header 6) is visible: the section is open and closes first.
    EXPECT_EQ(dialog.toggle_twirl_section(header_item, 50, 2, false), -50);
    EXPECT_FALSE(dialog.is_item_visible(5));
    EXPECT_TRUE(dialog.is_item_visible(4));
    EXPECT_EQ(rect(4)[1], before4[1] - 50);
    std::int16_t iw = 0, ih = 0;
    dialog.get_item_size(header_item, iw, ih);
    // The header itself shrinks from 28 to 16 when closed, yet the dialog loses exactly 50, not 50
    // plus those 12.
    EXPECT_EQ(ih, 16);
    std::int16_t w2 = 0, h2 = 0;
    dialog.get_size(w2, h2, 1);
    EXPECT_EQ(h2, h - 50);
    // Item 5 is hidden now, so the same call opens the section. Whether it is open is read from
    // that item and not stored, and the second call must undo the first completely.
    EXPECT_EQ(dialog.toggle_twirl_section(header_item, 50, 2, false), 50);
    EXPECT_EQ(rect(4), before4);
    EXPECT_EQ(rect(5), before5);
    EXPECT_TRUE(dialog.is_item_visible(5));
    dialog.get_item_size(header_item, iw, ih);
    EXPECT_EQ(ih, 28);
    dialog.get_size(w2, h2, 1);
    EXPECT_EQ(h2, h);

    // Keep size: items move and hide, the header and the dialog keep their sizes.
    vqhost::dg_clear_call_log();
    // With the last argument true the return value still reports -30, although the dialog's height
    // does not change.
    EXPECT_EQ(dialog.toggle_twirl_section(header_item, 30, 2, true), -30);
    EXPECT_TRUE(calls("DGSetDialogSize").empty());
    EXPECT_TRUE(calls("DGGrowItem(" + std::to_string(id) + ", 6").empty());
    EXPECT_FALSE(dialog.is_item_visible(5));
    // An item count of 1 shows and hides nothing.
    vqhost::dg_clear_call_log();
    dialog.toggle_twirl_section(header_item, 30, 1, true);
    EXPECT_TRUE(calls("DGShowItem").empty());
    EXPECT_TRUE(calls("DGHideItem").empty());
}
