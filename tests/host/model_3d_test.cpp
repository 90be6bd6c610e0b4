// The stand-in's 3D data: generated and scripted bodies read through the interface table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "host/api_3d.h"
#include "host/project.h"

namespace
{
class host_3d_data : public ::testing::Test
{
  protected:
    void SetUp() override { vqhost::model().reset(); }
    void TearDown() override { vqhost::model().reset(); }

    GSErrCode read(std::int32_t kind, std::int32_t index, std::int32_t body, host_3d_component& c)
    {
        c = host_3d_component{};
        c.head.kind = kind;
        c.head.index = index;
        c.head.reserved[0] = body;
        return vqhost_function_table()->host_3d_get_component(&c);
    }

    // Every edge of the body, with the signs of the loop entries that name it.
    std::map<std::int32_t, std::multiset<int>> edge_uses(std::int32_t body, std::int32_t& separators)
    {
        host_3d_component c;
        EXPECT_EQ(read(HOST_3D_BODY, body, 0, c), NoError);
        std::map<std::int32_t, std::multiset<int>> uses;
        separators = 0;
        const std::int32_t faces = c.body.face_count;
        for (std::int32_t f = 1; f <= faces; ++f)
        {
            EXPECT_EQ(read(HOST_3D_FACE, f, body, c), NoError);
            const host_3d_face_component face = c.face;
            for (std::int32_t e = face.first_entry; e <= face.last_entry; ++e)
            {
                EXPECT_EQ(read(HOST_3D_LOOP_ENTRY, e, body, c), NoError);
                if (c.entry.edge_index == 0)
                    ++separators;
                else
                    uses[std::abs(c.entry.edge_index)].insert(c.entry.edge_index > 0 ? 1 : -1);
            }
        }
        return uses;
    }
};

TEST_F(host_3d_data, a_wall_is_a_closed_box_with_holes_for_its_openings)
{
    vqhost::wall_3d_spec wall;
    wall.start = {1, 1};
    wall.end = {5, 1};
    wall.thickness = 0.3;
    wall.height = 3;
    wall.bottom = 0.5;
    wall.material_left = 11;
    wall.material_right = 12;
    wall.material_edges = 13;
    wall.openings = {{1, 1, 0.9, 1.2}, {3.5, 1, 0, 2}}; // the second reaches the floor: left out
    vqhost::model().three_d.set_wall("w1", 7, wall);

    host_3d_info info{};
    ASSERT_EQ(vqhost_function_table()->host_element_get_3d_info(1, 7, &info), NoError);
    ASSERT_EQ(info.first_body, 1);
    ASSERT_EQ(info.last_body, 1);
    EXPECT_EQ(vqhost_function_table()->host_element_get_3d_info(1, 8, &info), HOST_ERR_BADINDEX);

    host_3d_component c;
    ASSERT_EQ(read(HOST_3D_BODY, 1, 0, c), NoError);
    EXPECT_EQ(c.body.face_count, 6 + 4);
    EXPECT_FLOAT_EQ(c.body.min_corner[1], 0.7f); // the body lies to the right of its reference line
    EXPECT_FLOAT_EQ(c.body.max_corner[2], 3.5f);

    // Closed and consistently turned: every edge is run once each way.
    std::int32_t separators = 0;
    const auto uses = edge_uses(1, separators);
    EXPECT_EQ(separators, 2); // the hole in each side face
    EXPECT_EQ(uses.size(), 12u + 12u);
    for (const auto& [edge, signs] : uses)
        EXPECT_EQ(signs, (std::multiset<int>{-1, 1})) << "edge " << edge;

    // The side on the reference line faces away from the body (+y) and carries the left material;
    // the opposite side names the same normal negatively.
    ASSERT_EQ(read(HOST_3D_FACE, 1, 1, c), NoError);
    const host_3d_face_component left = c.face;
    ASSERT_EQ(read(HOST_3D_NORMAL, std::abs(left.normal_index), 1, c), NoError);
    EXPECT_NEAR(c.normal.y * (left.normal_index < 0 ? -1 : 1), 1, 1e-12);
    ASSERT_EQ(read(HOST_3D_MATERIAL, left.material_component, 1, c), NoError);
    EXPECT_EQ(c.material.material, 11);
    ASSERT_EQ(read(HOST_3D_FACE, 2, 1, c), NoError);
    EXPECT_EQ(c.face.normal_index, -left.normal_index);
    ASSERT_EQ(read(HOST_3D_MATERIAL, c.face.material_component, 1, c), NoError);
    EXPECT_EQ(c.material.material, 12);

    EXPECT_EQ(read(HOST_3D_FACE, 11, 1, c), HOST_ERR_BADINDEX);
    EXPECT_EQ(read(HOST_3D_VERTEX, 1, 2, c), HOST_ERR_BADINDEX);
    EXPECT_EQ(read(9, 1, 1, c), HOST_ERR_BADPARS);
}

TEST_F(host_3d_data, scripted_bodies_are_numbered_once_and_again_after_a_change)
{
    vqhost::model_3d& store = vqhost::model().three_d;
    store.set_bodies("a", 14, 3,
                     {vqhost::box_body({0, 0, 0}, {1, 1, 1}, 5), vqhost::box_body({2, 0, 0}, {3, 1, 1}, 5)});
    host_3d_info info{};
    ASSERT_EQ(vqhost_function_table()->host_element_get_3d_info(14, 3, &info), NoError);
    EXPECT_EQ(info.first_body, 1);
    EXPECT_EQ(info.last_body, 2);
    ASSERT_EQ(vqhost_function_table()->host_element_get_3d_info(14, 3, &info), NoError);
    EXPECT_EQ(info.last_body, 2);
    store.set_bodies("a", 14, 3, {});
    ASSERT_EQ(vqhost_function_table()->host_element_get_3d_info(14, 3, &info), NoError);
    EXPECT_GT(info.first_body, info.last_body);

    std::int32_t separators = 0;
    for (const auto& [edge, signs] : edge_uses(1, separators))
        EXPECT_EQ(signs, (std::multiset<int>{-1, 1})) << "edge " << edge;

    // A scheduled failure hits one read only.
    host_3d_component c;
    store.component_failure_after = store.component_reads + 1;
    EXPECT_EQ(read(HOST_3D_BODY, 1, 0, c), NoError);
    EXPECT_EQ(read(HOST_3D_BODY, 1, 0, c), HOST_ERR_GENERAL);
    EXPECT_EQ(read(HOST_3D_BODY, 1, 0, c), NoError);
}
} // namespace
