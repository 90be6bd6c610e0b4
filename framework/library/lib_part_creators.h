#pragma once
// Turning a library part into a ready-to-place element: the part is classified as window, door,
// lamp or zone stamp by the host's subtype test against base parts found by name (anything else is
// an object), and the wrapper of the matching class is made from the tool's defaults by the
// creator registered for that library-part type.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "host/api_library.h"

namespace Archi_frame
{
class Archi_element;
class Archi_library;

using lib_part_creator = Archi_element* (*)(const host_libpart& record, std::int32_t variation);
// The tool's default settings of the element type and variation as a library-part creator starts
// from them: the head marks memo data. False when the host cannot give them (nothing is then held
// in the memo); after a true answer the caller disposes the memo.
bool read_lib_part_defaults(std::int32_t type_id, std::int32_t variation, host_element& record,
                            host_element_memo& memo);
// Frees the handles of the defaults' memo.
void dispose_lib_part_defaults(host_element_memo& memo);

// The steps of a class's library-part creator: the tool's defaults of the type and variation, the
// part's index in the library-index field of the kind's record R, a new wrapper W of that record
// without owner (the caller owns it); null when the host gives no defaults or memory runs out.
template <class W, class R>
Archi_element* make_from_tool_defaults(std::int32_t type_id, const host_libpart& libpart,
                                       std::int32_t variation)
{
    host_element record;
    host_element_memo memo;
    if (!read_lib_part_defaults(type_id, variation, record, memo))
        return nullptr;
    // The field is written by its offset: the full record is not the kind's record.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(R, library_index), &libpart.index,
                sizeof libpart.index);
    Archi_element* made = new (std::nothrow) W(record, nullptr, nullptr);
    dispose_lib_part_defaults(memo);
    return made;
}

// Library-part type -> creator; filled once, process-wide.
std::map<std::int32_t, lib_part_creator>& lib_part_creator_registry();
// Fills the registry when it is empty, through the installed fill; throws Archi_exception when
// none is installed.
void register_lib_part_creators();
// The fill register_lib_part_creators runs: set once, while the module loads (the element classes
// it hands out are above this folder).
void install_lib_part_creators_fill(void (*fill)());
// The element classes add their creators here, from the installed fill.
void register_lib_part_creator(std::int32_t libpart_type, lib_part_creator creator);

// The own unique identifiers of the base parts, empty until found.
struct lib_part_subtype_id_set
{
    std::string door;
    std::string window;
    std::string light;
    std::string zone_stamp;
};
lib_part_subtype_id_set& lib_part_subtype_ids();
void load_lib_part_subtype_ids();
// The library-part type 2 to 6 of a part.
std::int32_t classify_lib_part(const host_libpart& record);

// The library index of the named part in the given library, or the project's; 0 when not found.
std::int32_t search_lib_part_index(const std::u16string& name, Archi_library* library);
// A new element wrapper for the library part (the caller owns it), or null.
Archi_element* create_libpart_definition(std::int32_t library_index, std::int32_t unused,
                                         std::int32_t variation);
Archi_element* find_libpart_definition(const std::u16string& name, Archi_library* library,
                                       std::int32_t variation);
} // namespace Archi_frame
