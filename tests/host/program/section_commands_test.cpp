// The host program's section and elevation commands: lines drawn on the floor plan make their
// views, a view's window comes to the front, and bad points or names are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/host_program.h"

namespace
{
// Plays each script through the host program and judges the exit code and the transcript. The
// script goes into a temporary file named after the process id, so test processes running side by
// side do not overwrite each other's; stderr is merged into the output so that refusals can be
// searched too. Code 0 means the script ran through, 2 goes with malformed arguments and 1 with a
// command that fails when it is carried out.
int run_script(const std::string& text, std::string& output)
{
    const std::filesystem::path script = std::filesystem::path(testing::TempDir()) /
                                         ("section_commands_" + std::to_string(::getpid()) + ".qms");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads it.
    std::ofstream(script) << text;
    const int code = run_host("'" + script.string() + "' 2>&1", output);
    std::filesystem::remove(script);
    return code;
}

TEST(section_commands, lines_make_their_views_and_windows_come_forward)
{
    std::string output;
    // Bringing a view's window forward also changes which database "show elements" lists, so the
    // section view comes out empty and the floor plan, once back in front, lists both lines.
    ASSERT_EQ(run_script("project new Views\n"
                         "place section \"Section A\" \"0,0 10,0 10,5.5\"\n"
                         "place elevation North \"0,8 12,8\"\n"
                         "show element 25:1\n"
                         "window \"Section A\"\n"
                         "show elements\n"
                         "window \"Floor plan\"\n"
                         "show elements\n",
                         output),
              0)
        << output;
    EXPECT_NE(output.find("on the floor plan, making the section view \"Section A\" (database 2/1)\n"
                          "  line: (0, 0) (10, 0) (10, 5.5)\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("making the elevation view \"North\" (database 10/2)"), std::string::npos)
        << output;
    // The section line has three points, which makes 16 bytes for the x and y of each.
    EXPECT_NE(output.find("memo cut coordinates: 48 bytes"), std::string::npos) << output;
    EXPECT_NE(output.find("the window of \"Section A\" is in front\n> show elements\n  (none)\n"),
              std::string::npos)
        << "the view's own database is current: " << output;
    EXPECT_NE(output.find("  25:1 "), std::string::npos) << output;
    EXPECT_NE(output.find("  33:1 "), std::string::npos) << output;
}

TEST(section_commands, bad_points_and_names_are_refused)
{
    std::string output;
    // No project is open in these first three scripts, yet they end with 2 and not with the 1 of a
    // missing project: the points are checked before any command runs.
    EXPECT_EQ(run_script("place section A \"0,0\"\n", output), 2) << "one point is no line: " << output;
    EXPECT_EQ(run_script("place section A \"0,0 x,1\"\n", output), 2) << output;
    EXPECT_EQ(run_script("place elevation A \"0 1\"\n", output), 2) << output;
    // Both lines are well formed, so this fails only when the second one asks for a name the first
    // has already given to its view.
    EXPECT_EQ(run_script("project new V\nplace section A \"0,0 1,1\"\nplace section A \"0,0 2,2\"\n", output),
              1)
        << output;
    EXPECT_NE(output.find("a view is already named \"A\""), std::string::npos) << output;
    EXPECT_EQ(run_script("project new V\nwindow Nowhere\n", output), 1) << output;
    EXPECT_NE(output.find("no view is named \"Nowhere\""), std::string::npos) << output;
    EXPECT_EQ(run_script("window \"Floor plan\"\n", output), 1) << output;
    EXPECT_NE(output.find("no project is open"), std::string::npos) << output;
}
} // namespace
