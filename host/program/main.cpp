// quillmarks-host [OPTIONS] SCRIPT: runs a session script against the add-on and prints a transcript
// of what the add-on did.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "IO/sandbox.h"
#include "command_table.h"
#include "local_file.h"
#include "session.h"
#include "temporary_sandbox.h"
#include "transcript_text.h"
#include "win/windows.h"

namespace
{
// Usage errors print this to standard error and the full help prints it to standard output, so
// both show the same text.
constexpr const char* USAGE =
    "usage: quillmarks-host [--lib-dir DIR] [--sandbox DIR] [--seed N] [--picture-dir DIR] SCRIPT\n";

// Asks the kernel's link to the running program, so the default library folder depends neither on
// the current folder nor on how the program was called. Falls back to "." when the link cannot be
// read.
std::string own_folder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const std::string full(path, static_cast<std::size_t>(length));
    const std::size_t slash = full.rfind('/');
    // "/opt/q/host" gives "/opt/q"; "/host" has its only slash at 0 and gives "/", where substr
    // would give an empty name.
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
}

void print_help()
{
    std::cout << USAGE
              << "Runs the session SCRIPT (\"-\": standard input) against the add-on and its GDL extension\n"
                 "and prints a transcript of what the add-on did.\n"
                 "\n"
                 "Options:\n"
                 "  --lib-dir DIR  the folder of the add-on and its GDL extension (default: the program's)\n"
                 "  --sandbox DIR  the folder that stands for the host's disks, kept after the run\n"
                 "                 (default: a fresh temporary folder, removed at the end)\n"
                 "  --seed N       makes the host's new GUIDs repeatable from the seed N\n"
                 "  --picture-dir DIR\n"
                 "                 the folder of the pictures `draw svg PATH` writes at a relative PATH\n"
                 "                 (default: the current folder)\n"
                 "  -h, --help     prints this help\n"
                 "  --version      prints the program's version\n"
                 "\n"
                 "Exit codes: 0 the script ran through; 1 a command failed at run time or a scripted answer\n"
                 "was not used; 2 bad command line, unreadable or malformed script; 128 + N the run was\n"
                 "stopped by the signal N (SIGINT, SIGTERM, SIGHUP) after the command it was in.\n"
                 "\n"
                 "Commands of a session script (one per line; host/program/README.md describes them):\n"
              << hostprog::commands_help();
}

// Returns the exit code 2, so that a caller can report and leave in one return statement.
int bad_usage(const std::string& message)
{
    std::cerr << "quillmarks-host: " << message << "\n"
              << USAGE << "(quillmarks-host --help describes the options and commands)\n";
    return 2;
}

// Why the folder, or its drive folder C, cannot be made or used.
std::string sandbox_refusal(const std::string& folder)
{
    namespace fs = std::filesystem;
    // The folder is tried before C inside it, so the first obstacle on the way down is the one
    // named.
    for (const bool drive : {false, true})
    {
        const fs::path path = drive ? fs::path(folder) / "C" : fs::path(folder);
        const std::string what = drive ? "its drive folder C" : "it";
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (fs::exists(status) && !fs::is_directory(status))
            return what + " is a file, not a folder";
        // Making the folder again is how the system's error text is obtained. create_directories
        // also returns false for a folder that is already there, so `error` has to be set as well.
        if (!fs::exists(status) && !fs::create_directories(path, error) && error)
            return what + " cannot be made (" + error.message() + ")";
    }
    return "it cannot be reached";
}

struct options
{
    std::string lib_dir = own_folder();
    std::string script_path;
    std::string sandbox; // empty: a fresh temporary folder, removed at the end
    std::string picture_dir = ".";
    // Kept apart from `seed` because 0 is a valid seed.
    bool seeded = false;
    std::uint64_t seed = 0;
};

