// The full list and recently used pages of the notes palette through the loaded add-on: the tree
// of all project notes, a double-click in both labelling modes, and the recent list.
#include <cstdio>

#include "palette_session.h"

namespace
{
using kind = vqhost::dg_action::kind;
constexpr std::int16_t full_list = 1;
constexpr std::int16_t recent = 2;

class notes_list_pages : public palette_session
{
  protected:
    void open_palette()
    {
        pick_menu(palette_menu, 1);
        window = palette();
    }
    void double_click_note(const std::string& text)
    {
        act(window, full_list, kind::select, 1, {tree_item(page_of(window, full_list), 1, text)});
        act(window, full_list, kind::double_click, 1);
    }
    std::vector<std::string> recent_rows() { return list_rows(page_of(window, recent), 1); }

    std::int16_t window = 0;
};

TEST_F(notes_list_pages, the_full_list_groups_every_note_and_keeps_flat_categories_open)
{
    open_with_notes({{u"", u"X1", u"Loose", u""},
                     {u"", u"W1", u"Wall, brick", u"Walls"},
                     {u"", u"B1", u"Brick, red", u"Walls\\Brick"},
                     {u"", u"D1", u"Door", u"Doors"}});
    open_palette();
    const std::int16_t panel = page_of(window, full_list);
    EXPECT_EQ(tree_rows(panel, 1),
              (std::vector<std::string>{"1:X1 - Loose", "1:Doors", "2:D1 - Door", "1:Walls",
                                        "2:W1 - Wall, brick", "1:Walls", "2:Brick", "3:B1 - Brick, red"}));
    act(window, full_list, kind::click, 2); // open all categories: the top level only
    EXPECT_EQ(tree_rows(panel, 1),
              (std::vector<std::string>{"1:X1 - Loose", "1:Doors+", "2:D1 - Door", "1:Walls+",
                                        "2:W1 - Wall, brick", "1:Walls+", "2:Brick", "3:B1 - Brick, red"}));
    // Rebuilt, a flat category that was open is open again; the nested one's first part is not.
    project_event(0x10000);
    EXPECT_EQ(tree_rows(panel, 1),
              (std::vector<std::string>{"1:X1 - Loose", "1:Doors+", "2:D1 - Door", "1:Walls+",
                                        "2:W1 - Wall, brick", "1:Walls", "2:Brick", "3:B1 - Brick, red"}));
    act(window, full_list, kind::click, 3); // close all
    EXPECT_EQ(tree_rows(panel, 1).at(1), "1:Doors");
    EXPECT_EQ(tree_rows(panel, 1).at(3), "1:Walls");
    EXPECT_EQ(vqhost::dg_get_item_state(panel, 1).tree.at(1).icon, 32413);
    EXPECT_EQ(vqhost::dg_get_item_state(panel, 1).tree.at(2).icon, 32415);

    // A category is not a note: its double-click does nothing.
    act(window, full_list, kind::select, 1, {tree_item(panel, 1, "Doors")});
    act(window, full_list, kind::double_click, 1);
    EXPECT_TRUE(recent_rows().empty());

    // A project without notes shows an empty tree.
    close_project();
    EXPECT_TRUE(tree_rows(panel, 1).empty());
    open_project("Empty");
    pick_menu(palette_menu, 1); // hidden at the close: shown again
    act(window, full_list, kind::click, 2);
    EXPECT_TRUE(tree_rows(panel, 1).empty());
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(notes_list_pages, a_double_click_attaches_the_note_or_sets_up_an_independent_label)
{
    open_with_notes(three_notes());
    open_palette();
    const host_element_head desk = object_with_notes({"D2"});

    // Independent labels (the mode at start-up): the label tool carries the note itself.
    double_click_note("W1 - Wall, brick");
    EXPECT_EQ(host().current_tool.type_id, HOST_TYPE_LABEL);
    const std::vector<vqhost::stored_parameter> params = label_defaults();
    EXPECT_EQ(param(params, "own_keys").strings.at(0), u"W1");
    EXPECT_EQ(param(params, "own_cat").strings.at(0), u"Walls");
    EXPECT_EQ(param(params, "updateNotes").numbers.at(0), 1.0) << "set in the tool's defaults themselves";
    EXPECT_EQ(entries_of(desk), (std::vector<std::string>{"D2"})) << "no element touched";

    // Linked labels: the note goes to the selected element.
    act(window, 0, kind::set_value, 4, {}, 2);
    select({desk});
    double_click_note("D1 - Door, single leaf");
    std::vector<std::string> entries = entries_of(desk);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"D2", d1_guid}));
    EXPECT_EQ(undo_titles().back(), "Add Note to Element");

    // Both are recently used, the newest first.
    EXPECT_EQ(recent_rows(), (std::vector<std::string>{"D1 - Door, single leaf", "W1 - Wall, brick"}));
    EXPECT_EQ(vqhost::dg_get_item_state(page_of(window, recent), 1).rows.at(0).image_id, 32415);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(notes_list_pages, the_recent_list_keeps_the_fifty_used_last_newest_first)
{
    std::vector<note> many;
    char key[8];
    for (int i = 1; i <= 51; ++i)
    {
        std::snprintf(key, sizeof key, "N%02d", i);
        many.push_back({u"", vqhost::from_utf8(key).ToU16(), u"Note", u"Numbers"});
    }
    open_with_notes(many);
    open_palette();
    for (int i = 1; i <= 51; ++i)
    {
        std::snprintf(key, sizeof key, "N%02d", i);
        double_click_note(std::string(key) + " - Note");
    }
    std::vector<std::string> expected;
    for (int i = 51; i >= 2; --i)
    {
        std::snprintf(key, sizeof key, "N%02d", i);
        expected.push_back(std::string(key) + " - Note");
    }
    EXPECT_EQ(recent_rows(), expected) << "the first one used is gone";

    // Used again from the recent page, an entry moves to the top.
    act(window, recent, kind::select, 1, {3});
    act(window, recent, kind::double_click, 1);
    EXPECT_EQ(recent_rows().at(0), "N49 - Note");
    EXPECT_EQ(recent_rows().at(1), "N51 - Note");
    EXPECT_EQ(recent_rows().size(), 50u);
    // Stored as it is shown: 50 entries, oldest first.
    const vqhost::module_data_entry* stored = host().get_module_data(GS::UniString(u"Recent Data"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->version, 1);
    EXPECT_EQ(stored->bytes.substr(0, 4), std::string("\x32\x00\x00\x00", 4));
    EXPECT_EQ(stored->bytes.substr(4, 10), std::string("N02 - Note\0", 10));
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace

namespace
{
TEST_F(notes_list_pages, the_notes_manager_opened_from_the_full_list_refreshes_both_pages)
{
    open_with_notes(three_notes());
    open_palette();
    double_click_note("W1 - Wall, brick");
    double_click_note("D2 - Door, double leaf");
    act(window, 0, kind::click, 2); // the recently used page
    // In the manager the user removes W1 and closes with OK, then cancels the labels' update.
    vqhost::dg_action pick;
    pick.what = kind::select;
    pick.item = 10;
    pick.rows = {5};
    vqhost::dg_action remove;
    remove.item = 6;
    vqhost::dg_action ok;
    ok.item = 1;
    vqhost::dg_action cancel;
    cancel.item = 2;
    vqhost::dg_action open_manager;
    open_manager.page = full_list;
    open_manager.item = 4;
    for (const vqhost::dg_action& a : {open_manager, pick, remove, ok, cancel})
        vqhost::dg_push_action(a);
    EXPECT_TRUE(vqhost::dg_run_modeless_action(window));
    EXPECT_EQ(vqhost::dg_pending_actions(), 0u);

    EXPECT_EQ(tree_rows(page_of(window, full_list), 1),
              (std::vector<std::string>{"1:Doors", "2:D1 - Door, single leaf", "2:D2 - Door, double leaf"}));
    EXPECT_EQ(recent_rows(), (std::vector<std::string>{"D2 - Door, double leaf"})) << "W1 is gone";
    const vqhost::module_data_entry* stored = host().get_module_data(GS::UniString(u"Recent Data"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4)) << "the shorter list is stored";
    EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
}
} // namespace
