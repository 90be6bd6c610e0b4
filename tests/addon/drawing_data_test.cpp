// Which labels a drawing of a view accepts: the view's layers (its combination or its own list),
// its story for floor plans, its boundary; the report lines of failed navigator look-ups; the
// label arrays read and merged; the progress texts by kind of view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "DG/dg_control.h"
#include "addon/labels/note_query.h"
#include "addon/labels/schedule_notes.h"
#include "addon/notes/notes_list.h"
#include "addon_resources.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_label.h"
#include "framework/model/archi_drawing.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "notes_label_fixture.h"

namespace
{
using vqhost::stored_parameter;
using drawing_data = schedule_notes::drawing_data;

class drawing_data_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        Archi_frame::bind_host(vqhost_function_table());
        // The label part comes one index after the one returned, so label_part - 1 stands for a
        // different part in the tests.
        label_part = vqhost::load_quillmark_parts() + 1;
        locked = vqhost::model().attributes.add_layer("Locked", HOST_LAYER_LOCKED);
        hidden = vqhost::model().attributes.add_layer("Hidden", HOST_LAYER_HIDDEN);
        // The literal has exactly 16 characters; they are copied without its closing NUL.
        std::memcpy(&view, "view-guid-000001", 16);
        floor = vqhost::elements().databases[0].info;
    }
    void TearDown() override
    {
        // The label helper makes the application open a project; dropping it keeps it from
        // reaching the next test, which starts from a reset model.
        Archi_frame::the_application().drop_project();
        vqhost::model().reset();
    }
    // Places a label in the model with the given layer, story and pointer start, then has the
    // project's plan make the wrapper for it, so the tests work on an element read through the
    // host. The point x, y is what the boundary checks are about.
    std::unique_ptr<Archi_frame::Archi_label> label(std::int16_t layer, std::int16_t story, double x,
                                                    double y)
    {
        host_label_record settings{};
        settings.head.layer = layer;
        settings.head.story = story;
        settings.pointer_begin[0] = x;
        settings.pointer_begin[1] = y;
        const host_element_head head = place_notes_label(label_part, {}, &settings);
        std::unique_ptr<Archi_frame::Archi_element> made(
            Archi_frame::the_application().get_project(0)->get_plan(0, false)->make_element_by_guid(head.guid,
                                                                                                    16));
        // Ownership passes from `made` to the returned pointer; without release() both would
        // delete the element.
        return std::unique_ptr<Archi_frame::Archi_label>(
            Archi_frame::Archi_label::from_element(made.release()));
    }
    // A link to the one view GUID of this fixture. The kind decides whether the story counts: the
    // tests expect it to for kind 1 and not for kind 2.
    placed_drawing_link link(std::int32_t kind)
    {
        placed_drawing_link l;
        l.link_type = 1;
        l.view_kind = kind;
        l.view_guid = view;
        return l;
    }

    // As a member it is built before SetUp and lasts past TearDown, so the add-on's texts can be
    // found throughout a test.
    own_addon_resources texts;
    std::int32_t label_part = 0;
    std::int16_t locked = 0, hidden = 0;
    host_guid view{};
    host_database_info floor{};
};

// Without a link the layers come from the attributes themselves. Locked and hidden layers are both
// left out, which is stricter than for a view, where a locked layer still counts. No story is
// compared, so a label on story 3 passes.
TEST_F(drawing_data_test, the_layout_itself_accepts_labels_on_layers_whose_flags_are_clear)
{
    const drawing_data layout;
    EXPECT_EQ(layout.visible_layers, (std::set<std::int16_t>{1}));
    EXPECT_TRUE(layout.shows_label(label_part, *label(1, 3, 0, 0))) << "any story";
    EXPECT_FALSE(layout.shows_label(label_part, *label(locked, 0, 0, 0)));
    EXPECT_FALSE(layout.shows_label(label_part - 1, *label(1, 0, 0, 0))) << "another part";
}

