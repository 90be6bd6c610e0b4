#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/file_sandbox.h"
#include "support/host_program.h"

namespace
{
using HostProgramSandbox = file_sandbox_test;
} // namespace

TEST_F(HostProgramSandbox, TheOptionNamesTheFolderBehindTheDisks)
{
    const std::string script = root + "/session.qms";
    // The temporary stream closes at the end of the statement, so the script is complete before
    // the host reads it.
    std::ofstream(script, std::ios::binary) << "load\nunload\n";
    const std::string folder = root + "/disks";
    std::string output;
    ASSERT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 0) << output;
    struct stat info
    {
    };
    EXPECT_EQ(::stat((folder + "/C").c_str(), &info), 0); // made, and kept after the run
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // A folder that cannot be made, or no folder at all, is a bad command line.
    put_file("C:\\plain.txt", "");
    EXPECT_EQ(run_host("--sandbox \"" + disk("C:\\plain.txt") + "\" \"" + script + "\"", output), 2);
    EXPECT_NE(output.find("cannot use the sandbox folder " + disk("C:\\plain.txt") +
                          ": it is a file, not a folder\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(run_host("--sandbox \"" + disk("C:\\plain.txt") + "/below\" \"" + script + "\"", output), 2);
    EXPECT_NE(output.find("/below: it cannot be made (Not a directory)\n"), std::string::npos) << output;
    // The option comes last with no folder after it.
    EXPECT_EQ(run_host("\"" + script + "\" --sandbox", output), 2);
}
