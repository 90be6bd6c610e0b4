// The add-on's entry in the shared tools settings file, recorded at every start.
#include "framework/core/addon_application.h"
#include "framework/core/string_utils.h"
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
    settings.save(true);
}
} // namespace Archi_frame
