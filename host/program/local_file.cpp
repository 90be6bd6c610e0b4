/*
 * Reads a file whole up to a size limit, and writes one so that its name holds either the old
 * bytes or the new ones. Both report a failure as a phrase without a subject, such as "is a
 * folder, not a file", for the caller to put the path in front. A write goes to a temporary file
 * beside the target, which is renamed over it as the last step.
 */
#include "local_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "IO/sandbox.h"

namespace hostprog
{
namespace
{
std::string too_large(std::size_t limit)
{
    return "is larger than the limit of " + std::to_string(limit) + " bytes";
}

// Leaves the descriptor open for the caller to close. On a failure `bytes` may hold the part read
// so far.
bool read_all(int fd, std::size_t limit, std::string& bytes, std::string& message)
{
    bytes.clear();
    char buffer[65536];
    while (true)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the call is no error, so the read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            message = std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        // Tested before the piece is added, so `bytes` never grows past the limit; input of
        // exactly the limit passes.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
        {
            message = too_large(limit);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}
} // namespace

bool read_local_file(const std::string& path, std::size_t limit, std::string& bytes, std::string& message)
{
    if (path == "-")
    {
        // A pipe or a terminal is read as it comes; a folder is refused as a named one is.
        struct stat status
        {
        };
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISDIR(status.st_mode))
        {
            message = "is a folder, not a file";
            return false;
        }
        return read_all(STDIN_FILENO, limit, bytes, message);
    }
    // Without O_NONBLOCK, opening a named pipe that nobody writes to would wait here and never
    // reach the test that refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        message = std::strerror(errno);
        return false;
    }
    struct stat status
    {
    };
    bool ok = ::fstat(fd, &status) == 0;
    if (!ok)
        message = std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
    {
        message = "is a folder, not a file";
        ok = false;
    }
    else if (!S_ISREG(status.st_mode))
    {
        message = "is not a regular file";
        ok = false;
    }
    else if (static_cast<std::size_t>(status.st_size) > limit)
    {
        message = too_large(limit);
        ok = false;
    }
    // The limit is applied again while reading, because the file may grow after its size was
    // taken.
    ok = ok && read_all(fd, limit, bytes, message);
    ::close(fd);
    return ok;
}

bool write_local_file(const std::string& path, const std::string& bytes, std::string& message)
{
    namespace fs = std::filesystem;
    if (path.empty())
    {
        message = "is an empty name";
        return false;
    }
    std::error_code error;
    const fs::path target(path);
    // Looks at a link itself, so a link at the target is refused below as not a regular file, even
    // when it leads to one.
    const fs::file_status status = fs::symlink_status(target, error);
    // A path that ends in a slash has no file name and is refused even when no such folder exists.
    if (fs::is_directory(status) || !target.has_filename())
    {
        message = "is a folder, not a file";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status))
    {
        message = "is not a regular file";
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
        {
            message = "cannot have its folder made (" + error.message() + ")";
            return false;
        }
    }
    // Made in the target's own folder, because a rename replaces a file in one step only within a
    // file system. For a/b.txt the pattern is a/.b.txt.XXXXXX, and mkstemp writes the real name
    // over the X's in place.
    std::string temporary =
        (folder.empty() ? fs::path(".") : folder).string() + "/." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        message = std::strerror(errno);
        return false;
    }
    bool ok = true;
    constexpr std::size_t piece = 1 << 20; // a stop of the run is heeded between pieces
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        if (vqhost::file_writes_stopped())
        {
            message = "the run is being stopped";
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked, so `done` moves on by what was taken and the
        // loop goes round for the rest.
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(piece, bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            message = std::strerror(errno);
            ok = false;
        }
        else
            done += static_cast<std::size_t>(n);
    }
    // The new file is readable as any other file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp makes the file for its owner alone. The umask can only be read by setting it, hence
    // the two calls above; with a mask of 022 the file gets 0644.
    if (ok && ::fchmod(fd, 0666 & ~mask) != 0)
    {
        message = std::strerror(errno);
        ok = false;
    }
    // On the disk before it takes the old file's name: a crash then leaves the one or the other.
    if (ok && ::fsync(fd) != 0)
    {
        message = std::strerror(errno);
        ok = false;
    }
    // Closes after a failure too, but its own error is reported only if there was none before, so
    // the first reason stands.
    if (::close(fd) != 0 && ok)
    {
        message = std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        message = std::strerror(errno);
        ok = false;
    }
    // Whatever step failed, the temporary file goes and the file under the old name is untouched.
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}
} // namespace hostprog
