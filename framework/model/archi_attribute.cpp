/*
 * Holds the head that attribute wrappers have in common and moves it to and from the host's full
 * attribute record. The setters change the local head and mark it modified; store_record sends it
 * through a specification and takes the head back, while reload_record fetches it again by type
 * and index and so discards local changes. A table translates type names into type ids.
 */
#include "framework/model/archi_attribute.h"

#include <algorithm>

#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/model/archi_specification.h"

namespace Archi_frame
{
const type_name_entry attribute_type_table[] = {
    {HOST_ATTR_PEN, "Pen"},
    {HOST_ATTR_LAYER, "Layer"},
    {HOST_ATTR_LINE_TYPE, "LineType"},
    {HOST_ATTR_FILL, "FillType"},
    {HOST_ATTR_COMPOSITE, "Composite"},
    {HOST_ATTR_MATERIAL, "Material"},
    {HOST_ATTR_CITY, "City"},
    {HOST_ATTR_LAYER_COMBINATION, "LayerCombo"},
    {HOST_ATTR_ZONE_CATEGORY, "Zone"},
    {HOST_ATTR_FONT, "Font"},
    {0, ""},
};

std::int32_t attribute_type_id_from_name(const std::string& name)
{
    const std::string wanted = to_upper_copy(name);
    // The row with type id 0 ends the table, and 0 is also the answer for an unknown name. Case is
    // ignored, so "linetype" finds "LineType".
    for (const type_name_entry* row = attribute_type_table; row->type_id != 0; ++row)
        if (to_upper_copy(row->name) == wanted)
            return row->type_id;
    return 0;
}

Archi_attribute::Archi_attribute(std::int32_t type_id)
{
    head.type_id = type_id;
}

Archi_attribute::Archi_attribute(const host_attribute_record& record, Archi_specification* owner)
    : head(record.head), owner(owner)
{
}

Archi_attribute::~Archi_attribute() = default;

std::int32_t Archi_attribute::index_sign() const
{
    return 1;
}

void Archi_attribute::set_flags(std::uint16_t flags)
{
    head.flags = flags;
    modified = true;
}

std::string Archi_attribute::get_head_name() const
{
    return std::string(head.name, strnlen(head.name, sizeof head.name));
}

void Archi_attribute::set_name(const std::string& name)
{
    // Zeroing first removes the rest of a longer earlier name; a name of 40 bytes is cut to its
    // first 31.
    std::memset(head.name, 0, sizeof head.name);
    std::memcpy(head.name, name.data(), std::min<std::size_t>(name.size(), 31));
    modified = true;
}

bool Archi_attribute::create_in_host(host_attribute_record& record)
{
    const host_attribute_head kept = record.head;
    // Only the head is carried over; other fields the caller had set are cleared before the host
    // creates the attribute.
    record = host_attribute_record{};
    record.head = kept;
    host_attribute_defs defs{};
    const GSErrCode answer = host().host_attribute_create(&record, &defs);
    host().host_attribute_defs_dispose(&defs);
    return answer == NoError;
}

bool Archi_attribute::store_record(host_attribute_record& record, Archi_specification* specification)
{
    // A caller without a specification at hand still stores: an unowned one walks nothing.
    Archi_specification unowned;
    if (specification == nullptr)
        specification = &unowned;
    record.head = head;
    const bool stored = specification->store(record, nullptr);
    head = record.head;
    modified = false;
    return stored;
}

bool Archi_attribute::reload_record(host_attribute_record& record)
{
    record = host_attribute_record{};
    record.head.type_id = head.type_id;
    record.head.index = head.index;
    // On failure the wrapper keeps its head and its modified mark, but the caller's record has
    // already been cleared down to type and index.
    if (host().host_attribute_get(&record) != NoError)
        return false;
    head = record.head;
    modified = false;
    return true;
}
} // namespace Archi_frame
