// Labels through the stand-in host: creation from the tool's defaults, store, reload, remove, the
// parameters of the label library part, text labels, and the drawing that walks them.
#include <cmath>
#include <memory>

#include "element_fixture.h"
#include "framework/core/addon_application.h"
#include "framework/model/archi_label.h"
#include "framework/model/archi_select.h"
#include "framework/model/element_factory.h"
#include "host/library_parts.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
// Follows labels through creation, store, reload and removal, then tests the drawing that creates,
// replaces and walks them. The fixture registers one label part and gives the label tool defaults
// that name a different part. A label's parameters and text live in a memo apart from its record:
// the wrapper loads it on first use, changes it in memory, and store sends it to the host. Later
// tests make single host calls fail to see that the old element survives, and then check the
// drawing's order, filters, screens and selection list.
class label_test : public element_test
{
  protected:
    void SetUp() override
    {
        element_test::SetUp();
        vqhost::library_part part;
        part.type = HOST_LIBPART_LABEL;
        part.name = u"Vantrel Quillmark Label";
        part.parameters = {vqhost::stored_parameter::text("keys", u"K-1"),
                           vqhost::stored_parameter::number("viewType", HOST_PARAM_TYPE_INTEGER, 1),
                           // An array keeps its cells in a handle of its own, which every reader frees.
                           vqhost::stored_parameter::text_array("rows", 2, 1, {u"a", u"b"})};
        label_part = vqhost::model().library.add(part);
        // The label tool's defaults: a symbol label of another part.
        vqhost::tool_default defaults;
        defaults.record.head.type_id = HOST_TYPE_LABEL;
        host_label_record l{};
        // The copy below overwrites the whole start of the record, head included, so the type has
        // to be set here as well.
        l.head.type_id = HOST_TYPE_LABEL;
        l.kind = HOST_LABEL_SYMBOL;
        l.library_index = 99;
        l.pen_1 = 3;
        // The host keeps defaults as the general element record; a label record lies over the same
        // bytes and is copied in, not cast.
        std::memcpy(&defaults.record, &l, sizeof l);
        db().defaults[{HOST_TYPE_LABEL, 0}] = defaults;
    }
    std::unique_ptr<Archi_label> new_symbol_label()
    {
        // new_from_defaults hands over a raw pointer that the caller owns.
        return std::unique_ptr<Archi_label>(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, label_part));
    }
    std::u16string stored_keys(const host_guid& guid)
    {
        host_element_memo memo{};
        // Reads the memo straight from the host, past any wrapper, so the answer is what store
        // really wrote.
        EXPECT_EQ(vqhost_function_table()->host_element_get_memo(&guid, &memo, HOST_MEMO_ALL), NoError);
        std::u16string keys;
        for (const auto& p : vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]))
            if (p.name == "keys")
                keys = p.strings.at(0);
        // Frees every handle of the memo; the value was copied into keys before this. A memo
        // without the parameter gives an empty string.
        vqhost_function_table()->host_element_memo_dispose(&memo);
        return keys;
    }

    std::int32_t label_part = 0;
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(label_test, a_symbol_label_is_created_stored_reloaded_and_removed)
{
    auto label = new_symbol_label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_library_index(), label_part);
    EXPECT_FALSE(label->has_parameters()) << "another part than the tool's: loaded on first use";
    ASSERT_TRUE(label->ensure_loaded());
    // K-1 is the value stored in the library part, which is where the first load takes it from.
    EXPECT_EQ(label->get_string("keys"), u"K-1");

    label->set_string("keys", u"K-2");
    EXPECT_TRUE(label->is_modified());
    ASSERT_TRUE(label->create(&drawing));
    ASSERT_NE(label->get_index(), 0);
    EXPECT_EQ(stored_keys(label->get_guid()), u"K-2");
    const host_element_head head = label->get_head();
    // The flag tells that the element has a memo; it is set because create passed the parameters
    // along.
    EXPECT_EQ(db().find(head.guid)->record.head.has_memo, 1);

    label->set_string("keys", u"K-3");
    ASSERT_TRUE(label->store(nullptr, nullptr));
    EXPECT_EQ(label->get_index(), head.index) << "a stored label keeps its identity";
    EXPECT_EQ(stored_keys(head.guid), u"K-3");

    // A second wrapper of the same element reads what the first one wrote.
    std::unique_ptr<Archi_element> again = drawing.element_by_guid(head.guid, HOST_TYPE_LABEL);
    // from_element gives a label view of the same object; again stays the owner.
    Archi_label* other = Archi_label::from_element(again.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->get_string("keys"), u"K-3");
    // reload brings in the record only and drops the memo held so far, so parameter changes not
    // yet stored do not outlive it.
    EXPECT_TRUE(other->reload());
    EXPECT_FALSE(other->is_loaded()) << "the memo is read again on its next use";

    ASSERT_TRUE(label->remove());
    EXPECT_EQ(label->get_index(), 0);
    // The other wrapper still holds the GUID of the removed element, so it has nothing to read.
    EXPECT_FALSE(other->reload());
}

