// Every example session runs through the real host program and its whole output is compared with
// its expected transcript (examples/expected/<name>.txt, written by scripts/update_expected.sh);
// each golden picture (examples/expected/pictures/<path>) with the picture a session drew there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// One picture folder for the sessions of this run, as scripts/demo.sh has one.
const fs::path& picture_folder()
{
    static const fs::path folder =
        fs::path(::testing::TempDir()) / ("example_pictures_" + std::to_string(::getpid()));
    return folder;
}

// The session's output as its expected file holds it: stdout, then stderr and the exit code when
// there are any, the library folder as a placeholder. Its pictures go to picture_folder().
std::string transcript_of(const fs::path& session)
{
    // One name per process: several test runs may share the temporary folder.
    const fs::path scratch = fs::path(::testing::TempDir()) /
                             ("example_" + session.stem().string() + "_" + std::to_string(::getpid()));
    const std::string out = scratch.string() + ".out", err = scratch.string() + ".err";
    const std::string lib_dir = fs::canonical(VQ_BIN_DIR).string();
    const std::string command = "\"" + lib_dir + "/quillmarks-host\" --seed 1 --lib-dir \"" + lib_dir +
                                "\" --picture-dir \"" + picture_folder().string() + "\" \"" +
                                session.string() + "\" >\"" + out + "\" 2>\"" + err + "\" </dev/null";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string text = read_file(out);
    const std::string errors = read_file(err);
    if (!errors.empty())
        text += "--- stderr\n" + errors;
    if (code != 0)
        text += "--- exit code " + std::to_string(code) + "\n";
    fs::remove(out);
    fs::remove(err);
    return replace_all(text, lib_dir, "<library folder>");
}

std::vector<fs::path> example_sessions()
{
    std::vector<fs::path> sessions;
    for (const auto& entry : fs::directory_iterator(fs::path(VQ_SOURCE_DIR) / "examples"))
        if (entry.path().extension() == ".qms")
            sessions.push_back(entry.path());
    std::sort(sessions.begin(), sessions.end());
    return sessions;
}

TEST(example_sessions, each_prints_its_expected_transcript)
{
    const std::vector<fs::path> sessions = example_sessions();
    ASSERT_FALSE(sessions.empty());
    for (const fs::path& session : sessions)
    {
        SCOPED_TRACE(session.filename().string());
        const fs::path expected =
            fs::path(VQ_SOURCE_DIR) / "examples" / "expected" / (session.stem().string() + ".txt");
        if (!fs::exists(expected))
        {
            ADD_FAILURE() << "examples/" << session.filename().string()
                          << " has no expected transcript examples/expected/" << expected.filename().string()
                          << ": write it with scripts/update_expected.sh "
                          << "examples/" << session.filename().string() << " and check it";
            continue;
        }
        EXPECT_EQ(transcript_of(session), read_file(expected))
            << "if the change is intended, run scripts/update_expected.sh examples/"
            << session.filename().string();
    }
}

TEST(example_sessions, every_expected_transcript_belongs_to_a_session)
{
    for (const auto& entry : fs::directory_iterator(fs::path(VQ_SOURCE_DIR) / "examples" / "expected"))
        EXPECT_TRUE(entry.is_directory() || fs::exists(fs::path(VQ_SOURCE_DIR) / "examples" /
                                                       (entry.path().stem().string() + ".qms")))
            << "examples/expected/" << entry.path().filename().string() << " has no session";
}
// The golden pictures are drawn again exactly; a session that stops drawing one fails here too. A
// golden picture's first folder names the session that draws it (pictures/demo/...: demo.qms).
TEST(example_sessions, each_golden_picture_is_drawn_as_kept)
{
    const fs::path golden_root = fs::path(VQ_SOURCE_DIR) / "examples" / "expected" / "pictures";
    ASSERT_TRUE(fs::is_directory(golden_root)) << "the README shows a golden picture from here";
    fs::remove_all(picture_folder());
    for (const auto& entry : fs::directory_iterator(golden_root))
    {
        const fs::path session =
            fs::path(VQ_SOURCE_DIR) / "examples" / (entry.path().filename().string() + ".qms");
        ASSERT_TRUE(entry.is_directory() && fs::exists(session))
            << "examples/expected/pictures/" << entry.path().filename().string()
            << " is not the folder of a session's pictures";
        (void)transcript_of(session);
    }
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(golden_root))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), golden_root);
        SCOPED_TRACE(relative.string());
        const fs::path drawn = picture_folder() / relative;
        ASSERT_TRUE(fs::exists(drawn)) << "no session drew " << relative.string();
        EXPECT_EQ(read_file(drawn), read_file(entry.path()))
            << "if the change is intended, run scripts/update_expected.sh";
        ++compared;
    }
    EXPECT_GT(compared, 0u);
    fs::remove_all(picture_folder());
}
} // namespace

namespace
{
// Runs a command in the source tree; answers its exit code and fills `output` with stdout and stderr.
int run_in_tree(const std::string& command, std::string& output)
{
    const fs::path out = fs::path(::testing::TempDir()) / ("script_output_" + std::to_string(::getpid()));
    const int status =
        std::system(("cd \"" VQ_SOURCE_DIR "\" && " + command + " >\"" + out.string() + "\" 2>&1").c_str());
    output = read_file(out);
    fs::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// The demo's usage is asked for without running it; a word it does not know runs nothing either.
TEST(demo_script, help_prints_the_usage_and_runs_nothing)
{
    std::string output;
    for (const char* option : {"--help", "-h"})
    {
        EXPECT_EQ(run_in_tree(std::string("VQ_PRESET=no-such-preset scripts/demo.sh ") + option, output), 0)
            << output;
        EXPECT_EQ(output.rfind("usage: scripts/demo.sh", 0), 0u) << output;
        EXPECT_NE(output.find("  VQ_JOBS       build jobs"), std::string::npos) << output;
        EXPECT_EQ(output.find("demo:"), std::string::npos) << "the demo ran:\n" << output;
    }
    EXPECT_EQ(run_in_tree("VQ_PRESET=no-such-preset scripts/demo.sh --frobnicate", output), 2) << output;
    EXPECT_EQ(output,
              "demo: unknown argument \"--frobnicate\" (the demo takes none; scripts/demo.sh --help)\n");
}

// The fuzz script takes its build jobs from VQ_JOBS, as the demo does, and refuses a bad count
// before it builds anything.
TEST(fuzz_script, takes_its_build_jobs_from_vq_jobs)
{
    if (std::system("command -v clang++ >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the fuzz script needs clang++";
    std::string output;
    EXPECT_EQ(run_in_tree("VQ_JOBS=many FUZZ_BUILD=/nonexistent/fuzz scripts/fuzz.sh", output), 2) << output;
    EXPECT_EQ(output, "VQ_JOBS must be a number of jobs (1 or more), not \"many\"\n");
}
