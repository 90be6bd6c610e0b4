// Interactive input answered by the stand-in host's queued clicks, and the host services the
// application starts and ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "Geometry/polygon2d.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_segment.h"
#include "host/api_input.h"
#include "host/project.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

class interactive_input : public ::testing::Test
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
    static void click(std::vector<host_coord_3d> points, host_neig neig = {})
    {
        vqhost::input_answer answer;
        answer.points = std::move(points);
        answer.neig = neig;
        vqhost::model().input.answers.push_back(answer);
    }
    static void press_escape()
    {
        vqhost::input_answer answer;
        answer.cancel = true;
        vqhost::model().input.answers.push_back(answer);
    }
    const std::vector<vqhost::input_request>& requests() { return vqhost::model().input.requests; }
    addon_application app;
};

TEST_F(interactive_input, a_point_is_answered_with_the_click_and_what_it_hit)
{
    host_neig hit{};
    hit.neig_id = 9;
    hit.in_index = 4;
    click({{1.5, -2, 0.25}}, hit);
    std::uint8_t neig[32];
    std::memset(neig, 0xEE, sizeof neig);
    const std::string long_prompt(300, 'p');
    EXPECT_EQ(app.input_point(long_prompt, neig), Archi_point(1.5, -2, 0.25));
    host_neig copied;
    std::memcpy(&copied, neig, sizeof copied);
    EXPECT_EQ(copied.neig_id, 9);
    EXPECT_EQ(copied.in_index, 4);
    ASSERT_EQ(requests().size(), 1u);
    const vqhost::input_request& r = requests()[0];
    EXPECT_EQ(r.selector, host_fourcc("IPOI"));
    EXPECT_EQ(r.prompt, std::string(255, 'p'));
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.cursor_forms, (std::vector<std::int32_t>{17, 25, 33, 25, 33, 25, 33, 25}));
    EXPECT_TRUE(r.answered);

    click({{3, 4, 0}});
    EXPECT_EQ(app.input_point("Where?"), Archi_point(3, 4, 0));
    EXPECT_EQ(requests()[1].prompt, "Where?");
}

TEST_F(interactive_input, escape_or_no_click_abandons_the_input)
{
    press_escape();
    EXPECT_THROW((void)app.input_point("Label position"), User_abort_err);
    EXPECT_THROW((void)app.input_point("Label position"), User_abort_err); // nothing queued
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_FALSE(requests()[0].answered);
    EXPECT_FALSE(requests()[1].answered);
}

TEST_F(interactive_input, a_clicked_triangle_becomes_a_polygon_of_three_points)
{
    const std::int64_t handles = vqhost::live_handle_count();
    click({{0, 0, 5}});
    click({{4, 0, 0}, {4, 3, 0}});
    const Archi_polygon triangle = app.input_polygon("First corner", "Next corners");
    ASSERT_EQ(triangle.vertex_count(), 3);
    EXPECT_EQ(triangle.vertex(0), Archi_point(0, 0, 0));
    EXPECT_EQ(triangle.vertex(1), Archi_point(4, 0, 0));
    EXPECT_EQ(triangle.vertex(2), Archi_point(4, 3, 0));
    EXPECT_FALSE(triangle.get_is_hole());
    EXPECT_EQ(vqhost::live_handle_count(), handles); // the coordinates handle is freed
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0].flag, 0); // the first click of a polygon sets no flag and no cursors
    EXPECT_EQ(requests()[0].cursor_forms, std::vector<std::int32_t>(8, 0));
    EXPECT_EQ(requests()[1].selector, host_fourcc("IPOL"));

    // Escape at the second step abandons the polygon although its first corner was taken.
    click({{0, 0, 0}});
    press_escape();
    EXPECT_THROW((void)app.input_polygon("First corner", "Next corners"), User_abort_err);
    EXPECT_EQ(vqhost::live_handle_count(), handles);
}

// The stand-in's polygon answer with a count that claims more coordinates than its handle holds.
GSErrCode overcounted_polygon(host_input_polygon_record* record)
{
    const GSErrCode answer = vqhost_function_table()->host_interface_input_polygon(record);
    if (answer == NoError)
        record->count += 1000;
    return answer;
}

TEST_F(interactive_input, a_polygon_reads_no_coordinate_beyond_its_handle)
{
    host_function_table table = *vqhost_function_table();
    table.host_interface_input_polygon = &overcounted_polygon;
    bind_host(&table);
    const std::int64_t handles = vqhost::live_handle_count();
    click({{0, 0, 0}});
    click({{4, 0, 0}, {4, 3, 0}});
    const Archi_polygon polygon = app.input_polygon("First corner", "Next corners");
    // The handle holds the corners and the repeat of the first; the last entry it holds is taken
    // as that repeat.
    ASSERT_EQ(polygon.vertex_count(), 3);
    EXPECT_EQ(polygon.vertex(2), Archi_point(4, 3, 0));
    EXPECT_EQ(vqhost::live_handle_count(), handles);
    bind_host(vqhost_function_table());
}

TEST_F(interactive_input, lines_and_arcs_take_their_points_in_turn)
{
    click({{1, 2, 0}});
    click({{4, 6, 0}});
    const Archi_segment line = app.input_line("From", "To");
    EXPECT_EQ(line.get_start(), Archi_point(1, 2, 0));
    EXPECT_EQ(line.get_end(), Archi_point(4, 6, 0));
    EXPECT_EQ(requests()[1].selector, host_fourcc("ILIN"));
    EXPECT_EQ(requests()[1].cursor_forms, (std::vector<std::int32_t>{28, 29, 31, 30, 32, 17, 34, 35}));

    // An arc from the +x side of its centre to its +y side.
    for (const bool reversed : {false, true})
    {
        click({{0, 0, 0}});
        click({{1, 0, 0}});
        vqhost::input_answer end;
        end.points = {{0, 1, 0}};
        end.reversed = reversed;
        vqhost::model().input.answers.push_back(end);
        EXPECT_NEAR(app.input_arc("Centre", "Start", "End"), reversed ? -pi / 2 : pi / 2, 1e-12);
    }
    EXPECT_EQ(requests().back().selector, host_fourcc("IARC"));
    EXPECT_EQ(requests().back().cursor_forms, (std::vector<std::int32_t>{36, 37, 37, 37, 37, 37, 37, 37}));
    EXPECT_EQ(requests().back().flag, 1);

    // Escape at the second click abandons the line although its start was taken.
    click({{1, 2, 0}});
    press_escape();
    EXPECT_THROW((void)app.input_line("From", "To"), User_abort_err);
    // An arc whose line input is abandoned asks for no arc.
    const std::size_t asked = requests().size();
    press_escape();
    EXPECT_THROW((void)app.input_arc("Centre", "Start", "End"), User_abort_err);
    EXPECT_EQ(requests().size(), asked + 1);
}

TEST(host_services, the_application_starts_and_ends_the_geometry_module)
{
    vqhost::geometry_module_state& geometry = vqhost::geometry_module();
    const vqhost::geometry_module_state before = geometry;
    addon_application app;
    app.init_host_services();
    EXPECT_EQ(geometry.init_calls, before.init_calls + 1);
    app.stop();
    EXPECT_EQ(geometry.free_calls, before.free_calls + 1);
}
} // namespace
