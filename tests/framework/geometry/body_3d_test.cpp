// 3D bodies read from the stand-in's 3D data: topology, clean-up, copies, reports, and the
// description's loading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_3d_description.h"
#include "framework/model/story_list.h"
#include "host/elements.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class body_3d : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        // Openings are read with their walls from the open project's element database.
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        bind_host(vqhost_function_table());
    }
    void TearDown() override
    {
        bind_host(nullptr);
        vqhost::model().reset();
    }
    vqhost::model_3d& store() { return vqhost::model().three_d; }

    static vqhost::wall_3d_spec wall_with_window()
    {
        vqhost::wall_3d_spec wall;
        wall.start = {0, 0};
        wall.end = {4, 0};
        wall.thickness = 0.3;
        wall.height = 3;
        wall.material_left = 21;
        wall.material_right = 22;
        wall.material_edges = 23;
        wall.openings = {{1, 1.2, 0.9, 1.2}};
        return wall;
    }
};

// A hand-made body: a triangle whose second edge is 5e-9 long, and a face beside it across the
// triangle's first edge that also holds a loop separator and names its normal negatively.
vqhost::body_3d sliver_body()
{
    vqhost::body_3d b;
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 5e-9, 0}, {1, -1, 0}, {0, -1, 0}};
    // a: 1-2, b: 2-3 (short), c: 3-1, d: 1-5, e: 5-4, f: 4-2
    b.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}, {0, 0, 1, 5}, {0, 0, 5, 4}, {0, 0, 4, 2}};
    b.normals = {{0, 0, 1}};
    b.materials = {40};
    b.faces = {{0, 1, 1, {1, 2, 3}}, {0, 1, -1, {-1, 4, 0, 5, 6}}};
    return b;
}

TEST_F(body_3d, a_wall_body_links_every_edge_to_two_faces_run_both_ways)
{
    store().set_wall("wall", 3, wall_with_window());
    Archi_3d_description d;
    ASSERT_TRUE(d.load(3, 1));
    ASSERT_TRUE(d.is_loaded());
    ASSERT_EQ(d.get_bodies().size(), 1u);
    const Archi_3d_body& body = d.get_bodies().front();
    EXPECT_EQ(body.get_polygons().size(), 10u);
    EXPECT_EQ(body.get_edges().size(), 24u);
    EXPECT_EQ(body.get_vertices().size(), 16u);
    for (const auto& e : body.get_edges())
    {
        ASSERT_EQ(e->get_polygons().size(), 2u);
        ASSERT_EQ(e->get_vertices().size(), 2u);
        // The two faces run along the edge in opposite directions.
        std::vector<bool> directions;
        for (const Archi_3d_polygon* f : e->get_polygons())
            for (const Archi_3d_edge_ptr& entry : f->get_edges())
                if (entry.get_edge() == e.get())
                    directions.push_back(entry.is_reversed());
        EXPECT_EQ(directions, (std::vector<bool>{directions[0], !directions[0]}));
    }
    // The side faces carry their materials and face away from the body; the window's hole makes
    // their loops eight edges long.
    const Archi_3d_polygon& left = *body.get_polygons()[0];
    const Archi_3d_polygon& right = *body.get_polygons()[1];
    EXPECT_EQ(left.get_material(), 21);
    EXPECT_EQ(right.get_material(), 22);
    EXPECT_EQ(body.get_polygons()[2]->get_material(), 23);
    EXPECT_EQ(left.edge_count(), 8);
    EXPECT_EQ(left.get_normal(), Archi_point(0, 1, 0));
    EXPECT_EQ(right.get_normal(), Archi_point(0, -1, 0));
    EXPECT_EQ(body.get_min_corner(), Archi_point(0, -0.3f, 0));
}

TEST_F(body_3d, clean_up_drops_short_edges_and_the_two_edge_faces_they_leave)
{
    store().set_bodies("sliver", 7, 1, {sliver_body()});
    Archi_3d_description d;
    ASSERT_TRUE(d.load(1, 7));
    const Archi_3d_body& body = d.get_bodies().front();
    // The triangle is gone; its neighbour took its edge c in the place of the shared edge a.
    ASSERT_EQ(body.get_polygons().size(), 1u);
    const Archi_3d_polygon& face = *body.get_polygons()[0];
    EXPECT_EQ(face.get_normal(), Archi_point(0, 0, -1)); // named negatively
    ASSERT_EQ(face.edge_count(), 4);                     // the separator is skipped
    std::vector<std::int32_t> loop;
    for (const Archi_3d_edge_ptr& entry : face.get_edges())
        loop.push_back(entry.get_edge()->get_index());
    EXPECT_EQ(loop, (std::vector<std::int32_t>{3, 4, 5, 6}));
    EXPECT_FALSE(face.get_edges()[0].is_reversed()); // c keeps the flag it had in the triangle
    // Edges a and b are gone; every remaining edge has a face and every vertex an edge.
    std::vector<std::int32_t> edges;
    for (const auto& e : body.get_edges())
    {
        edges.push_back(e->get_index());
        EXPECT_FALSE(e->get_polygons().empty());
    }
    EXPECT_EQ(edges, (std::vector<std::int32_t>{3, 4, 5, 6}));
    for (const auto& v : body.get_vertices())
        EXPECT_GT(v->edge_count(), 0) << v->get_index();
    EXPECT_EQ(body.get_vertices().size(), 5u);
}

