/*
 * Runs the host program through a shell pipe and collects its merged output and exit code.
 */
#include "support/host_program.h"

#include <sys/wait.h>

#include <cstdio>

int run_host(const std::string& arguments, std::string& output)
{
    const std::string command = "\"" + std::string(VQ_BIN_DIR) + "/quillmarks-host\" " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    output.clear();
    // Reads to end of file before pclose, so the child can't stall on a full pipe.
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
