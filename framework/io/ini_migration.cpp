#include "framework/io/ini_migration.h"

#include <string>

#include "IO/location.h"
#include "framework/app/addon_application.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/ini_file.h"
#include "framework/io/settings_location.h"
#include "framework/io/tools_settings_file.h"

namespace Archi_frame
{
namespace
{
const std::string zone_category_prefix = "zonecat-";
} // namespace

void copy_ini_settings(const ini_file& ini, tools_settings_file& settings)
{
    const std::int32_t count = ini.value_line_count();
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::string key, value;
        if (!ini.get_entry(i, key, value))
            continue;
        const std::string lowered = convert_to_lower(key);
        if (lowered.compare(0, zone_category_prefix.size(), zone_category_prefix) == 0)
            settings.set_zone_category(to_wide(key.substr(zone_category_prefix.size())), to_wide(value));
        else if (lowered == "basehotspots")
            settings.set_base_hotspots(string_to_long(value));
    }
}

void addon_application::migrate_ini_settings()
{
    const std::string folder = get_addon_folder();
    if (folder.empty())
        return;
    IO::Location ini_location(folder.c_str());
    ini_location.AppendToLocal(IO::Name(get_ini_file_name().c_str()));
    // Once the per-user settings file exists the settings have been moved (or were made there):
    // that is the file that load and save use, so it is the one that tells.
    tools_settings_file settings;
    if (!file_exists(location_path(ini_location)) || file_exists(settings.user_file_path()))
        return;
    const ini_file ini(get_ini_file_name());
    if (!settings.load(true))
        return;
    copy_ini_settings(ini, settings);
    (void)settings.save(true); // a failed save has told the user
}
} // namespace Archi_frame
