// Cutting elements' 3D models, read from the stand-in's 3D data, by vertical planes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/host_binding.h"
#include "framework/geometry/archi_3d_description.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_rect.h"
#include "host/project.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;

namespace
{
class slicing : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        bind_host(vqhost_function_table());
    }
    void TearDown() override
    {
        bind_host(nullptr);
        vqhost::model().reset();
    }

    // A wall from (0, 0) to (4, 0), 0.3 thick (lying towards -y), 3 high, with an optional window.
    Archi_3d_description wall(bool with_window)
    {
        vqhost::wall_3d_spec spec;
        spec.start = {0, 0};
        spec.end = {4, 0};
        spec.thickness = 0.3;
        spec.height = 3;
        if (with_window)
            spec.openings = {{1, 1.5, 1, 1}};
        vqhost::model().three_d.set_wall("wall", 1, spec);
        Archi_3d_description d;
        EXPECT_TRUE(d.load(1, 1));
        return d;
    }
};

Archi_rect box_of(const Archi_polygon& p)
{
    Archi_rect box(p.vertex(0), p.vertex(0));
    for (std::int32_t i = 1; i < p.vertex_count(); ++i)
        box.include(p.vertex(i));
    return box;
}

void expect_box(const Archi_rect& box, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(box.min_coordinate(0), x0, 1e-9);
    EXPECT_NEAR(box.min_coordinate(1), y0, 1e-9);
    EXPECT_NEAR(box.max_coordinate(0), x1, 1e-9);
    EXPECT_NEAR(box.max_coordinate(1), y1, 1e-9);
}

TEST_F(slicing, a_wall_cut_across_gives_its_cross_section)
{
    const Archi_3d_description d = wall(false);
    const Archi_point first_vertex = d.get_bodies().front().get_vertices().front()->get_point();
    // Across the wall at x = 2, looking along +y: the plane's x runs along -y from the plane's origin.
    const Archi_plane across(Archi_point(2, 1, 0), Archi_point(2, -1, 0), 2);
    ASSERT_TRUE(d.is_cut_by(across));
    Archi_poly_collection result;
    ASSERT_TRUE(d.slice_polygons(across, result, 0));
    ASSERT_EQ(result.count(), 1);
    const Archi_polygon& section = result.polygon(0);
    EXPECT_EQ(section.vertex_count(), 4);
    EXPECT_EQ(section.hole_count(), 0);
    expect_box(box_of(section), 1, 0, 1.3, 3); // 0.3 wide, 3 high; the wall starts 1 from the origin
    EXPECT_NEAR(std::fabs(section.area(-1)), 0.9, 1e-9);

    Archi_poly_collection shifted;
    ASSERT_TRUE(d.slice_regions(across, shifted, 2.5));
    ASSERT_EQ(shifted.count(), 1);
    expect_box(box_of(shifted.polygon(0)), 3.5, 0, 3.8, 3);
    Archi_rect extent;
    ASSERT_TRUE(d.slice_extent(across, extent, 0));
    expect_box(extent, 1, 0, 1.3, 3);
    // The description itself stays where it was.
    EXPECT_EQ(d.get_bodies().front().get_vertices().front()->get_point(), first_vertex);
}

TEST_F(slicing, a_plane_that_misses_the_wall_leaves_the_result_alone)
{
    const Archi_3d_description d = wall(false);
    const Archi_plane beyond(Archi_point(9, 1, 0), Archi_point(9, -1, 0), 2);
    EXPECT_FALSE(d.is_cut_by(beyond));
    Archi_poly_collection result(geometry_fixtures::unit_square());
    EXPECT_FALSE(d.slice_polygons(beyond, result, 0));
    EXPECT_FALSE(d.slice_regions(beyond, result, 0));
    EXPECT_EQ(result.count(), 1);
    Archi_rect untouched(Archi_point(7, 7), Archi_point(8, 8));
    EXPECT_FALSE(Archi_3d_description().slice_extent(beyond, untouched, 0));
    EXPECT_EQ(untouched.get_start(), Archi_point(7, 7));
}

