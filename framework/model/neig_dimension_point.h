#pragma once
// The dimension point of one special point of a placed element (a line's end, an object's
// hotspot ...), at the plan position the host gives for that point ('NTOC').
#include <cstdint>

#include "host/api.h"
#include "host/api_elements.h"

namespace Archi_frame
{
// Asks the host where point `point_index` of the element (`type_id`, `index`, `guid`) named by
// neighbour id `neig_id` lies; on success fills `point` (type id, host index, point index, the
// position in the location and in the second coordinate) and answers true. On failure `point`
// is unchanged.
bool neig_dimension_point(std::int32_t neig_id, std::int32_t type_id, std::int32_t index,
                          const host_guid& guid, std::int32_t point_index, host_dimension_point& point);
} // namespace Archi_frame
