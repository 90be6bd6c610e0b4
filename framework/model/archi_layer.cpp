#include "framework/model/archi_layer.h"
#include "framework/core/host_requests.h"

#include <memory>

#include "GS/memory.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/model/definitions_handle.h"

namespace Archi_frame
{
Archi_layer::Archi_layer()
{
    layout<host_layer_record>().field_296 = 1;
}

Archi_layer* Archi_layer::create(host_attribute_record& host_record, Archi_specification* new_owner)
{
    if (!create_in_host(host_record))
        return nullptr;
    return new Archi_layer(host_record, new_owner);
}

bool Archi_layer::change_flag(Archi_specification* specification, std::uint16_t bit, bool set)
{
    if (((get_flags() & bit) != 0) == set)
        return false;
    set_flags(static_cast<std::uint16_t>(set ? get_flags() | bit : get_flags() & ~bit));
    return store(specification);
}

bool Archi_layer::show(Archi_specification* specification)
{
    return change_flag(specification, HOST_LAYER_HIDDEN, false);
}

bool Archi_layer::hide(Archi_specification* specification)
{
    return change_flag(specification, HOST_LAYER_HIDDEN, true);
}

bool Archi_layer::lock(Archi_specification* specification)
{
    return change_flag(specification, HOST_LAYER_LOCKED, true);
}

bool Archi_layer::unlock(Archi_specification* specification)
{
    return change_flag(specification, HOST_LAYER_LOCKED, false);
}

Archi_layer_state::~Archi_layer_state() = default;

Archi_layer_state& Archi_layer_combo::layer(std::int32_t position)
{
    ensure_layers_loaded();
    if (position < 0 || static_cast<std::size_t>(position) >= layer_states.size())
        throw Archi_except_badindex("Archi_layer_combo::layer");
    return layer_states[static_cast<std::size_t>(position)];
}

bool Archi_layer_combo::ensure_layers_loaded()
{
    if (definitions_loaded)
        return true;
    layer_states.clear();
    if (!load_layers())
        throw Archi_exception("", "Error retrieving layer combination memo data.");
    definitions_loaded = true;
    return true;
}

bool Archi_layer_combo::load_layers()
{
    definitions_handle entries(HOST_ATTR_LAYER_COMBINATION, get_index(), HOST_DEFS_LAYER_ENTRIES_SLOT);
    const host_layer_entry* read = entries.records<host_layer_entry>(entry_count());
    if (read == nullptr)
        return false;
    for (std::int16_t i = 0; i < entry_count(); ++i)
        layer_states.emplace_back(read[i]);
    return true;
}
namespace
{
// The layer of that index as the host holds it now; null when it cannot be read.
std::unique_ptr<Archi_layer> make_layer(std::int16_t index)
{
    host_attribute_record record{};
    record.head.type_id = HOST_ATTR_LAYER;
    record.head.index = index;
    if (host().host_attribute_get(&record) != NoError)
        return nullptr;
    return std::make_unique<Archi_layer>(record, nullptr);
}

// The project's layers in index order, as wrappers made from the host's records; indexes the host
// cannot read (deleted layers) are passed over. `visit` answers false to stop.
template <typename Visit> void walk_layers(Visit&& visit)
{
    std::int16_t count = 0;
    if (host().host_attribute_get_count(HOST_ATTR_LAYER, &count) != NoError)
        return;
    for (std::int16_t index = 1; index > 0 && index <= count; ++index)
    {
        std::unique_ptr<Archi_layer> layer(make_layer(index));
        if (layer != nullptr && !visit(*layer))
            return;
    }
}
} // namespace

layer_state_snapshot::layer_state_snapshot()
{
    record();
}

layer_state_snapshot::layer_state_snapshot(bool restore_on_destroy) : restore_on_destroy(restore_on_destroy)
{
    record();
}

layer_state_snapshot::~layer_state_snapshot()
{
    if (restore_on_destroy)
        restore();
}

bool layer_state_snapshot::record()
{
    layer_combination = 0;
    if (host_request::current_layer_combination(layer_combination) == NoError && layer_combination > 0)
        return true;
    std::vector<layer_state_entry> recorded;
    walk_layers(
        [&](const Archi_layer& layer)
        {
            recorded.push_back({layer.get_index(), layer.get_flags()});
            return true;
        });
    // A project without layers keeps what was recorded before.
    if (!recorded.empty())
        entries = std::move(recorded);
    return true;
}

bool layer_state_snapshot::restore()
{
    if (layer_combination > 0)
        return host_request::set_layer_combination(layer_combination) == NoError;
    for (const layer_state_entry& entry : entries)
    {
        std::unique_ptr<Archi_layer> layer = make_layer(entry.index);
        if (layer == nullptr || layer->get_flags() == entry.flags)
            continue;
        layer->set_flags(entry.flags);
        if (!layer->store(nullptr))
            return false;
    }
    return true;
}

void layer_state_snapshot::show_and_unlock_all_layers()
{
    walk_layers(
        [](Archi_layer& layer)
        {
            layer.show(nullptr);
            layer.unlock(nullptr);
            return true;
        });
}
} // namespace Archi_frame
