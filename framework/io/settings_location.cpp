/*
 * Builds narrow path texts from the host's IO::Location objects. The settings path starts at the
 * user's configuration folder and gains the host, tools and version folders in that order, then
 * the file name.
 */
#include "framework/io/settings_location.h"

#include "IO/file_system.h"
#include "IO/location.h"
#include "framework/core/application_services.h"

namespace Archi_frame
{
std::string location_path(const IO::Location& location)
{
    IO::CString<256> path;
    if (location.ToPath(&path) != NoError)
        return std::string();
    return path.Get();
}

std::string user_settings_file_path(const std::string& file_name)
{
    IO::Location location;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserConfigFolder, &location) != NoError)
        return std::string();
    location.AppendToLocal(IO::Name(application_services::get_host_folder_name().c_str()));
    location.AppendToLocal(IO::Name(application_services::get_tools_folder_name().c_str()));
    location.AppendToLocal(IO::Name(application_services::get_version_folder_name().c_str()));
    // Runs before the file name is appended, otherwise the tree would end in a folder bearing that
    // name.
    IO::fileSystem.CreateFolderTree(location);
    location.AppendToLocal(IO::Name(file_name.c_str()));
    return location_path(location);
}
} // namespace Archi_frame
