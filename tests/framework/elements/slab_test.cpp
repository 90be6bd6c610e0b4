// Slabs through the stand-in host: the wrapper pattern's store, create and reload with their memo
// fallbacks, the polygon in the host's memo form, the polygon's answers, and the direction vector.
#include <cmath>
#include <numbers>

#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_slab.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "polygon_element_fixture.h"

using namespace Archi_frame;

namespace
{
class slab_test : public polygon_element_test
{
  protected:
    void SetUp() override
    {
        polygon_element_test::SetUp();
        // The slab tool's defaults.
        auto r = record_of<host_slab_record>(HOST_TYPE_SLAB);
        // Height and pen differ from zero so that a slab made from these defaults can be told from
        // one with an empty record.
        r.height = 0.25;
        r.pen_1 = 7;
        vqhost::tool_default row;
        row.record = full(r);
        db().defaults[{HOST_TYPE_SLAB, 0}] = row;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, possibly with allocation failures still armed;
        // switching them off here keeps them from reaching the base teardown and the next test.
        vqhost::set_allocation_failure_after(-1);
        polygon_element_test::TearDown();
    }
    // The slab has a polygon but no owner yet: create has to be given a drawing, and store on its
    // own answers false.
    std::unique_ptr<Archi_slab> new_slab(const vqhost::plan_polygon& polygon)
    {
        auto slab = std::make_unique<Archi_slab>();
        slab->set_polygon(polygon_of(polygon));
        return slab;
    }
};

// The identity decides between the two host calls: create fills in index and guid, and from then
// on store sends change_parameters for the same element.
TEST_F(slab_test, a_new_slab_is_created_and_then_changed_with_its_own_record_and_memo)
{
    auto slab = new_slab(rectangle(0, 0, 4, 2));
    EXPECT_EQ(slab->get_record().pen_1, 7) << "made from the tool's defaults";
    EXPECT_EQ(slab->get_index(), 0);
    ASSERT_TRUE(slab->create(&drawing));
    EXPECT_NE(slab->get_index(), 0);
    EXPECT_FALSE(vqhost::is_null(slab->get_guid()));
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_EQ(host_polygon(slab->get_guid()), rectangle(0, 0, 4, 2));
    EXPECT_EQ(entry(slab->get_guid()).memo.slot_size(HOST_MEMO_Z), -1) << "a slab sends no heights";
    EXPECT_EQ(entry(slab->get_guid()).memo.slot_size(HOST_MEMO_VERTEX_IDS), -1);

    // Existing: the same store changes it, with the record as parameters and the new outline.
    db().calls.clear();
    slab->slab_record().height = 0.4;
    slab->set_polygon(polygon_of(rectangle(1, 1, 6, 3)));
    // Kept from before the store, to show that the element was changed in place and not replaced
    // by a new one.
    const std::int32_t index = slab->get_index();
    ASSERT_TRUE(slab->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(calls_of("create"), 0u);
    EXPECT_EQ(slab->get_index(), index);
    EXPECT_EQ(reinterpret_cast<const host_slab_record&>(entry(slab->get_guid()).record).height, 0.4);
    EXPECT_EQ(host_polygon(slab->get_guid()), rectangle(1, 1, 6, 3));
    EXPECT_FALSE(slab->is_modified());
}

TEST_F(slab_test, store_without_a_host_identity_creates_a_new_slab)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2));
    auto slab = made<Archi_slab>(placed.head.guid);
    // This call does more than check: it loads the polygon while the slab still has its guid.
    // Without it the store below would have no memo to send, as the unread slab further down
    // shows.
    ASSERT_NE(slab->get_polygon(), nullptr);
    slab->clear_host_identity();
    db().calls.clear();
    ASSERT_TRUE(slab->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_EQ(calls_of("change_parameters"), 0u);
    // The first slab took index 1, so the new one gets 2; the drawing it was made from still
    // serves as its owner.
    EXPECT_EQ(slab->get_index(), 2);
    EXPECT_FALSE(vqhost::is_null(slab->get_guid()));
    EXPECT_EQ(host_polygon(slab->get_guid()), rectangle(0, 0, 4, 2))
        << "read from the first, sent with the second";

    // Not loaded before the identity went, it has no memo to send: the host's fallback needs an
    // element in the host.
    auto unread = made<Archi_slab>(placed.head.guid);
    unread->clear_host_identity();
    db().calls.clear();
    EXPECT_FALSE(unread->store(nullptr, nullptr));
    EXPECT_TRUE(db().calls.empty());

    // Without an owner nothing reaches the host.
    auto orphan = new_slab(rectangle(0, 0, 1, 1));
    db().calls.clear();
    EXPECT_FALSE(orphan->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("create"), 0u);
}

