// Meshes through the stand-in host: the contour with its heights and the level lines under one
// loaded flag, their trip through the host's memo with vertex ids and heights, reload making the
// memo stale, and a memo that fails half-written.
#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_slab.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "polygon_element_fixture.h"

using namespace Archi_frame;

namespace
{
// Supplies one small mesh contour and one level line, and makes sure that a test which lets
// allocations fail does not affect the next.
class mesh_test : public polygon_element_test
{
  protected:
    // Allocation failure is a global switch of the host. It goes off before the base class cleans
    // up, even when an assertion ended the test early.
    void TearDown() override
    {
        vqhost::set_allocation_failure_after(-1);
        polygon_element_test::TearDown();
    }
    // The square (0, 0)-(10, 10) with the corner heights 1, 1, 3 and 5.
    static vqhost::plan_polygon square() { return rectangle(0, 0, 10, 10, {1, 1, 3, 5}); }
    // None of the three points lies on a corner of the square, so the corner heights stay as they
    // were given.
    static std::vector<vqhost::level_line> one_line() { return {{{2, 2, 1.5}, {5, 5, 2.5}, {8, 2, 1.0}}}; }
};

// A mesh whose level lines can be given an empty one, as a host memo never holds.
class mesh_with_lines : public Archi_mesh
{
  public:
    using Archi_mesh::Archi_mesh;
    // Goes straight to the inherited container. A single empty line is what makes a mesh built in
    // memory count as not loaded.
    void add_empty_line() { level_lines.push_back(std::make_unique<Archi_path>(5, false)); }
};

TEST_F(mesh_test, contour_heights_and_level_lines_travel_through_the_host)
{
    // Drives a whole trip: the first question reads contour and level lines from the memo, and
    // store later writes both back from the wrapper.
    const host_element placed = mesh_in_host(square(), one_line());
    auto mesh = made<Archi_mesh>(placed.head.guid);
    ASSERT_NE(mesh, nullptr);
    Archi_point centre = probe();
    ASSERT_TRUE(mesh->get_centre(centre));
    // The lowest corner is 1 and the highest 5, giving 3; the mean of all four heights would be
    // 2.5.
    EXPECT_POINT(centre, 5, 5, 3); // z midway between the lowest and highest corner
    double length = 0, width = 0;
    EXPECT_TRUE(mesh->get_length(length));
    EXPECT_TRUE(mesh->get_width(width));
    EXPECT_EQ(length, 10);
    EXPECT_EQ(width, 10);
    ASSERT_EQ(mesh->level_line_count(), 1);
    EXPECT_EQ(mesh->get_level_line(0)->point_count(), 3);
    EXPECT_POINT(mesh->get_level_line(0)->point(1), 5, 5, 2.5);

    // Written back with vertex ids and heights, the level lines first.
    mesh->mesh_record().pen_5 = 4;
    // The mesh is loaded by now, so store sends the contour and level lines it holds together with
    // the changed record.
    ASSERT_TRUE(mesh->store(nullptr, nullptr));
    const vqhost::element_entry& stored = entry(placed.head.guid);
    EXPECT_EQ(host_polygon(placed.head.guid), square());
    // The memo keeps the points of the level lines in one run; the counts in the record are needed
    // to split them into lines again.
    const std::vector<vqhost::level_line> lines =
        vqhost::level_lines_of(stored.memo, *vqhost::level_counts_of(stored.record));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][2].x, 8);
    EXPECT_EQ(lines[0][2].z, 1.0);
    // The ids number the coordinates; each closing coordinate repeats its contour's first id.
    ASSERT_EQ(stored.memo.slot_size(HOST_MEMO_VERTEX_IDS), 6 * 4);
    // Six ids for a contour of four corners: slot 0 comes before the coordinates, slots 1 to 4
    // number the corners, and slot 5, the closing coordinate, repeats id 1.
    std::int32_t ids[6];
    std::memcpy(ids, stored.memo.slots[HOST_MEMO_VERTEX_IDS]->data(), sizeof ids);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[4], 4);
    EXPECT_EQ(ids[5], 1);
    EXPECT_EQ(reinterpret_cast<const host_mesh_record&>(stored.record).pen_5, 4);
}

