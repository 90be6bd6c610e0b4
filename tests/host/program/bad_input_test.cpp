// Bad session inputs through the real host program: the exit code, the messages on stderr and the
// transcript printed before the failure; no run leaves its temporary sandbox behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that is missing or cannot be opened gives an empty string and
// no error, so a check against "" does not prove that the file exists.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the program under test is started.
void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Replaces every {S} with the script's path and {D} with its folder.
std::string expand(std::string text, const std::string& script, const std::string& folder)
{
    // The search goes on behind the inserted value, so a value that contains its own key cannot be
    // expanded without end. An expected "{S}:2: ..." becomes the script's full path followed by
    // ":2: ...".
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{S}", script}, {"{D}", folder}})
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// Runs the built host program as a separate process in a folder of the test's own. A test writes
// its session to script, calls run, and compares the exit code with the texts that run leaves in
// out and err. The program's temporary folder is pointed at folder/tmp, which starts empty, so
// whatever is found there after a run was left behind by it.
class bad_input : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. The folder is removed
        // first because an id can come round again and find the leftovers of a run that did not
        // reach TearDown.
        folder = fs::path(::testing::TempDir()) / ("bad_input_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "tmp");
        fs::create_directories(folder / "adir");
        // Three bytes, the size that the expected transcripts name.
        write_file(folder / "small.bin", "abc");
        // Sparse files just over the limits.
        fs::resize_file((write_file(folder / "big.bin", ""), folder / "big.bin"), 21'000'001);
        // The comma expression writes the empty file first, because resize_file needs one that
        // exists. The size is one byte above the limit of 1000000 that the message names.
        fs::resize_file((write_file(folder / "big.qms", ""), folder / "big.qms"), 1'000'001);
        script = (folder / "session.qms").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program with TMPDIR inside the test's folder; answers the exit code.
    int run(const std::string& arguments, const std::string& stdin_path = "/dev/null")
    {
        // Both output files are written anew by each call, so out and err hold the texts of the
        // latest run. The arguments go into the shell command as they are, which lets a caller
        // pass several; a path in them needs its own quotes.
        const fs::path out_path = folder / "out.txt", err_path = folder / "err.txt";
        const std::string command = "TMPDIR=\"" + (folder / "tmp").string() + "\" \"" +
                                    std::string(VQ_BIN_DIR) + "/quillmarks-host\" " + arguments + " <\"" +
                                    stdin_path + "\" >\"" + out_path.string() + "\" 2>\"" +
                                    err_path.string() + "\"";
        const int status = std::system(command.c_str());
        out = read_file(out_path);
        err = read_file(err_path);
        // std::system gives a wait status, not an exit code, so it has to be unpacked; -1 cannot
        // be mistaken for an expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool temporary_folder_left() const { return !fs::is_empty(folder / "tmp"); }

    fs::path folder;
    std::string script;
    std::string out, err;
};

TEST_F(bad_input, sessions_fail_with_their_code_message_and_the_transcript_so_far)
{
    // Code 2 goes with an empty transcript: the script could not be read, or a line or option is
    // malformed, and nothing ran. Even "show undo" before a bad second line leaves no output, so
    // the lines are checked before the first one runs. Code 1 is a command that failed while
    // running, and its transcript goes up to that command.
    struct case_
    {
        const char* what;
        const char* script;    // written to {S} unless null
        const char* arguments; // {S}: the script, {D}: its folder
        int code;
        const char* err; // the whole of stderr
        const char* out; // the whole of stdout (null: not compared, as when it holds fresh GUIDs)
    };
    const case_ cases[] = {
        {"a folder as script", nullptr, "\"{D}/adir\"", 2,
         "quillmarks-host: cannot read the script {D}/adir: is a folder, not a file\n", ""},
        {"/dev/zero as script", nullptr, "/dev/zero", 2,
         "quillmarks-host: cannot read the script /dev/zero: is not a regular file\n", ""},
        {"an over-limit script", nullptr, "\"{D}/big.qms\"", 2,
         "quillmarks-host: cannot read the script {D}/big.qms: is larger than the limit of 1000000 bytes\n",
         ""},
        {"a missing script", nullptr, "\"{D}/none.qms\"", 2,
         "quillmarks-host: cannot read the script {D}/none.qms: No such file or directory\n", ""},
        {"a folder as data file", "show undo\nmodule-data put \"\" 7 adir\nshow undo\n", "\"{S}\"", 1,
         "{S}:2: cannot read the file \"adir\": it is a folder, not a file\n",
         "> show undo\n  (none)\n> module-data put \"\" 7 adir\n"},
        {"a folder as user file", "file put C:\\Users\\a.xml adir\n", "\"{S}\"", 1,
         "{S}:1: cannot read the file \"adir\": it is a folder, not a file\n",
         "> file put C:\\Users\\a.xml adir\n"},
        {"a folder as merged block", "merge \"\" 1 7 adir\n", "\"{S}\"", 1,
         "{S}:1: cannot read the file \"adir\": it is a folder, not a file\n", "> merge \"\" 1 7 adir\n"},
        {"/dev/zero as data file", "module-data put \"\" 7 /dev/zero\n", "\"{S}\"", 1,
         "{S}:1: cannot read the file \"/dev/zero\": it is not a regular file\n",
         "> module-data put \"\" 7 /dev/zero\n"},
        {"an over-limit data file", "module-data put \"\" 7 small.bin\nmodule-data put \"\" 7 big.bin\n",
         "\"{S}\"", 1,
         "{S}:2: cannot read the file \"big.bin\": it is larger than the limit of 21000000 bytes\n",
         "> module-data put \"\" 7 small.bin\nmodule data \"\" version 7, 3 bytes put into the project\n"
         "> module-data put \"\" 7 big.bin\n"},
        {"an unmet expect-alert stops the run", "expect-alert \"Never\"\nshow undo\nshow toolbox\n",
         "\"{S}\"", 1, "{S}:2: the expected alert \"Never\" was not shown by this command\n",
         "> show undo\n  (none)\n> expect-alert Never  # not met\n"},
        {"unused answers of every kind, at their lines, named",
         "alert-answer 2 3\nshow undo\ndialog click 1\nfile-dialog answer C:\\a.xml\ninput point 1 2\n"
         "objects-dialog cancel\n",
         "\"{S}\"", 1,
         "{S}:1: the answers \"alert-answer 2\", \"alert-answer 3\" queued here were not used (nothing took "
         "them)\n"
         "{S}:3: the answer \"dialog click 1\" queued here was not used (nothing took it)\n"
         "{S}:4: the answer \"file-dialog answer C:\\\\a.xml\" queued here was not used (nothing took it)\n"
         "{S}:5: the answer \"input point 1 2\" queued here was not used (nothing took it)\n"
         "{S}:6: the answer \"objects-dialog cancel\" queued here was not used (nothing took it)\n",
         "> show undo\n  (none)\n> alert-answer 2  # not used\n> alert-answer 3  # not used\n"
         "> dialog click 1  # not used\n> file-dialog answer C:\\a.xml  # not used\n"
         "> input point 1 2  # not used\n> objects-dialog cancel  # not used\n"},
        {"a drive other than C", "file put D:\\notes.xml small.bin\n", "\"{S}\"", 1,
         "{S}:1: there is no drive D: in the sandbox (only drive C exists unless its folder D is made in the "
         "sandbox folder)\n",
         "> file put D:\\notes.xml small.bin\n"},
        {"a host path that climbs above its drive", "file put C:\\..\\x.xml small.bin\n", "\"{S}\"", 1,
         "{S}:1: not a path of the host's disks: \"C:\\\\..\\\\x.xml\" (its \"..\" climbs above the drive)\n",
         "> file put C:\\..\\x.xml small.bin\n"},
        {"a host path without a drive", "file put notes.xml small.bin\n", "\"{S}\"", 1,
         "{S}:1: not a path of the host's disks: \"notes.xml\" (it does not start with a drive, such as "
         "C:\\)\n",
         "> file put notes.xml small.bin\n"},
        {"a project file above its drive", "project open-file C:\\a\\..\\..\\p.qmp\n", "\"{S}\"", 1,
         "{S}:1: cannot open the project file \"C:\\\\a\\\\..\\\\..\\\\p.qmp\": it is not a path of the "
         "host's disks "
         "(its \"..\" climbs above the drive)\n",
         "> project open-file C:\\a\\..\\..\\p.qmp\n"},
        {"a host path through a file",
         "file put C:\\a.xml small.bin\nfile put C:\\a.xml\\b\\c.xml small.bin\n", "\"{S}\"", 1,
         "{S}:2: not a path of the host's disks: \"C:\\\\a.xml\\\\b\\\\c.xml\" (its folder \"C:\\\\a.xml\" "
         "is a file)\n",
         "> file put C:\\a.xml small.bin\nfile \"C:\\\\a.xml\" put into the sandbox (3 bytes)\n"
         "> file put C:\\a.xml\\b\\c.xml small.bin\n"},
        {"a host path that is a folder", "file put C:\\U\\a.xml small.bin\nfile put C:\\U small.bin\n",
         "\"{S}\"", 1, "{S}:2: cannot write \"C:\\\\U\": it is a folder, not a file\n",
         "> file put C:\\U\\a.xml small.bin\nfile \"C:\\\\U\\\\a.xml\" put into the sandbox (3 bytes)\n"
         "> file put C:\\U small.bin\n"},
        {"an item number no dialog can hold", "dialog click 99999\n", "\"{S}\"", 2,
         "{S}:1: dialog click: \"99999\" is not an item number a dialog can hold (1 to 32767); usage: dialog "
         "click N\n",
         ""},
        {"an item number no page can hold", "show undo\ndialog page 1 text 0 x\n", "\"{S}\"", 2,
         "{S}:2: dialog page: \"0\" is not an item number a dialog can hold (1 to 32767); usage: dialog page "
         "P ACTION N [ARG]\n",
         ""},
        {"events no add-on asked for", "project new A\nproject close\nproject close\n", "\"{S}\"", 1,
         "{S}:3: no project is open\n",
         "> project new A\n"
         "project event 0x1 (new project) not sent: no add-on asked for project events\n"
         "project event 0x400000 (all input finished) not sent: no add-on asked for project events\n"
         "> project close\nproject event 0x20 (project closed) not sent: no add-on asked for project events\n"
         "> project close\n"},
        {"an element on a layer the project does not have",
         "project new A\nlayer Walls 0\nplace element 5 2\nplace element 5 3\n", "\"{S}\"", 1,
         "{S}:4: the project has no layer 3 (show attributes lists its layers)\n", nullptr},
        {"a selection that is no list of rows", "dialog select 4 2,x\n", "\"{S}\"", 1,
         "{S}:1: dialog select: \"2,x\" is not a list of numbers such as 2,3\n", "> dialog select 4 2,x\n"},
        {"a menu before load", "menu \"No/Such\" 1\n", "\"{S}\"", 1,
         "{S}:1: no menu \"No/Such\" (nothing is loaded)\n", "> menu No/Such 1\n"},
        {"a bad word is named", "event project notanumber\n", "\"{S}\"", 2,
         "{S}:1: event project: \"notanumber\" is not a number (ID); usage: event project ID [PARAM]\n", ""},
        {"an unknown option", nullptr, "--frobnicate \"{S}\"", 2,
         "quillmarks-host: unknown option \"--frobnicate\"\n"
         "usage: quillmarks-host [--lib-dir DIR] [--sandbox DIR] [--seed N] [--picture-dir DIR] SCRIPT\n"
         "(quillmarks-host --help describes the options and commands)\n",
         ""},
        {"two scripts", "show undo\n", "\"{S}\" other.qms", 2,
         "quillmarks-host: one script only (\"other.qms\" is a second one)\n"
         "usage: quillmarks-host [--lib-dir DIR] [--sandbox DIR] [--seed N] [--picture-dir DIR] SCRIPT\n"
         "(quillmarks-host --help describes the options and commands)\n",
         ""},
        {"a picture folder not given", "show undo\n", "\"{S}\" --picture-dir", 2,
         "quillmarks-host: the option --picture-dir needs a value\n"
         "usage: quillmarks-host [--lib-dir DIR] [--sandbox DIR] [--seed N] [--picture-dir DIR] SCRIPT\n"
         "(quillmarks-host --help describes the options and commands)\n",
         ""},
        {"--version", nullptr, "--version", 0, "", "quillmarks-host 1.0.0\n"},
    };
    for (const case_& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without a script of its own a row leaves the file of the row before in place; such a row
        // names another script or is decided by its option.
        if (c.script != nullptr)
            write_file(script, c.script);
        const std::string d = folder.string();
        EXPECT_EQ(run(expand(c.arguments, script, d)), c.code);
        // The whole text is compared, so an extra warning fails the row as surely as a wrong
        // message.
        EXPECT_EQ(err, expand(c.err, script, d));
        if (c.out != nullptr)
        {
            EXPECT_EQ(out, expand(c.out, script, d));
        }
        // Checked after each row, since a refused script, a failed command and a plain success
        // leave the program by different ways.
        EXPECT_FALSE(temporary_folder_left());
    }
}

TEST_F(bad_input, help_goes_to_stdout_and_a_script_can_come_from_stdin)
{
    for (const char* option : {"--help", "-h"})
    {
        EXPECT_EQ(run(option), 0) << option;
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the text begins with the usage line.
        EXPECT_EQ(out.rfind("usage: quillmarks-host", 0), 0u) << option;
        EXPECT_EQ(err, "");
    }

    write_file(script, "# from standard input\nmodule-data put \"\" 7 small.bin\nshow module-data\n");
    // Relative file names of a script from standard input are the current folder's.
    EXPECT_EQ(run("- --lib-dir \"" + std::string(VQ_BIN_DIR) + "\"", script), 1);
    // small.bin does lie beside session.qms, but a script read from standard input has no folder
    // to start from, so the name is looked up where the test runs and is not found there.
    EXPECT_EQ(err, "<stdin>:2: cannot read the file \"small.bin\": it cannot be opened (No such file or "
                   "directory)\n");
    EXPECT_EQ(run("-", script), 1);
    // A full path does not depend on the current folder, so the same command now succeeds.
    write_file(script,
               "module-data put \"\" 7 \"" + (folder / "small.bin").string() + "\"\nshow module-data\n");
    EXPECT_EQ(run("-", script), 0) << err;
    // The part before "> show" echoes the full path, which differs from run to run; the comparison
    // starts behind it.
    EXPECT_EQ(out.substr(out.find("> show")), "> show module-data\n  \"\" version 7 sign 0x5757, 3 bytes\n");
    write_file(script, "frob\n");
    // An unknown command is a malformed script and gives 2, where the unreadable data file above
    // gave 1.
    EXPECT_EQ(run("-", script), 2);
    EXPECT_EQ(err, "<stdin>:1: unknown command \"frob\" (quillmarks-host --help lists the commands)\n");
    // A folder on standard input is refused in the words used for a folder named as the script.
    EXPECT_EQ(run("-", (folder / "adir").string()), 2);
    EXPECT_EQ(err, "quillmarks-host: cannot read the script <stdin>: is a folder, not a file\n");
}

TEST_F(bad_input, long_words_are_cut_and_control_characters_escaped_in_messages)
{
    // 999990 letters and the line break come to 999991 bytes, just inside the limit of 1000000, so
    // the script is read and the word itself is what gets refused.
    write_file(script, std::string(1'000'000 - 10, 'x') + "\n");
    EXPECT_EQ(run("\"" + script + "\""), 2);
    // The message keeps the first 60 characters and gives the full length, so it stays short
    // however long the word is.
    EXPECT_EQ(err, script + ":1: unknown command \"" + std::string(60, 'x') +
                       "...\" (999990 bytes) (quillmarks-host --help lists the commands)\n");
    // The escape \x7F ends at the y, which is not a hexadecimal digit. The message must show both
    // control bytes as text, so that they cannot act on a terminal.
    write_file(script, "show undo\nfl\x7Fy\x1b\n");
    EXPECT_EQ(run("\"" + script + "\""), 2);
    EXPECT_EQ(err,
              script + ":2: unknown command \"fl\\x7Fy\\x1B\" (quillmarks-host --help lists the commands)\n");
    // A NUL would cut the word short in the host's texts: the script is refused, naming the line.
    write_file(script, std::string("show undo\nfl\0y\n", 15));
    // The length 15 is spelled out because a string made from the bare literal would end at the
    // NUL: 10 bytes for the first line and 5 for the second. The NUL comes after "fl", which makes
    // it column 3.
    EXPECT_EQ(run("\"" + script + "\""), 2);
    EXPECT_EQ(err, script + ":2: the line holds a NUL byte (column 3)\n");
}

// What an editor saves as "UTF-8 with BOM" runs; a script that is not UTF-8 runs nothing.
TEST_F(bad_input, a_byte_order_mark_is_skipped_and_text_that_is_not_utf8_refused)
{
    write_file(script, "\xEF\xBB\xBFshow undo\n");
    EXPECT_EQ(run("\"" + script + "\""), 0) << err;
    // The transcript starts with the command itself, so the mark did not become part of the first
    // word.
    EXPECT_EQ(out, "> show undo\n  (none)\n");
    // In UTF-8 the byte E4 opens a sequence of three bytes and must be followed by continuation
    // bytes; the letter n is not one.
    write_file(script, "show undo\nlayer \"W\xE4nde\" 0\n");
    EXPECT_EQ(run("\"" + script + "\""), 2);
    EXPECT_EQ(err, script + ":2: the line is not valid UTF-8\n");
    // The first line is valid and still leaves no output, so the encoding is checked before a
    // command runs.
    EXPECT_EQ(out, "");
}

// A save that cannot be written whole (here: over the file size the process may write) keeps the
// project file that was there, and leaves nothing else beside it.
TEST_F(bad_input, a_failed_project_save_keeps_the_project_file_there)
{
    // A sandbox named by option outlives the run, so the second and third runs find the disk that
    // the first one left. Drive C is the folder C inside it.
    const std::string sandbox = (folder / "disks").string();
    const fs::path projects = folder / "disks" / "C" / "Projects";
    write_file(script, "seed 7\nproject new A\nplace element 5\nproject save C:\\Projects\\mine.qmp\n");
    // Fatal on failure, because the rest of the test compares against the file this run saves.
    ASSERT_EQ(run("--sandbox \"" + sandbox + "\" \"" + script + "\""), 0) << err;
    const std::string saved = read_file(projects / "mine.qmp");
    // The small project has to stay below 32 KB, the lower reading of the limit set further down;
    // the limit is then what tells the two saves apart.
    ASSERT_LT(saved.size(), 32'000u);

    std::string bigger = "project new B\n";
    for (int i = 0; i < 40; ++i)
        bigger += "place element 5\n";
    write_file(script, bigger + "project save C:\\Projects\\mine.qmp\n");
    // 64 blocks of the shell's ulimit are 32 or 64 KB; the bigger project is above 100 KB.
    const std::string command = "ulimit -f 64 && trap '' XFSZ && \"" + std::string(VQ_BIN_DIR) +
                                "/quillmarks-host\" --sandbox \"" + sandbox + "\" \"" + script +
                                "\" >/dev/null 2>\"" + (folder / "err.txt").string() + "\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(
        read_file(folder / "err.txt"),
        script +
            ":42: cannot write \"C:\\\\Projects\\\\mine.qmp\": File too large; the file there is kept as "
            "it was\n");
    // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not the contents of
    // both files.
    EXPECT_TRUE(read_file(projects / "mine.qmp") == saved) << "the project file there changed";
    std::vector<std::string> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(projects))
        entries.push_back(e.path().filename().string());
    // One name in the folder means that no partly written file stayed beside the project.
    EXPECT_EQ(entries, std::vector<std::string>{"mine.qmp"});

    // Equal bytes are one proof; opening the kept file shows that the program still accepts it as
    // a project.
    write_file(script, "project open-file C:\\Projects\\mine.qmp\nshow elements\n");
    EXPECT_EQ(run("--sandbox \"" + sandbox + "\" \"" + script + "\""), 0) << err;
    EXPECT_NE(out.find("opened\n"), std::string::npos) << out;
}

TEST_F(bad_input, an_interrupted_run_removes_its_temporary_sandbox)
{
    // Enough transcript to fill the pipe: the program blocks writing it, after the load.
    std::string text = "load\n";
    for (int i = 0; i < 400; ++i)
        text += "show menus\n";
    write_file(script, text);
    // Put together before the fork, so the child has the path ready for its environment.
    const std::string tmp = (folder / "tmp").string();
    for (const int signal_number : {SIGINT, SIGTERM})
    {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        // Started with fork and not through run, because the test needs the process id to signal
        // it and has to decide when to read its output.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::dup2(pipe_fds[1], STDOUT_FILENO);
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const std::string program = std::string(VQ_BIN_DIR) + "/quillmarks-host";
            ::execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe_fds[1]);
        // Read the transcript up to the end of the load; then stop reading.
        std::string seen;
        char buffer[256];
        // The program prints "registered" during the load. Once it is seen the test reads nothing
        // more, so the pipe fills and the program blocks.
        while (seen.find("registered") == std::string::npos)
        {
            const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
            // Zero bytes mean that the program ended before the load was done; without this stop
            // the loop would go round forever.
            ASSERT_GT(n, 0) << seen;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        // Without this check the last one could pass for a run that had no temporary sandbox to
        // remove.
        EXPECT_TRUE(temporary_folder_left()) << "the run uses a temporary sandbox";
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let it block on the full pipe
        ASSERT_EQ(::kill(child, signal_number), 0);
        // Blocked, the run never reaches the end of its command: the first signal ends it after the
        // grace the program waits, a second one at once.
        if (signal_number == SIGTERM)
        {
            // The pause lets the first signal be taken before the second is sent: a signal that is
            // sent again while it is still pending is merged with the first.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(::kill(child, signal_number), 0);
        }
        int status = 0;
        // The reading end stays open until the program is gone. Closing it earlier would make the
        // blocked write fail, and the run could end for that reason and not for the signal.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipe_fds[0]);
        // The program must end by its own exit, not be killed by the signal, since a killed
        // process has no chance to clean up.
        ASSERT_TRUE(WIFEXITED(status));
        // 130 for SIGINT, 143 for SIGTERM.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
        EXPECT_FALSE(temporary_folder_left()) << "signal " << signal_number;
    }
}

// A signal while the add-on works stops the run after the command it is in: the file library writes
// no more, so the notes export the user asks for next is not begun and nothing half-made stays
// beside the export that was there; the run ends saying so, with 128 + the signal.
TEST_F(bad_input, an_interrupted_export_leaves_the_file_there_and_no_temporary_file)
{
    write_file(folder / "office_notes.xml", read_file(fs::path(VQ_SOURCE_DIR) / "examples/office_notes.xml"));
    // A text that no export would produce, so the last check can tell the old file from a new one.
    write_file(folder / "old.xml", "the export of yesterday\n");
    std::string text =
        "language English\nload\nproject new A\n"
        "file put \"C:\\Notes\\office_notes.xml\" office_notes.xml\n"
        "file put \"C:\\Notes\\export.xml\" old.xml\n"
        "file-dialog answer \"C:\\Notes\\office_notes.xml\"\ndialog click 12\ndialog click 4\n";
    // Far more of the window shown, within the Notes Manager's run, than the pipe and the program's
    // own output buffer hold together, so that it is sure to block before the export is asked for.
    constexpr int shown_windows = 100;
    for (int i = 0; i < shown_windows; ++i)
        text += "show window\n";
    // With 100 "show window" lines as 9 to 108, these follow as 109 to 113: the export's file
    // name, two clicks, the menu command on 112, and "show undo", which must not run.
    text += "file-dialog answer \"C:\\Notes\\export.xml\"\ndialog click 11\ndialog click 2\n"
            "menu \"Vantrel/Quillmarks\" \"Notes Manager...\"\nshow undo\n";
    write_file(script, text);
    // A named sandbox stays after the run, so the export folder can be looked at once the program
    // has ended.
    const fs::path sandbox = folder / "disks";
    int out_pipe[2];
    ASSERT_EQ(::pipe(out_pipe), 0);
    // The call answers the size the system really gave, which may be rounded up, hence "at least".
    // A small pipe fills early, so the program blocks while the windows are being shown.
    ASSERT_GE(::fcntl(out_pipe[1], F_SETPIPE_SZ, 4096), 4096);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        // stderr goes to a file of its own, so the messages stay apart from the transcript and
        // cannot block on the full pipe.
        const int err_fd = ::open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err_fd, STDERR_FILENO);
        const std::string program = std::string(VQ_BIN_DIR) + "/quillmarks-host";
        ::execl(program.c_str(), program.c_str(), "--sandbox", sandbox.c_str(), script.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    std::string seen;
    char buffer[256];
    // Adds what is there to seen and answers false at the end of the output or on an error, so
    // both loops below can end on it.
    const auto read_some = [&]
    {
        const ssize_t n = ::read(out_pipe[0], buffer, sizeof buffer);
        if (n > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    };
    // Waits until the dialog is open, which puts the signal inside the menu command and before the
    // export that is asked for later in the same run.
    while (seen.find("Notes Manager\" opened") == std::string::npos)
        ASSERT_TRUE(read_some()) << seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // it blocks on the full pipe
    ASSERT_EQ(::kill(child, SIGINT), 0);
    // Reading again lets the blocked program go on to the end of its command, unlike the test
    // above, which keeps it blocked. The loop ends when the program closes its output, which can
    // be seen because the parent has closed its own writing end.
    while (read_some())
    {
    }
    ::close(out_pipe[0]);
    int status = 0;
    // Waiting comes after the reading: the other way round the program would stay blocked on the
    // full pipe while the test waited for it to exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    // The line named is 100 + 12 = 112, the menu command that was running when the signal came,
    // and not the first line that was skipped.
    EXPECT_EQ(read_file(folder / "err.txt"),
              script + ":" + std::to_string(shown_windows + 12) +
                  ": the run was stopped by SIGINT (the lines after this one did not run)\n");
    // The add-on could not write its export and said so; the dialog still closed as scripted.
    EXPECT_NE(seen.find("The notes could not be saved"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\"Notes Manager\" closed"), std::string::npos) << seen;
    // The command after the menu must not even be echoed, since the run stops between the two.
    EXPECT_EQ(seen.find("> show undo"), std::string::npos) << seen;
    std::vector<std::string> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(sandbox / "C" / "Notes"))
        entries.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    // A third name here would be a file that the stopped export left behind.
    EXPECT_EQ(entries, (std::vector<std::string>{"export.xml", "office_notes.xml"}));
    EXPECT_EQ(read_file(sandbox / "C" / "Notes" / "export.xml"), "the export of yesterday\n");
}
} // namespace
