// The notes page in a tool's settings dialog, driven as the host drives it: the host opens the
// settings dialog (the add-on's panel builds its page), shows the page, the user picks in the tree,
// the pop-up and the list and clicks the buttons, the host reports changed defaults with a change
// mask, and the dialog closes. What the defaults' user data hold afterwards is read from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "DG/tabpage.h"
#include "DG/tabpage_items.h"
#include "host/tool_settings.h"
#include "labels_session.h"

namespace
{
const std::u16string d1_wide = u"d1000000-0000-4000-8000-000000000000";
const std::string long_key = "K23456789012345678901234567890123"; // 33 characters: no GUID

std::string entry(std::string text, std::size_t width = 37)
{
    text.resize(width, '\0');
    return text;
}

class tool_settings_page : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        std::vector<note> notes = {
            {d1_wide, u"D1", u"Door, single leaf", u"Doors"}, {u"", u"D2", u"Door, double leaf", u"Doors"},
            {u"", u"W1", u"Wall, brick", u"Walls"},           {u"", u"P1", u"Profile steel", u"Walls\\Steel"},
            {u"", u"L1", u"Line dashed", u"Lines"},           {u"", u"A1", u"Everything", u"All"}};
        notes.push_back({u"", std::u16string(long_key.begin(), long_key.end()), u"Long key", u"Lines"});
        open_with_notes(notes);
        brick = attribute_with_notes(5, "Brick", {"W1"});
        steel = attribute_with_notes(11, "Steel", {"P1"});
        dashed = attribute_with_notes(3, "Dashed", {"L1"});
    }
    void TearDown() override
    {
        vqhost::tool_settings().close();
        EXPECT_TRUE(dg_errors().empty()) << dg_errors().front();
        labels_session::TearDown();
    }

    static std::int16_t attribute_with_notes(std::int32_t type, const std::string& name,
                                             const std::vector<std::string>& keys)
    {
        const std::int16_t index = vqhost::model().attributes.add(type, name);
        std::string bytes;
        for (const std::string& key : keys)
            bytes += entry(key);
        vqhost::model().attributes.find(type, index)->user_data =
            vqhost::stored_user_data{2, 0x5757, 0, bytes};
        return index;
    }

    // The tool's defaults take the record (its type and variation 0).
    template <typename Record> static void set_defaults(const Record& record)
    {
        host_element full{};
        std::memcpy(static_cast<void*>(&full), &record, sizeof record);
        vqhost::elements().defaults[{full.head.type_id, 0}].record = full;
    }
    static void set_defaults_user_data(const std::string& bytes, std::int16_t version = 2)
    {
        auto& row = vqhost::elements().defaults[{HOST_TYPE_WALL, 0}];
        row.record.head.type_id = HOST_TYPE_WALL;
        row.user_data = vqhost::stored_user_data{version, 0x5757, 0x0100000D, bytes};
    }
    static std::optional<vqhost::stored_user_data> defaults_user_data(std::int32_t type = HOST_TYPE_WALL)
    {
        const auto it = vqhost::elements().defaults.find({type, 0});
        return it != vqhost::elements().defaults.end() ? it->second.user_data : std::nullopt;
    }

    void open_page(std::int32_t type = HOST_TYPE_WALL)
    {
        ASSERT_EQ(vqhost::tool_settings().open(type, 0), NoError);
        ASSERT_NE(vqhost::tool_settings().page_id(), 0);
        vqhost::tool_settings().show_page();
    }
    static short page() { return vqhost::tool_settings().page_id(); }
    static std::size_t stores()
    {
        return std::ranges::count(vqhost::tool_settings().data()->calls(), "store");
    }

    // The user's actions on the page.
    static void act(vqhost::dg_action action)
    {
        action.page = 1;
        vqhost::dg_push_action(action);
        ASSERT_TRUE(vqhost::dg_run_modeless_action(vqhost::tool_settings().dialog_id()));
    }
    static void click(std::int16_t item)
    {
        vqhost::dg_action a;
        a.what = vqhost::dg_action::kind::click;
        a.item = item;
        act(a);
    }
    static void select(std::int16_t item, const std::vector<std::int32_t>& rows)
    {
        vqhost::dg_action a;
        a.what = vqhost::dg_action::kind::select;
        a.item = item;
        a.rows = rows;
        act(a);
    }
    static std::int32_t tree_item(const std::string& text)
    {
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(page(), 9).tree)
            if (r.text == text)
                return r.id;
        ADD_FAILURE() << "no tree item " << text;
        return 0;
    }
    static std::vector<std::string> tree_rows()
    {
        std::vector<std::string> rows;
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(page(), 9).tree)
            rows.push_back(std::string(static_cast<std::size_t>(r.depth - 1) * 2, ' ') + r.text);
        return rows;
    }
    // The attached list: "icon text" per row, "-" for the separator.
    static std::vector<std::string> list_rows()
    {
        std::vector<std::string> rows;
        for (const vqhost::dg_row_record& r : vqhost::dg_get_item_state(page(), 11).rows)
            rows.push_back(r.status == DG::ListBox::separator_status
                               ? "-"
                               : std::to_string(r.icons.empty() ? 0 : r.icons[0]) + " " + r.texts[0]);
        return rows;
    }

    std::int16_t brick = 0, steel = 0, dashed = 0;
};

