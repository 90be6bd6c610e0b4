// How element records keep attributes (the attribute's type, its index times its index sign), and
// the layer check of a tool's layer.
#include <cstring>
#include <string>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_element.h"

#include "framework/model/archi_attribute.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
// The product is formed in int and then narrowed to 16 bits: index 12 with sign -1 is kept as -12.
// The attribute is dereferenced without a check, so callers must rule out null first, as the
// label's pen and font methods do.
std::int16_t Archi_element::signed_index(const Archi_attribute* attribute)
{
    return static_cast<std::int16_t>(attribute->get_index() * attribute->index_sign());
}

std::int32_t Archi_element::attribute_type(const Archi_attribute* attribute)
{
    return attribute->get_type_id();
}

namespace
{
std::int16_t editing_alert(const std::string& text, const std::string& third)
{
    return application().alert(-2, "Editing...", text, "Choose Layer", "Cancel", third);
}

// The length is bounded by the array, so a name that fills it without a terminating zero is still
// read correctly.
std::string named(const host_attribute_record& layer)
{
    return "The layer named \"" +
           std::string(layer.head.name, strnlen(layer.head.name, sizeof layer.head.name)) + "\"";
}
} // namespace

std::int16_t Archi_element::check_layer()
{
    host_attribute_record layer{};
    layer.head.type_id = 2;
    layer.head.index = head.layer;
    // A failed lookup is taken to mean that the layer no longer exists, so there is nothing to
    // unlock or show.
    if (host().host_attribute_get(&layer) != NoError)
        return editing_alert("The former layer of this tool has been cleared. Please choose another layer.",
                             "");
    const std::uint16_t flags = layer.head.flags;
    if (flags == 0)
        return 3;
    // This case returns at once, so the flag reset at the end is not reached for such a layer.
    if ((flags & 0x0004) != 0)
        return editing_alert(named(layer) + " is not in you workspace. Please choose another layer.", "");
    std::int16_t answer = 3;
    if ((flags & 0x0002) != 0)
        answer = editing_alert(named(layer) +
                                   " is locked. Please unlock it or choose another layer for this tool.",
                               "Unlock Layer");
    if ((flags & 0x0001) != 0)
        answer = editing_alert(
            named(layer) + " is hidden. Please show it or choose another layer for this tool.", "Show Layer");
    if (answer == 3)
    {
        // One write clears the locked and hidden bits together: flags of 0x0003 become 0. The
        // record was just read from the host, so its other fields go back as they came.
        layer.head.flags = 0;
        host().host_attribute_modify(&layer, nullptr);
    }
    return answer;
}
} // namespace Archi_frame
