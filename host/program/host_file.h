#pragma once
// Writing a file of the host's disks for the host program itself (a prepared user file, a saved
// project): the host path checked with the reason for a refusal, the bytes written whole or not at
// all.
#include <string>

namespace hostprog
{
// Writes `bytes` as the file at the host path `path` (UTF-8, such as C:\Projects\mine.qmp), making
// its missing folders: into a new file beside it that replaces the old one only once it is whole on
// the disk. False with `message` set to the whole sentence, the path named: why it is no path of
// the host's disks, or why it could not be written and that the file there is kept.
[[nodiscard]] bool write_host_file(const std::string& path, const std::string& bytes, std::string& message);
} // namespace hostprog