// A successful reload brings back both the record and the head, dropping unsaved edits; a failed
// one leaves the edited record and the index as they were.
TEST_F(slab_test, reload_of_a_deleted_slab_answers_false_and_changes_nothing)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2), 0.3);
    auto slab = made<Archi_slab>(placed.head.guid);
    ASSERT_NE(slab, nullptr);
    slab->slab_record().height = 0.9;
    // The layer is changed in the host's entry behind the slab's back, so the 5 read later can
    // only come from the reload.
    entry(placed.head.guid).record.head.layer = 5;
    ASSERT_TRUE(slab->reload());
    EXPECT_EQ(slab->get_record().height, 0.3) << "the host's record again";
    EXPECT_EQ(slab->get_layer(), 5);

    slab->slab_record().height = 0.9;
    entry(placed.head.guid).deleted = true;
    EXPECT_FALSE(slab->reload());
    EXPECT_EQ(slab->get_record().height, 0.9);
    EXPECT_EQ(slab->get_index(), placed.head.index);
}

TEST_F(slab_test, the_hosts_memo_stands_in_only_for_a_memo_never_loaded)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2));
    auto slab = made<Archi_slab>(placed.head.guid);
    ASSERT_NE(slab, nullptr);
    // Its own memo cannot be read; the host's memo then goes with the change, unchanged.
    db().fail_next["get_memo"] = HOST_ERR_GENERAL;
    slab->slab_record().height = 0.7;
    EXPECT_TRUE(slab->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("get_memo"), 2u);
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(host_polygon(placed.head.guid), rectangle(0, 0, 4, 2));
    EXPECT_EQ(reinterpret_cast<const host_slab_record&>(entry(placed.head.guid).record).height, 0.7);

    // Loaded and changed, but its memo cannot be written: no fallback, nothing changes.
    auto loaded = made<Archi_slab>(placed.head.guid);
    // Setting a polygon counts as loading. From here the host's memo would hold an outdated
    // outline, so sending it in place of the new one would silently lose the 9 x 9 change.
    loaded->set_polygon(polygon_of(rectangle(0, 0, 9, 9)));
    ASSERT_TRUE(loaded->is_loaded());
    db().calls.clear();
    vqhost::set_allocation_failure_after(0);
    EXPECT_FALSE(loaded->store(nullptr, nullptr));
    // Switched off before the checks, since they allocate too.
    vqhost::set_allocation_failure_after(-1);
    EXPECT_EQ(calls_of("get_memo"), 0u);
    EXPECT_EQ(calls_of("change_parameters"), 0u);
    EXPECT_EQ(host_polygon(placed.head.guid), rectangle(0, 0, 4, 2));
}

// Store and create both need a memo in hand before they touch the element, so a failure here
// leaves the host without a half-made change, a new element or a deletion.
TEST_F(slab_test, neither_memo_gives_false_without_a_change_or_create)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2));
    auto slab = made<Archi_slab>(placed.head.guid);
    // Neither its own memo nor the host's can be read.
    vqhost::set_allocation_failure_after(0);
    EXPECT_FALSE(slab->store(nullptr, nullptr));
    EXPECT_FALSE(slab->create(&drawing));
    vqhost::set_allocation_failure_after(-1);
    EXPECT_EQ(calls_of("change_parameters"), 0u);
    EXPECT_EQ(calls_of("create"), 0u);
    EXPECT_EQ(calls_of("delete"), 0u);

    // A new slab without a polygon has no memo of its own, and the host none for it.
    Archi_slab empty;
    db().calls.clear();
    EXPECT_FALSE(empty.create(&drawing));
    EXPECT_TRUE(db().calls.empty()) << "nothing is asked of the host";
    EXPECT_EQ(db().current().range(HOST_TYPE_SLAB), 1);
}

