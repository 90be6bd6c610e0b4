#include "framework/model/archi_layer.h"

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
} // namespace Archi_frame
