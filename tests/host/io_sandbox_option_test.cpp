#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/file_sandbox.h"

namespace
{
using HostProgramSandbox = file_sandbox_test;

int run_host(const std::string& arguments, std::string& output)
{
    const std::string command = "\"" + std::string(VQ_BIN_DIR) + "/quillmarks-host\" " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    output.clear();
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST_F(HostProgramSandbox, TheOptionNamesTheFolderBehindTheDisks)
{
    const std::string script = root + "/session.qms";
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
    EXPECT_NE(output.find("cannot use the sandbox folder"), std::string::npos) << output;
    EXPECT_EQ(run_host("\"" + script + "\" --sandbox", output), 2);
}
