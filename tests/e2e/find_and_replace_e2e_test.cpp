// "Find & Replace Keys..." as the user works it: the window opened from the menu, the counts on
// selection changes, the trees and key fields, Find, Replace, and Find & Replace All over each
// choice of windows with the layers and the front window given back, also when a failure ends it.
#include <cstring>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "host/api_attributes.h"
#include "host/cut_planes.h"
#include "host/navigator.h"
#include "host/project_attributes.h"
#include "labels_session.h"

namespace
{
using vqhost::dg_action;
using vqhost::stored_parameter;

class find_and_replace_e2e : public labels_session
{
  protected:
    void SetUp() override
    {
        labels_session::SetUp();
        open_with_notes(three_notes());
        hidden_layer = host().attributes.add_layer("Hidden", HOST_LAYER_HIDDEN);
        locked_layer = host().attributes.add_layer("Locked", HOST_LAYER_LOCKED);
    }

    // A key-form notes label of the current database showing `keys` (D1 by its GUID).
    host_element_head label(const std::vector<std::u16string>& keys, std::int16_t layer = 1,
                            std::int16_t story = 0, std::vector<stored_parameter> more = {})
    {
        const auto n = static_cast<std::int32_t>(keys.size());
        std::vector<std::u16string> guids;
        for (const std::u16string& k : keys)
            guids.push_back(k == u"D1" ? u"d1000000-0000-4000-8000-000000000000" : u"");
        std::vector<stored_parameter> changes = {
            stored_parameter::text_array("Keys", n, 1, keys),
            stored_parameter::text_array("Guids", n, 1, guids),
            stored_parameter::text_array("Descriptions", n, 7, std::vector<std::u16string>(keys.size() * 7)),
            stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, n, 1,
                                           std::vector<double>(keys.size(), 1)),
        };
        changes.insert(changes.end(), more.begin(), more.end());
        host_label_record settings{};
        settings.head.layer = layer;
        settings.head.story = story;
        return place_notes_label(label_part, changes, &settings);
    }
    // The label's keys, read from wherever it lies.
    std::vector<std::u16string> keys_of(const host_element_head& head)
    {
        for (const vqhost::element_database& db : vqhost::elements().databases)
            for (const vqhost::element_entry* e : db.live())
                if (vqhost::same_guid(e->record.head.guid, head.guid))
                    return param(params_of(e), "Keys").strings;
        ADD_FAILURE() << "no such label";
        return {};
    }

    std::int16_t open_window()
    {
        EXPECT_EQ(pick_menu("Vantrel/Quillmarks", "Find & Replace Keys..."), NoError);
        for (const vqhost::dg_dialog_record& d : dialogs())
            if (d.resource_id == 32405 && d.moment == "opened")
                return d.dialog_id;
        ADD_FAILURE() << "the window did not open";
        return 0;
    }
    // Plays the user's actions on the open window, one after the other.
    void play(std::int16_t window, const std::vector<dg_action>& actions)
    {
        for (const dg_action& a : actions)
        {
            vqhost::dg_push_action(a);
            EXPECT_TRUE(vqhost::dg_run_modeless_action(window));
        }
    }
    static dg_action typed(std::int16_t item, const std::string& text)
    {
        dg_action a;
        a.what = dg_action::kind::set_text;
        a.item = item;
        a.text = text;
        return a;
    }
    static dg_action click(std::int16_t item)
    {
        dg_action a;
        a.item = item;
        return a;
    }
    static dg_action chosen(std::int16_t item, std::vector<std::int32_t> rows)
    {
        dg_action a;
        a.what = dg_action::kind::select;
        a.item = item;
        a.rows = std::move(rows);
        return a;
    }
    static std::string item_text(std::int16_t window, std::int16_t item)
    {
        char buffer[256] = {};
        DGGetItemText(window, item, buffer, sizeof buffer);
        return buffer;
    }
    // The tree item of a tree whose text starts with `prefix`.
    static std::int32_t tree_item(std::int16_t window, std::int16_t tree, const std::string& prefix)
    {
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(window, tree).tree)
            if (r.text.rfind(prefix, 0) == 0)
                return r.id;
        ADD_FAILURE() << "no tree item " << prefix;
        return -1;
    }
    void select_and_tell(const std::vector<host_element_head>& heads)
    {
        select(heads);
        ASSERT_EQ(host().fire_selection_change(heads.empty() ? host_neig{} : vqhost::neig_of(heads.front())),
                  NoError);
    }
    std::vector<std::uint16_t> layer_flags()
    {
        return {host().attributes.flags_of(HOST_ATTR_LAYER, 1),
                host().attributes.flags_of(HOST_ATTR_LAYER, hidden_layer),
                host().attributes.flags_of(HOST_ATTR_LAYER, locked_layer)};
    }

    std::int16_t hidden_layer = 0;
    std::int16_t locked_layer = 0;
};

