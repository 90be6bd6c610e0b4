#pragma once
// Runs the built host program as a process, for the tests that drive it end to end.
#include <string>

// Runs the host program with `arguments` (quoted by the caller where needed); answers its exit code,
// -1 when it could not be started or did not exit normally, and fills `output` with stdout and stderr.
int run_host(const std::string& arguments, std::string& output);
