// The element notes page of the notes palette through the loaded add-on: what a selection shows,
// stepping through the elements selected one after the other, preparing the label tool from the
// chosen tree items, and removing notes from the element and its labels.
#include "palette_session.h"

namespace
{
using kind = vqhost::dg_action::kind;
constexpr std::int16_t page = 3;
constexpr const char* a1_guid = "f1000000-0000-4000-8000-000000000000";
constexpr const char* b1_guid = "01000000-0000-4000-8000-000000000000";
constexpr const char* long_key = "LONGKEY-0123456789012345678901234"; // 33 characters, no GUID

class element_notes_page : public palette_session
{
  protected:
    void SetUp() override
    {
        palette_session::SetUp();
        // A category named "All", a plain one and a nested one; GUID order differs from label order.
        open_with_notes({{u"f1000000-0000-4000-8000-000000000000", u"A1", u"Anything", u"All"},
                         {u"d1000000-0000-4000-8000-000000000000", u"D1", u"Door, single leaf", u"Doors"},
                         {u"", u"D2", u"Door, double leaf", u"Doors"},
                         {u"01000000-0000-4000-8000-000000000000", u"B1", u"Brick, red", u"Walls\\Brick"},
                         {u"", u"LONGKEY-0123456789012345678901234", u"Long key", u"Walls\\Brick"},
                         {u"", u"W1", u"Wall, brick", u"Walls"},
                         {u"", u"D3", u"Door, sliding", u"doors"}});
        desk = object_with_notes({a1_guid, d1_guid, "D2", b1_guid, long_key});
        pick_menu(palette_menu, 1);
        window = palette();
        act(window, 0, kind::set_value, 4, {}, 2); // attach to elements
        act(window, 0, kind::click, 3);
        panel = page_of(window, page);
    }
    std::int32_t item_of(const std::string& text, int occurrence = 1)
    {
        return tree_item(panel, 1, text, occurrence);
    }
    void choose(const std::vector<std::int32_t>& items) { act(window, page, kind::select, 1, items); }
    std::vector<std::string> sorted_entries(const host_element_head& head)
    {
        std::vector<std::string> e = entries_of(head);
        std::sort(e.begin(), e.end());
        return e;
    }

    host_element_head desk{};
    std::int16_t window = 0;
    std::int16_t panel = 0;
};

const std::vector<std::string> desk_tree = {"1:All",
                                            "1:All+",
                                            "2:A1 - Anything",
                                            "1:Doors+",
                                            "2:D1 - Door, single leaf",
                                            "2:D2 - Door, double leaf",
                                            "1:Walls",
                                            "2:Brick+",
                                            "3:B1 - Brick, red",
                                            std::string("3:") + long_key + " - Long key"};

TEST_F(element_notes_page, a_selection_shows_the_notes_of_one_element_or_says_there_are_several)
{
    select_and_notify({desk});
    EXPECT_EQ(tree_rows(panel, 1), desk_tree);
    EXPECT_EQ(item_record(panel, 7).text, "Deselect");
    EXPECT_TRUE(item_record(panel, 1).visible);
    EXPECT_FALSE(item_record(panel, 2).visible);

    const host_element_head other = object_with_notes({"W1"}, 9, 9);
    select_and_notify({desk, other});
    EXPECT_FALSE(item_record(panel, 1).visible);
    EXPECT_TRUE(item_record(panel, 2).visible);
    EXPECT_EQ(item_record(panel, 2).text, "Multiple Elements Selected");

    // An element of a kind without notes shows the tree again, as it was.
    host_element spline{};
    spline.head.type_id = HOST_TYPE_SPLINE;
    vqhost::elements().place(spline);
    select_and_notify({spline.head});
    EXPECT_TRUE(item_record(panel, 1).visible);
    EXPECT_EQ(tree_rows(panel, 1), desk_tree);
    EXPECT_EQ(item_record(panel, 7).text, "Deselect");

    select_and_notify({});
    EXPECT_EQ(item_record(panel, 7).text, "Select");
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(element_notes_page, the_arrows_step_through_the_elements_selected_one_after_the_other)
{
    const host_element_head other = object_with_notes({"W1"}, 9, 9);
    EXPECT_FALSE(item_record(panel, 8).enabled);
    EXPECT_FALSE(item_record(panel, 9).enabled);
    select_and_notify({desk});
    EXPECT_FALSE(item_record(panel, 8).enabled);
    select_and_notify({other});
    EXPECT_EQ(tree_rows(panel, 1), (std::vector<std::string>{"1:All", "1:Walls+", "2:W1 - Wall, brick"}));
    EXPECT_TRUE(item_record(panel, 8).enabled);

    const auto selected = [&]() -> std::vector<host_guid>
    {
        std::vector<host_guid> out;
        for (const host_neig& n : vqhost::elements().selection)
            out.push_back(n.guid);
        return out;
    };
    act(window, page, kind::click, 8);
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(selected()[0], desk.guid));
    EXPECT_FALSE(item_record(panel, 8).enabled);
    EXPECT_TRUE(item_record(panel, 9).enabled);
    EXPECT_EQ(item_record(panel, 7).text, "Deselect");

    act(window, page, kind::click, 9);
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(selected()[0], other.guid));
    EXPECT_FALSE(item_record(panel, 9).enabled);
    EXPECT_TRUE(item_record(panel, 8).enabled);

