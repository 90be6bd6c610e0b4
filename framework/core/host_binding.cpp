/*
 * Holds the module's one pointer to the host's function table, through which host() gives checked
 * access.
 */
#include "framework/core/host_binding.h"

#include "framework/core/archi_exception.h"

namespace Archi_frame
{
namespace
{
// Borrowed and not freed here: the table must stay valid while bound.
const host_function_table* bound_table = nullptr;
}

const host_function_table& host()
{
    if (bound_table == nullptr)
        throw Archi_exception("", "The host interface is not bound.");
    return *bound_table;
}

void bind_host(const host_function_table* table)
{
    bound_table = table;
}

bool host_is_bound()
{
    return bound_table != nullptr;
}
} // namespace Archi_frame