TEST_F(body_3d, copies_are_deep_and_keep_structure)
{
    store().set_wall("wall", 3, wall_with_window());
    Archi_3d_description d;
    ASSERT_TRUE(d.load(3, 1));
    const Archi_3d_body& source = d.get_bodies().front();
    Archi_3d_body copy(source);
    ASSERT_EQ(copy.get_polygons().size(), source.get_polygons().size());
    ASSERT_EQ(copy.get_edges().size(), source.get_edges().size());
    ASSERT_EQ(copy.get_vertices().size(), source.get_vertices().size());
    for (std::size_t f = 0; f < source.get_polygons().size(); ++f)
    {
        const auto& a = source.get_polygons()[f]->get_edges();
        const auto& b = copy.get_polygons()[f]->get_edges();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_NE(a[i].get_edge(), b[i].get_edge());
            EXPECT_EQ(a[i].get_edge()->get_index(), b[i].get_edge()->get_index());
            EXPECT_EQ(a[i].is_reversed(), b[i].is_reversed());
            EXPECT_EQ(a[i].get_origin_point(), b[i].get_origin_point());
        }
    }
    copy += Archi_point(10, 0, 0);
    EXPECT_EQ(source.get_vertices()[0]->get_point().x + 10, copy.get_vertices()[0]->get_point().x);
    Archi_3d_description other;
    other = d;
    other *= Archi_matrix(2, 0, 0, 0, 2, 0, 0, 0, 2);
    EXPECT_TRUE(other.is_loaded());
    EXPECT_EQ(d.get_bodies().front().get_vertices()[1]->get_point(), source.get_vertices()[1]->get_point());
}

TEST_F(body_3d, edge_references_without_an_edge)
{
    const Archi_3d_edge_ptr none;
    try
    {
        (void)none.get_end_vertex();
        FAIL() << "no exception";
    }
    catch (const Archi_except_badindex& e)
    {
        EXPECT_NE(e.get_system_message().find("Archi_3d_edge_ptr::get_end_vertex"), std::string::npos)
            << e.get_system_message();
    }
    EXPECT_THROW((void)none.get_origin_vertex(), Archi_except_badindex);
    EXPECT_EQ(none.get_end_point(), Archi_point());
    Archi_3d_edge bare(1, 0, 0);
    EXPECT_THROW((void)Archi_3d_edge_ptr(&bare, true).get_origin_vertex(), Archi_except_badindex);
    EXPECT_EQ(Archi_3d_edge_ptr(&bare, false), Archi_3d_edge_ptr(&bare, true));
}

TEST_F(body_3d, reports_go_to_the_host_report_window_indented_by_level)
{
    Archi_3d_vertex(1234, Archi_point(1, 2.5, -3)).dump(1);
    Archi_3d_vertex(7, Archi_point(0.1, 0, 1e-20)).dump(0);
    store().set_bodies("box", 14, 2, {vqhost::box_body({0, 0, 0}, {1, 1, 1}, 3)});
    Archi_3d_description d;
    ASSERT_TRUE(d.load(2, 14));
    d.dump(0);
    const std::vector<std::string>& lines = vqhost::elements().report;
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "   3d vertex : 123  (1, 2.5, -3)");
    EXPECT_EQ(lines[1], "3d vertex : 7    (0.1, 0, 1e-20)");
    EXPECT_EQ(lines[2], "3d description : ");
    EXPECT_EQ(lines[3], "   3d body : 1");
    EXPECT_EQ(lines[4], "      3d polygon : 1");
    EXPECT_EQ(lines[5].rfind("         3d edge : ", 0), 0u);
    EXPECT_EQ(lines[6].rfind("            3d vertex : ", 0), 0u);
}

