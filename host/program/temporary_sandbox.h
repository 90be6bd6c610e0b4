#pragma once
// The fresh folder a run without --sandbox uses for the host's disks, removed on every way out that
// can be caught: the end of main, exit(), and SIGINT, SIGTERM or SIGHUP.
#include <string>

namespace hostprog
{
// Blocks the termination signals in the calling thread (call it first in main, before any thread is
// started, so that every later thread inherits the mask) and starts the thread that waits for them.
// A signal stops the run: the file library writes no more (so each writer drops the file it has not
// finished) and the session ends after the command it is in, with 128 + the signal. When it does not
// get there within two seconds, or at a second signal, the thread removes the temporary sandbox, if
// one was made, and ends the program with that code itself.
void watch_termination_signals();
// The signal that stops the run; 0 while none came.
int termination_signal();
const char* signal_name(int signal_number); // "SIGINT"

class temporary_sandbox
{
  public:
    // Makes a fresh folder below $TMPDIR (else /tmp); false with `message` set when it cannot.
    [[nodiscard]] bool make(std::string& message);
    ~temporary_sandbox(); // removes the folder
    const std::string& path() const { return folder; }

  private:
    std::string folder;
};
} // namespace hostprog