// Answers -1 when the program goes on, else its exit code.
int read_options(int argc, char** argv, options& o)
{
    // A flag and not a test for an empty path: an empty argument also counts as the script.
    bool have_script = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it. A missing or empty
        // value is refused, but one with a leading dash is taken: in "--sandbox --seed" the folder
        // is "--seed".
        const auto value = [&](std::string& into)
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return false;
            into = argv[++i];
            return true;
        };
        // Acts as soon as it is met: a mistake before it is still reported, and what follows it is
        // not looked at.
        if (arg == "-h" || arg == "--help")
        {
            print_help();
            return 0;
        }
        if (arg == "--version")
        {
            std::cout << "quillmarks-host " << VQ_HOST_VERSION << "\n";
            return 0;
        }
        if (arg == "--lib-dir" || arg == "--sandbox" || arg == "--seed" || arg == "--picture-dir")
        {
            std::string text;
            if (!value(text))
                return bad_usage("the option " + arg + " needs a value");
            if (arg == "--lib-dir")
                o.lib_dir = text;
            else if (arg == "--sandbox")
                o.sandbox = text;
            else if (arg == "--picture-dir")
                o.picture_dir = text;
            else
            {
                std::int64_t number = 0;
                // Negative numbers are refused here, before the cast to unsigned would turn them
                // into huge seeds.
                if (!hostprog::parse_number(text, number) || number < 0)
                    return bad_usage("the seed " + hostprog::shown(text) + " is not a number");
                o.seeded = true;
                o.seed = static_cast<std::uint64_t>(number);
            }
        }
        else if (arg.size() > 1 && arg[0] == '-')
            return bad_usage("unknown option " + hostprog::shown(arg));
        else if (!have_script)
        {
            // A lone "-" is too short for the option test above and arrives here as the script's
            // path, meaning standard input.
            o.script_path = arg;
            have_script = true;
        }
        else
            return bad_usage("one script only (" + hostprog::shown(arg) + " is a second one)");
    }
    // Tested after the loop, since options may also follow the script.
    if (!have_script)
        return bad_usage("no script given");
    return -1;
}

int run(int argc, char** argv)
{
    options o;
    if (const int code = read_options(argc, argv, o); code >= 0)
        return code;

    const bool from_stdin = o.script_path == "-";
    const std::string name = from_stdin ? "<stdin>" : o.script_path;
    std::string text;
    std::string message;
    // The path goes in unchanged because the reader itself understands "-"; `name` serves only the
    // messages.
    if (!hostprog::read_local_file(o.script_path, hostprog::SCRIPT_LIMIT_BYTES, text, message))
    {
        std::cerr << "quillmarks-host: cannot read the script " << name << ": " << message << "\n";
        return 2;
    }
    std::vector<hostprog::script_line> lines;
    hostprog::script_error error;
    // check_script sees only lines that parsed. Both steps come before any sandbox folder is made,
    // so a malformed script leaves nothing on the disk.
    if (!hostprog::parse_script(text, lines, error) || !hostprog::check_script(lines, error))
    {
        std::cerr << name << ":" << error.line << ": " << error.message << "\n";
        return 2;
    }

    // Declared outside the block below so that it lives until run returns; the session, declared
    // later, is destroyed before it.
    hostprog::temporary_sandbox temporary;
    if (o.sandbox.empty())
    {
        if (!temporary.make(message))
        {
            std::cerr << "quillmarks-host: " << message << "\n";
            return 2;
        }
        o.sandbox = temporary.path();
    }
    if (!vqhost::set_file_sandbox(o.sandbox))
    {
        std::cerr << "quillmarks-host: cannot use the sandbox folder " << o.sandbox << ": "
                  << sandbox_refusal(o.sandbox) << "\n";
        return 2;
    }
    // Done before the session is built, so that the GUIDs it asks for come after the seeding.
    if (o.seeded)
        vqhost::seed_uuids(o.seed);

    vqhost::install_fault_handlers();
    // "x/a.txt" gives "x", while a bare "a.txt" has an empty parent path and becomes "." below.
    const std::string folder = from_stdin ? "." : std::filesystem::path(o.script_path).parent_path().string();
    hostprog::session session(name, folder.empty() ? "." : folder, o.lib_dir, std::cout, std::cerr);
    session.set_picture_dir(o.picture_dir);
    return session.run(lines);
}
} // namespace

int main(int argc, char** argv)
{
    // Set up before the script is read, so that the whole run is covered.
    hostprog::watch_termination_signals();
    try
    {
        const int code = run(argc, argv);
        std::cout.flush();
        return code;
    }
    catch (const std::exception& e)
    {
        // The transcript so far goes out first, so that it stands before the error line when both
        // streams share one output.
        std::cout.flush();
        std::cerr << "quillmarks-host: internal error: " << e.what() << "\n";
    }
    catch (...)
    {
        std::cout.flush();
        std::cerr << "quillmarks-host: internal error\n";
    }
    return 1;
}
