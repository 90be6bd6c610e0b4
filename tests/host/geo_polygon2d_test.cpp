// The stand-in's polygon library: record checks, orientation, boxes, set operations, resizes and
// edge offsets, and the 1-based result array.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "Geometry/polygon2d.h"

namespace
{
using Geometry::PolyArcRec;
using Geometry::Polygon2DArray;
using Geometry::Polygon2DData;

// Names an arc by the 1-based index of its edge's first coordinate; make_record takes the next
// coordinate as the second. The angle is in radians and positive for a counter-clockwise sweep: pi
// from (1, 0) to (-1, 0) passes through (0, 1).
struct arc_spec
{
    std::uint32_t first;
    double angle;
};

// A record of closed contours (each given without its repeated first vertex).
Polygon2DData make_record(const std::vector<std::vector<host_coord>>& contours,
                          const std::vector<arc_spec>& arcs = {})
{
    // Index 0 of the three arrays is a filler, since coordinates, arcs and contours count from 1,
    // and ends[0] = 0 lets contour c start at ends[c - 1] + 1. One square takes coordinates 1 to
    // 5, the fifth repeating the first, so ends is {0, 5}; a second square makes it {0, 5, 10}.
    std::vector<host_coord> coords{{0, 0}};
    std::vector<std::uint32_t> ends{0};
    for (const auto& c : contours)
    {
        coords.insert(coords.end(), c.begin(), c.end());
        coords.push_back(c.front());
        ends.push_back(static_cast<std::uint32_t>(coords.size() - 1));
    }
    std::vector<PolyArcRec> arc_records{{0, 0, 0}};
    for (const arc_spec& a : arcs)
        arc_records.push_back({a.first, a.first + 1, a.angle});
    Polygon2DData data;
    Geometry::InitPolygon2DData(&data, static_cast<std::int32_t>(coords.size() - 1), coords.data(),
                                static_cast<std::int32_t>(arcs.size()), arc_records.data(),
                                static_cast<std::int32_t>(contours.size()), ends.data());
    return data;
}

std::vector<host_coord> square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// The area of a result record's contours (outer positive, holes negative), straight edges.
double signed_area(const Polygon2DData& data)
{
    const host_coord* coords = reinterpret_cast<const host_coord*>(*data.coords);
    const std::uint32_t* ends = reinterpret_cast<const std::uint32_t*>(*data.contour_ends);
    double sum = 0;
    // Shoelace sum over the edges from i to i + 1. Stopping before ends[c] still takes in the
    // closing edge, as the last coordinate repeats the first. For square(0, 0, 2) the sum is 8 and
    // the area 4.
    for (std::int32_t c = 1; c <= data.contour_count; ++c)
        for (std::uint32_t i = ends[c - 1] + 1; i < ends[c]; ++i)
            sum += coords[i].x * coords[i + 1].y - coords[i + 1].x * coords[i].y;
    return sum / 2;
}

// Frees the records a test made and the polygons it got back, then checks that the count of live
// handles is where it started. The result array is not emptied between calls, so each call's
// polygons follow the earlier ones and are read by rising index.
class geometry_library : public ::testing::Test
{
  protected:
    void SetUp() override { handles_before = vqhost::live_handle_count(); }
    void TearDown() override
    {
        for (Polygon2DData* record : owned)
            Geometry::FreePolygon2DData(record);
        for (std::int32_t i = 1; i <= result.GetSize(); ++i)
            Geometry::FreePolygon2DData(&result[i]);
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "records leaked";
    }
    Polygon2DData& keep(Polygon2DData data)
    {
        // The reference points into the vector, so a test reserves room for its records first. A
        // push_back that had to grow the vector would leave earlier references and the pointers in
        // owned dangling.
        records.push_back(data);
        return records.back();
    }
    void own_all()
    {
        // Called once per test: a second call would list the same records again and TearDown would
        // free them twice. Records added later are put into owned one by one.
        for (Polygon2DData& r : records)
            owned.push_back(&r);
    }

