// Polygons through the host's polygon library: the record layout both ways, the library operations,
// and our containment and area against Clipper's on random polygons.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "GS/memory.h"
#include "Geometry/polygon2d.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using geometry_fixtures::polygon;
using geometry_fixtures::square;

namespace
{
constexpr double pi = 3.141592653589793;

std::vector<Archi_point> contour(const Archi_polygon& p)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        points.push_back(p.vertex(i));
    return points;
}

class host_polygons : public ::testing::Test
{
  protected:
    void SetUp() override { handles = vqhost::live_handle_count(); }
    void TearDown() override { EXPECT_EQ(vqhost::live_handle_count(), handles) << "host records leaked"; }
    std::int64_t handles = 0;
};

// A counter-clockwise square with a clockwise triangular hole: the library keeps their order.
Archi_polygon square_with_hole()
{
    Archi_polygon p = square(0, 0, 4);
    auto hole = std::make_unique<Archi_polygon>(polygon({{1, 1}, {1, 2}, {2, 1}}));
    p.add_hole(std::move(hole));
    return p;
}

TEST_F(host_polygons, a_square_with_a_hole_converts_to_the_record_layout_and_back)
{
    const Archi_polygon p = square_with_hole();
    Geometry::Polygon2DData record;
    p.to_host_data(record);
    EXPECT_EQ(record.coord_count, 9);
    EXPECT_EQ(record.contour_count, 2);
    EXPECT_EQ(record.arc_count, 0);
    EXPECT_EQ(BMGetHandleSize(record.coords), 10 * 16); // entry 0, 5 for the square, 4 for the hole
    EXPECT_EQ(BMGetHandleSize(record.contour_ends), 3 * 4);
    const std::uint32_t* ends = reinterpret_cast<const std::uint32_t*>(*record.contour_ends);
    EXPECT_EQ(ends[0], 0u);
    EXPECT_EQ(ends[1], 5u);
    EXPECT_EQ(ends[2], 9u);
    const host_coord* c = reinterpret_cast<const host_coord*>(*record.coords);
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[5].x, c[1].x); // each contour repeats its first vertex
    EXPECT_EQ(c[9].y, c[6].y);
    EXPECT_EQ(record.status & (Geometry::POLY2D_BOX_VALID | Geometry::POLY2D_BOX_STALE),
              Geometry::POLY2D_BOX_VALID);
    EXPECT_EQ(record.box.max_x, 4);

    const Archi_polygon back(record);
    Geometry::FreePolygon2DData(&record);
    EXPECT_EQ(contour(back), contour(p));
    ASSERT_EQ(back.hole_count(), 1);
    EXPECT_TRUE(back.hole(1)->get_is_hole());
    EXPECT_TRUE(back.hole(1)->contour_path().is_closed());
    EXPECT_TRUE(back.contour_path().is_closed());
    EXPECT_EQ(contour(*back.hole(1)), contour(*p.hole(1)));
}

TEST_F(host_polygons, arcs_are_recorded_where_they_are_written)
{
    // The edge from vertex 2 to vertex 3 is curved.
    const Archi_polygon p = polygon({{0, 0}, {4, 0}, {4, 4, 0.5}, {0, 4}});
    Geometry::Polygon2DData record;
    p.to_host_data(record);
    ASSERT_EQ(record.arc_count, 1);
    const Geometry::PolyArcRec& arc = reinterpret_cast<const Geometry::PolyArcRec*>(*record.arcs)[1];
    EXPECT_EQ(arc.first_index, 3u);
    EXPECT_EQ(arc.second_index, 4u);
    EXPECT_DOUBLE_EQ(arc.angle, 0.5);
    const Archi_polygon back(record);
    Geometry::FreePolygon2DData(&record);
    EXPECT_DOUBLE_EQ(back.vertex(2).angle(), 0.5);
    EXPECT_EQ(back.vertex(1).angle(), 0.0);

    // A whole turn is written as a straight edge and not counted; an empty hole is left out, so the
    // library accepts the record.
    Archi_polygon odd = polygon({{0, 0}, {4, 0, 2 * pi}, {4, 4}, {0, 4}});
    odd.add_hole(std::make_unique<Archi_polygon>(true));
    odd.to_host_data(record);
    EXPECT_EQ(record.arc_count, 0);
    EXPECT_EQ(record.contour_count, 1);
    Geometry::Box2DData box;
    EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(record, &box), NoError);
    Geometry::FreePolygon2DData(&record);
}