TEST_F(tool_settings_page, opening_shows_the_notes_and_writes_nothing)
{
    host_wall_record wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    wall.fill_or_composite = static_cast<std::int16_t>(-brick);
    set_defaults(wall);
    set_defaults_user_data(entry("d1000000-0000-4000-8000-000000000000"));
    const vqhost::stored_user_data before = *defaults_user_data();

    open_page();
    EXPECT_EQ(stores(), 0u);
    EXPECT_EQ(defaults_user_data()->bytes, before.bytes);
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"32416 W1 - Wall, brick", "-", "32415 D1 - Door, single leaf"}));
    const vqhost::dg_item_state popup = vqhost::dg_get_item_state(page(), 5);
    std::vector<std::string> entries;
    for (const vqhost::dg_entry_record& e : popup.entries)
        entries.push_back(e.text);
    EXPECT_EQ(entries, (std::vector<std::string>{"All", "All", "Doors", "Lines", "Walls", "Walls\\Steel"}));
    EXPECT_EQ(popup.value, 1);
    EXPECT_EQ(tree_rows(),
              (std::vector<std::string>{"All", "  A1 - Everything", "Doors", "  D1 - Door, single leaf",
                                        "  D2 - Door, double leaf", "Lines", "  " + long_key + " - Long key",
                                        "  L1 - Line dashed", "Walls", "  W1 - Wall, brick", "Walls",
                                        "  Steel", "    P1 - Profile steel"}));
    // Details hidden on a fresh add-on: the button offers to show them.
    EXPECT_FALSE(DGIsItemVisible(page(), 8));
    vqhost::tool_settings().close();
    EXPECT_EQ(defaults_user_data()->bytes, before.bytes);
}

