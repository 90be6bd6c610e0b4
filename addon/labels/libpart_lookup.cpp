/*
 * Searches the loaded libraries for a part by name and, when asked to, alerts the user if it is
 * missing. The answer is 0 in that case, with or without the alert.
 */
#include "addon/labels/libpart_lookup.h"

#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "framework/core/addon_application.h"
#include "framework/core/project_context.h"
#include "framework/library/archi_library.h"

namespace
{
constexpr std::int16_t loaded_libraries_title = 22;
constexpr std::int16_t loaded_libraries_text = 23;
} // namespace

std::int32_t find_libpart_index(const std::u16string& name, bool tell_user)
{
    Archi_frame::addon_application& app = Archi_frame::the_application();
    Archi_frame::project_context* project = app.get_project(0);
    // Having no project counts as not finding the part, so it can lead to the same alert.
    const std::int32_t index = project != nullptr ? project->get_library()->search_libpart(name, 0) : 0;
    if (index != 0 || !tell_user)
        return index;
    // The offset picks the string list from which both the title and the text are loaded.
    const auto list = static_cast<std::int16_t>(alert_texts::list_id + language_offset);
    app.alert(-2, load_localised_string(list, loaded_libraries_title),
              load_localised_string(list, loaded_libraries_text, to_std_string(name)), "OK", "", "");
    return 0;
}
