#pragma once
// The element factory: the one registry from host element type id to the creator of the wrapper
// class for that type. Filled once, by the first drawing, through each class's registration function
// (listed in framework/elements/element_factory_table.cpp, where the classes are visible, and
// installed here from above at load time); never changed afterwards.
#include <cstdint>
#include <map>

#include "host/api.h"

namespace Archi_frame
{
class Archi_drawing;
class Archi_element;

// Answers a new wrapper owned by the caller, or null when it cannot be allocated.
using element_creator = Archi_element* (*)(const host_element& record, Archi_drawing* drawing,
                                           const host_neig* neig);
using element_factory_map = std::map<std::int32_t, element_creator>;

const element_factory_map& element_factory();
// Adds every class's creators when the factory is empty; nothing otherwise. Throws
// Archi_exception when the factory is empty and no fill is installed.
void fill_element_factory();
// The fill that fill_element_factory runs: set once, while the module loads.
using element_factory_fill = void (*)(element_factory_map& factory);
void install_element_factory_fill(element_factory_fill fill);
// The creator of the type, or null; never adds an entry.
element_creator find_element_creator(std::int32_t type_id);

// The registry as the fill writes it; nothing else changes it.
element_factory_map& element_factory_for_fill();

// Each element class has a registration function (declared beside the class) that the fill calls.
} // namespace Archi_frame