    std::int64_t handles_before = 0;
    std::vector<Polygon2DData> records = std::vector<Polygon2DData>();
    std::vector<Polygon2DData*> owned;
    Polygon2DArray result{50};
};

TEST(va_array, is_indexed_from_one_and_refuses_other_indices)
{
    GS::VAArray<int> a(50);
    a.Push(7);
    a.Push(8);
    EXPECT_EQ(a[1], 7);
    EXPECT_EQ(a[2], 8);
    for (std::int32_t bad : {0, 3, -1})
    {
        try
        {
            (void)a[bad];
            ADD_FAILURE() << "index " << bad << " accepted";
        }
        catch (const GS::VAIllegalIndexException& e)
        {
            EXPECT_STREQ(e.what(), "VA::operator[]: wrong index");
        }
    }
}

TEST_F(geometry_library, records_that_contradict_their_counts_are_refused)
{
    records.reserve(8);
    // An arc count announcing a record that was never written.
    Polygon2DData& arcs_short = keep(make_record({square(0, 0, 1)}, {{2, 0.5}}));
    arcs_short.arc_count = 2;
    // A contour that does not end on its first vertex.
    Polygon2DData& open = keep(make_record({square(0, 0, 1)}));
    // Coordinate 5 is the square's repeated first vertex; moving it from (0, 0) to (9, 9) leaves
    // the contour open.
    reinterpret_cast<host_coord*>(*open.coords)[5] = host_coord{9, 9};
    // A coordinate count beyond the handle.
    Polygon2DData& long_count = keep(make_record({square(0, 0, 1)}));
    long_count.coord_count = 9;
    // An arc outside its contour.
    Polygon2DData& stray_arc = keep(make_record({square(0, 0, 1)}, {{5, 0.5}}));
    own_all();
    // This copy of the struct shares the handles of the last record, so owned gets just the
    // element in the vector and the handles are freed once.
    Polygon2DData good = keep(make_record({square(0, 0, 1)}));
    owned.push_back(&records.back());
    for (Polygon2DData* bad : {&arcs_short, &open, &long_count, &stray_arc})
    {
        EXPECT_EQ(Geometry::UnifyPolygon2DData(*bad, good, &result), ErrParam);
        Geometry::Box2DData box;
        EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(*bad, &box), ErrParam);
    }
    EXPECT_EQ(result.GetSize(), 0);
}

TEST_F(geometry_library, orientation_turns_contours_and_moves_their_arcs)
{
    records.reserve(2);
    // A clockwise outer contour whose edge from vertex 2 (coordinate 2) is an arc, and a
    // counter-clockwise hole.
    Polygon2DData& data = keep(make_record({{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, square(1, 1, 1)}, {{2, -0.5}}));
    own_all();
    std::int32_t turned = -1;
    ASSERT_EQ(Geometry::OrientPolygon2DData(&data, &turned), NoError);
    EXPECT_EQ(turned, 2);
    const host_coord* c = reinterpret_cast<const host_coord*>(*data.coords);
    // The outer contour now runs (0,0) (4,0) (4,4) (0,4): the arc from (0,4) to (4,4) became the
    // edge from (4,4) to (0,4), coordinate 3, with the opposite angle.
    EXPECT_EQ(c[2].x, 4);
    EXPECT_EQ(c[2].y, 0);
    ASSERT_EQ(data.arc_count, 1);
    const PolyArcRec& arc = reinterpret_cast<const PolyArcRec*>(*data.arcs)[1];
    // Vertex 1 stays in place while the others swap, so old coordinate i of the five becomes 6 -
    // i. The arc from 2 to 3 now joins 4 and 3 and is stored as 3 to 4, and the reversed sweep
    // turns -0.5 into 0.5.
    EXPECT_EQ(arc.first_index, 3u);
    EXPECT_EQ(arc.second_index, 4u);
    EXPECT_DOUBLE_EQ(arc.angle, 0.5);
    EXPECT_EQ(c[3].x, 4);
    EXPECT_EQ(c[3].y, 4);
    ASSERT_EQ(Geometry::OrientPolygon2DData(&data, &turned), NoError);
    EXPECT_EQ(turned, 0);
}

TEST_F(geometry_library, the_box_covers_the_bulge_of_arcs)
{
    records.reserve(1);
    // A half disc of radius 1 over the chord from (1, 0) to (-1, 0), bulging upwards.
    Polygon2DData& data = keep(make_record({{{-1, 0}, {1, 0}}}, {{2, std::numbers::pi}}));
    own_all();
    Geometry::Box2DData box;
    // The vertices alone would give a box of height 0; the 1 comes from the top of the arc.
    ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(data, &box), NoError);
    EXPECT_NEAR(box.min_x, -1, 1e-12);
    EXPECT_NEAR(box.max_x, 1, 1e-12);
    EXPECT_NEAR(box.min_y, 0, 1e-12);
    EXPECT_NEAR(box.max_y, 1, 1e-12);
}

