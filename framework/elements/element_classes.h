#pragma once
// The fills that hand out the element classes to the folders below, which only name them: the
// element factory's (framework/model/element_factory.h) and the library-part creators'
// (framework/library/lib_part_creators.h). The application installs them at load time.
#include "framework/model/element_factory.h"

namespace Archi_frame
{
// Adds every element class's creators to the factory, in type order.
void register_element_classes(element_factory_map& factory);
// Adds the creators of windows, doors, objects, lamps and zones to the library-part creator map.
void register_lib_part_classes();
} // namespace Archi_frame