TEST_F(label_test, the_tools_own_part_carries_its_current_parameters_over)
{
    host_label_record l{};
    std::memcpy(&l, &db().defaults[{HOST_TYPE_LABEL, 0}].record, sizeof l);
    // Now the tool's default part is the very part asked for, the case in which its parameters may
    // be carried over.
    l.library_index = label_part;
    l.head.has_memo = 1;
    std::memcpy(&db().defaults[{HOST_TYPE_LABEL, 0}].record, &l, sizeof l);
    // The tool's memo says "tool" where the part itself says "K-1", so the value read below shows
    // which source was used.
    GSHandle params = vqhost::make_parameter_handle({vqhost::stored_parameter::text("keys", u"tool")});
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = params;
    db().defaults[{HOST_TYPE_LABEL, 0}].memo = vqhost::store_memo(memo);
    // store_memo made its own copy, so the local handles are freed here and not left to the leak
    // check.
    vqhost::dispose_memo(memo);

    auto label = new_symbol_label();
    ASSERT_NE(label, nullptr);
    // The parameters are there at once, without the load on first use that the other part needs.
    ASSERT_TRUE(label->has_parameters());
    EXPECT_EQ(label->get_string("keys"), u"tool");
}

TEST_F(label_test, text_labels_and_labels_without_memo_content)
{
    auto label = std::unique_ptr<Archi_label>(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, label_part));
    // The label is made as a symbol label and only then switched to text, so the text path has to
    // follow the current kind and not the one it was made with.
    label->label_record().kind = HOST_LABEL_TEXT;
    label->set_text("Note A");
    ASSERT_TRUE(label->create(&drawing));
    host_element_memo memo{};
    const host_guid guid = label->get_guid();
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&guid, &memo, HOST_MEMO_ALL), NoError);
    // The text is stored with its closing zero: 6 characters and 1 zero make 7 bytes.
    EXPECT_EQ(bytes_of(memo.handles[HOST_MEMO_TEXT]), std::string("Note A\0", 7));
    vqhost_function_table()->host_element_memo_dispose(&memo);

    // Every load and store keeps the text's size.
    for (int round = 0; round < 3; ++round)
    {
        // Reloading drops the text and the store has to load it again, so a closing zero added on
        // each round would show as 10 bytes after three.
        ASSERT_TRUE(label->reload());
        ASSERT_TRUE(label->store(nullptr, nullptr));
    }
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&guid, &memo, HOST_MEMO_ALL), NoError);
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_TEXT]), 7);
    vqhost_function_table()->host_element_memo_dispose(&memo);

    // With this text source the label has no memo content of its own, so there is nothing to load;
    // the store below still succeeds.
    label->set_text_source(1);
    EXPECT_FALSE(label->ensure_loaded());
    ASSERT_TRUE(label->store(nullptr, nullptr));
    EXPECT_EQ(db().find(guid)->record.head.has_memo, 0) << "no memo passed to the host";
    label->set_symbol_angle(1.0);
    EXPECT_EQ(label->get_label_record().symbol_angle, 0.0) << "a text label has no symbol angle";
}

