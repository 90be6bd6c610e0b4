#pragma once
// The host's table of interface functions, as handed to the add-on by SetImportedFuncAddrs.
// Every host operation of the framework and the add-on is called through it.
#include "host/api.h"

namespace Archi_frame
{
// The bound table. A call before binding raises an Archi_exception, a clean failure, never a crash.
const host_function_table& host();
void bind_host(const host_function_table* table); // null unbinds
bool host_is_bound();
} // namespace Archi_frame
