#pragma once
// The stand-in's answers for placed drawings and element points: 'GDLN' of host_database_request
// (the drawing link of a placed drawing) and 'NTOC' of host_utility_request for a hatch's vertex,
// for the dispatch in api_services.cpp and api_table.cpp.
#include <cstdint>

#include "host/api.h"

namespace vqhost::drawing_api
{
bool is_database_selector(std::uint32_t selector);
// 'GDLN': par1 const host_guid* of a placed drawing, par2 host_drawing_link* (filled: a new
// location object for a link to a file, a new pointer block; both the receiver's to release).
// HOST_ERR_BADID for an element that is no placed drawing with a link.
GSErrCode database_request(std::uint32_t selector, void* par1, void* par2);
// 'NTOC' of a hatch vertex (neighbour id 37, the vertex's number in in_index) and, for every other
// neighbour id, of an object's hotspot.
GSErrCode neig_to_coordinate(void* par1, void* par2);
} // namespace vqhost::drawing_api
