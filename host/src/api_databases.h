#pragma once
// Databases by id in host_database_request: 'GDBI' (the information of one database, its name
// included), 'NDAT' (a new database) and 'DDAT' (deleting one), for the dispatch in api_services.cpp.
#include <cstdint>

#include "host/api.h"

namespace vqhost::database_catalogue
{
bool is_selector(std::uint32_t selector);
GSErrCode request(std::uint32_t selector, void* par1);
} // namespace vqhost::database_catalogue
