#pragma once
// Depth-first search of a folder tree: every file that passes a filter goes to an inspector, which
// also decides whether the search descends into each sub-folder.
#include <string>

#include "framework/io/archi_file.h"
#include "framework/io/name_pattern.h"

namespace Archi_frame
{
// Which files a search hands on: a pattern for the base name and one for the extension, both with
// the wildcard "*" and without regard to letter case. The two four-character file codes ("????"
// is any code) are kept but take no part in matching: files here carry no such codes.
class file_search_filter
{
  public:
    file_search_filter(const std::string& name, const std::string& extension, const std::string& creator_code,
                       const std::string& type_code);

    bool matches(const Archi_file& file) const;
    std::string text() const; // name pattern, ".", extension pattern

  private:
    name_pattern name_pattern_of_name;
    name_pattern name_pattern_of_extension;
    name_pattern name_pattern_of_creator;
    name_pattern name_pattern_of_type;
};
using file_filter = file_search_filter;

// The extension and base name of a file name as a search sees them: the extension is what follows
// the last "." when it is at most three characters long; otherwise there is none.
void split_search_name(const std::string& name, std::string& base_name, std::string& extension);

class Archi_file_inspector
{
  public:
    virtual ~Archi_file_inspector() = default;
    // A file that passed the filter; false ends the whole search.
    virtual bool inspect_file(const Archi_file& file) = 0;
    // A sub-folder; true lets the search descend into it.
    virtual bool inspect_folder(const Archi_file& folder);
};

// The state of a search: the inspector and the filter of the latest find_files (not owned).
class file_search
{
  public:
    // Walks `start` as a folder, or, when it is an existing file, the folder that holds it. True
    // when the search ran to its end; false when the inspector ended it or the start file's path
    // could not be had.
    bool find_files(const Archi_file& start, Archi_file_inspector& inspector,
                    const file_search_filter& filter);
    // The files of `folder` (in name order) first, then each sub-folder's whole tree.
    bool walk_folder(const Archi_file& folder);

    Archi_file_inspector* get_inspector() const { return inspector; }
    const file_search_filter* get_filter() const { return filter; }

  private:
    Archi_file_inspector* inspector = nullptr;
    const file_search_filter* filter = nullptr;
};
} // namespace Archi_frame
