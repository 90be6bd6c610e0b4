// The host program's drawing command: the framework reads the drawing a session placed on the
// layout and finds its boundary where the host said it lies in the section; bad words are refused
// before the script runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GS/memory.h"
#include "IO/location.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/model/archi_drawing.h"
#include "host/elements.h"
#include "host/project.h"
#include "session.h"
#include "support/host_program.h"

namespace
{
// Runs the text as a script file in a separate host process and answers its exit code. The process
// id in the name keeps tests that run side by side apart, and stderr is merged into `output` so
// that a failed expectation can show the messages.
int run_script(const std::string& text, std::string& output)
{
    const std::filesystem::path script = std::filesystem::path(testing::TempDir()) /
                                         ("drawing_commands_" + std::to_string(::getpid()) + ".qms");
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the host starts.
    std::ofstream(script) << text;
    const int code = run_host("'" + script.string() + "' 2>&1", output);
    std::filesystem::remove(script);
    return code;
}

TEST(drawing_commands, the_framework_finds_the_boundary_where_the_host_prints_it)
{
    // This test runs its session inside the test process, not through run_host, so that the host's
    // model and the framework can be inspected afterwards. The framework needs the host's function
    // table before it is used.
    Archi_frame::bind_host(vqhost_function_table());
    vqhost::model().reset();
    vqhost::model().project.open = true;
    // Both counts are taken before the session exists; the end of the test compares against them
    // to find anything left unreleased.
    const std::int64_t handles = vqhost::live_handle_count();
    const std::int64_t locations = IO::live_location_count();
    {
        std::ostringstream out;
        std::ostringstream err;
        // The session lives in this inner block, so it is destroyed before the framework reads the
        // drawing. The streams are declared ahead of it and outlive it.
        hostprog::session s("drawing", ".", ".", out, err);
        std::vector<hostprog::script_line> lines;
        hostprog::script_error error;
        ASSERT_TRUE(hostprog::parse_script(
            "place drawing \"Section A\" 10 20 90 100 \"10,20 11,20 11,21 10,21\"\n", lines, error));
        ASSERT_EQ(s.run(lines), 0) << out.str() << err.str();
        // Worked through for the corner 11,20: less the origin (10, 20) it is (1, 0), times the
        // scale 100 it is (100, 0), and turned back by 90 degrees it is (0, -100), the second
        // point printed.
        EXPECT_NE(out.str().find("  boundary in the section: (0, 0) (0, -100) (100, -100) (100, 0)\n"),
                  std::string::npos)
            << out.str();
    }
    EXPECT_EQ(vqhost::model().current_database.type_id, HOST_DB_LAYOUT) << "the user works on the sheet";

    const auto& placed = vqhost::elements().current().types[HOST_TYPE_PLACED_DRAWING];
    // Fatal on purpose: front() below needs an element to be there.
    ASSERT_EQ(placed.size(), 1U);
    Archi_frame::Archi_drawing* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
    // The caller owns the element made here, hence the unique_ptr; the plan is only borrowed.
    std::unique_ptr<Archi_frame::Archi_element> made(
        plan->make_element_by_guid(placed.front().record.head.guid, HOST_TYPE_PLACED_DRAWING));
    auto* drawing = dynamic_cast<Archi_frame::Archi_placed_drawing*>(made.get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->has_boundary());
    EXPECT_EQ(drawing->get_link_type(), 1);
    EXPECT_FALSE(drawing->get_link_flag());
    EXPECT_EQ(drawing->get_link_value(), 1);
    EXPECT_EQ(drawing->get_first_text(), "Section A");
    EXPECT_EQ(drawing->get_link_path(), "") << "a view, not a file";
    const Archi_frame::Archi_polygon boundary = drawing->get_boundary_polygon();
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {0, -100}, {100, -100}, {100, 0}};
    ASSERT_EQ(boundary.vertex_count(), 4);
    // The corner order is checked too, with a small tolerance because the points come out of a
    // rotation and a scaling.
    for (std::int32_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(boundary.vertex(i).x, expected[static_cast<std::size_t>(i)].first, 1e-9) << i;
        EXPECT_NEAR(boundary.vertex(i).y, expected[static_cast<std::size_t>(i)].second, 1e-9) << i;
    }
    // (50, -50) is the middle of the square.
    EXPECT_TRUE(boundary.contains(Archi_frame::Archi_point(50, -50, 0)));
    // The element is released by hand, before the project is dropped and the counts are compared;
    // left to the end of the test, it would still be alive at that point.
    made.reset();
    Archi_frame::the_application().drop_project();
    EXPECT_EQ(vqhost::live_handle_count(), handles);
    EXPECT_EQ(IO::live_location_count(), locations);
    vqhost::model().reset();
}

TEST(drawing_commands, bad_numbers_and_boundaries_are_refused_before_anything_runs)
{
    // Each line breaks one rule and is otherwise well formed, so a refusal can be put down to that
    // rule.
    const std::vector<std::string> bad = {
        "place drawing S x 0 0 100 \"0,0 1,0 1,1\"", // X
        "place drawing S 0 0 0 0 \"0,0 1,0 1,1\"",   // SCALE 0
        "place drawing S 0 0 0 -5 \"0,0 1,0 1,1\"",  // SCALE below 0
        "place drawing S 0 0 0 100 \"0,0 1,0\"",     // two corners
        "place drawing S 0 0 0 100 \"0,0 1;0 1,1\"", // a malformed corner
    };
    for (const std::string& line : bad)
    {
        std::string output;
        // The project line before it is good, so exit code 2 is the answer to the bad line.
        EXPECT_EQ(run_script("project new P\n" + line + "\n", output), 2) << line << "\n" << output;
    }
}
} // namespace