TEST_F(label_test, pointer_geometry_and_parent)
{
    Archi_label label(host_element{}, nullptr, nullptr);
    // The second and third points are offsets from the first: middle is (1 + 3, 2 + 0) = (4, 2)
    // and end is (1 + 3, 2 + 4) = (4, 6). The height 9 is dropped, and the start reads back with z
    // = 0.
    label.set_pointer(Archi_point(1, 2, 9), Archi_point(3, 0), Archi_point(3, 4));
    EXPECT_EQ(label.get_label_record().pointer_middle[0], 4);
    EXPECT_EQ(label.get_label_record().pointer_middle[1], 2);
    EXPECT_EQ(label.get_label_record().pointer_end[0], 4);
    EXPECT_EQ(label.get_label_record().pointer_end[1], 6);
    EXPECT_EQ(label.get_pointer_start(), Archi_point(1, 2, 0));
    EXPECT_DOUBLE_EQ(label.get_pointer_angle(), 3 * M_PI / 2) << "the vector (0, 4), clockwise from +x";

    const host_element wall = place(1);
    plain_element parent(wall, nullptr, nullptr);
    label.set_parent_element(parent);
    EXPECT_EQ(label.get_label_record().parent_type, 1);
    // The label keeps the parent's type and GUID, not a pointer, so the parent wrapper may go
    // away.
    EXPECT_TRUE(vqhost::same_guid(label.get_label_record().parent_guid, wall.head.guid));
    // This element has no identity in the host that a label could refer to.
    plain_element unstored(1);
    label.set_parent_element(unstored);
    EXPECT_EQ(label.get_label_record().parent_type, 1) << "an element not in the host changes nothing";
}

TEST_F(label_test, the_pointer_angle_is_the_polar_angle_clockwise_from_x_in_zero_to_two_pi)
{
    struct row
    {
        double dx, dy, angle;
    };
    // Every direction with an upward part lies in (pi, 2 pi); a vector shorter than 5 decimals has
    // angle 0, and one nearly vertical takes the vertical angle.
    const row rows[] = {
        {3, 0, 0},
        {0, -2, M_PI / 2},
        {-1, 0, M_PI},
        {0, 4, 3 * M_PI / 2},
        {1, 1, 7 * M_PI / 4},
        {-1, 1, 5 * M_PI / 4},
        {1, -1, M_PI / 4},
        {0.000004, 0.000004, 0},
        {0.000009, -3, M_PI / 2},
        {-0.000009, 3, 3 * M_PI / 2},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << "(" << r.dx << ", " << r.dy << ")");
        Archi_label label(host_element{}, nullptr, nullptr);
        // Only the vector from the middle to the end matters, so the start (5, -7) is arbitrary.
        // The result is the full turn minus the usual angle: (1, 1) has pi/4, which gives 7 pi/4.
        label.set_pointer(Archi_point(5, -7), Archi_point(2, 1), Archi_point(2 + r.dx, 1 + r.dy));
        // The tolerance is tight enough to prove the snapping: (0.000009, -3) taken as it is would
        // miss pi/2 by 0.000003.
        EXPECT_NEAR(label.get_pointer_angle(), r.angle, 1e-12);
    }
}

TEST_F(label_test, the_text_font_is_named_and_set_by_name_through_the_projects_attributes)
{
    const std::int16_t arial = vqhost::model().attributes.add(HOST_ATTR_FONT, "Arial");
    const std::int16_t mono = vqhost::model().attributes.add(HOST_ATTR_FONT, "Mono");
    Archi_label label(host_element{}, nullptr, nullptr);
    label.label_record().text_font = arial;
    // A label has two font fields. 42 goes into the one that the name functions must leave alone.
    label.label_record().font = 42;
    EXPECT_EQ(label.get_font_name(), "Arial");

    label.set_font_by_name("Mono");
    // The name is turned into the project's index, and that index is what the record keeps.
    EXPECT_EQ(label.get_label_record().text_font, mono);
    EXPECT_EQ(label.get_font_name(), "Mono");
    EXPECT_EQ(label.get_label_record().font, 42) << "the element's own font index stays";
    EXPECT_TRUE(label.is_modified());

    label.set_font_by_name("Missing");
    EXPECT_EQ(label.get_label_record().text_font, mono) << "an unknown name changes nothing";
    // An index can be left without a font behind it; the name is then empty, and nothing fails.
    label.label_record().text_font = 77;
    EXPECT_EQ(label.get_font_name(), "") << "an index without a font";
    // The project used for the look-ups belongs to the application and not to the fixture, so it
    // is dropped before TearDown counts handles and resets the host.
    the_application().drop_project();
}

