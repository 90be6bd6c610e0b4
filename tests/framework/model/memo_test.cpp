// Memo contents and their conversions to and from host memos.
#include <cmath>
#include <cstring>
#include <vector>

#include "element_fixture.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/archi_shape_memos.h"
#include "framework/model/archi_text_memo.h"
#include "framework/model/memo_handles.h"

using namespace Archi_frame;

namespace
{
// Memo kinds brought together the way an element class does, with a switch for "can be loaded".
class test_memo : public Archi_text_memo,
                  public Archi_roof_memo,
                  public Archi_polyline_memo,
                  public Archi_mesh_memo,
                  public Archi_dimension_memo
{
  public:
    bool loadable = true;
    int loads = 0;
    // Stands in for a load from the host: it sets the loaded flag and fetches no content. With
    // loadable off, an object that is not yet loaded stays so, which lets a test see what the
    // accessors answer when a load fails.
    bool ensure_loaded() override
    {
        if (!is_loaded() && loadable)
        {
            ++loads;
            set_loaded(true);
        }
        return is_loaded();
    }
    bool load() override { return ensure_loaded(); }
    bool reload_from_host() override { return ensure_loaded(); }
    // Several bases have functions of this name. The plain call goes to the text memo, and so does
    // a plain read through the using declaration below. The tests name the base, as in
    // m.Archi_roof_memo::write_to_host_memo, to reach the other kinds.
    bool write_to_host_memo(host_element_memo& memo) override
    {
        return Archi_text_memo::write_to_host_memo(memo);
    }
    using Archi_text_memo::read_from_host_memo;
    // Gives direct access to the protected polygon, and line() does the same for the path, so that
    // tests can inspect or change the contents without going through the memo's own functions.
    Archi_polygon& poly() { return polygon; }
    Archi_path& line() { return path; }
};

class memo_test : public element_test
{
  protected:
    // Many tests end with handles still in memo, and these are released here. Disposing of a memo
    // whose handles are already null is fine, so a test may also do it earlier to start a new
    // round.
    void TearDown() override
    {
        vqhost_function_table()->host_element_memo_dispose(&memo);
        element_test::TearDown();
    }
    // Builds four corners and no closing point. The host form repeats the first corner at the end,
    // so a square of 4 vertices becomes 5 coordinates there.
    static Archi_polygon square(double x0, double y0, double size, bool hole = false)
    {
        Archi_polygon p(hole, 5);
        p.add_point(Archi_point(x0, y0));
        p.add_point(Archi_point(x0 + size, y0));
        p.add_point(Archi_point(x0 + size, y0 + size));
        p.add_point(Archi_point(x0, y0 + size));
        return p;
    }
    // Copies a whole handle into a vector. The arrays that count from 1 come out with their spare
    // element 0 included, so indices in the checks are the host's own.
    template <typename T> std::vector<T> array(int slot) const
    {
        memo_array<T> a(memo.handles[slot]);
        std::vector<T> out;
        for (std::size_t i = 0; i < a.size(); ++i)
            out.push_back(a.get(i));
        return out;
    }
    // Host coordinates 1..n (element 0 zero) in the coordinate handle.
    void put_coords(const std::vector<memo_coord>& coords)
    {
        // One element more than the number of coordinates, because the host's positions start at
        // 1. counts.coordinates leaves the spare element out: four coordinates need an array of
        // five.
        allocate_memo_array<memo_coord>(memo, HOST_MEMO_COORDS, static_cast<std::int64_t>(coords.size()) + 1);
        memo_array<memo_coord> a(memo.handles[HOST_MEMO_COORDS]);
        for (std::size_t i = 0; i < coords.size(); ++i)
            a.set(i + 1, coords[i]);
    }

