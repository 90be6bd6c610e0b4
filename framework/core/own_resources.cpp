/*
 * Keeps the module that the guard activates when constructed. The guard remembers the module
 * active before it, so nested guards unwind in order.
 */
#include "framework/core/own_resources.h"

#include "GS/resources.h"

namespace Archi_frame
{
namespace
{
GSResModule own_module = InvalidResModule;
}

void set_own_resource_module(GSResModule module)
{
    own_module = module;
}

GSResModule get_own_resource_module()
{
    return own_module;
}

own_resources_active::own_resources_active() : previous(RSSetActiveModule(own_module)) {}

own_resources_active::~own_resources_active()
{
    RSSetActiveModule(previous);
}
} // namespace Archi_frame
