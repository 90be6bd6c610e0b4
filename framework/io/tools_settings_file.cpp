/*
 * Holds one XML document in memory and reads or changes settings in it by element name. Loading
 * picks a single source file, and setters touch only the tree, so nothing reaches the disk until
 * the document is saved. Saving goes to the per-user path even when the add-on folder supplied the
 * document, so the next load finds the user's copy first. The root pointer is the shared state:
 * while it is null, setters refuse, getters fall back and saving writes nothing.
 */
#include "framework/io/tools_settings_file.h"

#include <algorithm>
#include <cstdint>

#include "GS/chars.h"
#include "IO/location.h"
#include "framework/core/application_services.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/settings_location.h"
#include "framework/io/xml_document.h"
#include "framework/io/xml_node.h"

namespace Archi_frame
{
namespace
{
bool is_trim_char(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\0' || c == u'\r';
}

// Narrows the half-open range from first to last from both ends. The first < last tests stop the
// loops on a text made only of trim characters, which gives an empty text. For u" 12\r" the range
// becomes 1 to 3, giving u"12".
std::u16string trimmed(const std::u16string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_trim_char(text[first]))
        ++first;
    while (last > first && is_trim_char(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The child of that name (case ignored), appended as a new element when there is none.
xml_node* find_or_add_child(xml_node& parent, const std::string& name)
{
    if (xml_node* found = parent.find_child(to_wide(name)))
        return found;
    // The new element is linked to its parent in both directions before it is returned, so callers
    // can fill it in place and need not attach it.
    auto* child = new xml_node(name.c_str());
    child->set_kind(xml_node::kind_element);
    child->set_parent(&parent);
    parent.add_child(child);
    return child;
}

// Whether the text can stand as an element name, so that a written file stays readable. Beyond
// ASCII every character is taken, as the UTF-8 the writer produces allows nearly all of them.
bool is_element_name(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Plain char may be signed, and bytes of multi-byte UTF-8 characters would then be
        // negative and fail the 0x80 test below.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Digits, hyphens and periods are accepted only after the first character: "A-2" passes,
        // while "2D" is refused at index 0. A space is refused anywhere.
        if (!letter && (i == 0 || !later))
            return false;
    }
    return true;
}
} // namespace

tools_settings_file::tools_settings_file() = default;

tools_settings_file::~tools_settings_file() = default;

std::string tools_settings_file::user_file_path() const
{
    return user_settings_file_path(application_services::get_settings_file_name());
}

// Unlike the per-user path, this one creates no folders; it only names a place for loading to
// look.
std::string tools_settings_file::addon_file_path() const
{
    const std::string folder = application().get_addon_folder();
    if (folder.empty())
        return std::string();
    IO::Location location(folder.c_str());
    location.AppendToLocal(IO::Name(application_services::get_tools_folder_name().c_str()));
    location.AppendToLocal(IO::Name(application_services::get_settings_file_name().c_str()));
    return location_path(location);
}

bool tools_settings_file::load(bool show_errors)
{
    // Drops the earlier document first, so a failed load leaves none. Getters then give their
    // fallbacks, and a later save leaves the unreadable file on disk as it was.
    root.reset();
    const std::string user_path = user_file_path();
    const std::string addon_path = addon_file_path();
    std::string path;
    // The choice rests on existence alone. A per-user file that exists but cannot be parsed makes
    // the load fail; the add-on's copy is not tried in its place.
    if (file_exists(user_path))
        path = user_path;
    else if (file_exists(addon_path))
        path = addon_path;
    if (path.empty())
    {
        // With neither file present the load still succeeds, and the new root exists only in
        // memory until a save.
        root = std::make_unique<xml_node>("Vantrel");
        root->set_kind(xml_node::kind_element);
        return true;
    }
    xml_parser parser;
    root.reset(load_xml_document(parser, to_wide(path)));
    if (root != nullptr)
        return true;
    if (show_errors)
        show_alert("An error has occurred while reading the configuration file '" + path + "'.");
    return false;
}

bool tools_settings_file::save(bool show_errors)
{
    const std::string path = user_file_path();
    if (root == nullptr)
        return true;
    if (!save_xml_document(*root, to_wide(path)))
    {
        if (show_errors)
            show_alert("An error occurred while writing configuration settings to '" + path +
                       "'. Please check that the file is not marked as read-only. \r\n"
                       "\r\nConfiguration / registration settings could not be saved.");
        return false;
    }
    return true;
}

bool tools_settings_file::set_plugin(const std::u16string& short_name, const std::u16string& name,
                                     const std::u16string& mdid, const std::u16string& mdid_base,
                                     const std::u16string& version, const std::u16string& release_id)
{
    return set_plugin_entry(to_narrow(short_name), to_narrow(name), to_narrow(mdid), to_narrow(mdid_base),
                            to_narrow(version), to_narrow(release_id)) != nullptr;
}

xml_node* tools_settings_file::set_plugin_entry(const std::string& short_name, const std::string& name,
                                                const std::string& mdid, const std::string& mdid_base,
                                                const std::string& version, const std::string& release_id)
{
    // Checked before any element is made, so a refused name leaves the tree unchanged, without
    // even an empty Plugins element.
    if (root == nullptr || !is_element_name(short_name))
        return nullptr;
    xml_node* plugins = find_or_add_child(*root, "Plugins");
    // An existing entry is reused, so registering the same short name again updates its five texts
    // instead of adding a second entry.
    xml_node* entry = find_or_add_child(*plugins, short_name);
    entry->set_child_text("Name", name, true);
    entry->set_child_text("MDID", mdid, true);
    entry->set_child_text("MDIDBase", mdid_base, true);
    entry->set_child_text("Version", version, true);
    entry->set_child_text("ReleaseID", release_id, true);
    return entry;
}

bool tools_settings_file::set_base_hotspots(std::int32_t value)
{
    if (root == nullptr)
        return false;
    root->set_child_text("BaseHotspots", int64_to_string(value), true);
    return true;
}

std::int32_t tools_settings_file::get_base_hotspots() const
{
    if (root == nullptr)
        return 1;
    const xml_node* node = root->find_child(u"BaseHotspots");
    if (node == nullptr)
        return 1;
    // Trimmed before the numeric check, so a value padded with spaces, such as " 3 ", still reads
    // as 3, while "abc" falls back to 1.
    const std::u16string text = trimmed(node->get_value());
    if (text.empty() || !is_numeric_text(to_narrow(text), true))
        return 1;
    const long value = GS::ucstol(text.c_str(), nullptr, 10);
    // Where long has 64 bits, a stored 3000000000 would not fit the result; the clamp gives
    // 2147483647 instead of letting the cast change the value.
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

bool tools_settings_file::set_zone_category(const std::u16string& key, const std::u16string& value)
{
    const std::string name = to_narrow(key);
    if (root == nullptr || !is_element_name(name))
        return false;
    // The category element is made on first use, after the key has been accepted. Each key becomes
    // a child element of its own.
    xml_node* categories = find_or_add_child(*root, "ZoneCategory");
    categories->set_child_text(name, to_narrow(value), true);
    return true;
}

bool tools_settings_file::get_zone_category(const std::string& key, std::string& value) const
{
    if (root == nullptr)
        return false;
    const xml_node* categories = root->find_child(u"ZoneCategory");
    if (categories == nullptr)
        return false;
    const xml_node* entry = categories->find_child(to_wide(key));
    if (entry == nullptr)
        return false;
    // The output is assigned only here, so a caller's preset default survives each false return.
    // An entry that is present but blank counts as found and gives an empty text.
    value = to_narrow(trimmed(entry->get_value()));
    return true;
}

void tools_settings_file::show_alert(const std::string& text) const
{
    application_services& app = application();
    app.alert(-1, app.get_addon_name(), text, "OK", "", "");
}
} // namespace Archi_frame
