// The project file's path and name as the host reports them.
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "host/api_teamwork.h"

namespace Archi_frame
{
std::string addon_application::get_project_path() const
{
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return "";
    if (info.untitled != 0)
        return "C:\\Untitled";
    if (info.file_location == nullptr)
        return "";
    return to_narrow(std::u16string(info.file_location));
}

std::string addon_application::get_project_name() const
{
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return "";
    if (info.untitled != 0)
        return "Untitled";
    const std::string path = get_project_path();
    const std::size_t slash = path.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find('.'));
}
} // namespace Archi_frame