TEST_F(host_polygons, coordinate_index_of_an_edge_skips_the_closing_repeats)
{
    const Archi_polygon p = square_with_hole();
    EXPECT_EQ(p.host_coordinate_index(0), 1);
    EXPECT_EQ(p.host_coordinate_index(3), 4);
    EXPECT_EQ(p.host_coordinate_index(4), 6); // the hole's first edge
    EXPECT_EQ(p.host_coordinate_index(6), 8);
    EXPECT_EQ(p.host_coordinate_index(9), 11); // past the last hole
}

TEST_F(host_polygons, unite_keeps_the_first_polygon_without_collinear_vertices)
{
    Archi_polygon out;
    ASSERT_TRUE(square(0, 0, 1).unite(square(0.5, 0.5, 1), out));
    EXPECT_EQ(out.vertex_count(), 8);
    EXPECT_NEAR(out.area(-1), 1.75, 1e-9);
    // Squares side by side unite into one rectangle of four corners.
    ASSERT_TRUE(square(0, 0, 1).unite(square(1, 0, 1), out));
    EXPECT_EQ(out.vertex_count(), 4);
    EXPECT_NEAR(out.area(-1), 2, 1e-9);
    // With no polygon answered the previous outline stays.
    Archi_polygon kept = polygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}});
    ASSERT_TRUE(Archi_polygon().unite(Archi_polygon(), kept));
    EXPECT_EQ(kept.vertex_count(), 3); // less the collinear vertex
}

TEST_F(host_polygons, resize_open_and_edge_offset)
{
    Archi_polygon out;
    ASSERT_TRUE(square(0, 0, 2).resize(0.5, out));
    EXPECT_NEAR(std::fabs(out.area(-1)), 9, 1e-9);
    // Two rooms joined by a narrow corridor: opening by 0.2 drops the corridor, and the first
    // polygon of the answer is kept.
    const Archi_polygon rooms = polygon({{0, 0},
                                         {2, 0},
                                         {2, 0.9},
                                         {3, 0.9},
                                         {3, 0},
                                         {5, 0},
                                         {5, 2},
                                         {3, 2},
                                         {3, 1.1},
                                         {2, 1.1},
                                         {2, 2},
                                         {0, 2}});
    ASSERT_TRUE(rooms.open(0.2, out));
    EXPECT_NEAR(std::fabs(out.area(-1)), 4, 1e-6);
    // When the shrinking leaves nothing, open answers false with an empty polygon.
    EXPECT_FALSE(square(0, 0, 1).open(0.6, out));
    EXPECT_FALSE(out.has_vertices());

    // Outer edge 2 of the square runs along its top; a negative distance moves it outwards here.
    ASSERT_TRUE(square(0, 0, 2).offset_edge(2, -1, out));
    EXPECT_NEAR(std::fabs(out.area(-1)), 6, 1e-9);
    ASSERT_TRUE(square(0, 0, 2).offset_edge(2, 0.5, out));
    EXPECT_NEAR(std::fabs(out.area(-1)), 3, 1e-9);
    // An edge off the plan (z not 0) is never found.
    Archi_polygon raised = square(0, 0, 2);
    raised.set_z(1);
    Archi_polygon untouched = square(9, 9, 1);
    EXPECT_FALSE(raised.offset_edge(0, 1, untouched));
    EXPECT_EQ(untouched.vertex(0), Archi_point(9, 9, 0));
}

