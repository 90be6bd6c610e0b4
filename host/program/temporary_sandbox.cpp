#include "temporary_sandbox.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace hostprog
{
namespace
{
std::mutex folder_lock;
std::string folder_to_remove; // the temporary sandbox of this run, while there is one

void remove_folder()
{
    std::lock_guard<std::mutex> guard(folder_lock);
    if (folder_to_remove.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_to_remove, ignored);
    folder_to_remove.clear();
}

sigset_t termination_signals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

void watch_termination_signals()
{
    const sigset_t set = termination_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(
        [set]
        {
            int signal_number = 0;
            while (sigwait(&set, &signal_number) != 0)
            {
            }
            // The folder is removed here, in an ordinary thread, not in a signal handler.
            remove_folder();
            _exit(128 + signal_number);
        })
        .detach();
}

bool temporary_sandbox::make(std::string& message)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quillmarks-host.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        message = "cannot make a temporary folder in " + pattern.substr(0, pattern.rfind('/')) + ": " +
                  std::strerror(errno);
        return false;
    }
    folder = pattern;
    {
        std::lock_guard<std::mutex> guard(folder_lock);
        folder_to_remove = folder;
    }
    static const bool at_exit = std::atexit(&remove_folder) == 0;
    (void)at_exit;
    return true;
}

temporary_sandbox::~temporary_sandbox()
{
    if (!folder.empty())
        remove_folder();
}
} // namespace hostprog
