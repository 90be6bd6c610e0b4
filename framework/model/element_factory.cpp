#include "framework/model/element_factory.h"

#include "framework/core/archi_exception.h"

namespace Archi_frame
{
namespace
{
element_factory_fill installed_fill = nullptr;
} // namespace

void install_element_factory_fill(element_factory_fill fill)
{
    installed_fill = fill;
}

void fill_element_factory()
{
    element_factory_map& factory = element_factory_for_fill();
    if (!factory.empty())
        return;
    // framework/app installs the fill while the module loads; an empty factory would make every
    // drawing skip every element.
    if (installed_fill == nullptr)
        throw Archi_exception("", "The element classes are not installed in the element factory.");
    installed_fill(factory);
}

element_factory_map& element_factory_for_fill()
{
    static element_factory_map factory;
    return factory;
}

const element_factory_map& element_factory()
{
    return element_factory_for_fill();
}

element_creator find_element_creator(std::int32_t type_id)
{
    const element_factory_map& factory = element_factory_for_fill();
    const auto it = factory.find(type_id);
    return it == factory.end() ? nullptr : it->second;
}
} // namespace Archi_frame
