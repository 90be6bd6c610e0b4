#pragma once
// The views of the navigator as the stand-in has them: every element database is one view, known
// by a GUID made from its type and id. 'GOVW' (host_environment_request) brings the view of a GUID
// text to the front and makes its database current.
#include <cstdint>
#include <string>

#include "host/api.h"

namespace vqhost::navigator_views
{
bool is_selector(std::uint32_t selector);
// 'GOVW': par1 the view's GUID text (narrow, with or without braces).
GSErrCode request(std::uint32_t selector, void* par1, void* par2);
} // namespace vqhost::navigator_views