TEST_F(find_and_replace_e2e, the_menu_opens_one_window_with_its_choices_trees_and_counts)
{
    const host_element_head editable = label({u"D2"});
    const host_element_head locked = label({u"W1"});
    vqhost::elements().find(locked.guid)->locked = true;
    host_element wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    vqhost::elements().place(wall);

    const std::int16_t window = open_window();
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Replace Keys"});
    EXPECT_TRUE(undo().back().closed);
    std::vector<std::string> choices;
    for (const vqhost::dg_entry_record& e : vqhost::dg_get_item_state(window, 13).entries)
        choices.push_back(e.text);
    // No layout in front: no "Current Layout's Views".
    EXPECT_EQ(choices, (std::vector<std::string>{"Current View", "All Plans", "All Sections/Elevations",
                                                 "All Details", "All Views"}));
    for (std::int16_t tree : {6, 7})
    {
        std::vector<std::pair<int, std::string>> rows;
        for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(window, tree).tree)
            rows.emplace_back(r.depth, r.text);
        EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{1, "Doors"},
                                                                  {2, "D1 - Door, single leaf"},
                                                                  {2, "D2 - Door, double leaf"},
                                                                  {1, "Walls"},
                                                                  {2, "W1 - Wall, brick"}}));
    }
    EXPECT_EQ(item_text(window, 17), "0");

    // Notes labels among the selection, and of those the editable ones.
    select_and_tell({editable, locked, wall.head});
    EXPECT_EQ(item_text(window, 17), "2");
    EXPECT_EQ(item_text(window, 18), "1");
    select_and_tell({});
    EXPECT_EQ(item_text(window, 17), "0");

    // Picked again, the window comes to the front: no second one.
    open_window();
    int opened = 0;
    for (const vqhost::dg_dialog_record& d : dialogs())
        opened += d.resource_id == 32405 && d.moment == "opened";
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_e2e, keys_typed_or_picked_fill_the_other_side)
{
    const std::int16_t window = open_window();
    // Typed keys select their notes (key, comma, space, key); the category opens to show them.
    play(window, {typed(9, "D2, W1")});
    std::vector<std::string> selected;
    for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(window, 7).tree)
        if (r.selected)
            selected.push_back(r.text);
    EXPECT_EQ(selected, (std::vector<std::string>{"D2 - Door, double leaf", "W1 - Wall, brick"}));
    for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(window, 7).tree)
    {
        if (r.depth == 1)
        {
            EXPECT_TRUE(r.expanded) << r.text;
        }
    }
    // Typed as key, space, comma: the first piece keeps its space and names no key.
    play(window, {typed(9, "D2 ,D1")});
    selected.clear();
    for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(window, 7).tree)
        if (r.selected)
            selected.push_back(r.text);
    EXPECT_EQ(selected, std::vector<std::string>{"D1 - Door, single leaf"});
    // Picked notes write their keys; a category item adds nothing.
    play(window, {chosen(7, {tree_item(window, 7, "Doors"), tree_item(window, 7, "D1"),
                             tree_item(window, 7, "W1")})});
    EXPECT_EQ(item_text(window, 9), "D1, W1");
    play(window, {chosen(6, {tree_item(window, 6, "Walls")})});
    EXPECT_EQ(item_text(window, 8), "");
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_e2e, find_selects_the_shown_labels_and_replace_changes_only_editable_ones)
{
    const host_element_head shown = label({u"D2"});
    const host_element_head other = label({u"D1", u"D2"});
    const host_element_head on_hidden = label({u"D2"}, hidden_layer);
    const host_element_head without = label({u"W1"});
    const std::int16_t window = open_window();

    play(window, {typed(8, "D2"), click(3)});
    std::vector<std::string> selection;
    for (const host_neig& n : vqhost::elements().selection)
        selection.push_back(vqhost::guid_text(n.guid));
    EXPECT_EQ(selection,
              (std::vector<std::string>{vqhost::guid_text(shown.guid), vqhost::guid_text(other.guid)}));
    EXPECT_EQ(item_text(window, 17), "2");
    EXPECT_TRUE(undo_titles().size() == 1) << "Find changes nothing";

    // Replace in the selected labels: the locked one is not editable and stays.
    vqhost::elements().find(other.guid)->locked = true;
    select({shown, other, without});
    play(window, {chosen(7, {tree_item(window, 7, "W1")}), click(2)});
    EXPECT_EQ(keys_of(shown), std::vector<std::u16string>{u"W1"});
    EXPECT_EQ(keys_of(other), (std::vector<std::u16string>{u"D1", u"D2"}));
    EXPECT_EQ(keys_of(on_hidden), std::vector<std::u16string>{u"D2"});
    EXPECT_EQ(keys_of(without), std::vector<std::u16string>{u"W1"});
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Replace Keys", "Replace Keys"}));
    EXPECT_TRUE(alerts().empty()) << "Replace says nothing";
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_e2e, find_and_replace_all_works_on_each_choice_of_windows)
{
    const host_database_info detail = vqhost::elements().add_database(HOST_DB_DETAIL, 3, 1, "Detail 1").info;
    const host_database_info plan_info = host().current_database;
    struct labels_made
    {
        host_element_head shown, hidden, other_story, in_detail, refused;
    };
    auto make_labels = [&]
    {
        for (vqhost::element_database& db : vqhost::elements().databases)
            for (auto& [type, entries] : db.types)
                for (vqhost::element_entry& e : entries)
                    e.deleted = true;
        labels_made m{
            label({u"D2"}), label({u"D2"}, hidden_layer), label({u"D2", u"W1"}, locked_layer, 1), {}, {}};
        host().current_database = detail;
        m.in_detail = label({u"D1", u"D2"});
        host().current_database = plan_info;
        // A label the host will not store is not counted.
        m.refused = label({u"D2"});
        vqhost::elements().find(m.refused.guid)->locked = true;
        return m;
    };
    const struct
    {
        const char* what;
        std::int32_t choice;
        std::string message;
        bool shown, hidden, other_story, in_detail;
        std::size_t operations; // one per window worked on
    } cases[] = {
        {"Current View", 1, "1 Label was modified", true, false, false, false, 1},
        {"All Plans", 2, "3 Labels were modified", true, true, true, false, 1},
        {"All Sections/Elevations", 3, "0 Labels were modified", false, false, false, false, 0},
        {"All Details", 4, "1 Label was modified", false, false, false, true, 1},
        {"All Views", 5, "4 Labels were modified", true, true, true, true, 2},
    };
    const std::int16_t window = open_window();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const labels_made m = make_labels();
        const std::vector<std::uint16_t> flags = layer_flags();
        const std::size_t alerts_before = alerts().size();
        const std::size_t undo_before = undo().size();
        play(window, {typed(8, "D2"), chosen(13, {c.choice}), click(11)});
        EXPECT_EQ(keys_of(m.shown) == std::vector<std::u16string>{u"D2"}, !c.shown);
        EXPECT_EQ(keys_of(m.hidden) == std::vector<std::u16string>{u"D2"}, !c.hidden);
        EXPECT_EQ(keys_of(m.other_story).size() == 1, c.other_story);
        EXPECT_EQ(keys_of(m.in_detail).size() == 1, c.in_detail);
        EXPECT_EQ(keys_of(m.refused), std::vector<std::u16string>{u"D2"});
        ASSERT_EQ(alerts().size(), alerts_before + 1);
        EXPECT_EQ(alerts().back().kind, -3);
        EXPECT_EQ(alerts().back().title, "Information");
        EXPECT_EQ(alerts().back().large_text, c.message);
        EXPECT_EQ(undo().size() - undo_before, c.operations);
        for (std::size_t i = undo_before; i < undo().size(); ++i)
            EXPECT_EQ(undo()[i].title, GS::UniString("Replace Keys"));
        // The layers and the front window are as they were.
        EXPECT_EQ(layer_flags(), flags);
        EXPECT_EQ(host().front_window.type_id, HOST_DB_FLOOR_PLAN);
    }
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_e2e, a_failure_in_the_run_still_gives_back_layers_and_front_window)
{
    const host_database_info detail = vqhost::elements().add_database(HOST_DB_DETAIL, 3, 1, "Detail 1").info;
    const host_database_info plan_info = host().current_database;
    host().current_database = detail;
    const host_element_head first = label({u"D2"});
    // A label whose Guids are numbers: reading them raises the parameter error.
    const host_element_head broken =
        label({u"D2"}, 1, 0, {stored_parameter::number_array("Guids", HOST_PARAM_TYPE_INTEGER, 1, 1, {0})});
    host().current_database = plan_info;
    const std::vector<std::uint16_t> flags = layer_flags();

    const std::int16_t window = open_window();
    dg_action close_error;
    close_error.what = dg_action::kind::close;
    play(window, {typed(8, "D2"), chosen(13, {4})});
    vqhost::dg_push_action(click(11));
    vqhost::dg_push_action(close_error); // the internal-error dialog that the failure opens
    EXPECT_TRUE(vqhost::dg_run_modeless_action(window));

    EXPECT_EQ(layer_flags(), flags);
    EXPECT_EQ(host().front_window.type_id, HOST_DB_FLOOR_PLAN);
    EXPECT_TRUE(undo().back().closed);
    // The label before the failure was changed and its operation closed.
    EXPECT_EQ(keys_of(first), std::vector<std::u16string>{u""});
    bool reported = false;
    for (const vqhost::dg_dialog_record& d : dialogs())
        reported = reported || (d.modal && d.moment == "closed");
    EXPECT_TRUE(reported) << "the internal-error dialog";
    for (const vqhost::dg_alert_record& a : alerts())
        EXPECT_NE(a.title, "Information") << "no count after a failure";
    EXPECT_EQ(keys_of(broken), std::vector<std::u16string>{u"D2"});
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace

namespace
{
class find_and_replace_views_e2e : public find_and_replace_e2e
{
  protected:
    // A label in the database, made current only while it is placed.
    host_element_head label_in(const host_database_info& db, const std::vector<std::u16string>& keys)
    {
        const host_database_info back = host().current_database;
        host().current_database = db;
        const host_element_head head = label(keys);
        host().current_database = back;
        return head;
    }
    // A section or elevation line of the floor plan, with the view it opens.
    host_database_info line(std::int32_t type_id, const std::string& name)
    {
        vqhost::cut_line_spec spec;
        spec.type_id = type_id;
        spec.name = name;
        spec.points = {{0, 0}, {10, 0}};
        host_database_info view{};
        vqhost::place_cut_line(spec, &view);
        return view;
    }
};

TEST_F(find_and_replace_views_e2e, sections_and_elevations_are_reached_through_their_lines)
{
    const host_database_info section = line(HOST_TYPE_CUT_PLANE, "Section A");
    const host_database_info elevation = line(HOST_TYPE_ELEVATION, "North");
    const host_element_head in_section = label_in(section, {u"D2"});
    const host_element_head in_elevation = label_in(elevation, {u"D2"});
    const host_element_head on_plan = label({u"D2"});

    const std::int16_t window = open_window();
    play(window, {typed(8, "D2"), chosen(13, {3}), click(11)});
    EXPECT_EQ(keys_of(in_section), std::vector<std::u16string>{u""});
    EXPECT_EQ(keys_of(in_elevation), std::vector<std::u16string>{u""});
    EXPECT_EQ(keys_of(on_plan), std::vector<std::u16string>{u"D2"});
    EXPECT_EQ(alerts().back().large_text, "2 Labels were modified");
    EXPECT_EQ(host().front_window.type_id, HOST_DB_FLOOR_PLAN);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_views_e2e, a_layout_in_front_offers_and_works_on_its_views)
{
    const host_database_info detail = vqhost::elements().add_database(HOST_DB_DETAIL, 3, 1, "Detail 1").info;
    const host_database_info layout = vqhost::elements().add_database(HOST_DB_LAYOUT, 5, 2, "Sheet 1").info;
    const host_element_head shown = label_in(detail, {u"D2"});
    const host_element_head hidden = label_in(detail, {u"D2"});
    vqhost::elements().find_database(detail.database_id)->find(hidden.guid)->record.head.layer = hidden_layer;
    const host_element_head elsewhere = label({u"D2"});
    host().current_database = layout;
    host().front_window = layout;
    host_element record{};
    record.head.type_id = HOST_TYPE_PLACED_DRAWING;
    vqhost::element_entry& drawing = vqhost::elements().place(record);
    drawing.drawing_link = vqhost::stored_drawing_link{};
    drawing.drawing_link->link_type = 1;
    drawing.drawing_link->link_guid =
        vqhost::view_guid_of(*vqhost::elements().find_database(detail.database_id));

    const std::int16_t window = open_window();
    ASSERT_EQ(vqhost::dg_get_item_state(window, 13).entries.size(), 6u);
    EXPECT_EQ(vqhost::dg_get_item_state(window, 13).entries[5].text, "Current Layout's Views");
    play(window, {typed(8, "D2"), chosen(13, {6}), click(11)});
    // Only what the view shows: the label on the hidden layer stays.
    EXPECT_EQ(keys_of(shown), std::vector<std::u16string>{u""});
    EXPECT_EQ(keys_of(hidden), std::vector<std::u16string>{u"D2"});
    EXPECT_EQ(keys_of(elsewhere), std::vector<std::u16string>{u"D2"});
    EXPECT_EQ(alerts().back().large_text, "1 Label was modified");
    EXPECT_EQ(host().front_window.type_id, HOST_DB_LAYOUT);
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(find_and_replace_e2e, the_window_shares_its_growth_between_the_two_sides)
{
    const std::int16_t window = open_window();
    dg_action grow;
    grow.what = dg_action::kind::resize;
    grow.dx = 41;
    grow.dy = 10;
    play(window, {grow, click(1)});
    const vqhost::dg_dialog_record& closed = dialogs().back();
    ASSERT_EQ(closed.moment, "closed");
    EXPECT_EQ(closed.title, "Find & Replace Keys");
    auto rect = [&](std::int16_t item)
    {
        for (const vqhost::dg_item_record& i : closed.items)
            if (i.number == item)
                return std::vector<int>{i.left, i.top, i.width, i.height};
        return std::vector<int>{};
    };
    // Trees of one width: the left side takes 20, the right 21.
    const struct
    {
        std::int16_t item;
        std::vector<int> expected;
    } items[] = {
        {1, {363, 220, 70, 24}},   {3, {207, 220, 70, 24}},  {5, {224, 4, 188, 16}},
        {6, {8, 20, 208, 114}},    {7, {224, 20, 209, 114}}, {8, {8, 142, 208, 20}},
        {9, {224, 142, 209, 20}},  {10, {0, 170, 501, 3}},   {11, {38, 178, 140, 24}},
        {13, {214, 181, 188, 20}}, {17, {80, 218, 64, 14}},  {19, {156, 214, 3, 36}},
    };
    for (const auto& i : items)
        EXPECT_EQ(rect(i.item), i.expected) << "item " << i.item;
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace

namespace
{
class find_and_replace_german_e2e : public find_and_replace_e2e
{
  protected:
    void before_load() override { write_language_file("German"); }
};

TEST_F(find_and_replace_german_e2e, the_german_window_is_its_own_resource)
{
    ASSERT_EQ(pick_menu(32501, 13), NoError);
    ASSERT_FALSE(dialogs().empty());
    EXPECT_EQ(dialogs().back().resource_id, 32505);
    EXPECT_EQ(dialogs().back().title, "Schl\xFC"
                                      "ssel suchen und ersetzen");
    std::vector<std::string> choices;
    for (const vqhost::dg_entry_record& e : vqhost::dg_get_item_state(dialogs().back().dialog_id, 13).entries)
        choices.push_back(e.text);
    EXPECT_EQ(choices.size(), 5u);
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Replace Keys"});
}
} // namespace
