// Walls through the host: store and create with their memo, the fallbacks to the host's memo when
// their own cannot be written, reload, and the polygon wall's polygon through the host form.
#include <memory>

#include "building_fixture.h"
#include "framework/elements/archi_special_walls.h"
#include "framework/elements/archi_wall.h"

using namespace Archi_frame;

namespace
{
// Fixture for walls that travel to the host and back. Tests make a wall or wrap a placed one,
// store it, and compare the host's record, its memo and its log of calls. Where a handle
// allocation is made to fail, the log shows whether the host was reached at all.
class wall_store_test : public building_test
{
  protected:
    // A polygon wall in the host holding the box from (1, 2) to (4, 3).
    host_guid placed_polygon_wall()
    {
        // Goes through the class's own create, so the host's record and memo are what the wall
        // itself writes.
        Archi_polygon_wall wall;
        wall.set_polygon(box_polygon());
        wall.set_height(3);
        EXPECT_TRUE(wall.create(plan()));
        return wall.get_guid();
    }
    static Archi_polygon box_polygon()
    {
        Archi_polygon polygon(false, 5);
        // Only the first corner is spelled as a pair, and the list takes its element type from it.
        // The corners run counterclockwise and the first is not repeated.
        for (const auto& [x, y] : {std::pair{1.0, 2.0}, {4.0, 2.0}, {4.0, 3.0}, {1.0, 3.0}})
            polygon.add_point(Archi_point(x, y, 0));
        return polygon;
    }
};

TEST_F(wall_store_test, store_creates_a_new_wall_and_changes_an_existing_one_with_its_gables)
{
    host_wall_record wall_defaults = wall_record(0, 0, 1, 0);
    wall_defaults.height = 2.5;
    // The defaults must be in place before the wall below is constructed, since the constructor
    // reads them; indexing makes the entry if there is none.
    std::memcpy(static_cast<void*>(&db().defaults[{HOST_TYPE_WALL, 0}].record), &wall_defaults,
                sizeof wall_defaults);

    Archi_wall wall;
    EXPECT_DOUBLE_EQ(wall.get_height(), 2.5) << "the wall tool's defaults";
    wall.set_end(Archi_point(5, 0, 0));
    wall.set_gables({gable_record{1, 2, 3}});
    ASSERT_TRUE(wall.create(plan()));
    EXPECT_NE(wall.get_index(), 0);
    EXPECT_EQ(calls_of("create"), 1u);
    const vqhost::element_entry* entry = db().find(wall.get_guid());
    ASSERT_NE(entry, nullptr);
    // One gable takes 88 bytes in the host's form, so this also shows that exactly one was
    // written.
    EXPECT_EQ(entry->memo.slot_size(HOST_MEMO_GABLES), 88);

    wall.set_thickness(0.4);
    // The wall now has a host element, so store changes that one and does not create a second.
    ASSERT_TRUE(wall.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_DOUBLE_EQ(wall_in_host(wall.get_guid()).thickness, 0.4);
    EXPECT_FALSE(wall.is_modified());

    // A copy starts with an empty gable list and reads the original's by the shared GUID.
    Archi_wall copy(wall);
    EXPECT_TRUE(copy.get_gables().empty());
    ASSERT_TRUE(copy.ensure_loaded());
    ASSERT_EQ(copy.get_gables().size(), 1u);
    EXPECT_EQ(copy.get_gables()[0][2], 3);
}

TEST_F(wall_store_test, reload_reads_the_record_again_and_marks_the_memo_stale)
{
    const host_element placed = place(wall_record(0, 0, 4, 0));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    // Loaded first, so that the false from is_loaded after the reload shows a real change of
    // state.
    ASSERT_TRUE(wall->ensure_loaded());
    // Changes the host's copy behind the wrapper's back; the wrapper sees 4.5 only after it
    // reloads.
    reinterpret_cast<host_wall_record&>(db().find(placed.head.guid)->record).height = 4.5;
    ASSERT_TRUE(wall->reload());
    EXPECT_DOUBLE_EQ(wall->get_height(), 4.5);
    EXPECT_FALSE(wall->is_loaded());

    ASSERT_TRUE(wall->remove());
    Archi_wall gone(*wall);
    // Gives the copy the head of the element just removed, so the reload asks for a GUID the host
    // no longer has.
    gone.set_head(placed.head);
    EXPECT_FALSE(gone.reload());
    // A failed reload leaves the old record untouched.
    EXPECT_DOUBLE_EQ(gone.get_height(), 4.5);
}

// The fallbacks of store when the wall's own memo cannot be written, each leaving no handle behind.
TEST_F(wall_store_test, a_loaded_memo_that_cannot_be_written_fails_without_a_host_call)
{
    const host_element placed = place(wall_record(0, 0, 4, 0));
    auto wall = made<Archi_wall>(placed.head.guid, HOST_TYPE_WALL);
    ASSERT_TRUE(wall->ensure_loaded());
    wall->set_thickness(0.5);
    // Cleared so that the counts below cover the store alone.
    db().calls.clear();
    // The number is how many allocations still succeed; with 0 the very next one fails.
    vqhost::set_allocation_failure_after(0); // the gable handle
    EXPECT_FALSE(wall->store(nullptr, nullptr));
    // -1 turns the failures off again; otherwise later allocations would fail too.
    vqhost::set_allocation_failure_after(-1);
    EXPECT_EQ(calls_of("change_parameters"), 0u);
    EXPECT_EQ(calls_of("get_memo"), 0u) << "the host's old memo must not replace the change";
    // Still the thickness it was placed with: the 0.5 lives only in the wrapper.
    EXPECT_DOUBLE_EQ(wall_in_host(placed.head.guid).thickness, 0.3);
}

TEST_F(wall_store_test, a_partly_written_polygon_memo_is_disposed_before_failing)
{
    const host_guid guid = placed_polygon_wall();
    auto wall = made<Archi_polygon_wall>(guid, HOST_TYPE_WALL);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->ensure_loaded());
    db().calls.clear();
    vqhost::set_allocation_failure_after(1); // the gables are written, the polygon is not
    EXPECT_FALSE(wall->store(nullptr, nullptr));
    vqhost::set_allocation_failure_after(-1);
    EXPECT_EQ(calls_of("change_parameters"), 0u);
}

TEST_F(wall_store_test, a_memo_never_loaded_falls_back_to_the_hosts)
{
    // The host holds a polygon wall whose memo has no polygon: the wall cannot load it.
    host_wall_record record = wall_record(0, 0, 4, 0);
    // Kind 2 marks a polygon wall, so the factory makes the polygon class although no polygon
    // comes with the record.
    record.geometry_kind = 2;
    const host_element placed = place(record);
    auto wall = made<Archi_polygon_wall>(placed.head.guid, HOST_TYPE_WALL);
    ASSERT_NE(wall, nullptr);
    wall->set_offset(0.1);
    // Nothing was loaded, so no change to the memo can be lost: the host's own memo goes back with
    // the new record. Compare the loaded wall above, whose store has to fail.
    ASSERT_TRUE(wall->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_DOUBLE_EQ(wall_in_host(placed.head.guid).offset, 0.1);
}

TEST_F(wall_store_test, a_new_wall_whose_memo_cannot_be_made_never_reaches_the_host)
{
    Archi_polygon_wall wall; // no polygon
    db().calls.clear();
    EXPECT_FALSE(wall.create(plan()));
    EXPECT_FALSE(wall.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("create"), 0u);
    // A wall without a host element has no host memo to fall back on, so it is not asked for.
    EXPECT_EQ(calls_of("get_memo"), 0u);
    EXPECT_EQ(live(HOST_TYPE_WALL), 0u);
    Archi_poly_collection polygons;
    // Having no polygon is an empty answer and not an error here, while the length, which needs
    // one, is refused.
    EXPECT_TRUE(wall.get_polygon(polygons));
    EXPECT_EQ(polygons.count(), 0);
    double length = 0;
    EXPECT_FALSE(wall.get_length(length));
}

TEST_F(wall_store_test, the_polygon_wall_round_trips_its_polygon_through_the_host)
{
    const host_guid guid = placed_polygon_wall();
    const host_wall_record& stored = wall_in_host(guid);
    EXPECT_EQ(stored.geometry_kind, 2);
    // Four corners and the first repeated to close the contour, although box_polygon adds only
    // four points.
    EXPECT_EQ(stored.polygon_counts.coordinates, 5);
    EXPECT_EQ(stored.polygon_counts.contours, 1);
    EXPECT_EQ(stored.polygon_counts.arcs, 0);

    auto wall = made<Archi_polygon_wall>(guid, HOST_TYPE_WALL);
    ASSERT_NE(wall, nullptr);
    Archi_poly_collection polygons;
    ASSERT_TRUE(wall->get_polygon(polygons));
    ASSERT_EQ(polygons.count(), 1);
    EXPECT_TRUE(polygons.polygon(0).same_shape(box_polygon()));
    // The 7 must be replaced: the centre is halfway across the box, (1 + 4) / 2 = 2.5 and (2 + 3)
    // / 2 = 2.5, with z set to 0.
    Archi_point centre(0, 0, 7);
    ASSERT_TRUE(wall->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, 2.5, 0));
    double value = 0;
    // Length and width are the sides of the box: 4 - 1 = 3 and 3 - 2 = 1.
    ASSERT_TRUE(wall->get_length(value));
    EXPECT_DOUBLE_EQ(value, 3);
    ASSERT_TRUE(wall->get_width(value));
    EXPECT_DOUBLE_EQ(value, 1);

    // The host's plan outline of a polygon wall is its polygon.
    std::unique_ptr<Archi_polygon> outline(wall->get_plan_polygon());
    ASSERT_NE(outline, nullptr);
    // Counted without the repeated closing point.
    EXPECT_EQ(outline->vertex_count(0), 4);

    // A copy reads the polygon again from the host.
    Archi_polygon_wall copy(*wall);
    EXPECT_FALSE(copy.is_loaded());
    Archi_poly_collection again;
    // get_polygon loads on demand; the copy has no polygon of its own until then.
    ASSERT_TRUE(copy.get_polygon(again));
    EXPECT_EQ(again.count(), 1);
}
TEST_F(wall_store_test, the_hosts_wall_memo_lists_its_openings_and_create_ignores_the_lists)
{
    const host_element wall = place(wall_record(0, 0, 4, 0));
    const host_element window = place(opening_record(HOST_TYPE_WINDOW, wall.head.guid, 1));
    const host_element door = place(opening_record(HOST_TYPE_DOOR, wall.head.guid, 3));
    host_element_memo memo{};
    // The mask asks for the doors only, so the window list must stay null although the wall has a
    // window.
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&wall.head.guid, &memo, HOST_MEMO_MASK_DOORS),
              NoError);
    EXPECT_EQ(memo.handles[HOST_MEMO_WALL_WINDOWS], nullptr) << "not asked for";
    ASSERT_NE(memo.handles[HOST_MEMO_WALL_DOORS], nullptr);
    // 16 bytes are one GUID, so the list holds just the one door.
    ASSERT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_WALL_DOORS]), 16);
    // A handle points to a pointer, hence the second dereference before the bytes are read as a
    // GUID.
    EXPECT_TRUE(vqhost::same_guid(*reinterpret_cast<const host_guid*>(*memo.handles[HOST_MEMO_WALL_DOORS]),
                                  door.head.guid));
    // The same memo is filled again below; without this its door handle would be lost.
    vqhost_function_table()->host_element_memo_dispose(&memo);

    // Every slot: both lists, the window's GUID in the first.
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&wall.head.guid, &memo, HOST_MEMO_ALL), NoError);
    ASSERT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_WALL_WINDOWS]), 16);
    EXPECT_TRUE(vqhost::same_guid(*reinterpret_cast<const host_guid*>(*memo.handles[HOST_MEMO_WALL_WINDOWS]),
                                  window.head.guid));
    // A wall created with that memo holds no openings: the lists are the host's own.
    host_element copy = wall;
    // With index and GUID cleared the host makes a new element and fills in both; the GUID is used
    // below to find it.
    copy.head.index = 0;
    copy.head.guid = host_guid{};
    copy.head.has_memo = 1;
    ASSERT_EQ(vqhost_function_table()->host_element_create(&copy, &memo), NoError);
    // create leaves the memo's handles with the caller, so they are disposed of here.
    vqhost_function_table()->host_element_memo_dispose(&memo);
    // -1 means the stored memo has no such slot at all, while the 0 below is the size of an empty
    // list that the host makes on request.
    EXPECT_EQ(db().find(copy.head.guid)->memo.slot_size(HOST_MEMO_WALL_WINDOWS), -1);
    EXPECT_EQ(wall_in_host(copy.head.guid).opening_flag_1, 0);
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&copy.head.guid, &memo, HOST_MEMO_ALL), NoError);
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_WALL_WINDOWS]), 0);
    vqhost_function_table()->host_element_memo_dispose(&memo);
}
} // namespace