TEST_F(body_3d, a_failed_load_leaves_nothing_to_double_on_the_next_one)
{
    store().set_bodies(
        "two", 14, 5, {vqhost::box_body({0, 0, 0}, {1, 1, 1}, 3), vqhost::box_body({2, 0, 0}, {3, 1, 1}, 3)});
    Archi_3d_description d;
    // A box takes 91 reads: fail inside the second box.
    store().component_failure_after = 100;
    EXPECT_FALSE(d.load(5, 14));
    EXPECT_FALSE(d.is_loaded());
    ASSERT_TRUE(d.load(5, 14));
    EXPECT_TRUE(d.is_loaded());
    EXPECT_EQ(d.get_bodies().size(), 2u);
    // An element without 3D data does not load; one without bodies loads empty.
    Archi_3d_description none;
    EXPECT_FALSE(none.load(99, 14));
    EXPECT_FALSE(none.is_loaded());
    store().set_bodies("empty", 14, 6, {});
    EXPECT_TRUE(none.load(6, 14));
    EXPECT_TRUE(none.get_bodies().empty());
}

// Openings and their walls as the host holds them: a wall on a story and a window in it.
host_element place_wall(std::int16_t story, host_coord begin, host_coord end, double base_level)
{
    host_wall_record wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    wall.head.story = story;
    wall.begin = begin;
    wall.end = end;
    wall.thickness = 0.3;
    wall.height = 3;
    wall.base_level = base_level;
    host_element record;
    std::memcpy(&record, &wall, sizeof record);
    vqhost::elements().place(record);
    return record;
}

std::int32_t place_window(const host_guid& wall, double along, double height_offset)
{
    host_opening_record opening{};
    opening.head.type_id = HOST_TYPE_WINDOW;
    opening.owner_wall = wall;
    opening.wall_position = along;
    opening.width = 1;
    opening.bottom_height = height_offset;
    opening.height = 1.2;
    host_element record;
    std::memcpy(&record, &opening, sizeof record);
    vqhost::elements().place(record);
    return record.head.index;
}

// A triangle whose first vertex lies at (0, 0.4, 0) in the window's own frame.
vqhost::body_3d window_body()
{
    vqhost::body_3d b;
    b.vertices = {{0, 0.4, 0}, {1, 0.4, 0}, {1, 1.4, 0}};
    b.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}};
    b.normals = {{0, 0, 1}};
    b.materials = {1};
    b.faces = {{0, 1, 1, {1, 2, 3}}, {0, 1, -1, {-3, -2, -1}}};
    return b;
}

TEST_F(body_3d, an_opening_is_placed_along_its_wall)
{
    // The wall runs along +x from (2, 3) on story 1 at level 1.0, with a base offset of 0.2; the
    // window sits 1.5 along it with a height offset of 0.9. Loading reads the window, its wall and
    // the wall's story from the host.
    vqhost::model().stories.set(0, {{0.0, "Ground"}, {1.0, "First"}}, 0);
    const host_element wall = place_wall(1, {2, 3}, {6, 3}, 0.2);
    const std::int32_t window = place_window(wall.head.guid, 1.5, 0.9);
    store().set_bodies("window", HOST_TYPE_WINDOW, window, {window_body()});
    Archi_3d_description d;
    ASSERT_TRUE(d.load(window, HOST_TYPE_WINDOW));
    EXPECT_EQ(d.get_bodies().front().get_vertices()[0]->get_point(), Archi_point(3.5, 3, 2.5));

    // Along -y the opening's own z axis points to the right of the wall, towards -x.
    const host_element down = place_wall(0, {0, 0}, {0, -5}, 0);
    const std::int32_t turned_window = place_window(down.head.guid, 1, 0);
    store().set_bodies("turned", HOST_TYPE_WINDOW, turned_window, {window_body()});
    Archi_3d_description turned;
    ASSERT_TRUE(turned.load(turned_window, HOST_TYPE_WINDOW));
    EXPECT_EQ(turned.get_bodies().front().get_vertices()[0]->get_point(), Archi_point(0, -1, 0.4));
}

// Without its story reader the description cannot know a wall's height: that is a fault of the
// module's wiring, told at once, not a window at the wrong height.
TEST_F(body_3d, placing_an_opening_without_the_story_reader_is_refused_loudly)
{
    const host_element wall = place_wall(0, {2, 3}, {6, 3}, 0.2);
    const std::int32_t window = place_window(wall.head.guid, 1.5, 0.9);
    store().set_bodies("window", HOST_TYPE_WINDOW, window, {window_body()});
    install_story_level_reader(nullptr);
    Archi_3d_description d;
    EXPECT_THROW(d.load(window, HOST_TYPE_WINDOW), Archi_exception);
    install_story_level_reader(&read_story_level);
    EXPECT_TRUE(d.load(window, HOST_TYPE_WINDOW));
}
} // namespace
