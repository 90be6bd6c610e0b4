#pragma once
// The attribute, layer-combination, story and group operations of the interface table
// (api_attributes.cpp, api_stories.cpp, api_groups.cpp), for the table in api_table.cpp.
#include <cstdint>

#include "host/api_attributes.h"
#include "host/elements.h"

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

GSErrCode attribute_get_user_data(const host_attribute_head* head, host_user_data* data);
GSErrCode attribute_set_user_data(const host_attribute_head* head, const host_user_data* data);

GSErrCode story_request(std::uint32_t selector, void* par1); // api_stories.cpp

// api_groups.cpp
GSErrCode group_create(const host_guid_list* members, const host_user_data* data, host_guid* group);
GSErrCode group_delete(const host_guid* group);
GSErrCode group_get_items(const host_guid* group, host_guid_list* members, host_user_data* data);
GSErrCode group_get_of_element(const host_guid* element, host_guid_list* groups);
// A copy of a user-data record's fields and bytes; HOST_ERR_BADPARS for a handle of negative size.
GSErrCode store_user_data(const host_user_data& data, stored_user_data& stored);
// Fills the record from the stored copy with a new data handle, which the caller frees.
GSErrCode fill_user_data(const stored_user_data& stored, host_user_data& data);

// Puts this file family's operations into the table.
void bind(host_function_table& table);
} // namespace vqhost::attribute_services
