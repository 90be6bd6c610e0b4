// The file system object of the file library: special locations and folder creation.
#include <sys/stat.h>

#include <cerrno>

#include "IO/file_system.h"
#include "io_sandbox.h"

namespace IO
{
// Maps special folder ids to locations and creates folders on disk. Both go through
// vqhost::io::disk_path, which turns a Location into a path inside the sandbox and refuses bad
// locations, missing drives and links. GetSpecialLocation runs CreateFolderTree before it fills
// the result, so a location it hands out has its folders in place.
FileSystem fileSystem;

using vqhost::io::entry_kind;

GSErrCode FileSystem::GetSpecialLocation(SpecLocId id, Location* result) const
{
    if (result == nullptr)
        return ERR_BAD_PARAM;
    Location location;
    switch (id)
    {
    case ApplicationFolder:
        location = Location("C:\\Program Files\\Host");
        break;
    case UserConfigFolder:
        location = Location("C:\\Users\\User\\AppData\\Roaming");
        break;
    default:
        return ERR_BAD_PARAM;
    }
    const GSErrCode err = CreateFolderTree(location);
    if (err != NoError)
        return err;
    *result = location;
    return NoError;
}

GSErrCode FileSystem::CreateFolder(const Location& location) const
{
    std::string path;
    const GSErrCode err = vqhost::io::disk_path(location, &path);
    if (err != NoError)
        return err;
    // The root of a drive has no name to create, and disk_path has just found its folder on disk.
    if (location.IsDriveRoot())
        return ERR_EXISTS;
    if (::mkdir(path.c_str(), 0777) != 0)
        return vqhost::io::from_errno(errno);
    return NoError;
}

GSErrCode FileSystem::CreateFolderTree(const Location& location) const
{
    if (location.GetStatus() != NoError)
        return location.GetStatus();
    Location partial(GS::UniString(std::u16string{location.GetDrive(), u':', u'\\'}));
    std::string path;
    // For the bare drive this fails when the drive has no folder in the sandbox; the loop is then
    // not entered.
    GSErrCode err = vqhost::io::disk_path(partial, &path);
    for (std::size_t i = 0; err == NoError && i < location.GetLocalNameCount(); ++i)
    {
        partial.AppendToLocal(location.GetLocalName(i));
        err = vqhost::io::disk_path(partial, &path);
        if (err != NoError)
            break;
        switch (vqhost::io::kind_of(path))
        {
        case entry_kind::folder:
            break;
        case entry_kind::none:
            // EEXIST is accepted because another thread or process may make the folder after
            // kind_of looked.
            if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
                err = vqhost::io::from_errno(errno);
            break;
        case entry_kind::file:
            err = ERR_WRONG_TYPE;
            break;
        default:
            err = ERR_ACCESS_DENIED;
            break;
        }
    }
    return err;
}
} // namespace IO
