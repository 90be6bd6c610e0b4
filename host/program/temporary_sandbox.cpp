#include "temporary_sandbox.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "IO/sandbox.h"

namespace hostprog
{
namespace
{
std::mutex folder_lock;
std::atomic<int> stop_signal{0}; // the termination signal that stops the run, once one came
std::string folder_to_remove;    // the temporary sandbox of this run, while there is one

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
            // The run stops where it is: the file library writes no more, so that each writer drops
            // the file it has not finished, and the session ends after its command.
            stop_signal.store(signal_number);
            vqhost::set_file_writes_stopped(true);
            // A run that does not get there (blocked on a full pipe, say), or a second signal, ends
            // here, in an ordinary thread, not in a signal handler. The wait leaves a run that is only
            // slow (a loaded machine, a sanitizer build) time to finish its command and clean up.
            const timespec grace{5, 0};
            siginfo_t ignored;
            while (sigtimedwait(&set, &ignored, &grace) < 0 && errno == EINTR)
            {
            }
            remove_folder();
            _exit(128 + signal_number);
        })
        .detach();
}

int termination_signal()
{
    return stop_signal.load();
}

const char* signal_name(int signal_number)
{
    switch (signal_number)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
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