TEST_F(geometry_library, set_operations_answer_each_polygon_with_its_holes)
{
    records.reserve(4);
    Polygon2DData& a = keep(make_record({square(0, 0, 2)}));
    Polygon2DData& b = keep(make_record({square(1, 1, 2)}));
    Polygon2DData& far = keep(make_record({square(10, 10, 1)}));
    Polygon2DData& inner = keep(make_record({square(0.5, 0.5, 1)}));
    own_all();

    ASSERT_EQ(Geometry::UnifyPolygon2DData(a, b, &result), NoError);
    ASSERT_EQ(result.GetSize(), 1);
    // Two squares of area 4 overlap in a unit square: 4 + 4 - 1 = 7.
    EXPECT_NEAR(signed_area(result[1]), 7, 1e-9);
    EXPECT_EQ(result[1].status & (Geometry::POLY2D_BOX_VALID | Geometry::POLY2D_BOX_STALE),
              Geometry::POLY2D_BOX_VALID);
    EXPECT_DOUBLE_EQ(result[1].box.max_x, 3);

    ASSERT_EQ(Geometry::UnifyPolygon2DData(a, far, &result), NoError);
    EXPECT_EQ(result.GetSize(), 3); // two more

    std::int32_t position = -1;
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a, b, &result, &position, 0.00001), NoError);
    EXPECT_EQ(result.GetSize(), 4);
    EXPECT_NEAR(signed_area(result[4]), 1, 1e-9);
    // The position tells how the two lie: 1 when they overlap in part, 2 when the first is inside
    // the second, 0 when they are apart. The last case answers NoError and adds no polygon, so the
    // size stays at 5.
    EXPECT_EQ(position, 1);
    ASSERT_EQ(Geometry::IntersectPolygon2DData(inner, a, &result, &position, 0.00001), NoError);
    EXPECT_EQ(position, 2);
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a, far, &result, &position, 0.00001), NoError);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(result.GetSize(), 5);

    // Cutting the inner square out of a leaves a polygon with one hole.
    ASSERT_EQ(Geometry::SubstractPolygon2DData(a, inner, &result), NoError);
    ASSERT_EQ(result.GetSize(), 6);
    EXPECT_EQ(result[6].contour_count, 2);
    EXPECT_NEAR(signed_area(result[6]), 3, 1e-9);
}

TEST_F(geometry_library, arcs_are_flattened_close_to_their_curve)
{
    records.reserve(2);
    // A full disc of radius 1 from two half circles.
    Polygon2DData& disc =
        keep(make_record({{{1, 0}, {-1, 0}}}, {{1, std::numbers::pi}, {2, std::numbers::pi}}));
    // Lies wholly inside the disc, so the union is the disc again and its area can be held against
    // pi.
    Polygon2DData& tiny = keep(make_record({square(-0.1, -0.1, 0.2)}));
    own_all();
    ASSERT_EQ(Geometry::UnifyPolygon2DData(disc, tiny, &result), NoError);
    ASSERT_EQ(result.GetSize(), 1);
    EXPECT_NEAR(signed_area(result[1]), std::numbers::pi, 1e-3);
    EXPECT_EQ(result[1].arc_count, 0);
    // No step is so short that the clean-up of short edges would remove it.
    const host_coord* c = reinterpret_cast<const host_coord*>(*result[1].coords);
    for (std::int32_t i = 1; i < result[1].coord_count; ++i)
        EXPECT_GT(std::hypot(c[i + 1].x - c[i].x, c[i + 1].y - c[i].y), 1e-6);
}

TEST_F(geometry_library, a_contour_resize_mitres_its_corners)
{
    records.reserve(1);
    Polygon2DData& data = keep(make_record({square(0, 0, 2), square(0.5, 0.5, 1)}));
    own_all();
    // Opposite sides each move by 0.5, giving 2 + 2 * 0.5 = 3. Rounded corners would leave the
    // area short of 9, so the exact value shows the mitre.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(data, 1, 0.5, &result), NoError);
    ASSERT_EQ(result.GetSize(), 1);
    EXPECT_NEAR(signed_area(result[1]), 9 - 1, 1e-9); // 3 by 3, the hole kept
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(data, 2, 0.25, &result), NoError);
    ASSERT_EQ(result.GetSize(), 2);
    EXPECT_NEAR(signed_area(result[2]), 4 - 2.25, 1e-9); // the hole grown to 1.5 by 1.5
    // 2 - 2 * 1.5 is below 0: the contour vanishes, which counts as a success with no polygon and
    // not as an error.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(data, 1, -1.5, &result), NoError);
    EXPECT_EQ(result.GetSize(), 2); // nothing left
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(data, 3, 0.5, &result), ErrParam);
}

TEST_F(geometry_library, an_edge_offset_moves_one_edge_and_its_neighbours_follow)
{
    records.reserve(2);
    // A trapezoid: moving its top edge up by 1 makes the slanted sides longer.
    Polygon2DData& data = keep(make_record({{{0, 0}, {4, 0}, {3, 2}, {1, 2}}}));
    Polygon2DData& clockwise = keep(make_record({{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}));
    own_all();
    // Edge 3 runs from (3, 2) to (1, 2). The sides are extended along their slant of 0.5 in x for
    // 1 in y, so at height 3 the ends are at 2.5 and 1.5.
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(data, 3, 1, &result), NoError);
    ASSERT_EQ(result.GetSize(), 1);
    const host_coord* c = reinterpret_cast<const host_coord*>(*result[1].coords);
    EXPECT_NEAR(c[3].x, 2.5, 1e-12);
    EXPECT_NEAR(c[3].y, 3, 1e-12);
    EXPECT_NEAR(c[4].x, 1.5, 1e-12);
    EXPECT_NEAR(c[4].y, 3, 1e-12);
    // Whichever way the contour runs, a positive distance grows the area.
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(clockwise, 2, 1, &result), NoError);
    // The 2 by 2 square becomes 2 by 3. The sign is dropped because the test leaves the direction
    // of the result open.
    EXPECT_NEAR(std::fabs(signed_area(result[2])), 6, 1e-12);
    EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(data, 0, 1, &result), ErrParam);
    EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(data, 6, 1, &result), ErrParam);
}

