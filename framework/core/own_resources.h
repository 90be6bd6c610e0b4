#pragma once
// The add-on's own resource module: dialogs and string lists are read from it.
#include "GS/types.h"

namespace Archi_frame
{
// Set once when the module's resources are registered with the resource manager.
void set_own_resource_module(GSResModule module);
GSResModule get_own_resource_module();
} // namespace Archi_frame

// Makes the add-on's resource module the active one; answers the module that was active before.
GSResModule acap_activate_own_resources();
// Makes `previous` (the answer of acap_activate_own_resources) active again.
void acap_restore_resources(GSResModule previous);
