// "Attach Notes" through the loaded add-on: labels placed next to the selected elements per note,
// per category or one for all, their rows and pointers, the link to their element, the ask-once
// question about existing labels, the interior elevation refusal and the label tool's layer check.
#include <cmath>

#include "labels_session.h"

namespace
{
using vqhost::stored_parameter;

// The readers fetch a label's stored parameters afresh on each call, so a value read after a
// rewrite is the rewritten one. They return copies, which stay valid when the local parameter list
// goes.
class attach_notes_session : public labels_session
{
  protected:
    // One number per row of the label, 1 for a shown row and 0 for a hidden one, in the same order
    // as the strings of keys().
    std::vector<double> key_on(const vqhost::element_entry* label)
    {
        const std::vector<stored_parameter> all = params_of(label);
        return param(all, "key_on").numbers;
    }
    std::vector<std::u16string> keys(const vqhost::element_entry* label)
    {
        const std::vector<stored_parameter> all = params_of(label);
        return param(all, "Keys").strings;
    }
    // at(0) throws when the parameter holds no string, so a label without a view type fails the
    // test instead of reading past the end.
    std::u16string view_type(const vqhost::element_entry* label)
    {
        const std::vector<stored_parameter> all = params_of(label);
        return param(all, "viewType").strings.at(0);
    }
};

TEST_F(attach_notes_session, the_three_modes_place_a_label_per_note_per_category_or_one)
{
    open_with_notes(three_notes());
    // D1 is attached by its GUID, D2 and W1 by their keys. The labels list the three as D1, D2, W1
    // whichever way they were attached.
    const host_element_head desk = object_with_notes({d1_guid, "D2", "W1"});

    struct mode_case
    {
        const char* item;
        std::u16string view_type;
        std::vector<std::vector<double>> shown; // key_on of each label, rows D1, D2, W1
    };
    const mode_case cases[] = {
        {"Label per Note Mode", u"Single Key", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"Label per Category Mode", u"Single Category", {{1, 1, 0}, {0, 0, 1}}},
        {"Single Label Mode", u"All Keys", {{1, 1, 1}}},
    };
    // The modes run one after the other on the same desk without a reset between them, so the
    // second and third runs meet the labels of the run before.
    for (const mode_case& c : cases)
    {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(pick_menu("Vantrel/Quillmarks", c.item), NoError);
        select({desk});
        // Pushed in the first run too, which asks nothing. As the three answers are alike, it does
        // not matter which of them a later question takes.
        vqhost::dg_push_alert_answer(2); // remove the labels of the previous mode
        ASSERT_EQ(attach(), NoError);
        const std::vector<const vqhost::element_entry*> placed = labels();
        // Stops here on a wrong count, since the loop below indexes c.shown by label and would run
        // past its end.
        ASSERT_EQ(placed.size(), c.shown.size());
        const double n = static_cast<double>(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i)
        {
            EXPECT_EQ(view_type(placed[i]), c.view_type);
            EXPECT_EQ(keys(placed[i]), (std::vector<std::u16string>{u"D1", u"D2", u"W1"})) << "all rows";
            EXPECT_EQ(key_on(placed[i]), c.shown[i]);
            // A column centred on the object's centre (5, 2), 0.5 apart, pointers to the right.
            const host_label_record& l = label_record(placed[i]);
            EXPECT_DOUBLE_EQ(l.pointer_begin[0], 5.0);
            // Three labels begin at y 2.5, 2.0 and 1.5, two at 2.25 and 1.75, and a single one at
            // 2.0, so the column stays centred and runs downwards in the order of the labels.
            EXPECT_DOUBLE_EQ(l.pointer_begin[1], 2.0 + 0.25 * (n - 1) - 0.5 * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(l.pointer_middle[0], 5.5);
            EXPECT_DOUBLE_EQ(l.pointer_end[0], 5.7);
            EXPECT_EQ(l.library_index, label_part);
            // Linked both ways.
            const std::vector<host_guid> from_label = links_of(l.head);
            ASSERT_EQ(from_label.size(), 1u);
            EXPECT_TRUE(vqhost::same_guid(from_label[0], desk.guid));
        }
        EXPECT_EQ(links_of(desk).size(), placed.size());
        // The desk has to stay observed, as its labels are rewritten when the host reports a
        // change of it.
        EXPECT_TRUE(vqhost::elements().find(desk.guid)->observed);
    }
    // Each run is one undo step, and removing the old labels adds no step of its own.
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Attach Notes", "Attach Notes", "Attach Notes"}));
    EXPECT_EQ(alerts().size(), 2u) << "asked in the second and third run only";
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(attach_notes_session, categories_spelled_two_ways_give_one_label_and_notes_without_category_none)
{
    // D1 and D2 differ only in the case of their category and A1 has none, so four notes make two
    // groups.
    open_with_notes({{u"", u"A1", u"", u""},
                     {u"", u"D1", u"", u"Doors"},
                     {u"", u"D2", u"", u"doors"},
                     {u"", u"W1", u"", u"Walls"}});
    const host_element_head desk = object_with_notes({"A1", "D1", "D2", "W1"});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Label per Category Mode"), NoError);
    select({desk});
    ASSERT_EQ(attach(), NoError);
    const std::vector<const vqhost::element_entry*> placed = labels();
    ASSERT_EQ(placed.size(), 2u);
    // The rows are A1, D1, D2, W1. A1 keeps its row in both labels but is switched on in neither,
    // and the two spellings of Doors share the first label.
    EXPECT_EQ(key_on(placed[0]), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(key_on(placed[1]), (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(attach_notes_session, a_change_of_the_element_keeps_the_category_spelled_two_ways_on_its_label)
{
    open_with_notes({{u"", u"D1", u"", u"Doors"}, {u"", u"D2", u"", u"doors"}, {u"", u"D3", u"", u"Doors"}});
    const host_element_head desk = object_with_notes({"D1", "D2", "D3"});
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Label per Category Mode"), NoError);
    select({desk});
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(key_on(labels()[0]), (std::vector<double>{1, 1, 1}));

    // The host reports the element changed, in one batch: the label is rewritten by the same rule
    // that placed it.
    for (const std::int32_t id : {-1, 3, -2})
    {
        host_element_notify n{};
        n.notification_id = id;
        // Only the change itself names an element; the notifications around it go out with a
        // zeroed head.
        if (id == 3)
            n.head = desk;
        ASSERT_EQ(host().fire_element_observer(n), NoError);
    }
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(view_type(labels()[0]), u"Single Category");
    EXPECT_EQ(keys(labels()[0]), (std::vector<std::u16string>{u"D1", u"D2", u"D3"}));
    // A rewrite that compared the spelling exactly would switch off the row of D2 and leave 1, 0,
    // 1.
    EXPECT_EQ(key_on(labels()[0]), (std::vector<double>{1, 1, 1}));
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(attach_notes_session, existing_labels_are_asked_about_once_per_run)
{
    open_with_notes(three_notes());
    const host_element_head a = object_with_notes({"D2"});
    const host_element_head b = object_with_notes({"W1"}, 10, 2);
    const host_element_head bare = object_with_notes({}, 20, 2);
    // The third element has no notes and so gets no label, which is why three selected elements
    // give two labels.
    select({a, b, bare});
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(labels().size(), 2u);
    EXPECT_TRUE(alerts().empty()) << "no labels yet: nothing to ask";

    // "Leave Existing": nothing changes.
    vqhost::dg_push_alert_answer(1);
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -2);
    EXPECT_EQ(alerts()[0].title, "Existing Notes");
    EXPECT_EQ(
        alerts()[0].large_text,
        "One or more of the selected elements have notes already attached, continuing with this process "
        "will remove the existing notes.");
    EXPECT_EQ(alerts()[0].buttons[0], "Leave Existing");
    EXPECT_EQ(alerts()[0].buttons[1], "Remove Existing");
    // The GUID of the first label is kept because the count is two after either answer; only a new
    // GUID shows that the labels were replaced.
    const host_guid kept = labels().at(0)->record.head.guid;
    EXPECT_EQ(labels().size(), 2u);

    // "Remove Existing": both elements get new labels, with one question; the next run asks again.
    vqhost::dg_push_alert_answer(2);
    ASSERT_EQ(attach(), NoError);
    EXPECT_EQ(alerts().size(), 2u);
    ASSERT_EQ(labels().size(), 2u);
    EXPECT_FALSE(vqhost::same_guid(labels()[0]->record.head.guid, kept));
    // The answer holds for one run only: "Remove Existing" given just before does not spare the
    // user this third question.
    vqhost::dg_push_alert_answer(1);
    ASSERT_EQ(attach(), NoError);
    EXPECT_EQ(alerts().size(), 3u);

    // An element whose notes were taken off loses its labels and gets none.
    vqhost::elements().find(a.guid)->user_data.reset();
    // Only the first element is selected, so the one label left at the end is that of the second
    // element.
    select({a});
    vqhost::dg_push_alert_answer(2);
    ASSERT_EQ(attach(), NoError);
    EXPECT_TRUE(links_of(a).empty());
    EXPECT_EQ(labels().size(), 1u);
}

TEST_F(attach_notes_session, an_interior_elevation_is_refused_and_nothing_is_placed)
{
    open_with_notes(three_notes());
    const host_element_head desk = object_with_notes({"D2"});
    select({desk});
    // The window is switched after the element is set up and selected, so the refusal can come
    // from the window type alone.
    host().front_window.type_id = HOST_DB_INTERIOR_ELEVATION;
    // A refusal is a normal end of the command: the user is told by the alert and the host gets no
    // error code.
    ASSERT_EQ(attach(), NoError);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -3);
    EXPECT_EQ(alerts()[0].title, "Information");
    EXPECT_EQ(alerts()[0].large_text,
              "Attach Notes has not been implemented for Interior Elevations. Please use "
              "the Quillmark Palette instead.");
    EXPECT_EQ(alerts()[0].buttons[0], "OK");
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(undo_titles(), std::vector<std::string>{"Attach Notes"}) << "opened and closed all the same";
}

TEST_F(attach_notes_session, the_label_tools_layer_is_checked_before_placing)
{
    open_with_notes(three_notes());
    host().attributes.add_layer("Notes", HOST_LAYER_LOCKED);
    // The index that the label default points at and by which the layer is found again in each
    // case.
    const std::int16_t notes_layer = 2;
    host_element defaults{};
    // A view of the same storage as a label, so what is set through l ends up in defaults.
    auto& l = reinterpret_cast<host_label_record&>(defaults);
    l.head.type_id = HOST_TYPE_LABEL;
    l.head.layer = notes_layer;
    // The layer checked is the one in the label tool's defaults, so the default must name the
    // Notes layer before attaching.
    vqhost::elements().defaults[{HOST_TYPE_LABEL, 0}].record = defaults;
    const host_element_head desk = object_with_notes({"D2"});
    select({desk});

    struct layer_case
    {
        // The layer's flags before the run; flags_after tells whether the answer changed them,
        // labels how many labels stand after the run.
        std::uint16_t flags;
        std::int16_t answer;
        std::string text, third;
        std::size_t labels;
        std::uint16_t flags_after;
        std::size_t settings_opened;
    };
    // Button 3 clears the lock and places the label. Button 1 opens the tool settings once and
    // places it with the layer still hidden. Button 2 cancels, so nothing is placed and the flags
    // stay.
    const layer_case cases[] = {
        {HOST_LAYER_LOCKED, 3,
         "The Layer named \"Notes\" is Locked.  Please Unlock it or choose another layer for this tool.",
         "Unlock Layer", 1, 0, 0},
        {HOST_LAYER_HIDDEN, 1,
         "The Layer named \"Notes\" is Hidden.  Please Show it or choose another layer for this tool.",
         "Show Layer", 1, HOST_LAYER_HIDDEN, 1},
        {0x10, 2, "The Layer named \"Notes\" is Inaccessible.  Please choose another layer for this tool.",
         "", 0, 0x10, 0},
    };
    for (const layer_case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Drops the alerts of the previous case, so that the count of one below is about this run.
        vqhost::dg_reset();
        host().tool_settings_opened.clear();
        host().attributes.find(HOST_ATTR_LAYER, notes_layer)->record.head.flags = c.flags;
        // Labels of an earlier case would bring up the question about existing labels and spoil
        // the count. labels() gives const entries, so each is looked up again by GUID to be
        // marked.
        for (const vqhost::element_entry* e : labels())
            vqhost::elements().find(e->record.head.guid)->deleted = true;
        vqhost::dg_push_alert_answer(c.answer);
        ASSERT_EQ(attach(), NoError);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].title, "Attach Notes...");
        EXPECT_EQ(alerts()[0].large_text, c.text);
        EXPECT_EQ(alerts()[0].buttons[0], "Choose Layer");
        EXPECT_EQ(alerts()[0].buttons[1], "Cancel");
        EXPECT_EQ(alerts()[0].buttons[2], c.third);
        EXPECT_EQ(labels().size(), c.labels);
        EXPECT_EQ(host().attributes.find(HOST_ATTR_LAYER, notes_layer)->record.head.flags, c.flags_after);
        ASSERT_EQ(host().tool_settings_opened.size(), c.settings_opened);
        if (c.settings_opened > 0)
        {
            EXPECT_EQ(host().tool_settings_opened[0].type_id, HOST_TYPE_LABEL);
        }
    }
}

TEST_F(attach_notes_session, without_the_label_part_nothing_is_placed_and_nothing_is_said)
{
    open_with_notes(three_notes());
    // Unloaded only after the project and its notes are ready, so the missing part is the one
    // thing that can stop the placing.
    vqhost::unload_quillmark_parts();
    select({object_with_notes({"D2"})});
    ASSERT_EQ(attach(), NoError);
    EXPECT_TRUE(labels().empty());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(attach_notes_session, the_mode_items_are_marked_like_radio_buttons)
{
    // Items 3, 4 and 5 of this menu are the modes per note, per category and single.
    const std::int16_t menu_id = 32401;
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Single Label Mode"), NoError);
    EXPECT_EQ(item_flags(menu_id, 3) & HOST_MENU_CHECKED, 0);
    EXPECT_EQ(item_flags(menu_id, 4) & HOST_MENU_CHECKED, 0);
    EXPECT_NE(item_flags(menu_id, 5) & HOST_MENU_CHECKED, 0);
    // A second choice shows that the mark moves: item 5 loses it as item 4 gets it.
    ASSERT_EQ(pick_menu("Vantrel/Quillmarks", "Label per Category Mode"), NoError);
    EXPECT_EQ(item_flags(menu_id, 3) & HOST_MENU_CHECKED, 0);
    EXPECT_NE(item_flags(menu_id, 4) & HOST_MENU_CHECKED, 0);
    EXPECT_EQ(item_flags(menu_id, 5) & HOST_MENU_CHECKED, 0);
}
} // namespace
