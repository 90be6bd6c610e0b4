#pragma once
// The tool requests and the older-reference conversion (host/api_labels.h), for the request
// dispatch of api_table.cpp.
#include <cstdint>

#include "host/api.h"

namespace vqhost::label_services
{
// 'STOL', 'TSET' of host_interface_request.
bool is_tool_selector(std::uint32_t selector);
GSErrCode tool_request(std::uint32_t selector, void* par1, void* par2);
// 'RFGU' of host_utility_request.
bool is_reference_selector(std::uint32_t selector);
GSErrCode reference_request(void* par1);
// host_notify_get_parent_element.
GSErrCode get_parent_element(host_element* element, host_element_memo* memo, std::uint32_t mask);
// 'GNIT', 'GNVI' of host_database_request.
bool is_navigator_selector(std::uint32_t selector);
GSErrCode navigator_request(std::uint32_t selector, void* par1, void* par2);
} // namespace vqhost::label_services
