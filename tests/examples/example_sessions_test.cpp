// Every example session runs through the real host program and its whole output is compared with
// its expected transcript (examples/expected/<name>.txt, written by scripts/update_expected.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The session's output as its expected file holds it: stdout, then stderr and the exit code when
// there are any, the library folder as a placeholder.
std::string transcript_of(const fs::path& session)
{
    // One name per process: several test runs may share the temporary folder.
    const fs::path scratch = fs::path(::testing::TempDir()) /
                             ("example_" + session.stem().string() + "_" + std::to_string(::getpid()));
    const std::string out = scratch.string() + ".out", err = scratch.string() + ".err";
    const std::string lib_dir = fs::canonical(VQ_BIN_DIR).string();
    const std::string command = "\"" + lib_dir + "/quillmarks-host\" --seed 1 --lib-dir \"" + lib_dir +
                                "\" \"" + session.string() + "\" >\"" + out + "\" 2>\"" + err +
                                "\" </dev/null";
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
        EXPECT_TRUE(
            fs::exists(fs::path(VQ_SOURCE_DIR) / "examples" / (entry.path().stem().string() + ".qms")))
            << "examples/expected/" << entry.path().filename().string() << " has no session";
}
} // namespace
