#pragma once
// The fresh folder a run without --sandbox uses for the host's disks, removed on every way out that
// can be caught: the end of main, exit(), and SIGINT, SIGTERM or SIGHUP.
#include <string>

namespace hostprog
{
// Blocks the termination signals in the calling thread (call it first in main, before any thread is
// started, so that every later thread inherits the mask) and starts the thread that waits for them:
// it removes the temporary sandbox, if one was made, and ends the program with 128 + the signal.
void watch_termination_signals();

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