    act(window, page, kind::click, 7);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(item_record(panel, 7).text, "Select");
    act(window, page, kind::click, 7);
    ASSERT_EQ(selected().size(), 1u);
    EXPECT_TRUE(vqhost::same_guid(selected()[0], other.guid));
    EXPECT_EQ(item_record(panel, 7).text, "Deselect");
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(element_notes_page, the_chosen_tree_items_set_up_the_label_tool_by_what_they_are)
{
    select_and_notify({desk});
    struct choice
    {
        const char* story;
        std::vector<std::pair<std::string, int>> items; // text and occurrence
        std::u16string view_type;
        std::vector<double> key_on; // rows A1, D1, D2, B1, the long key
    };
    const choice cases[] = {
        {"the All item", {{"All", 1}}, u"All Keys", {1, 1, 1, 1, 1}},
        {"a category named All", {{"All", 2}}, u"Single Category", {1, 0, 0, 0, 0}},
        {"a nested category", {{"Brick", 1}}, u"Single Category", {0, 0, 0, 1, 1}},
        {"a note", {{"D2 - Door, double leaf", 1}}, u"Single Key", {0, 0, 1, 0, 0}},
        {"two notes", {{"D1 - Door, single leaf", 1}, {"B1 - Brick, red", 1}}, u"Custom", {0, 1, 0, 1, 0}},
    };
    for (const choice& c : cases)
    {
        SCOPED_TRACE(c.story);
        host().current_tool = host_toolbox_item{};
        std::vector<std::int32_t> items;
        for (const auto& [text, occurrence] : c.items)
            items.push_back(item_of(text, occurrence));
        vqhost::elements().calls.clear();
        choose(items);
        // updateNotes goes in through the host's parameter editing of the label tool's defaults.
        std::vector<std::string> editing;
        for (const std::string& call : vqhost::elements().calls)
            if (call == "OPAR" || call == "GPAR" || call == "CHGP" || call == "CPAR")
                editing.push_back(call);
        EXPECT_EQ(editing, (std::vector<std::string>{"OPAR", "GPAR", "CHGP", "GPAR", "CPAR"}));
        for (const vqhost::library_part& part : vqhost::model().library.parts)
            if (part.name == vqhost::quillmark_label_name)
            {
                EXPECT_EQ(param(part.parameters, "updateNotes").numbers.at(0), 0.0)
                    << "the library part's own defaults stay";
            }
        EXPECT_EQ(host().current_tool.type_id, HOST_TYPE_LABEL);
        const std::vector<vqhost::stored_parameter> params = label_defaults();
        EXPECT_EQ(param(params, "viewType").strings.at(0), c.view_type);
        EXPECT_EQ(param(params, "key_on").numbers, c.key_on);
        EXPECT_EQ(
            param(params, "Keys").strings,
            (std::vector<std::u16string>{u"A1", u"D1", u"D2", u"B1", u"LONGKEY-0123456789012345678901234"}));
        EXPECT_EQ(param(params, "Guids").strings.at(0), u"f1000000-0000-4000-8000-000000000000");
        EXPECT_EQ(param(params, "Descriptions").strings.at(3 * 7 + 6), u"Walls\\Brick") << "category column";
        EXPECT_EQ(param(params, "updateNotes").numbers.at(0), 1.0);
    }
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(element_notes_page, a_category_spelled_two_ways_is_one_category_for_the_label_tool)
{
    // The refresh of a placed label takes "Doors" and "doors" for one category; the label set up
    // here must show the same rows, or its first refresh would switch rows on unasked.
    const host_element_head door = object_with_notes({d1_guid, "D2", "D3"}, 9, 9);
    select_and_notify({door});
    choose({item_of("Doors")});
    const std::vector<vqhost::stored_parameter> params = label_defaults();
    EXPECT_EQ(param(params, "viewType").strings.at(0), u"Single Category");
    EXPECT_EQ(param(params, "Keys").strings, (std::vector<std::u16string>{u"D1", u"D2", u"D3"}));
    EXPECT_EQ(param(params, "key_on").numbers, (std::vector<double>{1, 1, 1}));
    EXPECT_TRUE(dg_errors().empty());
}

TEST_F(element_notes_page, removing_notes_rewrites_the_element_its_labels_and_the_tree)
{
    pick_menu("Vantrel/Quillmarks", "Single Label Mode");
    select({desk});
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(labels().size(), 1u);
    select_and_notify({desk});

    // A category item is no note: choosing only the category named "All" removes nothing.
    choose({item_of("All", 2)});
    act(window, page, kind::click, 5);
    EXPECT_EQ(entries_of(desk).size(), 5u);

    // A note with a GUID goes by its GUID, one without by its key, however long.
    choose({item_of("D1 - Door, single leaf"), item_of(std::string(long_key) + " - Long key")});
    act(window, page, kind::click, 5);
    EXPECT_EQ(sorted_entries(desk), (std::vector<std::string>{b1_guid, "D2", a1_guid}));
    const vqhost::element_entry* stored = vqhost::elements().find(desk.guid);
    EXPECT_EQ(stored->user_data->version, 2);
    EXPECT_EQ(stored->user_data->flags, 0x0100000D);
    EXPECT_EQ(stored->user_data->bytes.size(), 3u * 37u);
    ASSERT_EQ(labels().size(), 1u);
    const std::vector<vqhost::stored_parameter> rows = params_of(labels()[0]);
    EXPECT_EQ(param(rows, "Keys").strings, (std::vector<std::u16string>{u"A1", u"D2", u"B1"}))
        << "by category, then key";
    // The tree follows the remaining notes in the order of the element's list (by GUID, a note
    // without one first), not label order.
    EXPECT_EQ(tree_rows(panel, 1),
              (std::vector<std::string>{"1:All", "1:Doors+", "2:D2 - Door, double leaf", "1:Walls",
                                        "2:Brick+", "3:B1 - Brick, red", "1:All+", "2:A1 - Anything"}));

    // The All item takes every note: no data left, the label goes with its last row.
    choose({item_of("All", 1)});
    act(window, page, kind::click, 5);
    ASSERT_TRUE(vqhost::elements().find(desk.guid)->user_data.has_value());
    EXPECT_TRUE(vqhost::elements().find(desk.guid)->user_data->bytes.empty());
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(tree_rows(panel, 1).empty());
    const std::vector<std::string> titles = undo_titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Add Note to Element"), 3);
    EXPECT_TRUE(dg_errors().empty());
}
} // namespace