    host_element_memo memo{};
    host_polygon_counts counts{};
    test_memo m;
};

TEST_F(memo_test, text_keeps_its_size_through_a_load_and_a_store)
{
    m.set_text("kept");
    m.loadable = false;
    // The text set before is kept, so set_text cannot be used to empty a memo.
    m.set_text("");
    EXPECT_EQ(*m.get_text(), "kept") << "an empty text is ignored";

    // A handle of "abc" and its zero byte reads as "abc": reading stops at the first zero byte,
    // so storing it back gives the same 4 bytes instead of growing by one on every round.
    memo.handles[HOST_MEMO_TEXT] = handle_of(std::string("abc\0", 4));
    EXPECT_TRUE(m.read_from_host_memo(memo));
    EXPECT_EQ(memo.handles[HOST_MEMO_TEXT], nullptr) << "the reader disposes of the host memo";
    EXPECT_EQ(*m.get_text(), "abc");
    ASSERT_TRUE(m.write_to_host_memo(memo));
    EXPECT_EQ(bytes_of(memo.handles[HOST_MEMO_TEXT]), std::string("abc\0", 4));

    test_memo unloadable;
    unloadable.loadable = false;
    // A null pointer means that the text could not be loaded, which is different from a text that
    // is empty.
    EXPECT_EQ(unloadable.get_text(), nullptr);
    unloadable.set_loaded(true);
    unloadable = unloadable; // assigning to itself changes nothing
    EXPECT_TRUE(unloadable.is_loaded());
}

TEST_F(memo_test, a_square_with_a_hole_round_trips_through_the_host_form)
{
    Archi_polygon outline = square(0, 0, 10);
    // A vertex carries the angle of the edge that leaves it. Vertex 2 counts from 0 and is host
    // position 3, so its arc runs from 3 to 4. The edge of vertex 3 runs from 4 to 5, where 5 is
    // the repeated first corner.
    outline.vertex(2).set_angle(1.5); // the edge from the third to the fourth point
    outline.vertex(3).set_angle(0.5); // the last edge ends at the closing coordinate
    outline.add_hole(std::make_unique<Archi_polygon>(square(2, 2, 2, true)));
    m.set_polygon(outline);
    ASSERT_TRUE(m.Archi_polygon_memo::write_to_host_memo(counts, memo, true, true));
    // Two contours of 4 corners plus a closing coordinate each give 10. The outer one takes
    // positions 1 to 5 and the hole 6 to 10, so the contour ends are 5 and 10 after the leading 0.
    EXPECT_EQ(counts.coordinates, 10);
    EXPECT_EQ(counts.contours, 2);
    EXPECT_EQ(counts.arcs, 2);
    const auto ends = array<std::int32_t>(HOST_MEMO_CONTOUR_ENDS);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{0, 5, 10}));
    const auto arcs = array<memo_arc>(HOST_MEMO_ARCS);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].begin, 3);
    EXPECT_EQ(arcs[0].end, 4);
    EXPECT_EQ(arcs[0].angle, 1.5);
    EXPECT_EQ(arcs[1].begin, 4);
    EXPECT_EQ(arcs[1].end, 5);
    const auto ids = array<std::int32_t>(HOST_MEMO_VERTEX_IDS);
    // Element 0 holds the highest id in use, 9. Each closing coordinate repeats the id of its
    // contour's first corner, 1 at position 5 and 6 at position 10, so the id 5 does not occur.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6}));
    const auto coords = array<memo_coord>(HOST_MEMO_COORDS);
    EXPECT_EQ(coords[5].x, 0.0);
    EXPECT_EQ(coords[10].x, 2.0);

    test_memo back;
    ASSERT_TRUE(back.Archi_polygon_memo::read_from_host_memo(counts, memo));
    // Reading drops the closing coordinates again, which brings both contours back to 4 vertices.
    // Holes are numbered from 1, because contour 0 is the outer one.
    EXPECT_EQ(back.poly().vertex_count(0), 4);
    ASSERT_EQ(back.poly().hole_count(), 1);
    EXPECT_EQ(back.poly().hole(1)->vertex_count(0), 4);
    EXPECT_EQ(back.poly().vertex(2).angle(), 1.5);
    EXPECT_EQ(back.poly().vertex(1).vertex_id, 2);
}

