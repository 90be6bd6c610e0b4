#pragma once
// Lists the library-part files of one library-part type found on disk in the folders of the loaded
// libraries, and looks each listed file up as a host library part.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/io/file_search.h"
#include "host/api_library.h"

namespace Archi_frame
{
namespace Library
{
// Appends the last local name of every file the search hands it to a list.
class Record_libparts : public Archi_file_inspector
{
  public:
    explicit Record_libparts(std::vector<std::u16string>* names) : names(names) {}
    bool inspect_file(const Archi_file& file) override;

  private:
    std::vector<std::u16string>* names; // not owned
};
} // namespace Library

class Archi_library_browser
{
  public:
    Archi_library_browser();

    // A new type rescans the library folders; 0, or a type without files of its own, lists nothing.
    void set_type(std::int32_t type);
    // Rescans with the pattern; true when something is listed.
    bool set_name_pattern(const std::u16string& pattern);
    // Raises Archi_except_badindex for an index outside the list.
    std::u16string name_at(std::int32_t index) const;
    // The library part of the listed file; false when the host does not know it or the index is bad.
    bool find_libpart(host_libpart& record, std::int32_t index) const;

    std::int32_t get_type() const { return type; }
    const std::vector<std::u16string>& get_names() const { return names; }

  private:
    void scan();

    file_search search_state;
    std::int32_t type = 0;
    std::u16string name_pattern;
    std::vector<std::u16string> names;
};
} // namespace Archi_frame
