#pragma once
// Reading a file of the local disk for the host program (a script, a block, a prepared user file):
// regular files only, up to a stated size, every failure a message and never an exception.
#include <cstddef>
#include <string>

namespace hostprog
{
// Scripts are short texts.
constexpr std::size_t SCRIPT_LIMIT_BYTES = 1'000'000;
// Blocks and user files: a little above the add-on's own 20,000,000-byte limit of a notes block, so
// that its refusal of a larger block stays testable.
constexpr std::size_t DATA_FILE_LIMIT_BYTES = 21'000'000;

// The whole file at `path` ("-": standard input) into `bytes`; false with `message` set ("is a
// folder, not a file", "is larger than ... bytes", the system's error text).
[[nodiscard]] bool read_local_file(const std::string& path, std::size_t limit, std::string& bytes,
                                   std::string& message);

// Writes `bytes` as the file at `path`, making its missing folders: into a new file beside it that
// then replaces it in one step, so a failed write leaves what was there. False with `message` set
// ("is a folder, not a file", "is not a regular file", the system's error text).
[[nodiscard]] bool write_local_file(const std::string& path, const std::string& bytes, std::string& message);
} // namespace hostprog