TEST_F(geometry_library, geometry_beyond_the_plane_is_refused_and_nothing_raises)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In the last case the radius is chord / (2 * sin(angle / 2)), about 1e9 / 1e-9 = 1e18, though
    // the vertices themselves reach only 1e9.
    struct
    {
        const char* name;
        std::vector<host_coord> points;
        std::vector<arc_spec> arcs;
    } cases[] = {
        {"a coordinate of 5e12", {{0, 0}, {5e12, 0}, {5e12, 1}, {0, 1}}, {}},
        {"one of -5e12", {{0, 0}, {1, 0}, {1, -5e12}, {0, 1}}, {}},
        {"x not a number", {{0, 0}, {nan, 0}, {1, 1}, {0, 1}}, {}},
        {"y not a number", {{0, 0}, {1, nan}, {1, 1}, {0, 1}}, {}},
        {"an infinite coordinate", {{0, 0}, {1, 0}, {inf, 1}, {0, 1}}, {}},
        {"an arc angle not a number", square(0, 0, 1), {{2, nan}}},
        // Nearly a whole turn over a long chord: the arc's circle lies far beyond the plane.
        {"an arc whose circle leaves the plane", square(0, 0, 1e9), {{2, 2 * std::numbers::pi - 1e-9}}},
    };
    // Room for the cases, the good record in front and far at the end. With good at index 0, case
    // k is records[k + 1].
    records.reserve(std::size(cases) + 2);
    Polygon2DData& good = keep(make_record({square(0, 0, 2)}));
    for (const auto& c : cases)
        keep(make_record({c.points}, c.arcs));
    own_all();
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        SCOPED_TRACE(cases[k].name);
        Polygon2DData& bad = records[k + 1];
        // A refused call must leave this untouched, so -1 is expected again below.
        std::int32_t position = -1;
        EXPECT_NO_THROW({
            EXPECT_EQ(Geometry::UnifyPolygon2DData(bad, good, &result), ErrParam);
            EXPECT_EQ(Geometry::UnifyPolygon2DData(good, bad, &result), ErrParam);
            EXPECT_EQ(Geometry::IntersectPolygon2DData(good, bad, &result, &position, 0.00001), ErrParam);
            EXPECT_EQ(Geometry::IntersectPolygon2DData(bad, good, &result, nullptr, 0.00001), ErrParam);
            EXPECT_EQ(Geometry::SubstractPolygon2DData(bad, good, &result), ErrParam);
            EXPECT_EQ(Geometry::SubstractPolygon2DData(good, bad, &result), ErrParam);
            EXPECT_EQ(Geometry::ResizePolygon2DDataContour(bad, 1, 0.5, &result), ErrParam);
            EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(bad, 1, 0.5, &result), ErrParam);
            EXPECT_EQ(Geometry::OrientPolygon2DData(&bad), ErrParam);
        });
        EXPECT_EQ(result.GetSize(), 0) << "a refused call answers no polygon";
        EXPECT_EQ(position, -1);
    }

    // A good record moved beyond the plane by the call itself.
    EXPECT_NO_THROW({
        for (const double distance : {nan, inf, 1e12, -1e12})
            EXPECT_EQ(Geometry::ResizePolygon2DDataContour(good, 1, distance, &result), ErrParam) << distance;
        for (const double distance : {nan, inf, 5e12})
            EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(good, 1, distance, &result), ErrParam) << distance;
    });
    EXPECT_EQ(result.GetSize(), 0);
    // Far but inside the plane is worked on.
    Polygon2DData& far = keep(make_record({square(3.9e12, -3.9e12, 1e6)}));
    // Added after own_all and therefore listed by hand. Its largest coordinate is 3.900001e12,
    // under the 5e12 refused above.
    owned.push_back(&far);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(far, good, &result), NoError);
    EXPECT_EQ(result.GetSize(), 2);
    // The same resize was refused at 1e12 above; at 1e6 it succeeds and adds one polygon to the
    // two.
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(good, 1, 1e6, &result), NoError);
    EXPECT_EQ(result.GetSize(), 3);
}
} // namespace
