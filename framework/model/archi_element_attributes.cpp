// How element records keep attributes: the attribute's type and its index times its index sign.
#include "framework/model/archi_element.h"

#if __has_include("framework/model/archi_attribute.h")
#include "framework/model/archi_attribute.h"
#define VQ_HAS_ATTRIBUTES 1
#endif

namespace Archi_frame
{
std::int16_t Archi_element::signed_index(const Archi_attribute* attribute)
{
#ifdef VQ_HAS_ATTRIBUTES
    return static_cast<std::int16_t>(attribute->get_index() * attribute->index_sign());
#else
    (void)attribute;
    return 0;
#endif
}

std::int32_t Archi_element::attribute_type(const Archi_attribute* attribute)
{
#ifdef VQ_HAS_ATTRIBUTES
    return attribute->get_type_id();
#else
    (void)attribute;
    return 0;
#endif
}
} // namespace Archi_frame
