/*
 * Shows the manager's messages as alerts with a single OK button, the wording looked up by item
 * index in one localised string list. Lists of keys are first shortened to one text, so that a
 * long list cannot flood the alert.
 */
#include "addon/ui/notes_manager_texts.h"

#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "framework/core/addon_application.h"

namespace manager_texts
{
namespace
{
constexpr std::size_t keys_shown = 10;

std::int16_t list()
{
    return static_cast<std::int16_t>(list_id + language_offset);
}
} // namespace

// Twelve keys give the first ten, each in quotes, then " (+2)"; exactly ten give no suffix, and an
// empty vector gives an empty string.
std::string key_list(const std::vector<std::u16string>& keys)
{
    std::string out;
    for (std::size_t i = 0; i < keys.size() && i < keys_shown; ++i)
    {
        if (i > 0)
            out += ", ";
        out += "\"" + to_std_string(keys[i]) + "\"";
    }
    if (keys.size() > keys_shown)
        out += " (+" + std::to_string(keys.size() - keys_shown) + ")";
    return out;
}

void tell(std::int16_t title, std::int16_t text)
{
    Archi_frame::the_application().alert(-2, load_localised_string(list(), title),
                                         load_localised_string(list(), text), "OK", "", "");
}

void tell_file_not_read(const std::string& path, std::int16_t reason, const std::string& detail)
{
    // The reason is resolved first, with `detail` in its own %s, because the finished text then
    // fills the second %s of the message, after the path.
    const std::string why = load_localised_string(list(), reason, detail);
    Archi_frame::the_application().alert(-1, load_localised_string(list(), file_not_read_title),
                                         load_localised_string(list(), file_not_read_text, path, why), "OK",
                                         "", "");
}

void tell_keys(std::int16_t title, std::int16_t text, const std::vector<std::u16string>& keys)
{
    Archi_frame::the_application().alert(-2, load_localised_string(list(), title),
                                         load_localised_string(list(), text, key_list(keys)), "OK", "", "");
}
} // namespace manager_texts