// The arc belongs to the vertex its edge starts from, so index 1 must still carry it after the way
// through the host's memo and back.
TEST_F(slab_test, the_polygon_travels_through_the_host_with_holes_and_arcs)
{
    vqhost::plan_polygon shape = rectangle(0, 0, 10, 6);
    shape.outline[1].arc = std::numbers::pi / 2; // the edge (10,0)-(10,6) bulges to the right
    shape.holes.push_back({{2, 2}, {2, 4}, {4, 4}, {4, 2}});
    const host_element placed = slab_in_host(shape);
    auto slab = made<Archi_slab>(placed.head.guid);
    ASSERT_NE(slab, nullptr);
    const Archi_polygon* read = slab->get_polygon();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->vertex_count(0), 4);
    EXPECT_EQ(read->hole_count(), 1);
    EXPECT_NEAR(read->vertex(1).angle(), std::numbers::pi / 2, 1e-12);

    // Written back unchanged (holes, arcs and the counts of the record).
    slab->slab_record().height = 1.0;
    ASSERT_TRUE(slab->store(nullptr, nullptr));
    EXPECT_EQ(host_polygon(placed.head.guid), shape);
    const host_slab_record& stored =
        reinterpret_cast<const host_slab_record&>(entry(placed.head.guid).record);
    // The outline and the hole have four corners each, and each contour repeats its first point to
    // close: 5 + 5 = 10 coordinates in 2 contours.
    EXPECT_EQ(stored.polygon.coordinates, 10);
    EXPECT_EQ(stored.polygon.contours, 2);
    EXPECT_EQ(stored.polygon.arcs, 1);

    // The box takes in the arc: it bulges 3 - 3 * cos(45 degrees) * ... beyond x = 10.
    double length = 0, width = 0;
    ASSERT_TRUE(slab->get_length(length));
    ASSERT_TRUE(slab->get_width(width));
    // Half the chord of 6 is 3 and half the arc angle is 45 degrees, so the radius is 3 / sin(45
    // degrees), about 4.243. Less the centre's distance of 3, the arc reaches about 1.243 past x =
    // 10, giving a length of about 11.243.
    const double radius = 3 / std::sin(std::numbers::pi / 4);
    const double bulge = radius - 3; // the centre lies 3 to the left of the chord
    EXPECT_NEAR(length, 10 + bulge, 1e-9);
    EXPECT_NEAR(width, 6, 1e-9);
    Archi_point centre = probe();
    ASSERT_TRUE(slab->get_centre(centre));
    // The centre is that of the box, at x about 5.621. The hole near the left side does not shift
    // it, as it would shift a centre of area.
    EXPECT_POINT(centre, (10 + bulge) / 2, 3, 0);
}

TEST_F(slab_test, the_answers_of_a_rectangle_and_of_a_slab_without_polygon)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2), 0.3);
    auto slab = made<Archi_slab>(placed.head.guid);
    Archi_point centre = probe();
    double length = 0, width = 0, height = 0;
    ASSERT_TRUE(slab->get_centre(centre));
    EXPECT_POINT(centre, 2, 1, 0);
    EXPECT_TRUE(slab->get_length(length));
    EXPECT_TRUE(slab->get_width(width));
    EXPECT_TRUE(slab->get_height(height));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 0.3);
    Archi_poly_collection polygons;
    EXPECT_TRUE(slab->get_polygon(polygons));
    EXPECT_EQ(polygons.count(), 1);
    // The 7 shows that a query the slab does not answer also leaves the caller's variable alone.
    double extra = 7;
    Archi_rect box;
    EXPECT_FALSE(slab->get_extra_value(extra));
    EXPECT_FALSE(slab->get_outline(box));
    EXPECT_EQ(extra, 7);

    // A slab whose memo holds no polygon: the centre stays where the caller put it.
    auto r = record_of<host_slab_record>(HOST_TYPE_SLAB);
    r.height = 0.5;
    const host_element bare = put_in_host(r, vqhost::stored_memo{});
    auto empty = made<Archi_slab>(bare.head.guid);
    centre = probe();
    // No real length is negative, so -1 still standing afterwards proves that the failed queries
    // wrote nothing.
    length = width = -1;
    EXPECT_FALSE(empty->get_centre(centre));
    EXPECT_POINT(centre, 0, 0, 5);
    EXPECT_FALSE(empty->get_length(length));
    EXPECT_FALSE(empty->get_width(width));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(width, -1);
    Archi_poly_collection none;
    // The collection form answers true even without a polygon and leaves the collection empty, so
    // a caller has to look at the count and not only at the answer.
    EXPECT_TRUE(empty->get_polygon(none));
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(empty->get_height(height)) << "the height comes from the record";
    EXPECT_EQ(height, 0.5);
}

