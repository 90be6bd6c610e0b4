// Elements' 3D models: a wall generated from its record with holes for its windows, and windows
// and doors moved into the wall that holds them.
#include <cstring>

#include "element_fixture.h"
#include "framework/geometry/archi_3d_description.h"
#include "host/model_3d.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
class element_3d_test : public element_test
{
  protected:
    // A wall from (2, 3) to (6, 3), 0.3 thick to the right of its line, 3 high on a base level of 0.2.
    host_element place_wall(std::int16_t story = 0)
    {
        host_wall_record wall{};
        wall.head.type_id = HOST_TYPE_WALL;
        wall.head.story = story;
        wall.reference_line_position = 2;
        wall.begin = {2, 3};
        wall.end = {6, 3};
        wall.thickness = 0.3;
        wall.height = 3;
        wall.base_level = 0.2;
        wall.material_1 = 11;
        wall.material_2 = 12;
        wall.material_3 = 13;
        host_element record;
        // The copy reads as many bytes as the generic record has, so the typed record must be at
        // least that large.
        std::memcpy(&record, &wall, sizeof record);
        db().place(record);
        // Returned after placing, because the tests use the guid and index in its head to link
        // openings and script bodies.
        return record;
    }
    host_element place_opening(std::int32_t type, const host_guid& wall_guid)
    {
        host_opening_record opening{};
        opening.head.type_id = type;
        opening.owner_wall = wall_guid;
        opening.wall_position = 1.5;
        opening.width = 1;
        opening.bottom_height = 0.9;
        opening.height = 1.2;
        host_element record;
        std::memcpy(&record, &opening, sizeof record);
        db().place(record);
        return record;
    }
    // The opening's own body: a triangle whose first vertex lies at (0, 0.4, 0) in its frame.
    static void script_opening_body(std::int32_t type, std::int32_t index)
    {
        vqhost::body_3d b;
        b.vertices = {{0, 0.4, 0}, {1, 0.4, 0}, {1, 1.4, 0}};
        // Edges name their vertices counting from 1, and faces name edges the same way. That
        // leaves the sign free for direction: the second face runs through the same three edges
        // backwards, with the normal reversed.
        b.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}};
        b.normals = {{0, 0, 1}};
        b.materials = {1};
        b.faces = {{0, 1, 1, {1, 2, 3}}, {0, 1, -1, {-3, -2, -1}}};
        vqhost::model().three_d.set_bodies("opening " + std::to_string(index), type, index, {b});
    }
};

TEST_F(element_3d_test, a_wall_record_gives_a_box_with_a_hole_for_each_window)
{
    const host_element wall = place_wall();
    place_opening(HOST_TYPE_WINDOW, wall.head.guid);
    plain_element element(wall, nullptr, nullptr);
    const Archi_3d_description& d = element.get_3d_description();
    ASSERT_TRUE(d.is_loaded());
    ASSERT_EQ(d.get_bodies().size(), 1u);
    const Archi_3d_body& body = d.get_bodies().front();
    // Six sides of the box and four inner sides of the one window hole.
    EXPECT_EQ(body.get_polygons().size(), 6u + 4u);
    EXPECT_EQ(body.get_polygons()[0]->get_material(), 11);
    EXPECT_EQ(body.get_polygons()[1]->get_material(), 12);
    // Going from x 2 to x 6, the right side is towards smaller y, so 0.3 of thickness spans 2.7 to
    // 3. The height runs from the base level 0.2 to 0.2 + 3 = 3.2.
    EXPECT_EQ(body.get_min_corner(), Archi_point(2, 2.7f, 0.2f));
    EXPECT_EQ(body.get_max_corner(), Archi_point(6, 3, 3.2f));
}

TEST_F(element_3d_test, a_window_is_moved_into_its_wall_and_a_door_without_wall_stays)
{
    const host_element wall = place_wall();
    const host_element window = place_opening(HOST_TYPE_WINDOW, wall.head.guid);
    script_opening_body(HOST_TYPE_WINDOW, window.head.index);
    plain_element element(window, nullptr, nullptr);
    const Archi_3d_description& d = element.get_3d_description();
    ASSERT_TRUE(d.is_loaded());
    // 1.5 along the wall from (2, 3); 0.2 + 0.9 above the story, and 0.4 up in the window's frame.
    EXPECT_EQ(d.get_bodies().front().get_vertices()[0]->get_point(), Archi_point(3.5, 3, 1.5));

    const host_element door = place_opening(HOST_TYPE_DOOR, host_guid{});
    script_opening_body(HOST_TYPE_DOOR, door.head.index);
    plain_element loose(door, nullptr, nullptr);
    ASSERT_TRUE(loose.get_3d_description().is_loaded());
    // With no owner wall there is nothing to move into, so the vertex keeps its scripted place.
    EXPECT_EQ(loose.get_3d_description().get_bodies().front().get_vertices()[0]->get_point(),
              Archi_point(0, 0.4, 0));
}

TEST_F(element_3d_test, walls_and_their_windows_stand_on_the_level_of_the_walls_story)
{
    // Numbering starts at -1, so the basement is story -1, the ground floor 0 and the first floor
    // 1.
    vqhost::model().stories.set(-1, {{-3.0, "Basement"}, {0.0, "Ground"}, {3.5, "First"}}, 0);
    const struct
    {
        std::int16_t story;
        float level;
    } cases[] = {{1, 3.5f}, {-1, -3.0f}, {5, 0.0f}}; // 5: no such story, level 0
    for (const auto& c : cases)
    {
        const host_element wall = place_wall(c.story);
        // The opening's own story stays 0, so the level expected below can only come from the wall
        // it belongs to.
        const host_element window = place_opening(HOST_TYPE_WINDOW, wall.head.guid);
        script_opening_body(HOST_TYPE_WINDOW, window.head.index);

        plain_element wall_element(wall, nullptr, nullptr);
        ASSERT_TRUE(wall_element.get_3d_description().is_loaded()) << c.story;
        const Archi_3d_body& box = wall_element.get_3d_description().get_bodies().front();
        // For story -1 the box runs from -3 + 0.2 = -2.8 up to -3 + 3.2 = 0.2.
        EXPECT_EQ(box.get_min_corner(), Archi_point(2, 2.7f, c.level + 0.2f)) << c.story;
        EXPECT_EQ(box.get_max_corner(), Archi_point(6, 3, c.level + 3.2f)) << c.story;

        plain_element window_element(window, nullptr, nullptr);
        ASSERT_TRUE(window_element.get_3d_description().is_loaded()) << c.story;
        // The window adds 0.2 + 0.9 + 0.4 = 1.5 to the level: 5.0 on story 1 and -1.5 on story -1.
        EXPECT_EQ(window_element.get_3d_description().get_bodies().front().get_vertices()[0]->get_point(),
                  Archi_point(3.5, 3, c.level + 1.5))
            << c.story;
    }
}

TEST_F(element_3d_test, an_element_without_3d_data_is_asked_again_next_time)
{
    const host_element label = place(HOST_TYPE_LABEL);
    plain_element element(label, nullptr, nullptr);
    EXPECT_FALSE(element.get_3d_description().is_loaded());
    // The body appears only after the first, empty answer. The same element must then load it, so
    // a failed load may not be kept as the final result.
    vqhost::model().three_d.set_bodies("label", HOST_TYPE_LABEL, label.head.index,
                                       {vqhost::box_body({0, 0, 0}, {1, 1, 1}, 2)});
    EXPECT_TRUE(element.get_3d_description().is_loaded());
    EXPECT_EQ(element.get_3d_description().get_bodies().size(), 1u);
}
} // namespace
