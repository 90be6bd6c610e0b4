#pragma once
// The add-on's own resource module, and the guard that makes it the active one while the host is
// asked for a dialog or a string of the add-on.
#include "GS/types.h"

namespace Archi_frame
{
// Set once when the module's resources are registered with the resource manager.
void set_own_resource_module(GSResModule module);
GSResModule get_own_resource_module();

// Makes the add-on's resources the active ones for its lifetime and the former module active
// again however the scope is left, a host call that throws included.
class own_resources_active
{
  public:
    own_resources_active();
    ~own_resources_active();
    own_resources_active(const own_resources_active&) = delete;
    own_resources_active& operator=(const own_resources_active&) = delete;

  private:
    GSResModule previous;
};
} // namespace Archi_frame
