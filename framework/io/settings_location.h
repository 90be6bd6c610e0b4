#pragma once
// Where the add-on's settings files live: the per-user folder (host, tools and version folders
// below the user's configuration folder) and the text form of a location's path.
#include <string>

namespace IO
{
class Location;
}

namespace Archi_frame
{
// The location's path as text; the empty text when it has none.
std::string location_path(const IO::Location& location);

// The path of `file_name` in the per-user settings folder, the folder made when it is missing; the
// empty text when the user's configuration folder is not known.
std::string user_settings_file_path(const std::string& file_name);
} // namespace Archi_frame
