// The stand-in's polygon elements: the memo form of a polygon, and the host refusing a slab, roof
// or mesh whose record counts do not fit its memo, on create and on change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "GS/memory.h"
#include "host/api.h"
#include "host/elements.h"
#include "host/polygon_elements.h"
#include "host/project.h"

namespace
{
// Gives each test a fresh open project and afterwards compares the number of live handles with the
// number at the start, so a test that leaks a handle fails even if its own checks pass. The static
// helpers build a square and a slab whose counts match its memo; the tests then spoil one or the
// other.
class polygon_elements_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), before) << "a handle leaked";
        vqhost::model().reset();
    }
    // The heights 1 to 4 differ, so a height read back tells which vertex it came from.
    static vqhost::plan_polygon square() { return {{{0, 0, 1}, {4, 0, 2}, {4, 4, 3}, {0, 4, 4}}, {}}; }
    // Reads the i-th T of a slot, with i counted in units of T from byte 0: for doubles, i = 10 is
    // byte 80. The slot must be set and long enough, as nothing here checks it.
    template <class T> static T at(const vqhost::stored_memo& memo, int slot, std::size_t i)
    {
        T value{};
        std::memcpy(&value, memo.slots[static_cast<std::size_t>(slot)]->data() + i * sizeof(T), sizeof(T));
        return value;
    }
    // A slab record and its memo holding the square.
    struct slab
    {
        host_slab_record record{};
        vqhost::stored_memo memo;
        host_element full() const
        {
            host_element e{};
            // The slab record is laid over the start of a zeroed element, the form in which
            // polygon_problem and the host's calls take it.
            std::memcpy(static_cast<void*>(&e), &record, sizeof record);
            return e;
        }
    };
    static slab square_slab()
    {
        slab s;
        s.record.head.type_id = HOST_TYPE_SLAB;
        s.record.head.has_memo = 1;
        // put_polygon fills the memo and the record's counts together, so the two agree until a
        // test changes one of them.
        vqhost::put_polygon(s.memo, s.record.polygon, square(), false, false);
        return s;
    }
    std::int64_t before = 0;
};

TEST_F(polygon_elements_test, the_memo_form_closes_each_contour_and_counts_from_one)
{
    vqhost::plan_polygon shape = square();
    shape.outline[0].arc = 0.5;
    shape.holes.push_back({{1, 1}, {1, 2}, {2, 2}});
    vqhost::stored_memo memo;
    host_polygon_counts counts{};
    vqhost::put_polygon(memo, counts, shape, true, true);
    EXPECT_EQ(counts.coordinates, 9); // 4 + 1 closing, 3 + 1 closing
    EXPECT_EQ(counts.contours, 2);
    EXPECT_EQ(counts.arcs, 1);
    // Nine coordinates and the unused slot make 10, at two doubles or 16 bytes each.
    EXPECT_EQ(memo.slot_size(HOST_MEMO_COORDS), 10 * 16) << "slot 0 unused";
    EXPECT_EQ(at<double>(memo, HOST_MEMO_COORDS, 2 * 5), 0.0) << "coordinate 5 closes the outline at x 0";
    EXPECT_EQ(at<std::int32_t>(memo, HOST_MEMO_CONTOUR_ENDS, 0), 0);
    EXPECT_EQ(at<std::int32_t>(memo, HOST_MEMO_CONTOUR_ENDS, 1), 5);
    // With 0 in front, a contour runs from the entry before its own, plus one, up to its own: the
    // outline is 1 to 5, the hole 6 to 9.
    EXPECT_EQ(at<std::int32_t>(memo, HOST_MEMO_CONTOUR_ENDS, 2), 9);
    EXPECT_EQ(at<std::int32_t>(memo, HOST_MEMO_ARCS, 0), 1) << "the arc starts at coordinate 1";
    EXPECT_EQ(at<double>(memo, HOST_MEMO_ARCS, 1), 0.5);
    EXPECT_EQ(at<double>(memo, HOST_MEMO_Z, 3), 3.0);
    EXPECT_EQ(at<double>(memo, HOST_MEMO_Z, 5), 1.0) << "the closing coordinate repeats the first height";
    // Coordinate 9 closes the hole and carries 6, the number of the coordinate where the hole
    // starts.
    EXPECT_EQ(at<std::int32_t>(memo, HOST_MEMO_VERTEX_IDS, 9), 6);

    const vqhost::plan_polygon back = vqhost::polygon_of(memo, counts);
    ASSERT_EQ(back.outline.size(), 4u);
    ASSERT_EQ(back.holes.size(), 1u);
    EXPECT_EQ(back.outline[0].arc, 0.5);
    EXPECT_EQ(back.outline[2].z, 3.0);
    EXPECT_EQ(back.holes[0][2].y, 2.0);
}