TEST_F(host_polygons, intersection_and_difference_fill_an_emptied_collection)
{
    Archi_poly_collection out(square(20, 20, 1));
    ASSERT_TRUE(square(0, 0, 2).intersection(square(1, 1, 2), out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(std::fabs(out.polygon(0).area(-1)), 1, 1e-9);
    // A bar across a square leaves two pieces of it.
    ASSERT_TRUE(square(0, 0, 3).difference(polygon({{1, -1}, {2, -1}, {2, 4}, {1, 4}}), out));
    EXPECT_EQ(out.count(), 2);
    // Nothing in common: false, and the collection is empty whatever it held.
    EXPECT_FALSE(square(0, 0, 1).intersection(square(5, 5, 1), out));
    EXPECT_EQ(out.count(), 0);
    out.add(square(9, 9, 1));
    EXPECT_FALSE(square(0, 0, 1).difference(square(-1, -1, 3), out));
    EXPECT_EQ(out.count(), 0);
}

TEST_F(host_polygons, geometry_the_library_refuses_ends_in_each_operation_s_failure)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Archi_polygon refused[] = {square(5e12, 5e12, 1e6), polygon({{0, 0}, {nan, 0}, {1, 1}, {0, 1}})};
    for (const Archi_polygon& bad : refused)
    {
        SCOPED_TRACE(bad.vertex(1).x);
        EXPECT_NO_THROW({
            // unite answers false and leaves `out` as it was, collinear vertices and all,
            // whichever side is refused.
            const Archi_polygon before = polygon({{7, 7}, {7.5, 7}, {8, 7}, {8, 8}, {7, 8}});
            Archi_polygon out = before;
            EXPECT_FALSE(bad.unite(square(0, 0, 1), out));
            EXPECT_FALSE(square(0, 0, 1).unite(bad, out));
            EXPECT_EQ(contour(out), contour(before));
            // resize, open and offset_edge answer false, resize with an empty polygon.
            EXPECT_FALSE(bad.resize(0.5, out));
            EXPECT_FALSE(out.has_vertices());
            EXPECT_FALSE(bad.open(0.5, out));
            EXPECT_FALSE(bad.offset_edge(0, 0.5, out));
            // intersection and difference answer false with an emptied collection.
            Archi_poly_collection pieces(square(20, 20, 1));
            EXPECT_FALSE(bad.intersection(square(0, 0, 1), pieces));
            EXPECT_EQ(pieces.count(), 0);
            pieces.add(square(20, 20, 1));
            EXPECT_FALSE(square(0, 0, 1).difference(bad, pieces));
            EXPECT_EQ(pieces.count(), 0);
        });
    }
    // A resize beyond the plane of a polygon the library takes.
    Archi_polygon out = square(7, 7, 1);
    EXPECT_NO_THROW(EXPECT_FALSE(square(0, 0, 2).resize(1e13, out)));
    EXPECT_FALSE(out.has_vertices());

    // Holes the library cannot intersect cannot be shown apart: the polygon is not valid. The same
    // holes nearer the origin are.
    for (const double at : {4.5e12, 4.5e3})
    {
        Archi_polygon holed = square(-2 * at, -2 * at, 4 * at);
        holed.add_hole(std::make_unique<Archi_polygon>(square(at, at, at / 100)));
        holed.add_hole(std::make_unique<Archi_polygon>(square(at * 1.02, at, at / 100)));
        bool valid = true;
        EXPECT_NO_THROW(valid = holed.is_valid(true));
        EXPECT_EQ(valid, at < 1e6) << at;
    }
}

// Random simple polygons: corners at increasing angles around a centre, at random radii.
Archi_polygon random_star(std::mt19937& rng, std::int32_t corners)
{
    std::uniform_real_distribution<double> radius(1.0, 10.0);
    std::uniform_real_distribution<double> jitter(0.1, 0.9);
    Archi_polygon p;
    for (std::int32_t i = 0; i < corners; ++i)
    {
        const double angle = 2 * pi * (i + jitter(rng)) / corners;
        const double r = radius(rng);
        p.add_point(Archi_point(std::round(r * std::cos(angle) * 1e4) / 1e4,
                                std::round(r * std::sin(angle) * 1e4) / 1e4, 0));
    }
    return p;
}

ClipperLib::Path clipper_path(const Archi_polygon& p)
{
    ClipperLib::Path path;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.vertex(i).x * 1e6)),
                          static_cast<ClipperLib::cInt>(std::llround(p.vertex(i).y * 1e6)));
    return path;
}

