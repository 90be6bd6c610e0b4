#pragma once
// Section and elevation lines of the stand-in's floor plan: each a cut plane (type 25) or an
// elevation (type 33) with a section or elevation database of its own, its points in the memo's
// cut-line array (0-based, x and y doubles, 16 bytes a point).
#include <cstdint>
#include <string>
#include <vector>

#include "host/api_elements.h"
#include "host/coords.h"
#include "host/elements.h"

namespace vqhost
{
// The coordinate handle a cut plane or elevation is given on create and change becomes its cut-line
// array, which is what the host hands out; other types are left as they are.
VQHOST_API void take_cut_line(std::int32_t type_id, stored_memo& memo);

struct cut_line_spec
{
    std::int32_t type_id = HOST_TYPE_CUT_PLANE; // or HOST_TYPE_ELEVATION
    std::string name;                           // of the view's database ("Section A" ...)
    std::vector<host_coord> points;
    bool keeps_direction = true;
};

// Places the line in the floor plan (whatever database is current) with a new database of its own
// (section for a cut plane, elevation for an elevation); answers the line's record and, through
// `view`, the new database's info.
VQHOST_API host_element place_cut_line(const cut_line_spec& spec, host_database_info* view = nullptr);

// The cut line of a cut plane or elevation as the host keeps it (empty when none).
VQHOST_API std::vector<host_coord> cut_line_of(const element_entry& entry);
} // namespace vqhost
