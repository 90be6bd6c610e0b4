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
} // namespace Archi_frame

GSResModule acap_activate_own_resources()
{
    return RSSetActiveModule(Archi_frame::get_own_resource_module());
}

void acap_restore_resources(GSResModule previous)
{
    RSSetActiveModule(previous);
}
