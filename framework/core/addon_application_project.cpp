// The project file's path and name as the host reports them.
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/io/archi_file.h"
#include "host/api_teamwork.h"

namespace Archi_frame
{
namespace
{
// The project's location: the Teamwork project's in a Teamwork project, else the project file's.
// Null when the host reports none.
const char16_t* project_location(const host_project_info& info)
{
    return info.teamwork != 0 ? info.teamwork_location : info.file_location;
}
} // namespace

std::string addon_application::get_project_path() const
{
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return "";
    if (info.untitled != 0)
        return "C:\\Untitled";
    const char16_t* location = project_location(info);
    if (location == nullptr)
        return "";
    return Archi_file(std::u16string(location)).get_path();
}

std::string addon_application::get_project_name() const
{
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return "";
    if (info.untitled != 0)
        return "Untitled";
    const char16_t* location = project_location(info);
    if (location == nullptr)
        return "";
    return Archi_file(std::u16string(location)).get_base_name();
}
} // namespace Archi_frame