TEST_F(drawing_data_test, a_view_takes_its_layers_story_and_boundary)
{
    // The flags in the combination differ from the layers' own: layer 1 is hidden here, and the
    // layer created as hidden is shown. The expected set therefore proves that the combination's
    // flags are used.
    const std::int16_t combination = vqhost::model().attributes.add_layer_combination(
        "Plans", {{1, HOST_LAYER_HIDDEN, 0}, {locked, HOST_LAYER_LOCKED, 0}, {hidden, 0, 0}});
    ASSERT_GT(combination, 0);
    vqhost::navigator_entry entry;
    entry.view_guid = view;
    entry.database = floor;
    entry.story = 2;
    entry.layer_combination = "Plans";
    vqhost::model().navigator.push_back(entry);

    placed_drawing_link plan_link = link(1);
    plan_link.use_boundary = true;
    // A square from (0, 0) to (10, 10): (5, 5) lies inside, (11, 5) outside, and (10, 10) is a
    // corner that still counts as inside.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        plan_link.boundary.add_point(Archi_frame::Archi_point(x, y, 0), -1, false);
    const drawing_data plan(plan_link);
    EXPECT_EQ(plan.visible_layers, (std::set<std::int16_t>{locked, hidden})) << "locked but shown counts";
    EXPECT_TRUE(plan.match_story);
    EXPECT_EQ(plan.story, 2);
    EXPECT_TRUE(plan.shows_label(label_part, *label(locked, 2, 5, 5)));
    EXPECT_FALSE(plan.shows_label(label_part, *label(locked, 1, 5, 5))) << "another story";
    EXPECT_FALSE(plan.shows_label(label_part, *label(1, 2, 5, 5))) << "a hidden layer";
    EXPECT_FALSE(plan.shows_label(label_part, *label(locked, 2, 11, 5))) << "outside the boundary";
    EXPECT_TRUE(plan.shows_label(label_part, *label(locked, 2, 10, 10))) << "a vertex is inside";

    // A section takes every story; a view with its own layer list; a view without layer settings.
    vqhost::model().navigator[0].layer_combination.clear();
    // With no combination named, the view's own list applies. Layer 1 has clear flags and is
    // taken, the second is flagged hidden, and the locked layer is not listed at all, so {1}
    // remains.
    vqhost::model().navigator[0].layers = {{1, 0, 0}, {hidden, HOST_LAYER_HIDDEN, 0}};
    const drawing_data section(link(2));
    EXPECT_FALSE(section.match_story);
    EXPECT_EQ(section.visible_layers, (std::set<std::int16_t>{1}));
    // The list is still in the entry but no longer counts. The result is an empty set, not a
    // return to the layers' own flags.
    vqhost::model().navigator[0].stores_layers = false;
    EXPECT_TRUE(drawing_data(link(2)).visible_layers.empty());
}

// No navigator entry exists after the reset, so the look-up in the constructor fails. It does not
// throw: it writes one report line and leaves the layers empty.
TEST_F(drawing_data_test, a_view_the_navigator_does_not_know_is_reported_and_accepts_nothing)
{
    const drawing_data lost(link(3));
    EXPECT_TRUE(lost.visible_layers.empty());
    ASSERT_EQ(vqhost::elements().report.size(), 1u);
    EXPECT_EQ(vqhost::elements().report[0],
              "Quillmarks: Failed in method schedule_notes::drawing_data::"
              "record_view_setting() during a call to 'APIEnv_GetNavigatorItemID'.");
    // Copying does no look-up of its own; otherwise it would add a line and the failed switch
    // would not be at index 1.
    drawing_data copy = lost;
    EXPECT_FALSE(copy.switch_to_source_view());
    EXPECT_EQ(vqhost::elements().report[1],
              "Quillmarks: Failed in method drawing_data::switch_to_source_view() "
              "during a call to 'APIEnv_GetNavigatorItemID'.");
    // Each level of indentation is three spaces, so level 2 gives six.
    write_report("indented", 2);
    EXPECT_EQ(vqhost::elements().report[2], "      indented");
}

TEST_F(drawing_data_test, label_arrays_are_read_within_their_dimensions)
{
    // Hides the fixture's member of the same name inside this test.
    const auto texts = [](const std::string& name, std::int32_t rows, std::int32_t columns,
                          std::vector<std::u16string> values)
    { return stored_parameter::text_array(name, rows, columns, std::move(values)); };
    // The counts exceed the arrays on purpose: all_ncat says 3 where all_cat has 2 rows, and the
    // first all_nkey says 3 where all_key has 2 columns. The first row gives "D1" and an empty
    // key, which is skipped. The second row has a count of 1, so "W1" is read and "W2" is not.
    const host_element_head head = place_notes_label(
        label_part,
        {stored_parameter::number("all_ncat", HOST_PARAM_TYPE_INTEGER, 3),
         texts("all_cat", 2, 1, {u"Doors", u"Walls"}),
         stored_parameter::number_array("all_nkey", HOST_PARAM_TYPE_INTEGER, 2, 1, {3, 1}),
         texts("all_key", 2, 2, {u"D1", u"", u"W1", u"W2"}), texts("all_guid", 2, 2, {}),
         texts("all_short", 2, 2, {u"Door", u"", u"Wall", u""}),
         texts("all_long1", 2, 2, {u"ab", u"", u"", u""}), texts("all_long2", 2, 2, {u"cd", u"", u"", u""}),
         texts("all_long3", 2, 2, {}), texts("all_long4", 2, 2, {}), texts("all_ref", 2, 2, {})});
    std::unique_ptr<Archi_frame::Archi_element> made(
        Archi_frame::the_application().get_project(0)->get_plan(0, false)->make_element_by_guid(head.guid,
                                                                                                16));
    notes_list notes(1);
    // Here the label is just borrowed; `made` keeps the ownership, unlike in the label helper.
    note_query::read_label_notes(*Archi_frame::Archi_label::from_element(made.get()), notes);
    // Three categories counted, two rows there; three keys counted, two columns there; the empty
    // key skipped.
    ASSERT_EQ(notes.count(), 2);
    notes.reset_cursor();
    note_record n;
    ASSERT_TRUE(notes.get_next(n));
    EXPECT_EQ(n.key, u"D1");
    // The long text is joined from its numbered parts: "ab" and "cd" give "abcd", and the empty
    // parts add nothing.
    EXPECT_EQ(n.long_description, u"abcd");
    EXPECT_EQ(n.category, u"Doors");
    ASSERT_TRUE(notes.get_next(n));
    EXPECT_EQ(n.key, u"W1");
}
} // namespace
