// quillmarks-host [--lib-dir DIR] [--sandbox DIR] SCRIPT: runs a session script against the
// add-on and prints a transcript of what the add-on did.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "IO/sandbox.h"
#include "host/script.h"
#include "session.h"
#include "win/windows.h"

namespace
{
std::string own_folder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string full(path, static_cast<std::size_t>(length));
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
}

int usage()
{
    std::cerr << "usage: quillmarks-host [--lib-dir DIR] [--sandbox DIR] SCRIPT\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string lib_dir = own_folder();
    std::string script_path;
    std::string sandbox; // empty: a fresh temporary folder, removed at the end
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--lib-dir")
        {
            if (++i >= argc)
                return usage();
            lib_dir = argv[i];
        }
        else if (arg == "--sandbox")
        {
            if (++i >= argc || argv[i][0] == '\0')
                return usage();
            sandbox = argv[i];
        }
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (script_path.empty())
            script_path = arg;
        else
            return usage();
    }
    if (script_path.empty())
        return usage();

    std::ifstream file(script_path, std::ios::binary);
    if (!file)
    {
        std::cerr << "quillmarks-host: cannot read the script " << script_path << "\n";
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();

    std::vector<vqhost::script_line> lines;
    vqhost::script_error error;
    if (!vqhost::parse_script(text.str(), lines, error) || !vqhost::check_script(lines, error))
    {
        std::cerr << script_path << ":" << error.line << ": " << error.message << "\n";
        return 2;
    }

    if (!sandbox.empty() && !vqhost::set_file_sandbox(sandbox))
    {
        std::cerr << "quillmarks-host: cannot use the sandbox folder " << sandbox << "\n";
        return 2;
    }

    vqhost::install_fault_handlers();
    session run(script_path, lib_dir, std::cout, std::cerr);
    const int code = run.run(lines);
    std::cout.flush();
    return code;
}
