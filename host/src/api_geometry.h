#pragma once
// The interface operations of the 3D data and interactive input, for the table in api_table.cpp.
#include "host/api.h"

namespace vqhost
{
void bind_geometry_services(host_function_table& table);
} // namespace vqhost