TEST_F(label_test, a_failed_create_keeps_the_element_it_would_replace)
{
    auto label = new_symbol_label();
    ASSERT_TRUE(label->create(&drawing));
    host_element record{};
    // A record whose head names an existing element asks create_element to replace that element,
    // not to add another.
    record.head = label->get_head();
    db().fail_next["create"] = HOST_ERR_MEMFULL;
    EXPECT_FALSE(drawing.create_element(record, nullptr));
    EXPECT_NE(db().find(label->get_guid()), nullptr) << "the old element is still there";
    // A failed call leaves the caller's record with the old identity, so the same record can be
    // used for another try.
    EXPECT_EQ(record.head.index, label->get_index());

    // When the old element cannot be deleted, nothing is created either.
    db().fail_next["delete"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(drawing.create_element(record, nullptr));
    // One live element means that no half-finished replacement stays beside the old one.
    EXPECT_EQ(db().current().live().size(), 1u);

    // Each failure above was set for one call only, so the unchanged record now goes through.
    ASSERT_TRUE(drawing.create_element(record, nullptr));
    EXPECT_EQ(db().find(label->get_guid()), nullptr) << "replaced";
    // On success the record carries the identity of the new element, and the wrapper's GUID has
    // become stale.
    EXPECT_NE(db().find(record.head.guid), nullptr);
    EXPECT_EQ(stored_keys(record.head.guid), u"K-1") << "the old memo went to the replacement";
}

TEST_F(label_test, a_failed_linked_create_keeps_the_element_too)
{
    auto label = new_symbol_label();
    ASSERT_TRUE(label->create(&drawing));
    host_element record{};
    record.head = label->get_head();
    host_element marker{};
    marker.head.type_id = 19;
    // A create with a marker uses a host operation of its own, so its failure is set under another
    // name than in the test above.
    db().fail_next["create_linked"] = HOST_ERR_MEMFULL;
    EXPECT_FALSE(drawing.create_element_ext(record, nullptr, &marker, nullptr, nullptr, nullptr));
    EXPECT_NE(db().find(label->get_guid()), nullptr);
    EXPECT_EQ(db().current().live().size(), 1u);

    // Like create_element, the replacement takes the old element's user data (its notes).
    db().find(label->get_guid())->user_data = vqhost::stored_user_data{2, 0x5757, 0, "notes"};
    db().fail_next["set_user_data"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(drawing.create_element_ext(record, nullptr, &marker, nullptr, nullptr, nullptr));
    EXPECT_NE(db().find(label->get_guid()), nullptr) << "data that cannot be carried keeps the element";
    // Here the create itself worked and a later step failed, so two new elements have to be
    // removed again to get back to one.
    EXPECT_EQ(db().current().live().size(), 1u) << "the new element and its marker are taken back";

    ASSERT_TRUE(drawing.create_element_ext(record, nullptr, &marker, nullptr, nullptr, nullptr));
    // The old element goes only when the new one, its marker and the user data are all in place.
    EXPECT_EQ(db().find(label->get_guid()), nullptr);
    ASSERT_NE(db().find(record.head.guid), nullptr);
    EXPECT_EQ(db().find(record.head.guid)->links.size(), 1u) << "one marker, linked";
    ASSERT_TRUE(db().find(record.head.guid)->user_data.has_value());
    EXPECT_EQ(db().find(record.head.guid)->user_data->bytes, "notes");
    // The marker's identity is written back into the caller's record as well.
    EXPECT_NE(marker.head.index, 0);
}

TEST_F(label_test, the_factory_makes_labels_and_is_filled_once)
{
    const auto& factory = element_factory();
    EXPECT_EQ(factory.count(HOST_TYPE_LABEL), 1u);
    // A creator put in place of the label's survives another drawing: a refill would replace it.
    element_factory_map& entries = element_factory_for_fill();
    const element_creator label_creator = entries.at(HOST_TYPE_LABEL);
    // Used for its address only; this test never calls it. A lambda without captures converts to
    // the plain function pointer that the map holds.
    const element_creator stand_in = [](const host_element&, Archi_drawing*,
                                        const host_neig*) -> Archi_element* { return nullptr; };
    entries[HOST_TYPE_LABEL] = stand_in;
    {
        Archi_drawing second(nullptr, 0, true);
        fill_element_factory();
    }
    const element_creator after = entries.at(HOST_TYPE_LABEL);
    // Put back before the check, since the rest of this test and later tests need the real
    // creator.
    entries[HOST_TYPE_LABEL] = label_creator;
    EXPECT_EQ(after, stand_in) << "the factory is not filled again";
    const std::size_t size = factory.size();
    EXPECT_EQ(find_element_creator(27), nullptr);
    // A look-up through the map's index operator would have added an empty entry for type 27.
    EXPECT_EQ(factory.size(), size) << "a look-up adds nothing";
    const host_element record = place(HOST_TYPE_LABEL);
    std::unique_ptr<Archi_element> made(find_element_creator(HOST_TYPE_LABEL)(record, &drawing, nullptr));
    EXPECT_NE(Archi_label::from_element(made.get()), nullptr);
}

// Adds nothing of its own: it gives the drawing tests their own suite name on top of the label
// part and tool defaults.
class drawing_test : public label_test
{
};

TEST_F(drawing_test, the_plan_walks_types_in_order_and_filters_stay_inside_their_type)
{
    const host_element wall = place(27); // a type without a wrapper class: skipped
    const host_element l1 = place(HOST_TYPE_LABEL);
    const host_element l2 = place(HOST_TYPE_LABEL);
    // The third label gets index 3 and is deleted again below, which leaves a gap between 2 and 4.
    host_element gone = place(HOST_TYPE_LABEL);
    const host_element l4 = place(HOST_TYPE_LABEL);
    // The host's delete takes a handle holding an array of element heads, here an array of one.
    GSHandle heads = BMAllocateHandle(sizeof gone.head, ALLOCATE_CLEAR, 0);
    std::memcpy(*heads, &gone.head, sizeof gone.head);
    vqhost_function_table()->host_element_delete(heads, 1);
    BMKillHandle(&heads);
    (void)wall;

    Archi_plan plan(nullptr, 0, false);
    // With false as the last argument the plan starts its walk while it is being built, so it
    // already stands on the first label.
    EXPECT_EQ(plan.get_position(), 1);
    EXPECT_TRUE(vqhost::same_guid(plan.get_current().head.guid, l1.head.guid));
    // next moves before it answers, so the starting position has to be noted first.
    std::vector<std::int32_t> walked{plan.get_position()};
    while (plan.next())
        walked.push_back(plan.get_position());
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 2, 4})) << "deleted indexes are skipped";
    EXPECT_TRUE(plan.previous());
    EXPECT_EQ(plan.get_position(), 2);

    ASSERT_TRUE(plan.read_by_guid(l2.head.guid, 0));
    // Reading an element by GUID also narrows the filter to its type, as a side effect.
    EXPECT_EQ(plan.get_filter_type(), HOST_TYPE_LABEL);
    // The walk goes on from the element just read, index 2, and steps over the gap to index 4.
    ASSERT_TRUE(plan.next());
    EXPECT_TRUE(vqhost::same_guid(plan.get_current().head.guid, l4.head.guid));
    EXPECT_FALSE(plan.next()) << "a read keeps the walk inside the element's type";

    EXPECT_FALSE(plan.set_filter(0, 17, nullptr, 0)) << "no zones: false";
    EXPECT_TRUE(vqhost::same_guid(plan.get_current().head.guid, l4.head.guid)) << "and stays where it was";
    // A filter that finds something moves the plan back to its first match.
    ASSERT_TRUE(plan.set_filter(0, HOST_TYPE_LABEL, nullptr, 0));
    EXPECT_EQ(plan.get_position(), 1);
    ASSERT_TRUE(plan.last());
    EXPECT_EQ(plan.get_position(), 4);
}

