/*
 * Changes layer flags in the host, loads a layer combination's entries when they are first needed,
 * and records and restores the state of the project's layers. The four flag steps share one
 * routine that stores a layer only when its bit has to change. A snapshot keeps either the current
 * combination or a list of flags per layer, and restoring follows whichever was recorded. Snapshot
 * work goes through the current project's specification, whose current attribute moves as the
 * layers are walked.
 */
#include "framework/model/archi_layer.h"
#include "framework/core/host_requests.h"

#include <memory>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_specification.h"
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

// The comparison leaves the host alone when the bit already has the wanted value. Otherwise only
// that bit changes: with bit 4, flags 3 become 7 when it is set, and 7 becomes 3 when it is
// cleared.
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
    // The reference points into the loaded list, so it holds only until that list is cleared or
    // grows.
    return layer_states[static_cast<std::size_t>(position)];
}

bool Archi_layer_combo::ensure_layers_loaded()
{
    if (definitions_loaded)
        return true;
    // load_layers() appends, so states left by an earlier direct call would appear twice without
    // this.
    layer_states.clear();
    if (!load_layers())
        throw Archi_exception("", "Error retrieving layer combination memo data.");
    // Set only after a full load, so a call that follows a failure tries again.
    definitions_loaded = true;
    return true;
}

bool Archi_layer_combo::load_layers()
{
    definitions_handle entries(HOST_ATTR_LAYER_COMBINATION, get_index(), HOST_DEFS_LAYER_ENTRIES_SLOT);
    const host_layer_entry* read = entries.records<host_layer_entry>(entry_count());
    if (read == nullptr)
        return false;
    // Each state takes its own copy of the entry, so none of them refers to the handle once it
    // goes out of scope.
    for (std::int16_t i = 0; i < entry_count(); ++i)
        layer_states.emplace_back(read[i]);
    return true;
}
namespace
{
Archi_specification* project_specification()
{
    return current_project()->get_specification();
}

// Every layer the specification walks, in its order; wrappers that are not layers are passed over.
template <typename Visit> void walk_layers(Archi_specification* specification, Visit&& visit)
{
    if (!specification->set_type(HOST_ATTR_LAYER))
        return;
    do
    {
        // The wrapper lives for one visit only, so a visitor must copy what it wants to keep.
        std::unique_ptr<Archi_attribute> wrapper(specification->make_current_attribute());
        if (auto* layer = dynamic_cast<Archi_layer*>(wrapper.get()))
            visit(*layer);
    } while (specification->next());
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
    // Zero means that no combination is recorded, which sends restore() to the list of flags.
    layer_combination = 0;
    if (host_request::current_layer_combination(layer_combination) == NoError && layer_combination > 0)
        return true;
    Archi_specification* specification = project_specification();
    // A project without layers keeps what was recorded before.
    if (!specification->set_type(HOST_ATTR_LAYER))
        return true;
    entries.clear();
    walk_layers(specification,
                [&](const Archi_layer& layer) {
                    entries.push_back({layer.get_index(), layer.get_flags()});
                });
    return true;
}

bool layer_state_snapshot::restore()
{
    if (layer_combination > 0)
        return host_request::set_layer_combination(layer_combination) == NoError;
    Archi_specification* specification = project_specification();
    for (const layer_state_entry& entry : entries)
    {
        std::unique_ptr<Archi_attribute> wrapper(specification->make_attribute(entry.index, HOST_ATTR_LAYER));
        auto* layer = dynamic_cast<Archi_layer*>(wrapper.get());
        if (layer == nullptr || layer->get_flags() == entry.flags)
            continue;
        layer->set_flags(entry.flags);
        if (!layer->store(specification))
            return false;
    }
    return true;
}

void layer_state_snapshot::show_and_unlock_all_layers()
{
    Archi_specification* specification = project_specification();
    // Both steps store for themselves: a layer that is hidden and locked is stored twice, one that
    // is neither not at all.
    walk_layers(specification,
                [&](Archi_layer& layer)
                {
                    layer.show(specification);
                    layer.unlock(specification);
                });
}
} // namespace Archi_frame