TEST_F(slicing, a_cut_along_the_wall_through_its_window_holds_the_opening_as_a_hole)
{
    const Archi_3d_description d = wall(true);
    const Archi_plane along(Archi_point(0, -0.15, 0), Archi_point(4, -0.15, 0), 2);
    for (const bool regions : {false, true})
    {
        SCOPED_TRACE(regions);
        Archi_poly_collection result;
        ASSERT_TRUE(regions ? d.slice_regions(along, result, 0) : d.slice_polygons(along, result, 0));
        ASSERT_EQ(result.count(), 1);
        const Archi_polygon& elevation = result.polygon(0);
        expect_box(box_of(elevation), 0, 0, 4, 3);
        ASSERT_EQ(elevation.hole_count(), 1);
        expect_box(box_of(*elevation.hole(1)), 1, 1, 2.5, 2);
        EXPECT_NEAR(std::fabs(elevation.area(-1)), 12 - 1.5, 1e-9);
    }
}

TEST_F(slicing, a_plane_through_a_vertical_edge_does_not_count_it_as_cut)
{
    const Archi_3d_description d = wall(false);
    // Diagonally through the wall's first corner (0, 0): its vertical edge lies in the plane; the
    // edges meeting it there touch the plane and are screened to one side.
    const Archi_plane corner(Archi_point(0, 0, 0), Archi_point(1, -1, 0), 2);
    ASSERT_TRUE(d.is_cut_by(corner));
    Archi_poly_collection result;
    d.slice_polygons(corner, result, 0);
    for (std::int32_t i = 0; i < result.count(); ++i)
        EXPECT_GE(result.polygon(i).vertex_count(), 3);
}

// A prism over a polygon of the plane y = 0 (x, z), from y = -1 to y = 1.
vqhost::body_3d prism(const std::vector<host_coord>& outline)
{
    std::vector<host_coord_3d> v;
    const auto n = static_cast<std::int32_t>(outline.size());
    for (const double y : {-1.0, 1.0})
        for (const host_coord& c : outline)
            v.push_back({c.x, y, c.y});
    std::vector<vqhost::face_spec> faces(2);
    for (std::int32_t i = 0; i < n; ++i)
    {
        faces[0].loops.resize(1);
        faces[1].loops.resize(1);
        faces[0].loops[0].push_back(i + 1);
        faces[1].loops[0].push_back(n + i + 1);
        const std::int32_t j = (i + 1) % n;
        faces.push_back(vqhost::face_spec{{{i + 1, j + 1, n + j + 1, n + i + 1}}, 1});
    }
    return vqhost::build_body(v, faces);
}

TEST_F(slicing, regions_inside_a_new_hole_stay_in_the_result)
{
    // A U (its notch from x 2 to 4 above z 1), then an island in the notch, then a bar whose corners
    // lie in the U's arms: the bar becomes a hole of the U, and the island inside it stays.
    vqhost::model().three_d.set_bodies(
        "parts", 14, 2,
        {prism({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}),
         prism({{2.5, 2.2}, {3.5, 2.2}, {3.5, 2.8}, {2.5, 2.8}}), prism({{1, 2}, {5, 2}, {5, 3}, {1, 3}})});
    Archi_3d_description d;
    ASSERT_TRUE(d.load(2, 14));
    Archi_poly_collection result;
    ASSERT_TRUE(d.slice_regions(Archi_plane(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 2), result, 0));
    ASSERT_EQ(result.count(), 2);
    EXPECT_EQ(result.polygon(0).vertex_count(), 8);
    EXPECT_EQ(result.polygon(0).hole_count(), 1);
    expect_box(box_of(result.polygon(1)), 2.5, 2.2, 3.5, 2.8);
}
} // namespace