TEST_F(mesh_test, a_level_point_on_a_corner_gives_the_corner_its_height)
{
    // The first point lies on the corner (10, 10) and lifts it from 3 to 7; the second, at (4, 4),
    // touches no corner. The heights are then 1, 1, 7 and 5, so the centre's z is (1 + 7) / 2 = 4.
    const host_element placed = mesh_in_host(square(), {{{10, 10, 7}}, {{4, 4, 2}}});
    auto mesh = made<Archi_mesh>(placed.head.guid);
    const Archi_polygon* contour = mesh->get_polygon();
    ASSERT_NE(contour, nullptr);
    // The wrapper counts vertices from 0, so vertex 2 is the third corner.
    EXPECT_EQ(contour->vertex(2).get_z(), 7);
    EXPECT_EQ(contour->vertex(3).get_z(), 5);
    Archi_point centre = probe();
    ASSERT_TRUE(mesh->get_centre(centre));
    EXPECT_POINT(centre, 5, 5, 4);
}

TEST_F(mesh_test, reload_makes_the_memo_stale)
{
    const host_element placed = mesh_in_host(square());
    auto mesh = made<Archi_mesh>(placed.head.guid);
    Archi_point centre = probe();
    ASSERT_TRUE(mesh->get_centre(centre));
    // The host's mesh changes behind the wrapper's back.
    vqhost::element_entry& e = entry(placed.head.guid);
    // The old memo is emptied first, so that nothing of the old square remains beside the new
    // contour, which has no heights.
    e.memo = vqhost::stored_memo{};
    vqhost::put_polygon(e.memo, reinterpret_cast<host_mesh_record&>(e.record).polygon,
                        rectangle(20, 0, 30, 4), true, true);
    db().calls.clear();
    ASSERT_TRUE(mesh->get_centre(centre));
    EXPECT_POINT(centre, 5, 5, 3); // still the memo read before
    EXPECT_EQ(calls_of("get_memo"), 0u);
    // Reload clears the loaded flag without fetching the memo; the next question that needs the
    // contour does that, which accounts for the single get_memo call counted below.
    ASSERT_TRUE(mesh->reload());
    EXPECT_FALSE(mesh->is_loaded());
    ASSERT_TRUE(mesh->get_centre(centre));
    EXPECT_POINT(centre, 25, 2, 0);
    EXPECT_EQ(calls_of("get_memo"), 1u);
}

TEST_F(mesh_test, a_new_mesh_counts_as_loaded_unless_a_level_line_is_empty)
{
    Archi_mesh mesh;
    EXPECT_EQ(mesh.get_type_id(), HOST_TYPE_MESH);
    mesh.set_polygon(polygon_of(rectangle(0, 0, 2, 2, {0, 0, 4, 4})));
    EXPECT_TRUE(mesh.is_loaded()) << "no level lines at all";
    Archi_point centre = probe();
    ASSERT_TRUE(mesh.get_centre(centre));
    EXPECT_POINT(centre, 1, 1, 2);

    mesh_with_lines broken;
    broken.add_empty_line();
    // Starts again from the probe point, so the refused call can be seen to leave it alone.
    centre = probe();
    EXPECT_FALSE(broken.get_centre(centre));
    EXPECT_FALSE(broken.is_loaded());
    EXPECT_POINT(centre, 0, 0, 5);
    db().calls.clear();
    EXPECT_FALSE(broken.create(&drawing)) << "it has no memo of its own to send";
    EXPECT_TRUE(db().calls.empty());
}