TEST_F(drawing_test, a_screen_decides_what_the_walk_visits)
{
    struct odd_indexes : Screen_elem
    {
        int asked = 0;
        bool screen(Archi_element* element) override
        {
            ++asked;
            return element->get_index() % 2 == 1;
        }
    };
    for (int i = 0; i < 3; ++i)
        place(HOST_TYPE_LABEL);
    Archi_drawing plan(nullptr, 0, true);
    // The drawing takes over the screen and deletes it; the test keeps the pointer only to read
    // the counter while the screen is in use.
    auto* screen = new odd_indexes;
    ASSERT_TRUE(plan.set_filter(0, 0, screen, 0));
    // set_filter has already moved to the first accepted element, so the walk starts with that
    // one.
    std::vector<std::int32_t> walked{plan.get_position()};
    while (plan.next())
        walked.push_back(plan.get_position());
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 3}));
    // Three labels, three questions: each is asked about once, the refused one included.
    EXPECT_EQ(screen->asked, 3);
    ASSERT_TRUE(plan.set_filter(0, 0, new odd_indexes, 0)); // the first screen is deleted
}

TEST_F(drawing_test, the_selection_walk_collects_the_selected_elements)
{
    const host_element a = place(HOST_TYPE_LABEL);
    place(HOST_TYPE_LABEL);
    const host_element c = place(HOST_TYPE_LABEL);
    Archi_drawing plan(nullptr, 0, true);
    // An empty selection leaves the drawing in its normal walk, so a caller has to check the
    // answer before relying on the list.
    EXPECT_FALSE(plan.load_selection()) << "nothing selected";
    EXPECT_FALSE(plan.in_list_mode());

    // The label in the middle is left out, so a walk that ignored the list would find three
    // elements and not two.
    db().selection = {vqhost::neig_of(a.head), vqhost::neig_of(c.head)};
    EXPECT_EQ(plan.element_list_size(), 2);
    EXPECT_EQ(plan.count(), 2);
    // In list mode the filter works on the selected elements, and this puts the walk on the first
    // of them.
    ASSERT_TRUE(plan.set_filter(0, 0, nullptr, 0));
    Archi_select set(&plan, 20);
    ASSERT_TRUE(plan.for_each_element(set));
    ASSERT_EQ(set.get_count(), 2);
    EXPECT_TRUE(vqhost::same_guid(set.pick_at(0)->element()->get_guid(), a.head.guid));
    EXPECT_TRUE(vqhost::same_guid(set.pick_at(1)->element()->get_guid(), c.head.guid));
    ASSERT_NE(set.pick_at(1)->element()->get_stored_neig(), nullptr) << "made from the list entry";

    // The set becomes the host's selection, last pick first in the list.
    db().selection.clear();
    // The host's selection and the list are both emptied, so what is checked next can only come
    // from the set.
    plan.end_element_list();
    ASSERT_TRUE(plan.use_element_set(set));
    EXPECT_EQ(db().selection.size(), 2u);
    ASSERT_EQ(plan.get_element_list().size(), 2u);
    // The set holds a, then c; the list starts with c.
    EXPECT_TRUE(vqhost::same_guid(plan.get_element_list()[0].guid, c.head.guid));
    Archi_select foreign(nullptr, 20);
    // A set made for no drawing, or for another one, is refused.
    EXPECT_FALSE(plan.use_element_set(foreign));
}

TEST_F(drawing_test, make_element_by_index_carries_only_the_identity)
{
    const host_element l = place(HOST_TYPE_LABEL, 6);
    Archi_drawing plan(nullptr, 0, true);
    std::unique_ptr<Archi_element> by_index = plan.element_by_index(l.head.index, HOST_TYPE_LABEL);
    ASSERT_NE(by_index, nullptr);
    // The host has layer 6; the 0 shows that a look-up by index does not read the record, so only
    // the type and index can be relied on.
    EXPECT_EQ(by_index->get_layer(), 0);
    EXPECT_TRUE(vqhost::is_null(by_index->get_guid()));
    std::unique_ptr<Archi_element> by_guid = plan.element_by_guid(l.head.guid, 6 /* a wrong type */);
    ASSERT_NE(by_guid, nullptr);
    // A look-up by GUID does read the record, and the wrong type passed in does not stop it.
    EXPECT_EQ(by_guid->get_layer(), 6);
    // A type without a creator gives a null pointer, which callers have to check for.
    EXPECT_EQ(plan.element_by_index(1, 27), nullptr) << "no creator";
}
} // namespace