// What older releases and an emptied page stored reads back: 10-byte keys below version 2 (a cut-off
// remainder is left out), one empty entry as no notes, notes the project no longer has dropped.
TEST_F(tool_settings_page, stored_records_of_each_version_are_read_back)
{
    struct row
    {
        const char* what;
        std::int16_t version;
        std::string bytes;
        std::vector<std::string> shown;
    };
    const row rows[] = {
        {"version 1",
         1,
         entry("W1", 10) + entry("D2", 10) + "D1x",
         {"32415 D2 - Door, double leaf", "32415 W1 - Wall, brick"}},
        {"no notes", 2, std::string(37, '\0'), {}},
        {"gone from the project",
         2,
         entry("X9") + entry("d1000000-0000-4000-8000-000000000000"),
         {"32415 D1 - Door, single leaf"}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        set_defaults_user_data(r.bytes, r.version);
        open_page();
        EXPECT_EQ(list_rows(), r.shown);
        vqhost::tool_settings().close();
        EXPECT_EQ(defaults_user_data()->bytes, r.bytes) << "reading changed the stored record";
    }
}

// The defaults carry the notes an element drawn with the tool will carry: the placed elements'
// attribute rules decide, not rules of the page's own.
TEST_F(tool_settings_page, inherited_notes_follow_the_placed_elements_rules)
{
    struct row
    {
        const char* what;
        std::int32_t type;
        std::vector<std::string> shown;
    };
    host_wall_record wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    wall.fill_or_composite = static_cast<std::int16_t>(-brick);
    wall.profile = steel;
    set_defaults(wall); // a wall with a profile keeps its composite's notes too
    host_hatch_record hatch{};
    hatch.head.type_id = HOST_TYPE_HATCH;
    hatch.fill = static_cast<std::int16_t>(-brick);
    set_defaults(hatch); // a negative fill names no composite for a hatch
    host_spline_record spline{};
    spline.head.type_id = HOST_TYPE_SPLINE;
    spline.line_type = dashed;
    set_defaults(spline); // splines consult no line type
    host_arc_record arc{};
    arc.head.type_id = HOST_TYPE_ARC;
    arc.line_type = dashed;
    set_defaults(arc);
    const row rows[] = {
        {"wall", HOST_TYPE_WALL, {"32416 W1 - Wall, brick", "32520 P1 - Profile steel", "-"}},
        {"hatch", HOST_TYPE_HATCH, {}},
        {"spline", HOST_TYPE_SPLINE, {}},
        {"arc", HOST_TYPE_ARC, {"32518 L1 - Line dashed", "-"}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        open_page(r.type);
        EXPECT_EQ(list_rows(), r.shown);
        vqhost::tool_settings().close();
        EXPECT_FALSE(defaults_user_data(r.type).has_value()) << "opening stored the defaults";
    }
}

TEST_F(tool_settings_page, adding_a_category_adds_its_notes_and_removing_the_last_stores_one_empty_entry)
{
    open_page();
    select(9, {tree_item("Doors")});
    click(2);
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"32415 D1 - Door, single leaf", "32415 D2 - Door, double leaf"}));
    std::optional<vqhost::stored_user_data> stored = defaults_user_data();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->version, 2);
    EXPECT_EQ(stored->platform_sign, 0x5757);
    EXPECT_EQ(static_cast<std::uint32_t>(stored->flags), 0x0100000Du);
    // In the attached notes' order: the note without GUID first.
    EXPECT_EQ(stored->bytes, entry("D2") + entry("d1000000-0000-4000-8000-000000000000"));

    // Adding a note already attached changes nothing; a 33-character key is stored whole and
    // removed by its key.
    select(9, {tree_item("D1 - Door, single leaf"), tree_item(long_key + " - Long key")});
    click(2);
    EXPECT_EQ(defaults_user_data()->bytes,
              entry("D2") + entry(long_key) + entry("d1000000-0000-4000-8000-000000000000"));
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"32415 D1 - Door, single leaf", "32415 D2 - Door, double leaf",
                                        "32415 " + long_key + " - Long key"}));
    select(11, {1, 3});
    click(3);
    EXPECT_EQ(list_rows(), (std::vector<std::string>{"32415 D2 - Door, double leaf"}));
    EXPECT_EQ(defaults_user_data()->bytes, entry("D2"));

    select(11, {1});
    click(3);
    EXPECT_TRUE(list_rows().empty());
    EXPECT_EQ(defaults_user_data()->bytes, std::string(37, '\0'));
}

