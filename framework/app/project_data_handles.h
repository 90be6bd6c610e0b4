#pragma once
// A project-data query answered in host memory blocks, for callers that take plain handles.
#include <cstdint>

#include "GS/types.h"

namespace Archi_frame
{
// Queries the project-data store for the item at `key_path`, extended by the sub-paths (null or
// empty ones are left out) and ending in an optional "[attribute]". On the answer 0, `count` is the
// number of values and the three handles (owned by the caller) hold the int32 entries, the numbers
// (8 bytes each) and the text area of project_data_query. Answers 0 when an out pointer is
// missing, 0xFFFF without a data provider or when the store was never opened.
std::uint16_t query_project_data_handles(const char* key_path, std::int32_t unused,
                                         const char* first_sub_path, const char* second_sub_path,
                                         std::int32_t capacity, std::int32_t* count, GSHandle* entries,
                                         GSHandle* numbers, GSHandle* texts);
} // namespace Archi_frame
