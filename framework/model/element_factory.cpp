#include "framework/model/element_factory.h"

namespace Archi_frame
{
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
