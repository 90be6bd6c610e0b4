#pragma once
// The interface operations of the process window and of add-on commands, for the table in
// api_table.cpp.
#include <cstdint>

#include "host/api.h"

namespace vqhost::services
{
// 'IPWD', 'SPRP', 'IPRV', 'CANC', 'CPWD' of host_interface_request.
bool is_progress_selector(std::uint32_t selector);
GSErrCode progress_request(std::uint32_t selector, void* par1, void* par2);

// 'ICLP', 'FCLP', 'NCLP', 'GCLP', 'ACLP', 'CCLP' of host_utility_request.
bool is_parameter_list_selector(std::uint32_t selector);
GSErrCode parameter_list_request(std::uint32_t selector, void* par1, void* par2);

GSErrCode command_test(const host_module_id* addon, std::uint32_t command_id, std::int32_t version);
GSErrCode command_call(const host_module_id* addon, std::uint32_t command_id, std::int32_t version,
                       GSHandle params, GSHandle* result, bool silent);
GSErrCode command_call_later(const GS::UniString* location, const host_module_id* addon,
                             std::uint32_t command_id, std::int32_t version, GSHandle params, bool silent,
                             host_command_done_fn done);
} // namespace vqhost::services

// Teamwork rights and object sets, databases and views, groups, printing and libraries
// (api_services.cpp).
namespace vqhost::services
{
// A scripted answer of host_model::request_answers for the selector, which is also logged in
// host_model::requests; true when the request must answer `answer` and do nothing else.
bool intercept(std::uint32_t selector, GSErrCode& answer);
// 'ISSG', 'GDOP', 'CDOP' of host_environment_request.
bool is_view_selector(std::uint32_t selector);
GSErrCode view_request(std::uint32_t selector, void* par1, void* par2);

bool teamwork_has_connection();
bool teamwork_is_online();
bool teamwork_has_create_right(const GS::Guid* object_set);
bool teamwork_has_modify_right(const GS::Guid* object_set);
std::int32_t teamwork_get_object_set_status(const GS::Guid* object_set, host_teamwork_conflicts* conflicts);
GSErrCode teamwork_reserve_object_set(const GS::Guid* object_set, host_teamwork_conflicts* conflicts);
GSErrCode teamwork_release_object_set(const GS::Guid* object_set);
GSErrCode database_request(std::uint32_t selector, void* par1, void* par2, void* par3);
GSErrCode automation_request(std::uint32_t selector, void* par1, void* par2);
GSErrCode element_tool(GSHandle elements, std::int32_t count, std::uint32_t command, void* par);
GSErrCode environment_get_libraries(host_library_list* list);
} // namespace vqhost::services
