// The host program's library-part commands: a session loads parts, gives them parameters and
// prints them; bad kinds and unknown parts are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/host_program.h"

namespace
{
// Writes the text to a script file, runs the host program on it in its own process and answers the
// exit code. Each call starts a new session, so a part loaded by one script is unknown to the
// next. Messages on stderr end up in `output` too, where the tests look for them.
int run_script(const std::string& text, std::string& output)
{
    // One file per test process: the tests run side by side.
    const std::filesystem::path script = std::filesystem::path(testing::TempDir()) /
                                         ("library_commands_" + std::to_string(::getpid()) + ".qms");
    // The temporary stream is flushed and closed by the end of this statement, before the program
    // reads the file.
    std::ofstream(script) << text;
    const int code = run_host("'" + script.string() + "' 2>&1", output);
    std::filesystem::remove(script);
    return code;
}

TEST(library_commands, parts_are_loaded_given_parameters_and_printed)
{
    std::string output;
    // Exit code 1 is expected although the four libpart commands succeed: the last line queues an
    // answer that no command takes.
    ASSERT_EQ(run_script("libpart add object \"Notes Schedule\" \"Notes Schedule.gsm\"\n"
                         "libpart param \"Notes Schedule\" boolean data_from_labels 1\n"
                         "libpart param \"Notes Schedule\" string title \"All notes\"\n"
                         "libpart show \"Notes Schedule\"\n"
                         "objects-dialog confirm 3\n",
                         output),
              1)
        << output;
    EXPECT_NE(output.find(" \"Notes Schedule\" (object, \"Notes Schedule.gsm\")"), std::string::npos)
        << output;
    // A boolean is printed as its bare number, a string in quotes.
    EXPECT_NE(output.find("  data_from_labels (boolean): 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  title (string): \"All notes\"\n"), std::string::npos) << output;
    // Nothing opened an object settings dialog: the answer was not used, which fails the run.
    EXPECT_NE(output.find("> objects-dialog confirm 3  # not used\n"), std::string::npos) << output;
    // The 5 is the script line that queued the answer. The script's path stands before it and
    // changes from process to process, so it is left out of the match.
    EXPECT_NE(output.find(
                  ":5: the answer \"objects-dialog confirm 3\" queued here was not used (nothing took it)\n"),
              std::string::npos)
        << output;
}

TEST(library_commands, a_picture_part_is_loaded_from_its_location)
{
    std::string output;
    // The script itself holds single backslashes, C:\Library\logo.gif, since the doubled ones are
    // C++ escapes. The program prints them doubled inside its quotes, which is why the raw string
    // below has two.
    ASSERT_EQ(run_script("libpart add picture Logo logo.gif \"C:\\Library\\logo.gif\"\n", output), 0)
        << output;
    EXPECT_NE(output.find(R"( "Logo" (picture, "logo.gif", from "C:\\Library\\logo.gif"))"),
              std::string::npos)
        << output;
    // The words have the right form, so this fails with 1 while the command runs, not with 2.
    EXPECT_EQ(run_script("libpart add picture Logo logo.gif \"no path\"\n", output), 1) << output;
    EXPECT_NE(output.find("not a location: \"no path\""), std::string::npos) << output;
}

TEST(library_commands, bad_kinds_and_unknown_parts_are_refused)
{
    std::string output;
    // The exit codes tell two refusals apart: 2 for a word outside the command's fixed choices,
    // such as "chair" or "colour", and 1 for a command that fails against the session, such as an
    // unknown part.
    EXPECT_EQ(run_script("libpart add chair x x.gsm\n", output), 2) << output;
    EXPECT_EQ(run_script("libpart add object a a.gsm\nlibpart param a colour c 1\n", output), 2) << output;
    EXPECT_EQ(run_script("libpart param nothing real r 1\n", output), 1) << output;
    EXPECT_NE(output.find("no library part is named \"nothing\""), std::string::npos) << output;
    // The part exists and "real" is a known type; it is the value "x" that fails, and it does so
    // with 1.
    EXPECT_EQ(run_script("libpart add object a a.gsm\nlibpart param a real r x\n", output), 1) << output;
}
} // namespace