TEST_F(tool_settings_page, the_change_mask_decides_whether_the_defaults_are_stored)
{
    host_wall_record wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    wall.fill_or_composite = static_cast<std::int16_t>(-brick);
    set_defaults(wall);
    set_defaults_user_data(entry("W1") + entry("D2"));
    open_page();
    // W1 is the defaults' own as well as the composite's: it stays own.
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"32415 D2 - Door, double leaf", "32415 W1 - Wall, brick"}));

    // The user picks another composite: its notes replace the old composite's, and all are stored.
    const std::int16_t steel_wall = attribute_with_notes(5, "Steel wall", {"D1"});
    wall.fill_or_composite = static_cast<std::int16_t>(-steel_wall);
    set_defaults(wall);
    vqhost::tool_settings().defaults_changed(TBUI::element_changed | TBUI::display_only);
    EXPECT_EQ(stores(), 0u);
    EXPECT_EQ(list_rows(),
              (std::vector<std::string>{"32416 D1 - Door, single leaf", "-", "32415 D2 - Door, double leaf",
                                        "32415 W1 - Wall, brick"}));
    vqhost::tool_settings().defaults_changed(TBUI::element_changed);
    EXPECT_EQ(stores(), 1u);
    EXPECT_EQ(defaults_user_data()->bytes,
              entry("D2") + entry("W1") + entry("d1000000-0000-4000-8000-000000000000"));
}

// The first pop-up entry is "All" by its place: a category of that name filters like any other.
TEST_F(tool_settings_page, a_category_named_all_is_a_category)
{
    open_page();
    select(5, {2});
    EXPECT_EQ(tree_rows(), (std::vector<std::string>{"All", "  A1 - Everything"}));
    select(5, {6});
    EXPECT_EQ(tree_rows(), (std::vector<std::string>{"Walls", "  Steel", "    P1 - Profile steel"}));
    select(5, {1});
    EXPECT_EQ(tree_rows().size(), 13u);
}

TEST_F(tool_settings_page, details_show_the_selected_note_and_their_state_outlives_the_page)
{
    open_page();
    click(4);
    EXPECT_TRUE(DGIsItemVisible(page(), 8));
    select(9, {tree_item("D1 - Door, single leaf")});
    char text[64] = {};
    DGGetItemText(page(), 6, text, sizeof text);
    EXPECT_STREQ(text, "D1 - Door, single leaf");
    DGGetItemText(page(), 4, text, sizeof text);
    EXPECT_STREQ(text, "Detail <<");
    vqhost::tool_settings().close();

    open_page();
    EXPECT_TRUE(DGIsItemVisible(page(), 8)) << "the next page opens with the details shown";
    click(4);
    EXPECT_FALSE(DGIsItemVisible(page(), 8));
    DGGetItemText(page(), 4, text, sizeof text);
    EXPECT_STREQ(text, "Detail >>");
}

// "Notes Manager" opens the manager modally over the settings dialog: Cancel changes nothing on
// the page, OK refreshes it and stores the defaults.
TEST_F(tool_settings_page, the_notes_manager_button_stores_only_after_ok)
{
    open_page();
    for (const std::int16_t button : {2, 1}) // Cancel, then OK
    {
        vqhost::dg_action page_click;
        page_click.item = 1;
        page_click.page = 1;
        vqhost::dg_push_action(page_click);
        vqhost::dg_action manager_click;
        manager_click.item = button;
        vqhost::dg_push_action(manager_click);
        ASSERT_TRUE(vqhost::dg_run_modeless_action(vqhost::tool_settings().dialog_id()));
        EXPECT_EQ(vqhost::dg_pending_actions(), 0u);
        EXPECT_EQ(stores(), button == 2 ? 0u : 1u);
    }
    EXPECT_EQ(defaults_user_data()->bytes, std::string(37, '\0'));
}

TEST_F(tool_settings_page, closing_detaches_from_the_tool_data_object)
{
    open_page();
    EXPECT_EQ(vqhost::tool_settings().data()->observer_count(), 1u);
    vqhost::tool_ui_data* data = vqhost::tool_settings().data();
    ASSERT_EQ(vqhost::model().fire_panel_destroy(1, nullptr), NoError);
    EXPECT_EQ(data->observer_count(), 0u);
}
} // namespace
