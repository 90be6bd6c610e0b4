// The build's check of the stand-in host's boundary (cmake/check_host_boundary.cmake), run over a
// small tree of its own: which includes and uses it lets through and which stop the build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Each test gets a small source tree in the temporary directory, on which the real check script is
// run in a process of its own.
class host_boundary_check : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart; the removal below
        // clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("vq-host-boundary-" + std::to_string(getpid()));
        fs::remove_all(root);
        // A platform header that includes another, an internal header, a source of the stand-in.
        put("host/platform/GS/types.h", "#pragma once\n");
        // A platform header that includes another platform header has to pass, so this one belongs
        // to the tree that is expected to be accepted.
        put("host/platform/host/api.h", "#pragma once\n#include \"GS/types.h\"\n");
        put("host/include/host/project.h", "#pragma once\n");
        put("host/include/DG/dg_control.h", "#pragma once\n");
        put("host/src/dg_state.h", "#pragma once\n");
        put("host/program/session.h", "#pragma once\n");
        // The host side may use whatever it likes.
        put("tests/model_test.cpp", "#include \"host/project.h\"\nvoid f() { vqhost::model(); }\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a file below the root, creating its directories and replacing a file of the same
    // name.
    void put(const std::string& name, const std::string& text)
    {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the check reads it.
        std::ofstream(path) << text;
    }

    struct outcome
    {
        // Starts as false, so a check that could not be started counts as not passed.
        bool passed = false;
        std::string output;
    };
    outcome check()
    {
        const std::string command =
            std::string("\"") + VQ_CMAKE_COMMAND + "\" -DROOT=" + root.string() +
            " -DPLATFORM=" + (root / "host/platform").string() + " -DHOST=" + (root / "host").string() +
            " -DINTERNAL=" + (root / "host/include").string() +
            " -DDIRS=addon,framework,gdl_extension,host/platform -DSTAMP=" + (root / "stamp").string() +
            " -P \"" + VQ_SOURCE_DIR + "/cmake/check_host_boundary.cmake\" 2>&1";
        outcome o;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return o;
        char buffer[512];
        // Lines longer than the buffer arrive in pieces and are joined again; reading to the end
        // comes before pclose, which waits for the process.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            o.output += buffer;
        const int status = pclose(pipe);
        // An exit code counts only if the process ended normally; one ended by a signal has not
        // passed.
        o.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_EQ(o.passed, fs::exists(root / "stamp"))
            << "the stamp is written exactly when the check passes";
        // Without this the stamp of a passed check would still be there for the next one, which
        // may have to fail.
        fs::remove(root / "stamp");
        return o;
    }

    fs::path root;
};

TEST_F(host_boundary_check, only_the_platform_interfaces_are_let_through)
{
    put("addon/entry/entry.cpp", "#include \"host/api.h\"\n#include <GS/types.h>\n#include <string>\n"
                                 "#include \"addon/entry/own.h\"\n");
    put("addon/entry/own.h", "#pragma once\n// vqhost::anything in a comment is no use\n");
    put("framework/core/a.cpp", "#include \"host/platform/GS/types.h\"\n");
    // The tree has to pass before the cases add to it, or their failures would prove nothing.
    const outcome clean = check();
    EXPECT_TRUE(clean.passed) << clean.output;

    // Each case is one file to add and a part of the message expected for it. The relative path in
    // framework/core/d.h shows that the target is resolved: ../../host/src/dg_state.h is reported
    // as host/src/dg_state.h.
    struct
    {
        const char* name;
        const char* file;
        const char* text;
        const char* report;
    } cases[] = {
        {"an internal header by its include name", "addon/notes/a.cpp", "#include \"host/project.h\"\n",
         "addon/notes/a.cpp: includes \"host/project.h\" (host/include/host/project.h)"},
        {"an internal header in angle brackets", "framework/ui/b.cpp", "#  include <DG/dg_control.h>\n",
         "framework/ui/b.cpp: includes \"DG/dg_control.h\""},
        {"an internal header through the source root", "gdl_extension/c.cpp",
         "#include \"host/include/host/project.h\"\n", "gdl_extension/c.cpp: includes"},
        {"a source of the stand-in by a relative path", "framework/core/d.h",
         "#pragma once\n#include \"../../host/src/dg_state.h\"\n", "(host/src/dg_state.h)"},
        {"the host program", "addon/ui/e.cpp", "#include \"host/program/session.h\"\n",
         "(host/program/session.h)"},
        {"a platform header that reaches inside", "host/platform/IO/file.h",
         "#pragma once\n#include \"host/project.h\"\n", "host/platform/IO/file.h: includes"},
        {"the stand-in's namespace", "gdl_extension/f.cpp", "int n = vqhost::live_handle_count();\n",
         "gdl_extension/f.cpp: uses the stand-in host's own namespace"},
    };
    for (const auto& c : cases)
    {
        // Adds the case's name to the failure messages, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        put(c.file, c.text);
        const outcome o = check();
        EXPECT_FALSE(o.passed);
        EXPECT_NE(o.output.find(c.report), std::string::npos) << o.output;
        // The file is removed so that the next case fails because of its own file; the check after
        // it confirms that nothing else was left to object to.
        fs::remove(root / c.file);
        EXPECT_TRUE(check().passed) << "the tree is clean again";
    }
}
} // namespace
