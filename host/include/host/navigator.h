#pragma once
// The navigator views of the stand-in: each element database is a view whose GUID is made from
// the database's type and id, so it stays the same when the project is saved and opened again.
#include <string>

#include "host/api.h"
#include "host/elements.h"
#include "host/export.h"

namespace vqhost
{
VQHOST_API host_guid view_guid_of(const element_database& database);
// The database of a view GUID text; null when none has it (or the text is no GUID).
VQHOST_API element_database* database_of_view(const std::string& guid_text);
// Makes the database current and brings its window to the front.
VQHOST_API void go_to_database(const element_database& database);
} // namespace vqhost
