/*
 * Runs the Teamwork status panel against an open dialog of plain text items and checks what the
 * user would see: which items are visible, the icon and the texts. The fixture opens a dialog,
 * adds 25 items to it and sets the host's project online in Teamwork. The tests give the panel a
 * state directly, let it work the state out from the host's flags and a reservation code, or move
 * its items as the dialog grows. A panel redraws only when its state changes, so a test that needs
 * a fresh display makes a new one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "addon/addon_resources.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/teamwork_status_panel.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class empty_dialog : public Archi_dialog
{
  public:
    std::string get_name() override { return "panel test"; }
};

// The notes manager's panel: items 18 to 25 with 7 and 10 absent, icons 32701-32704.
class teamwork_panel : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bind_host(vqhost_function_table());
        vqhost::dg_reset();
        saved = get_own_resource_module();
        set_own_resource_module(resources.module);
        ASSERT_TRUE(dialog.open_modeless(false));
        id = dialog.get_dialog_id();
        // Items are numbered from 1, so 25 of them bring 18 to 25 into being. They all start at
        // (0, 0) and 100 wide, which the growth test counts on.
        for (int i = 1; i <= 25; ++i)
            dialog.append_item(DG_ITEM_STATICTEXT, 0, 0, 0, 0, 100, 20);
        vqhost::model().project = vqhost::project_state();
        vqhost::model().project.open = true;
        vqhost::model().project.teamwork = true;
        vqhost::model().project.teamwork_connected = true;
        vqhost::model().project.teamwork_online = true;
    }
    void TearDown() override
    {
        dialog.close_modeless();
        vqhost::model().project = vqhost::project_state();
        set_own_resource_module(saved);
        vqhost::dg_reset();
    }
    // The ten numbers are the panel's items 1 to 10 in order, with 0 for an absent one. Offset 100
    // picks the German string list, 32531.
    teamwork_status_panel make(std::int16_t offset = 0) const
    {
        return teamwork_status_panel(id, {18, 19, 20, 21, 22, 23, 0, 24, 25, 0}, 32701, 32702, 32703, 32704,
                                     static_cast<std::int16_t>(32431 + offset));
    }
    std::set<int> shown() const
    {
        std::set<int> items;
        for (int i = 18; i <= 25; ++i)
            if (DGIsItemVisible(id, static_cast<short>(i)) == 1)
                items.insert(i);
        return items;
    }
    std::string text(short item) const
    {
        char buffer[256] = {};
        DGGetItemText(id, item, buffer, sizeof(buffer));
        return buffer;
    }

    addon_resources resources;
    GSResModule saved = InvalidResModule;
    empty_dialog dialog;
    short id = 0;
};
} // namespace

// The German list holds the English texts, as the notes manager's Teamwork block does.
TEST_F(teamwork_panel, every_state_shows_its_items_icon_and_texts_the_same_in_english_and_german)
{
    struct row
    {
        std::int32_t state;
        std::string name;
        bool editable;
        std::set<int> items;
        short icon;
        short text_item_1;
        const char* text_1;
        short text_item_2;
        const char* text_2;
    };
    // Item 18 carries the icon. States 3 and 8 look the same, state 4 names the member when a name
    // is given, and state 1 hides everything, item 21 too.
    const std::vector<row> rows = {
        {2, "", false, {18, 19, 21, 22, 24}, 32701, 19, "Free for Reservation", 0, ""},
        {3, "", true, {18, 19, 21, 22, 25}, 32702, 19, "Editable", 0, ""},
        {8, "", true, {18, 19, 21, 22, 25}, 32702, 19, "Editable", 0, ""},
        {4, "", false, {18, 20, 21, 22, 23}, 32703, 20, "Reserved", 23, "by another member"},
        {4, "Ann", false, {18, 20, 21, 22, 23}, 32703, 20, "Reserved", 23, "by Ann"},
        {5, "", false, {18, 19, 21, 22}, 32704, 19, "No Access Right", 0, ""},
        {6, "", false, {18, 20, 21, 22, 23}, 32704, 20, "Not Accessible", 23, "You are offline"},
        {1, "", true, {}, 0, 0, "", 0, ""},
    };
    for (const bool german : {false, true})
        for (const row& r : rows)
        {
            // A new panel for each row, because two rows in turn have state 4 and the second would
            // otherwise not be drawn.
            teamwork_status_panel panel = make(german ? 100 : 0);
            // Clears the icon left by the row before; state 1 sets none and is expected to read 0.
            DGSetItemImageId(id, 18, 0);
            EXPECT_EQ(panel.set_state(r.state, r.name), r.editable) << r.state;
            const std::string what = std::to_string(r.state) + (german ? " de" : " en") + " " + r.name;
            EXPECT_EQ(shown(), r.items) << what;
            EXPECT_EQ(DGGetItemImageId(id, 18), r.icon) << what;
            if (r.text_item_1 != 0)
            {
                EXPECT_EQ(text(r.text_item_1), r.text_1) << what;
            }
            if (r.text_item_2 != 0)
            {
                EXPECT_EQ(text(r.text_item_2), r.text_2) << what;
            }
        }
}

TEST_F(teamwork_panel, the_display_changes_only_with_the_state)
{
    teamwork_status_panel panel = make();
    EXPECT_FALSE(panel.set_state(4, "Ann"));
    EXPECT_EQ(text(23), "by Ann");
    // A new name alone does not count as a change: state 4 is already shown, so Bob does not
    // appear.
    EXPECT_FALSE(panel.set_state(4, "Bob"));
    EXPECT_EQ(text(23), "by Ann");
    EXPECT_TRUE(panel.set_state(7, ""));
    EXPECT_EQ(text(23), "by Ann") << "state 7 changes nothing on screen";
    EXPECT_TRUE(panel.set_state(42, ""));
    // A name with a conversion in it is shown as it is.
    EXPECT_FALSE(panel.set_state(4, "%s%n%d"));
    EXPECT_EQ(text(23), "by %s%n%d");
    panel.hide_all();
    // hide_all leaves the panel in state 7, not in the state 4 it had shown.
    EXPECT_EQ(panel.get_state(), 7);
    EXPECT_EQ(shown(), (std::set<int>{21})) << "item 4 is left as it was";
    // A copy starts over: its first state always shows.
    teamwork_status_panel copy(panel);
    EXPECT_EQ(copy.get_state(), 0);
}

TEST_F(teamwork_panel, update_reads_the_host_and_the_reservation_code)
{
    struct row
    {
        bool connected, online;
        std::int32_t code;
        std::int32_t state;
    };
    // Codes 0 to 4 give the state one higher, and code 7 gives 2. The host's flags go first:
    // offline gives 6 even for codes 2 and 3, and online but not connected gives 1 where code 2
    // alone would give 3.
    for (const row& r : {row{true, true, 0, 1}, row{true, true, 1, 2}, row{true, true, 2, 3},
                         row{true, true, 3, 4}, row{true, true, 4, 5}, row{true, true, 7, 2},
                         row{false, true, 2, 1}, row{false, false, 2, 6}, row{true, false, 3, 6}})
    {
        vqhost::model().project.teamwork_connected = r.connected;
        vqhost::model().project.teamwork_online = r.online;
        teamwork_status_panel panel = make();
        panel.update(r.code, {GS::UniString(u"Ann")});
        EXPECT_EQ(panel.get_state(), r.state) << r.connected << r.online << r.code;
    }
    vqhost::model().project.teamwork_connected = true;
    vqhost::model().project.teamwork_online = true;
    teamwork_status_panel panel = make();
    panel.update(3, {GS::UniString(u"Zo\u00eb")});
    // The UTF-16 name comes out in a one-byte encoding, where the last letter is 0xEB.
    EXPECT_EQ(text(23), "by Zo\xeb");

    // Dialog id 0 means no dialog: update answers true, calls nothing in the dialog manager and
    // keeps state 0, though code 3 gives state 4 in an open one.
    teamwork_status_panel closed(0, {18, 19, 20, 21, 22, 23, 0, 24, 25, 0}, 1, 2, 3, 4, 32431);
    vqhost::dg_clear_call_log();
    EXPECT_TRUE(closed.update(3, {}));
    EXPECT_TRUE(vqhost::dg_call_log().empty());
    EXPECT_EQ(closed.get_state(), 0);
}

TEST_F(teamwork_panel, items_follow_the_dialog_growth)
{
    const auto rect = [&](short item)
    {
        short l = 0, t = 0, r = 0, b = 0;
        DGGetItemRect(id, item, &l, &t, &r, &b);
        // Left, top and width; an item that has not been moved reads {0, 0, 100}.
        return std::vector<short>{l, t, static_cast<short>(r - l)};
    };
    make().move_items(30, 10);
    EXPECT_EQ(rect(18), (std::vector<short>{0, 10, 100}));
    EXPECT_EQ(rect(19), (std::vector<short>{0, 10, 130}));
    EXPECT_EQ(rect(22), (std::vector<short>{30, 10, 100})) << "item 5 moves right";
    EXPECT_EQ(rect(24), (std::vector<short>{30, 10, 100})) << "with item 5: moved";
    // Uses items 1 to 10, which the first panel has not moved. Position 5 is 0 here, so the item
    // in position 8 keeps its left edge and grows from 100 to 130.
    teamwork_status_panel without_5(id, {1, 2, 3, 4, 0, 6, 7, 8, 9, 10}, 1, 2, 3, 4, 32431);
    without_5.move_items(30, 10);
    EXPECT_EQ(rect(8), (std::vector<short>{0, 10, 130})) << "without item 5: widened";
}