TEST_F(polygon_elements_test, records_whose_counts_do_not_fit_the_memo)
{
    struct row
    {
        const char* name;
        std::function<void(slab&)> spoil;
        std::string problem;
    };
    // The square counts five coordinates, one contour and no arcs. Eight bytes of z hold a single
    // height. The open contour changes one byte, number 80, where the x of coordinate 5 begins;
    // that moves x off 0 by a tiny amount, so the two ends must match exactly to count as closed.
    const row rows[] = {
        {"fitting", [](slab&) {}, ""},
        {"no counts", [](slab& s) { s.record.polygon = host_polygon_counts{}; }, "no polygon"},
        {"no coordinates", [](slab& s) { s.memo.slots[HOST_MEMO_COORDS].reset(); },
         "fewer coordinates than the record counts"},
        {"one contour too many", [](slab& s) { s.record.polygon.contours = 2; },
         "fewer contour ends than the record counts"},
        {"arcs missing", [](slab& s) { s.record.polygon.arcs = 1; }, "fewer arcs than the record counts"},
        {"short z", [](slab& s) { s.memo.slots[HOST_MEMO_Z] = std::string(8, '\0'); },
         "fewer vertex ids or heights than coordinates"},
        {"open contour", [](slab& s) { s.memo.slots[HOST_MEMO_COORDS]->at(5 * 16) = 1; },
         "a contour that is not closed"},
    };
    for (const row& r : rows)
    {
        // Made anew for each row, so one row's damage does not reach the next.
        slab s = square_slab();
        r.spoil(s);
        EXPECT_EQ(vqhost::polygon_problem(s.full(), s.memo), r.problem) << r.name;
    }
    // Two vertices make no contour.
    slab thin;
    thin.record.head.type_id = HOST_TYPE_SLAB;
    // Closed, the two vertices give three coordinates and the counts fit the memo, so what is
    // refused here is the number of vertices alone.
    vqhost::put_polygon(thin.memo, thin.record.polygon, {{{0, 0}, {1, 0}}, {}}, false, false);
    EXPECT_EQ(vqhost::polygon_problem(thin.full(), thin.memo), "a contour of fewer than three vertices");
    // Other kinds keep no polygon of theirs.
    host_element wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    EXPECT_EQ(vqhost::polygon_problem(wall, vqhost::stored_memo{}), "");

    // A mesh's level counts must fit its level slots.
    host_mesh_record mesh{};
    mesh.head.type_id = HOST_TYPE_MESH;
    vqhost::stored_memo memo;
    vqhost::put_polygon(memo, mesh.polygon, square(), true, true);
    vqhost::put_level_lines(memo, mesh.levels, {{{1, 1, 1}}});
    host_element e{};
    std::memcpy(static_cast<void*>(&e), &mesh, sizeof mesh);
    EXPECT_EQ(vqhost::polygon_problem(e, memo), "");
    // The memo still holds one line, so the raised count has no data behind it.
    reinterpret_cast<host_mesh_record&>(e).levels.lines = 2;
    EXPECT_EQ(vqhost::polygon_problem(e, memo), "fewer level points or lines than the record counts");
}

TEST_F(polygon_elements_test, the_host_refuses_a_polygon_that_does_not_fit)
{
    const host_function_table* t = vqhost_function_table();
    slab s = square_slab();
    host_element record = s.full();
    host_element_memo memo{};
    // The host form of the memo lives in handles that the test owns until dispose_memo; without
    // that call TearDown would count them as leaked.
    ASSERT_EQ(vqhost::fill_memo(s.memo, memo), NoError);
    record.head.has_memo = 0; // the memo does not go with the record: no polygon
    EXPECT_EQ(t->host_element_create(&record, &memo), HOST_ERR_BADPARS);
    EXPECT_EQ(vqhost::elements().current().range(HOST_TYPE_SLAB), 0);
    record.head.has_memo = 1;
    ASSERT_EQ(t->host_element_create(&record, &memo), NoError);
    EXPECT_EQ(record.head.index, 1);

    // A change that claims more coordinates than its memo holds changes nothing.
    host_element changed = record;
    reinterpret_cast<host_slab_record&>(changed).polygon.coordinates = 9;
    // The height is acceptable by itself; it is changed along with the count so that a partly
    // applied change would show.
    reinterpret_cast<host_slab_record&>(changed).height = 2;
    EXPECT_EQ(t->host_element_change_parameters(&record.head, 1, &changed, nullptr, nullptr),
              HOST_ERR_BADPARS);
    EXPECT_EQ(t->host_element_change(&changed, nullptr, nullptr, 0, false), HOST_ERR_BADPARS);
    // Looked up once and read again after the accepted change below, so this also relies on the
    // entry being changed in place.
    const vqhost::element_entry* kept = vqhost::elements().find(record.head.guid);
    EXPECT_EQ(reinterpret_cast<const host_slab_record&>(kept->record).polygon.coordinates, 5);
    EXPECT_EQ(reinterpret_cast<const host_slab_record&>(kept->record).height, 0);
    // With the count back at 5 the same record is taken although no memo is handed over: it fits
    // the memo the element already has.
    reinterpret_cast<host_slab_record&>(changed).polygon.coordinates = 5;
    EXPECT_EQ(t->host_element_change_parameters(&record.head, 1, &changed, nullptr, nullptr), NoError);
    EXPECT_EQ(reinterpret_cast<const host_slab_record&>(kept->record).height, 2);
    vqhost::dispose_memo(memo);

    // A polygon element's tool defaults mark memo data even without a row of their own.
    host_element defaults{};
    defaults.head.type_id = HOST_TYPE_ROOF;
    ASSERT_EQ(t->host_element_get_defaults(&defaults, nullptr), NoError);
    EXPECT_EQ(defaults.head.has_memo, 1);
}
} // namespace
