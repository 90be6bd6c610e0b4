// The host program's attribute commands: layers and composites put in place and printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/host_program.h"

namespace
{
std::string run_script(const std::string& text, int& exit_code)
{
    // The space in the file name makes every run depend on the quotes that run_script puts around
    // the path.
    const std::string script = ::testing::TempDir() + "attribute session.qms";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the host starts; each call overwrites the previous script.
    std::ofstream(script, std::ios::binary) << text;
    std::string output;
    exit_code = run_host("\"" + script + "\"", output);
    return output;
}

TEST(host_program, attribute_commands_add_layers_and_composites_and_show_them)
{
    int code = 0;
    const std::string output = run_script("project new Demo\n"
                                          "layer Annotations 3\n"
                                          "composite \"Cavity wall\" 0.1,0.05c,0.1\n"
                                          "show attributes\n",
                                          code);
    ASSERT_EQ(code, 0) << output;
    // The new layer gets index 2 because the project already holds "Default Layer" at index 1.
    EXPECT_NE(output.find("layer 2 \"Annotations\"\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  type 2 index 1 \"Default Layer\" shown\n"
                          "  type 2 index 2 \"Annotations\" hidden locked\n"
                          "  type 5 index 1 \"Cavity wall\" 0.1 0.05c 0.1\n"
                          "  story 0 \"Ground Floor\" level 0 (current)\n"),
              std::string::npos)
        << output;

    // This script opens no project, yet the complaint must be about the skin "x", so skins are
    // checked before the need for a project.
    const std::string bad = run_script("composite Thin 0.1,x\n", code);
    EXPECT_NE(code, 0);
    EXPECT_NE(bad.find("the skin \"x\" is no thickness"), std::string::npos) << bad;
}
} // namespace
