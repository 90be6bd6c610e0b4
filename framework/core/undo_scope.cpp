/*
 * Pairs the host's undo begin and end calls, using the open flag so that a successful begin is
 * ended once.
 */
#include "framework/core/undo_scope.h"

#include "GS/unistring.h"
#include "framework/core/host_binding.h"

namespace Archi_frame
{
undo_scope::undo_scope(const std::string& title)
{
    const GS::UniString text(title.c_str());
    open = host().host_undo_begin(&text) == NoError;
}

undo_scope::~undo_scope()
{
    close();
}

void undo_scope::close()
{
    if (open)
        host().host_undo_end();
    open = false;
}
} // namespace Archi_frame