TEST_F(mesh_test, a_half_written_memo_leaves_no_handle_and_reaches_no_host)
{
    // New: the level line is written, then the missing contour fails the write.
    Archi_mesh fresh;
    // A level point alone makes the mesh count as loaded although it has no contour, so create
    // gets as far as writing the memo.
    fresh.add_level_point(Archi_point(1, 1, 1));
    ASSERT_TRUE(fresh.is_loaded());
    // The baseline for both halves of the test: after each failed write the number of live handles
    // must be back at this value.
    const std::int64_t live = vqhost::live_handle_count();
    db().calls.clear();
    EXPECT_FALSE(fresh.create(&drawing));
    EXPECT_EQ(vqhost::live_handle_count(), live);
    EXPECT_TRUE(db().calls.empty());
    EXPECT_EQ(db().current().range(HOST_TYPE_MESH), 0);

    // In the host and loaded: the memory runs out after the level points are written.
    const host_element placed = mesh_in_host(square(), one_line());
    auto mesh = made<Archi_mesh>(placed.head.guid);
    // Loads the memo while allocations still work. Without this step store would meet an unloaded
    // mesh and the test would take another path.
    ASSERT_NE(mesh->get_polygon(), nullptr);
    mesh->mesh_record().pen_1 = 9;
    db().calls.clear();
    // One allocation succeeds, the one for the level points, and the next one fails; -1 switches
    // the failure off again.
    vqhost::set_allocation_failure_after(1);
    EXPECT_FALSE(mesh->store(nullptr, nullptr)) << "loaded data are not replaced by the host's memo";
    vqhost::set_allocation_failure_after(-1);
    EXPECT_EQ(vqhost::live_handle_count(), live);
    EXPECT_TRUE(db().calls.empty());
    // The changed pen stays in the wrapper: when the memo cannot be written, the record is not
    // sent either.
    EXPECT_EQ(reinterpret_cast<const host_mesh_record&>(entry(placed.head.guid).record).pen_1, 0);
}

TEST_F(mesh_test, the_fill_is_always_a_fill)
{
    const std::int16_t fill = vqhost::model().attributes.add(HOST_ATTR_FILL, "Grass");
    const std::int16_t composite = vqhost::model().attributes.add_composite("Terrain", {{0.5, false}});
    // Fills and composites are numbered separately, so one index can mean either, and a wrong
    // lookup would find a real attribute.
    ASSERT_EQ(fill, composite) << "a fill and a composite of one index";
    Archi_comp_wall c;
    c.set_index(composite);
    Archi_mesh mesh(host_element{}, nullptr, nullptr);
    // A composite is stored as its negated index, here -1. The fill lookup reads the same 16 bits
    // unsigned, gets 65535 and finds nothing.
    mesh.set_composite(&c);
    EXPECT_EQ(mesh.get_fill_index(0), -composite);
    EXPECT_TRUE(mesh.uses_composite(&c));
    EXPECT_EQ(mesh.get_fill_attribute(0), nullptr)
        << "the field read unsigned (65535) names no fill: neither the composite nor fill 1";

    Archi_fill_type f;
    f.set_index(fill);
    mesh.set_fill_1(&f);
    // The argument 3 still leads to the fill that set_fill_1 wrote.
    Archi_attribute* named = mesh.get_fill_attribute(3);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->get_type_id(), HOST_ATTR_FILL);
    EXPECT_EQ(named->get_index(), fill);
}

TEST_F(mesh_test, copies_keep_contour_lines_and_flag)
{
    const host_element placed = mesh_in_host(square(), one_line());
    auto mesh = made<Archi_mesh>(placed.head.guid);
    // Loaded before copying, because the copy takes over the flag along with the data.
    ASSERT_NE(mesh->get_polygon(), nullptr);
    Archi_mesh copy(*mesh);
    // Clearing the source after the copy would empty the copy too if the two shared their level
    // lines.
    mesh->clear_level_lines();
    db().calls.clear();
    EXPECT_TRUE(copy.is_loaded());
    ASSERT_EQ(copy.level_line_count(), 1) << "the copy owns its own level lines";
    Archi_point centre = probe();
    ASSERT_TRUE(copy.get_centre(centre));
    EXPECT_POINT(centre, 5, 5, 3);
    EXPECT_TRUE(db().calls.empty());

    Archi_slab slab(host_element{}, nullptr, nullptr);
    EXPECT_EQ(Archi_mesh::from_element(&copy), &copy);
    EXPECT_EQ(Archi_mesh::from_element(&slab), nullptr);
}
} // namespace
