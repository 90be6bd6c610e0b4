/*
 * Walks the value lines of an ini_file in order and passes the ones it recognises to the setters
 * of the settings object, which is neither loaded nor saved here.
 */
#include "framework/io/ini_migration.h"

#include <string>

#include "framework/core/string_utils.h"
#include "framework/io/ini_file.h"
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
        // A key shorter than the prefix just compares unequal. The category is cut from key, not
        // lowered, so it keeps its letter case: "ZONECAT-Abc" gives "Abc".
        if (lowered.compare(0, zone_category_prefix.size(), zone_category_prefix) == 0)
            settings.set_zone_category(to_wide(key.substr(zone_category_prefix.size())), to_wide(value));
        else if (lowered == "basehotspots")
            settings.set_base_hotspots(string_to_long(value));
    }
}
} // namespace Archi_frame
