/*
 * Turns a path of the host's disks into one in the sandbox folder and has write_local_file put the
 * bytes there. The path goes through a chain of refusals, each with its own message: its form, the
 * drive's root, a missing drive folder, a link on the way and a file where a folder is needed. The
 * order matters, since each step uses what the ones before it have settled.
 */
#include "host_file.h"

#include <filesystem>
#include <system_error>

#include "IO/location.h"
#include "IO/sandbox.h"
#include "host/project.h"
#include "local_file.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
// The first folder on the way to `disk_path` (below the drive folder `drive`) that is no folder,
// as the host path of it; the empty text when there is none.
std::string file_on_the_way(const std::filesystem::path& drive, const std::filesystem::path& disk_path,
                            const std::string& drive_letter)
{
    // The disk path and the host path grow together, so the walk tests the one and reports the
    // other. If `a` is a file, C:\a\b\c.txt gives C:\a.
    std::filesystem::path at = drive;
    std::string host_path = drive_letter + ":";
    for (const std::filesystem::path& part : disk_path.parent_path().lexically_relative(drive))
    {
        at /= part;
        host_path += "\\" + part.string();
        std::error_code error;
        // The status is that of the entry itself, not of a link's target, so a link never passes
        // as a folder.
        const std::filesystem::file_status status = std::filesystem::symlink_status(at, error);
        // Below the first missing folder nothing can be in the way; write_local_file makes the
        // rest.
        if (!std::filesystem::exists(status))
            return {};
        if (!std::filesystem::is_directory(status))
            return host_path;
    }
    return {};
}
} // namespace

bool write_host_file(const std::string& path, const std::string& bytes, std::string& message)
{
    const GS::UniString text = vqhost::from_utf8(path);
    const IO::Location location(text);
    if (location.GetStatus() != NoError)
    {
        message =
            "not a path of the host's disks: " + shown(path) + " (" + vqhost::location_refusal(text) + ")";
        return false;
    }
    if (location.IsDriveRoot())
    {
        message = "not a path of a file: " + shown(path) + " is the drive's root";
        return false;
    }
    const std::string drive(1, static_cast<char>(location.GetDrive()));
    const std::filesystem::path drive_folder = std::filesystem::path(vqhost::file_sandbox()) / drive;
    std::error_code ignored;
    if (!std::filesystem::is_directory(drive_folder, ignored))
    {
        message = "there is no drive " + drive + ": in the sandbox (only drive C exists unless its folder " +
                  drive + " is made in the sandbox folder)";
        return false;
    }
    std::string disk_path;
    if (!vqhost::sandbox_path(location, &disk_path))
    {
        message = "not a path of the host's disks: " + shown(path) + " (a link on its way is not followed)";
        return false;
    }
    if (const std::string file = file_on_the_way(drive_folder, disk_path, drive); !file.empty())
    {
        message =
            "not a path of the host's disks: " + shown(path) + " (its folder " + shown(file) + " is a file)";
        return false;
    }
    // Has to be asked before the write, since the message on a failure tells whether an older file
    // was kept.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(disk_path, ignored));
    std::string reason;
    if (write_local_file(disk_path, bytes, reason))
        return true;
    // Depends on the wording in write_local_file: a reason that starts with "is " gets "it " in
    // front and no note about a kept file, because it refuses the path itself.
    message = "cannot write " + shown(path) + ": " + (reason.rfind("is ", 0) == 0 ? "it " : "") + reason +
              (existed && reason.rfind("is ", 0) != 0 ? "; the file there is kept as it was" : "");
    return false;
}
} // namespace hostprog
