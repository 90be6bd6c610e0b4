/*
 * Turns one special point of an element into a dimension point. The host is asked for the
 * coordinate first; a local record is then filled and copied out as a whole.
 */
#include "framework/model/neig_dimension_point.h"

#include <cstring>

#include "framework/core/host_requests.h"

namespace Archi_frame
{
namespace
{
// Where the dimension records keep the reference and the second coordinate.
constexpr std::size_t type_offset = 0;
constexpr std::size_t index_offset = 8;
constexpr std::size_t point_offset = 12;
} // namespace

bool neig_dimension_point(std::int32_t neig_id, std::int32_t type_id, std::int32_t index,
                          const host_guid& guid, std::int32_t point_index, host_dimension_point& point)
{
    host_neig neig{};
    neig.neig_id = neig_id;
    neig.guid = guid;
    neig.in_index = point_index;
    double coordinate[3] = {};
    if (host_request::neig_coordinate(neig, coordinate) != NoError)
        return false;
    host_dimension_point record{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    // Written by byte offset: the type into bytes 0 to 3, the index into 8 to 11, the point index
    // into 12 to 15; nothing is copied into bytes 4 to 7.
    std::memcpy(bytes + type_offset, &type_id, sizeof type_id);
    std::memcpy(bytes + index_offset, &index, sizeof index);
    std::memcpy(bytes + point_offset, &point_index, sizeof point_index);
    // Plan position only: the third coordinate is dropped.
    record.second[0] = coordinate[0];
    record.second[1] = coordinate[1];
    record.location[0] = coordinate[0];
    record.location[1] = coordinate[1];
    point = record;
    return true;
}
} // namespace Archi_frame