TEST_F(memo_test, polygon_reads_that_fail_or_keep_what_closed)
{
    m.set_polygon(square(5, 5, 1));
    // The same coordinates are read twice, once as a plain polygon and once as a mesh outline,
    // since the two differ: a plain read accepts an unclosed last contour if an earlier one
    // closed, and a mesh read refuses it.
    struct read_case
    {
        const char* name;
        std::vector<memo_coord> coords;
        std::int32_t contours;
        bool plain_answer;
        std::int32_t plain_vertices; // of the outer contour after a plain read
        bool mesh_answer;
    };
    const std::vector<read_case> cases = {
        // the second contour never returns to its first coordinate: the first one is kept
        {"open last contour", {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {5, 5}, {6, 5}, {6, 6}}, 2, true, 3, false},
        // the only contour never closes
        {"open only contour", {{0, 0}, {1, 0}, {1, 1}}, 1, false, 4, false},
        // more contours announced than held
        {"missing contour", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 2, false, 4, false},
        // a contour passing twice through a point loses the second visit
        {"repeated point", {{0, 0}, {2, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}, 1, true, 4, true},
    };
    for (const read_case& c : cases)
    {
        // Every round puts a new handle into the same slot, so the one from the round before has
        // to be released first.
        vqhost_function_table()->host_element_memo_dispose(&memo);
        put_coords(c.coords);
        counts = host_polygon_counts{};
        counts.coordinates = static_cast<std::int32_t>(c.coords.size());
        counts.contours = c.contours;
        test_memo plain;
        // The target starts as a square of 4 vertices. A refused read must leave it alone, which
        // is why the failing rows expect 4. In the last row the 4 is a real result: 6 coordinates
        // less the closing one and the repeated one.
        plain.set_polygon(square(5, 5, 1));
        EXPECT_EQ(plain.Archi_polygon_memo::read_from_host_memo(counts, memo), c.plain_answer) << c.name;
        EXPECT_EQ(plain.poly().vertex_count(0), c.plain_vertices) << c.name;
        test_memo mesh;
        mesh.set_polygon(square(5, 5, 1));
        const host_mesh_level_counts levels{};
        EXPECT_EQ(mesh.read_from_mesh_memo(levels, counts, memo), c.mesh_answer) << c.name;
    }

    counts.coordinates = 0;
    EXPECT_FALSE(m.Archi_polygon_memo::read_from_host_memo(counts, memo));
    // A count beyond what the coordinate handle holds is refused, not read.
    counts.coordinates = 400;
    counts.contours = 1;
    EXPECT_FALSE(m.Archi_polygon_memo::read_from_host_memo(counts, memo));
    // Neither refused read has touched the square that was set at the start of the test.
    EXPECT_EQ(m.poly().vertex_count(0), 4);
}

TEST_F(memo_test, mesh_vertices_take_their_z_from_matching_level_coordinates)
{
    put_coords({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    // Heights also count from 1, so 4 coordinates need 5 elements. Element 2 belongs to the second
    // coordinate, which is vertex 1 of the polygon.
    allocate_memo_array<double>(memo, HOST_MEMO_Z, 5);
    memo_array<double>(memo.handles[HOST_MEMO_Z]).set(2, 7.0);
    allocate_memo_array<memo_level_coord>(memo, HOST_MEMO_MESH_LEVEL, 1);
    // This level coordinate lies 0.0000001 beside the third corner at (1, 1). That is near enough
    // to match, so vertex 2 takes the height 3.0 from it.
    memo_array<memo_level_coord>(memo.handles[HOST_MEMO_MESH_LEVEL])
        .set(0, memo_level_coord{1.0000001, 1, 3.0, 1, 0});
    counts.coordinates = 4;
    counts.contours = 1;
    host_mesh_level_counts levels{1, 1};
    ASSERT_TRUE(m.read_from_mesh_memo(levels, counts, memo));
    EXPECT_EQ(m.poly().vertex(1).get_z(), 7.0);
    EXPECT_EQ(m.poly().vertex(2).get_z(), 3.0);
}

TEST_F(memo_test, polylines_trim_trailing_repeats_and_close_exactly)
{
    // The last coordinate is only 0.0000001 away from the one before and counts as a repeat. The
    // read drops it and also lowers the caller's count from 4 to 3.
    put_coords({{0, 0}, {1, 0}, {2, 0}, {2, 0.0000001}});
    counts.coordinates = 4;
    counts.contours = 1;
    ASSERT_TRUE(m.Archi_polyline_memo::read_from_host_memo(counts, memo));
    EXPECT_EQ(counts.coordinates, 3);
    EXPECT_EQ(m.line().point_count(), 3);
    EXPECT_FALSE(m.line().is_closed());

    vqhost_function_table()->host_element_memo_dispose(&memo);
    put_coords({{0, 0}, {1, 0}, {1, 1}, {0.0000001, 0}});
    // The count has to be set again, because the read above changed it. The last point differs
    // from the first by the same 0.0000001 that was dropped as a repeat before, but here it stays
    // as a fourth point of an open path.
    counts.coordinates = 4;
    ASSERT_TRUE(m.Archi_polyline_memo::read_from_host_memo(counts, memo));
    EXPECT_FALSE(m.line().is_closed()) << "closing needs exact equality";
    EXPECT_EQ(m.line().point_count(), 4);

    vqhost_function_table()->host_element_memo_dispose(&memo);
    put_coords({{0, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 0}});
    // The third coordinate equals the first and closes the path with two coordinates left over.
    // Such input is refused, and the 4 points from the previous read remain.
    counts.coordinates = 5;
    EXPECT_FALSE(m.Archi_polyline_memo::read_from_host_memo(counts, memo))
        << "a middle coordinate equal to the first ends the path while coordinates remain";
    EXPECT_EQ(m.line().point_count(), 4) << "the path stays as it was";
}

TEST_F(memo_test, polylines_write_closed_and_open_paths)
{
    Archi_path closed(5, true);
    for (const auto& p : {Archi_point(0, 0), Archi_point(1, 0), Archi_point(1, 1), Archi_point(0, 1)})
        closed.add_point(p, -1, false);
    m.set_path(closed);
    ASSERT_TRUE(m.Archi_polyline_memo::write_to_host_memo(counts, memo, true, false));
    // A closed path is written with its first point repeated: 4 points give 5 coordinates, and the
    // last id is 1 again. The open path below has the same points and needs no repeat, so it ends
    // at 4.
    EXPECT_EQ(counts.coordinates, 5);
    EXPECT_EQ(array<std::int32_t>(HOST_MEMO_CONTOUR_ENDS), (std::vector<std::int32_t>{0, 5}));
    EXPECT_EQ(array<std::int32_t>(HOST_MEMO_VERTEX_IDS).back(), 1);

    vqhost_function_table()->host_element_memo_dispose(&memo);
    m.line().set_closed(false);
    ASSERT_TRUE(m.Archi_polyline_memo::write_to_host_memo(counts, memo, false, false));
    EXPECT_EQ(counts.coordinates, 4);
    EXPECT_EQ(array<std::int32_t>(HOST_MEMO_CONTOUR_ENDS), (std::vector<std::int32_t>{0, 4}));
}

TEST_F(memo_test, mesh_level_lines_round_trip_and_damaged_counts_drop_them)
{
    Archi_path line(5, false);
    for (double x : {0.0, 1.0, 2.0})
        line.add_point(Archi_point(x, 0, x * 2), -1, false);
    m.add_level_line(line);
    host_mesh_level_counts levels{};
    ASSERT_TRUE(m.Archi_mesh_memo::write_to_host_memo(levels, memo));
    EXPECT_EQ(levels.coordinates, 3);
    EXPECT_EQ(levels.lines, 1);
    const auto coords = array<memo_level_coord>(HOST_MEMO_MESH_LEVEL);
    // Level coordinates have no spare element 0, unlike the outline's. The third point is at index
    // 2 and has the id 3, and its height is 2 * 2.0 = 4.0.
    EXPECT_EQ(coords[2].id, 3);
    EXPECT_EQ(coords[2].z, 4.0);

    ASSERT_TRUE(m.Archi_mesh_memo::read_from_host_memo(levels, memo));
    ASSERT_TRUE(m.Archi_mesh_memo::read_from_host_memo(levels, memo));
    EXPECT_EQ(m.level_line_count(), 1) << "reading replaces the lines";
    EXPECT_EQ(m.get_level_line(0)->point_count(), 3);
    EXPECT_EQ(m.get_level_line(-1), nullptr);

    // Two lines are announced, but the first ends at 3 and uses all 3 coordinates, so nothing
    // remains for the second. The read fails and also drops the line held before, where a refused
    // polygon or polyline read keeps its old contents.
    levels.lines = 2; // the first line consumes every coordinate
    vqhost_function_table()->host_element_memo_dispose(&memo);
    allocate_memo_array<memo_level_coord>(memo, HOST_MEMO_MESH_LEVEL, 3);
    allocate_memo_array<std::int32_t>(memo, HOST_MEMO_MESH_ENDS, 2);
    memo_array<std::int32_t>(memo.handles[HOST_MEMO_MESH_ENDS]).set(0, 3);
    EXPECT_FALSE(m.Archi_mesh_memo::read_from_host_memo(levels, memo));
    EXPECT_EQ(m.level_line_count(), 0);
}

TEST_F(memo_test, roof_edges_follow_the_edge_handle)
{
    m.set_polygon(square(0, 0, 1));
    ASSERT_TRUE(m.Archi_roof_memo::write_to_host_memo(counts, memo));
    EXPECT_EQ(memo.handles[HOST_MEMO_VERTEX_IDS], nullptr);
    // The polygon has no edge data, yet a handle of size 0 is written. Reading it back succeeds
    // and gives an empty list of edges.
    ASSERT_NE(memo.handles[HOST_MEMO_ROOF_EDGES], nullptr) << "a zero-size handle is a real handle";
    test_memo back;
    ASSERT_TRUE(back.Archi_roof_memo::read_from_host_memo(counts, memo));
    EXPECT_TRUE(back.get_edges().empty());
    // The old handle is saved before its slot is overwritten. TearDown reaches only the handles
    // still in memo, so this one has to be released here.
    GSHandle edges = memo.handles[HOST_MEMO_ROOF_EDGES];
    memo.handles[HOST_MEMO_ROOF_EDGES] = handle_of(std::string(40, 'e'));
    BMKillHandle(&edges);
    ASSERT_TRUE(back.Archi_roof_memo::read_from_host_memo(counts, memo));
    // The number of edges follows from the size of the handle: 40 bytes make 2 edges of 20 bytes
    // each.
    EXPECT_EQ(back.get_edges().size(), 2u);
}

TEST_F(memo_test, dimension_points_by_count_or_handle_size)
{
    allocate_memo_array<host_dimension_point>(memo, HOST_MEMO_DIM_POINTS, 3);
    // Three points take 1032 bytes, which is 344 bytes for each.
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_DIM_POINTS]), 1032);
    host_dimension_point second{};
    second.location[0] = 4;
    second.location[1] = 5;
    memo_array<host_dimension_point>(memo.handles[HOST_MEMO_DIM_POINTS]).set(1, second);
    // A count of 0 means that the number of points is taken from the size of the handle, here 1032
    // / 344 = 3. A count of 2 reads the first two points, and a count of 4 is refused and leaves
    // those two in place.
    ASSERT_TRUE(m.Archi_dimension_memo::read_from_host_memo(memo, 0));
    EXPECT_EQ(m.point_count(), 3);
    ASSERT_TRUE(m.Archi_dimension_memo::read_from_host_memo(memo, 2));
    EXPECT_EQ(m.point_count(), 2);
    EXPECT_EQ(m.get_point(1).get_location()[0], 4);
    EXPECT_FALSE(m.Archi_dimension_memo::read_from_host_memo(memo, 4))
        << "a count beyond the handle is not read";
    EXPECT_EQ(m.point_count(), 2);

    // A position out of range gives a reference to one shared empty point instead of an exception.
    // An object that cannot be loaded returns the very same one, so comparing addresses detects
    // it.
    const Archi_dimension_point& empty = m.get_point(-1);
    EXPECT_EQ(&m.get_point(2), &empty);
    EXPECT_EQ(empty.get_location()[0], 0.0);
    test_memo unloadable;
    unloadable.loadable = false;
    EXPECT_EQ(&unloadable.get_point(0), &empty);

    m.set_loaded(true);
    test_memo copy(m);
    EXPECT_FALSE(copy.Archi_dimension_memo::is_loaded()) << "a copy of a dimension memo starts unloaded";
    // The copy has the two points although it does not count as loaded.
    EXPECT_EQ(copy.point_count(), 2);
    // Removing the first of two points leaves one at position 0, so position 1 no longer exists
    // and the second call answers false.
    EXPECT_TRUE(m.remove_point(0));
    EXPECT_FALSE(m.remove_point(1));

    m.clear_points();
    // Starts at -1 to show that the write sets the count itself. Writing no points is a success
    // with a count of 0.
    std::int32_t count = -1;
    vqhost_function_table()->host_element_memo_dispose(&memo);
    EXPECT_TRUE(m.Archi_dimension_memo::write_to_host_memo(memo, count));
    EXPECT_EQ(count, 0);
}
} // namespace