TEST_F(slab_test, made_from_a_record_and_its_memo_and_copied)
{
    const host_element placed = slab_in_host(rectangle(0, 0, 4, 2));
    host_element_memo memo{};
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&placed.head.guid, &memo, HOST_MEMO_ALL),
              NoError);
    Archi_slab slab(placed, memo, &drawing);
    // Disposing of the memo first shows that the slab holds its own polygon; the copy made below
    // then has to get it from the slab, with no further get_memo.
    vqhost_function_table()->host_element_memo_dispose(&memo);
    EXPECT_TRUE(slab.is_loaded());
    db().calls.clear();
    Archi_slab copy(slab);
    Archi_point centre = probe();
    ASSERT_TRUE(copy.get_centre(centre));
    EXPECT_POINT(centre, 2, 1, 0);
    EXPECT_TRUE(copy.is_loaded()) << "the copy keeps the polygon and the loaded flag";
    EXPECT_EQ(calls_of("get_memo"), 0u);
    EXPECT_EQ(copy.get_owner(), &drawing);
}

// With the flag set, the stored pair is scaled to length 1 and turned a quarter counterclockwise:
// (3, 4) has length 5, becomes (0.6, 0.8) and then (-0.8, 0.6). With the flag at 0, or a pair of
// zeros that has no direction, the answer is the x axis.
TEST_F(slab_test, the_direction_vector)
{
    struct row
    {
        std::uint8_t flag;
        double a, b;
        double x, y;
    };
    const row rows[] = {
        {1, 2, 0, 0, 1}, {1, 0, 2, -1, 0}, {1, 3, 4, -0.8, 0.6}, {0, 3, 4, 1, 0}, {1, 0, 0, 1, 0},
    };
    for (const row& r : rows)
    {
        Archi_slab slab(host_element{}, nullptr, nullptr);
        slab.slab_record().direction_flag = r.flag;
        slab.slab_record().direction[0] = r.a;
        slab.slab_record().direction[1] = r.b;
        EXPECT_POINT(slab.direction_vector(), r.x, r.y, 0);
    }
}

// One field holds either kind: a fill by its positive index, a composite by its index negated. The
// sign therefore has to survive in each query that reads the field.
TEST_F(slab_test, a_composite_as_fill_names_the_composite)
{
    const std::int16_t fill = vqhost::model().attributes.add(HOST_ATTR_FILL, "Brick");
    const std::int16_t composite = vqhost::model().attributes.add_composite("Floor", {{0.2, true}});
    Archi_comp_wall c;
    c.set_index(composite);
    Archi_fill_type f;
    // This fill has the same number as the composite but keeps it positive, so uses_fill must tell
    // the two apart by the sign alone.
    f.set_index(composite);
    auto slab = new_slab(rectangle(0, 0, 1, 1));
    slab->set_composite(&c);
    EXPECT_EQ(slab->get_fill_index(0), -composite);
    EXPECT_FALSE(slab->uses_fill(&f));
    EXPECT_TRUE(slab->uses_composite(&c));
    EXPECT_TRUE(slab->uses_fill(&c)) << "either query compares the encoded value";
    Archi_attribute* named = slab->get_fill_attribute(1);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->get_type_id(), HOST_ATTR_COMPOSITE);
    EXPECT_EQ(named->get_index(), composite);
    EXPECT_EQ(slab->get_fill_name(), "Floor");

    f.set_index(fill);
    slab->set_fill(&f);
    EXPECT_EQ(slab->get_fill_name(), "Brick");
    // No attribute has the index 99, so the lookup answers null and the name is empty.
    slab->slab_record().fill_or_composite = 99;
    EXPECT_EQ(slab->get_fill_attribute(0), nullptr);
    EXPECT_EQ(slab->get_fill_name(), "");
}

// The three elements share one outline and differ in their kind, so the class made can depend only
// on the type in the host's record.
TEST_F(slab_test, the_factory_makes_the_class_of_each_polygon_kind)
{
    EXPECT_NE(made<Archi_slab>(slab_in_host(rectangle(0, 0, 1, 1)).head.guid), nullptr);
    EXPECT_NE(made<Archi_roof>(roof_in_host(rectangle(0, 0, 1, 1)).head.guid), nullptr);
    EXPECT_NE(made<Archi_mesh>(mesh_in_host(rectangle(0, 0, 1, 1)).head.guid), nullptr);
}
} // namespace
