// The host program's element commands: placing, selecting and printing elements.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/host_program.h"

namespace
{
TEST(elements_session, places_selects_and_prints_elements)
{
    std::string output;
    ASSERT_EQ(run_host("\"" + std::string(VQ_SOURCE_DIR) + "/examples/elements.qms\"", output), 0) << output;
    // Each fragment is searched for in the whole output on its own, so neither their order nor the
    // text between them is checked. The 13 bytes of memo text are one more than the 12 characters
    // of "See detail 4".
    for (const char* line :
         {"placed 8:1 ", "  8:1 ", " layer 3\n", "selected 2 element(s)\n",
          "  label TEXT, library part 0, text source 0", "  memo text: 13 bytes\n",
          "  text \"See detail 4\"\n", "  user data: none\n", "  label SYMB, library part ",
          "  parameter viewType = \"All Keys\"\n", "  parameter Descriptions = [1x7] ",
          "  object of library part 3 at (4, 2), angle 0, size 1 x 1\n", "  parameter width = 1.6\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

// Returns the host's exit code and leaves what it printed in output, so a test can check both.
int run_script(const std::string& text, std::string& output)
{
    const std::string path = ::testing::TempDir() + "elements_session.qms";
    std::ofstream(path) << text;
    return run_host("\"" + path + "\"", output);
}

TEST(elements_session, unknown_elements_and_references_are_refused)
{
    std::string output;
    // A malformed reference ends with code 2, even with no project open; the well-formed requests
    // below that can't be met end with 1.
    EXPECT_EQ(run_script("show element 1:x\n", output), 2) << output;
    EXPECT_NE(output.find("an element is TYPE:INDEX or a GUID"), std::string::npos) << output;
    EXPECT_EQ(run_script("project new P\nshow element 16:4\n", output), 1) << output;
    EXPECT_NE(output.find("no element \"16:4\""), std::string::npos) << output;
    // The same command runs without and then with a project: the missing project is reported
    // first, and the missing library part only once a project is open.
    EXPECT_EQ(run_script("place label Missing\n", output), 1) << output;
    EXPECT_NE(output.find("no project is open"), std::string::npos) << output;
    EXPECT_EQ(run_script("project new P\nplace label Missing\n", output), 1) << output;
    EXPECT_NE(output.find("no library part \"Missing\" is loaded"), std::string::npos) << output;
}
} // namespace