// The plan distance from the point to the nearest outer chord.
double boundary_distance(const Archi_polygon& p, const Archi_point& q)
{
    double nearest = INFINITY;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
    {
        const Archi_point a = p.vertex(i);
        const Archi_point d = p.vertex(i + 1) - a;
        const double t =
            std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(a.x + t * d.x - q.x, a.y + t * d.y - q.y));
    }
    return nearest;
}

TEST(polygon_against_clipper, containment_and_area_agree_on_random_simple_polygons)
{
    std::mt19937 rng(20261226);
    std::uniform_real_distribution<double> coordinate(-11, 11);
    std::uniform_real_distribution<double> unit(0, 1);
    // Near the boundary: closer than the containment shortcut's margin (1e-4), so only the full
    // visibility test can answer, yet far beyond the roundings of both tests (points nearer than
    // 1e-5 to an edge are left out).
    std::uniform_real_distribution<double> near(2e-5, 9e-5);
    std::int32_t compared = 0;
    std::int32_t compared_near = 0;
    const auto compare = [&](const Archi_polygon& p, const ClipperLib::Path& path, const Archi_point& q,
                             std::int32_t round) -> bool
    {
        const int theirs = ClipperLib::PointInPolygon(
            ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(q.x * 1e6)),
                                 static_cast<ClipperLib::cInt>(std::llround(q.y * 1e6))),
            path);
        if (theirs == -1 || boundary_distance(p, q) < 1e-5)
            return false; // on the boundary at Clipper's resolution, or too near it to tell
        EXPECT_EQ(p.contains(q), theirs == 1) << "round " << round << " point " << q.x << " " << q.y;
        EXPECT_EQ(p.contains_full(q), theirs == 1)
            << "full test, round " << round << " point " << q.x << " " << q.y;
        return true;
    };
    for (std::int32_t round = 0; round < 60; ++round)
    {
        const Archi_polygon p = random_star(rng, 3 + round % 20);
        const ClipperLib::Path path = clipper_path(p);
        EXPECT_NEAR(std::fabs(p.area(-1)), std::fabs(ClipperLib::Area(path)) / 1e12, 1e-6)
            << "round " << round;
        for (std::int32_t k = 0; k < 200; ++k)
            compared += compare(p, path, Archi_point(coordinate(rng), coordinate(rng), 0), round) ? 1 : 0;
        // Beside every edge, on either side, and around every vertex.
        for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        {
            const Archi_point a = p.vertex(i);
            const Archi_point b = p.vertex(i + 1);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const Archi_point normal((b.y - a.y) / length, (a.x - b.x) / length, 0);
            for (std::int32_t k = 0; k < 6; ++k)
            {
                const double t = 0.02 + 0.96 * unit(rng);
                const double side = k % 2 == 0 ? 1.0 : -1.0;
                const Archi_point beside = a + (b - a) * t + normal * (side * near(rng));
                compared_near += compare(p, path, beside, round) ? 1 : 0;
                const double turn = 2 * pi * unit(rng);
                const Archi_point around = a + Archi_point(std::cos(turn), std::sin(turn), 0) * near(rng);
                compared_near += compare(p, path, around, round) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(compared, 10000);
    EXPECT_GT(compared_near, 6000);
}
} // namespace
