/*
 * Walks a folder tree depth first and offers the files that pass a filter to an inspector. The
 * search keeps plain pointers to the inspector and filter it was given, and the recursive walk
 * uses them at every level, so both objects must outlive any walk that relies on them. A false
 * from the inspector for a file travels up through all levels and ends the search.
 */
#include "framework/io/file_search.h"

#include <utility>
#include <vector>

#include "IO/folder.h"
#include "framework/core/string_utils.h"

namespace Archi_frame
{
namespace
{
const char* const wildcard = "*";

std::string any_code(const std::string& code)
{
    return code == "????" ? std::string() : code;
}
} // namespace

file_search_filter::file_search_filter(const std::string& name, const std::string& extension,
                                       const std::string& creator_code, const std::string& type_code)
    : name_pattern_of_name(convert_to_lower(name), wildcard),
      name_pattern_of_extension(convert_to_lower(extension), wildcard),
      name_pattern_of_creator(any_code(creator_code), wildcard),
      name_pattern_of_type(any_code(type_code), wildcard)
{
}

void split_search_name(const std::string& name, std::string& base_name, std::string& extension)
{
    // The count includes the dot: "a.xml" leaves 4 characters from the dot on and splits into "a"
    // and "xml", while "a.html" leaves 5 and stays whole as the base name. A name ending in a dot
    // gets an empty extension.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.size() - dot <= 4)
    {
        base_name = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
    else
    {
        base_name = name;
        extension.clear();
    }
}

bool file_search_filter::matches(const Archi_file& file) const
{
    std::string name;
    if (!file.get_name(name))
        return false;
    std::string base_name, extension;
    split_search_name(name, base_name, extension);
    return name_pattern_of_name.matches(convert_to_lower(base_name)) &&
           name_pattern_of_extension.matches(convert_to_lower(extension));
}

std::string file_search_filter::text() const
{
    return name_pattern_of_name.text() + "." + name_pattern_of_extension.text();
}

bool Archi_file_inspector::inspect_folder(const Archi_file&)
{
    return true;
}

bool file_search::find_files(const Archi_file& start, Archi_file_inspector& search_inspector,
                             const file_search_filter& search_filter)
{
    inspector = &search_inspector;
    filter = &search_filter;
    // exists() is true for files only, so a start that is a folder, or is not there at all, goes
    // to the walk below as it is.
    if (start.exists())
    {
        std::string path;
        if (!start.get_path_with_separator(path))
            return false;
        // The file's own folder, taken from the location so that no name is lost to the code page.
        return walk_folder(start.get_parent());
    }
    return walk_folder(start);
}

namespace
{
bool collect_entry(const IO::Folder&, const IO::Name& name, bool is_folder, void* user_data)
{
    // `user_data` is the entry list of the walk_folder call that started the enumeration.
    static_cast<std::vector<std::pair<IO::Name, bool>>*>(user_data)->emplace_back(name, is_folder);
    return true;
}

Archi_file entry_of(const IO::Location& folder, const IO::Name& name)
{
    IO::Location location = folder;
    location.AppendToLocal(name);
    return Archi_file(location);
}
} // namespace

// A folder without a location, or a search without inspector or filter, counts as an empty folder:
// the result true lets the caller's walk go on.
bool file_search::walk_folder(const Archi_file& folder)
{
    const IO::Location* location = folder.get_location();
    if (location == nullptr || inspector == nullptr || filter == nullptr)
        return true;
    // The entries are gathered before the inspector sees any of them, so what it does to the
    // folder cannot disturb the enumeration, and the two passes below work on the same list.
    std::vector<std::pair<IO::Name, bool>> entries;
    const IO::Folder host_folder(*location, IO::FailWhenNotFound);
    if (host_folder.GetStatus() != NoError)
        return true; // a folder that cannot be opened lists as empty
    host_folder.Enumerate(&collect_entry, &entries);

    bool go_on = true;
    for (const auto& [name, is_folder] : entries)
    {
        if (!go_on)
            break;
        if (is_folder)
            continue;
        const Archi_file file = entry_of(*location, name);
        if (filter->matches(file))
            go_on = inspector->inspect_file(file);
    }
    for (const auto& [name, is_folder] : entries)
    {
        if (!go_on)
            break;
        if (!is_folder)
            continue;
        const Archi_file sub_folder = entry_of(*location, name);
        // A refused sub-folder is only skipped; go_on stays true and its siblings are still
        // visited.
        if (inspector->inspect_folder(sub_folder))
            go_on = walk_folder(sub_folder);
    }
    return go_on;
}
} // namespace Archi_frame
