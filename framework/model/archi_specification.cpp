/*
 * Moves through the host's attributes as one sequence of type and index, and turns records into
 * wrapper objects through a table of creators. All stepping goes through walk, which starts from
 * current_type and count and commits a new position only when a record was read. type_filter, when
 * not 0, holds the walk to one type; a successful seek sets it too. The make functions return
 * objects that the caller must delete, as the layer helpers do with unique_ptr.
 */
#include "framework/model/archi_specification.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/core/host_binding.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_layer.h"

namespace Archi_frame
{
namespace
{
// A static inside the function is built at first use, so the table is ready even if another static
// object asks for it during start-up.
std::map<std::int32_t, attribute_creator>& registry()
{
    static std::map<std::int32_t, attribute_creator> creators;
    return creators;
}

// Fills the shared table once; later calls return early. A type without an entry here gets no
// wrapper: make_attribute returns null for it and make_current_attribute steps past it.
void fill_registry()
{
    auto& r = registry();
    if (!r.empty())
        return;
    r[HOST_ATTR_PEN] = &Archi_pen::new_from_record;
    r[HOST_ATTR_LAYER] = &Archi_layer::new_from_record;
    r[HOST_ATTR_LINE_TYPE] = &Archi_line_type::new_from_record;
    r[HOST_ATTR_FILL] = &Archi_fill_type::new_from_record;
    r[HOST_ATTR_COMPOSITE] = &Archi_comp_wall::new_from_record;
    r[HOST_ATTR_MATERIAL] = &Archi_material::new_from_record;
    r[HOST_ATTR_CITY] = &Archi_city::new_from_record;
    r[HOST_ATTR_LAYER_COMBINATION] = &Archi_layer_combo::new_from_record;
    r[HOST_ATTR_ZONE_CATEGORY] = &Archi_zone_cat::new_from_record;
    r[HOST_ATTR_FONT] = &Archi_font::new_from_record;
}

void set_name(host_attribute_record& record, const std::string& name)
{
    // Cut at 255 bytes, which leaves room for the terminator in a 256-byte field. A longer name is
    // therefore searched by its first 255 bytes.
    const std::size_t n = std::min<std::size_t>(name.size(), 255);
    std::memcpy(record.head.name, name.data(), n);
    record.head.name[n] = '\0';
}
} // namespace

Archi_specification::Archi_specification(project_services* owner_context) : Archi_database(owner_context)
{
    fill_registry();
    current_type = 1;
    type_filter = 0;
    // walk takes its first limit from count, so this has to be set before first().
    count = count_of(current_type);
    first();
}

Archi_specification::Archi_specification()
{
    fill_registry();
}

Archi_specification::~Archi_specification() = default;

const std::map<std::int32_t, attribute_creator>& Archi_specification::wrapper_registry()
{
    fill_registry();
    return registry();
}

std::int16_t Archi_specification::count_of(std::int32_t type)
{
    std::int16_t n = 0;
    // A failed query reads as 0, so walk passes over such a type as if it were empty.
    return host().host_attribute_get_count(type, &n) == NoError ? n : std::int16_t{0};
}

void Archi_specification::become_current(const host_attribute_record& record)
{
    current = record;
    current_type = record.head.type_id;
    current_index = record.head.index;
    count = count_of(current_type);
}

// Steps before it tests, so start itself is never looked at: 0 forward begins at index 1, and
// count + 1 backward begins at the last index. Indexes the host cannot read are skipped. On false
// the current position is unchanged.
bool Archi_specification::walk(std::int32_t start, bool forward)
{
    std::int32_t s = start;
    std::int32_t t = current_type;
    std::int32_t n = count;
    // Every type is passed at most once in each direction; the bound only guards the loop.
    for (std::int64_t guard = 0; guard < 15 * 65536; ++guard)
    {
        if (forward)
        {
            // From index 3 of a type with 3 entries, s becomes 4 and the walk goes on at index 1
            // of the next type. With a filter set it ends there instead.
            if (++s > n)
            {
                if (type_filter != 0)
                    return false;
                s = 1;
                t = next_type(t);
            }
        }
        else if (--s < 1)
        {
            if (type_filter != 0)
                return false;
            t = previous_type(t);
            // Goes on at the last index of the previous type. If that type is empty, s is 0, the
            // range test below fails and the next round steps back another type.
            s = count_of(t);
        }
        if (t == 0)
            return false;
        n = count_of(t);
        if (type_filter != 0 && type_filter != t)
            continue;
        host_attribute_record record{};
        record.head.type_id = t;
        record.head.index = static_cast<std::int16_t>(s);
        if (s > 0 && s <= n && host().host_attribute_get(&record) == NoError)
        {
            become_current(record);
            return true;
        }
    }
    return false;
}

bool Archi_specification::first()
{
    // Starts at index 1 of the current type, not of the first type, so the result depends on where
    // the walk stands.
    return walk(0, true);
}

bool Archi_specification::last()
{
    return walk(count + 1, false);
}

bool Archi_specification::next()
{
    return walk(current_index, true);
}

bool Archi_specification::previous()
{
    return walk(current_index, false);
}

bool Archi_specification::read(host_attribute_record& record)
{
    if (host().host_attribute_get(&record) != NoError)
        return false;
    become_current(record);
    // A successful read also narrows the walk: after a seek, next() and previous() stay within the
    // type that was found. A failed read changes neither the position nor the filter.
    type_filter = record.head.type_id;
    return true;
}

bool Archi_specification::find_by_name(const std::string& name, std::int32_t type,
                                       host_attribute_record& record)
{
    // Falls back to the filter alone, whereas seek_by_index also accepts the current type.
    if (type == 0)
        type = type_filter;
    if (type == 0)
        return false;
    record = host_attribute_record{};
    record.head.type_id = type;
    set_name(record, name);
    return read(record);
}

bool Archi_specification::seek_by_name(const std::string& name, std::int32_t type)
{
    host_attribute_record record{};
    return find_by_name(name, type, record);
}

bool Archi_specification::seek_by_index(std::int16_t index, std::int32_t type)
{
    if (type == 0)
        type = type_filter != 0 ? type_filter : current_type;
    if (type == 0)
        return false;
    host_attribute_record record{};
    record.head.type_id = type;
    record.head.index = index;
    return read(record);
}

bool Archi_specification::read_record(host_attribute_record& record)
{
    return host().host_attribute_get(&record) == NoError;
}

// Builds a wrapper for any index without moving the current position, because read_record does not
// call become_current.
Archi_attribute* Archi_specification::make_attribute(std::int16_t index, std::int32_t type)
{
    if (type == 0)
        type = type_filter != 0 ? type_filter : current_type;
    if (type == 0)
        return nullptr;
    host_attribute_record record{};
    record.head.type_id = type;
    record.head.index = index;
    if (!read_record(record))
        return nullptr;
    const auto it = wrapper_registry().find(type);
    return it != wrapper_registry().end() ? it->second(record, this) : nullptr;
}

Archi_attribute* Archi_specification::make_current_attribute()
{
    if (current_index == 0 && !first())
        return nullptr;
    // Moves the walk forward until a type has a creator, so the position may differ after the
    // call. Null means that none was found before the walk ended.
    while (wrapper_registry().count(current_type) == 0)
        if (!next())
            return nullptr;
    const auto it = wrapper_registry().find(current_type);
    return it->second(current, this);
}

bool Archi_specification::store(host_attribute_record& record, host_attribute_defs* definitions)
{
    // Index 0 marks a record that the host does not have yet, so it is created; any other index
    // modifies the existing one.
    const GSErrCode answer = record.head.index != 0 ? host().host_attribute_modify(&record, definitions)
                                                    : host().host_attribute_create(&record, definitions);
    return answer == NoError;
}

bool Archi_specification::set_type(std::int32_t type)
{
    // Type 0 lifts the filter and restarts at type 1. The filter and the current type are already
    // changed when an empty or unknown type gives false.
    type_filter = type;
    current_type = type != 0 ? type : 1;
    std::int16_t n = 0;
    if (host().host_attribute_get_count(current_type, &n) != NoError || n < 1)
        return false;
    count = n;
    return first();
}

bool Archi_specification::show_and_unlock_layer(std::int16_t index)
{
    std::unique_ptr<Archi_attribute> wrapper(make_attribute(index, HOST_ATTR_LAYER));
    // A null wrapper stays null through the cast, so a layer that cannot be read ends in false.
    auto* layer = dynamic_cast<Archi_layer*>(wrapper.get());
    return layer != nullptr && show_and_unlock(layer);
}

bool Archi_specification::show_and_unlock(Archi_layer* layer)
{
    layer->show(this);
    return layer->unlock(this);
}

bool Archi_specification::show_layer(std::int16_t index)
{
    std::unique_ptr<Archi_attribute> wrapper(make_attribute(index, HOST_ATTR_LAYER));
    auto* layer = dynamic_cast<Archi_layer*>(wrapper.get());
    return layer != nullptr && show(layer);
}

bool Archi_specification::show(Archi_layer* layer)
{
    return layer->show(this);
}

bool Archi_specification::reset_all_layer_flags()
{
    // set_type has already placed the walk on the first layer, which is why the loop handles the
    // current one before it calls next(). The filter ends the loop after the last layer and stays
    // set to layers afterwards.
    if (!set_type(HOST_ATTR_LAYER))
        return false;
    do
    {
        std::unique_ptr<Archi_attribute> layer(make_current_attribute());
        if (layer != nullptr)
        {
            layer->set_flags(0);
            layer->store(this);
        }
    } while (next());
    return true;
}
} // namespace Archi_frame
