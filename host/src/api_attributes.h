#pragma once
// The attribute, layer-combination and story operations of the interface table (api_attributes.cpp,
// api_stories.cpp), for the table in api_table.cpp.
#include <cstdint>

#include "host/api_attributes.h"

namespace vqhost::attribute_services
{
GSErrCode attribute_get(host_attribute_record* record);
GSErrCode attribute_get_count(std::int32_t type_id, std::int16_t* count);
GSErrCode attribute_create(host_attribute_record* record, host_attribute_defs* defs);
GSErrCode attribute_modify(host_attribute_record* record, host_attribute_defs* defs);
GSErrCode attribute_defs_dispose(host_attribute_defs* defs);
GSErrCode attribute_get_definitions_ext(std::int32_t type_id, std::int16_t index,
                                        host_attribute_defs_ext* defs);

// 'GCLC', 'CCLC' (layer combinations) and 'GSTO', 'CSTO' (stories) of host_environment_request.
bool is_environment_selector(std::uint32_t selector);
GSErrCode environment_request(std::uint32_t selector, void* par1, void* par2);

GSErrCode story_request(std::uint32_t selector, void* par1); // api_stories.cpp
} // namespace vqhost::attribute_services
