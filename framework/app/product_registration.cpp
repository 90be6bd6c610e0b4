// The add-on's entry in the shared tools settings file, recorded at every start, and the one-time
// move of the older INI settings into it.
#include "IO/location.h"
#include "framework/app/addon_application.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/archi_product_file.h"
#include "framework/io/ini_file.h"
#include "framework/io/ini_migration.h"
#include "framework/io/settings_location.h"
#include "framework/io/tools_settings_file.h"

namespace Archi_frame
{
void addon_application::register_product()
{
    tools_settings_file settings;
    const std::string release_text = ulong_to_string(release_id);
    const std::string version_text = version;
    // A file that cannot be read is left as it is; its alert has been shown and start-up goes on.
    if (!settings.load(true))
        return;
    settings.set_plugin(to_wide(short_name), to_wide(product_name), to_wide(identifier_text),
                        to_wide(base_identifier_text), to_wide(version_text), to_wide(release_text));
    (void)settings.save(true); // a failed save has told the user
}

std::string addon_application::get_product_version() const
{
    // add-on folder\VantrelTools\<file name up to its last '.'>.Version
    const std::size_t dot = file_name.rfind('.');
    const std::string base = dot == std::string::npos ? file_name : file_name.substr(0, dot);
    const std::string path = get_addon_folder() + "\\" + get_tools_folder_name() + "\\" + base + ".Version";
    Archi_product_file product;
    std::string error;
    if (product.load(path, error))
        return product.get_version();
    return get_file_version();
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
