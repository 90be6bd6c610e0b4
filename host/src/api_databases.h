#pragma once
// Databases by id in host_database_request: 'GDBI' (the information of one database, its name
// included), 'NDAT' (a new database) and 'DDAT' (deleting one), for the dispatch in api_services.cpp.
#include <cstdint>
#include <string>

#include "host/api.h"
#include "host/elements.h"

namespace vqhost::database_catalogue
{
// A database of the type under an id no database has had yet ('NDAT', and the own database of a
// new worksheet or detail).
element_database& new_database(std::int32_t type_id, const std::string& name);
bool is_selector(std::uint32_t selector);
GSErrCode request(std::uint32_t selector, void* par1);
} // namespace vqhost::database_catalogue
