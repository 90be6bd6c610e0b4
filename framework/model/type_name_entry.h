#pragma once
// A row of the framework's type-name tables: a host type id and the framework's name for it.
#include <cstdint>

namespace Archi_frame
{
struct type_name_entry
{
    std::int32_t type_id;
    const char* name;
};
} // namespace Archi_frame
