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
                                   std::uint32_t command_id, std::int32_t version, GSHandle params,
                                   bool silent, host_command_done_fn done);
} // namespace vqhost::services
