#pragma once
// Layers with their show, hide, lock and unlock steps, layer combinations with their layer states
// loaded from the host on first use, and the snapshot that records and restores the project's layers.
#include <cstdint>
#include <vector>

#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
class Archi_layer : public Archi_attribute_record<Archi_layer, HOST_ATTR_LAYER, HOST_LAYER_RECORD_SIZE>
{
  public:
    // A zero-filled record whose field after the head is 1.
    Archi_layer();
    using Archi_attribute_record::Archi_attribute_record;

    // A new layer in the host made from the record's head; null when the host refuses. The caller
    // owns the answer. Uses nothing of this wrapper.
    Archi_layer* create(host_attribute_record& record, Archi_specification* owner);
    // Each changes its flag bit and stores the layer when the bit has to change; false when nothing
    // had to change or the store failed.
    bool show(Archi_specification* specification);
    bool hide(Archi_specification* specification);
    bool lock(Archi_specification* specification);
    bool unlock(Archi_specification* specification);

    bool is_hidden() const { return (get_flags() & HOST_LAYER_HIDDEN) != 0; }
    bool is_locked() const { return (get_flags() & HOST_LAYER_LOCKED) != 0; }

  private:
    bool change_flag(Archi_specification* specification, std::uint16_t bit, bool set);
};

// One layer entry of a layer combination.
class Archi_layer_state
{
  public:
    Archi_layer_state() = default;
    explicit Archi_layer_state(const host_layer_entry& entry) : entry(entry) {}
    Archi_layer_state(const Archi_layer_state&) = default;
    Archi_layer_state& operator=(const Archi_layer_state&) = default;
    virtual ~Archi_layer_state();

    std::int16_t get_layer_index() const { return entry.layer_index; }
    std::uint16_t get_flags() const { return entry.flags; }
    bool is_hidden() const { return (entry.flags & HOST_LAYER_HIDDEN) != 0; }
    const host_layer_entry& get_entry() const { return entry; }

  private:
    host_layer_entry entry{};
};

class Archi_layer_combo : public Archi_attribute_record<Archi_layer_combo, HOST_ATTR_LAYER_COMBINATION,
                                                        HOST_LAYER_COMBINATION_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;

    // The layer state at a 0-based position; loads the states first. Throws Archi_except_badindex
    // for a position outside the list, Archi_exception when the states cannot be loaded.
    Archi_layer_state& layer(std::int32_t position);
    // Loads the states once; throws Archi_exception when they cannot be loaded.
    bool ensure_layers_loaded();
    // Appends the states read from the host; false when the host delivers none or a handle that
    // holds fewer entries than the record counts.
    bool load_layers();
    // The entry count of the record, without loading.
    std::int16_t entry_count() const { return layout<host_layer_combination_record>().entry_count; }
    std::size_t loaded_count() const { return layer_states.size(); }

  private:
    std::vector<Archi_layer_state> layer_states;
};

struct layer_state_entry
{
    std::int16_t index = 0;
    std::uint16_t flags = 0;
};

// How the project's layers are set: the current layer combination, or every layer's flags. A task
// records it, shows and unlocks what it needs, and puts the recorded state back.
class layer_state_snapshot
{
  public:
    // Both record at once.
    layer_state_snapshot();
    explicit layer_state_snapshot(bool restore_on_destroy);
    ~layer_state_snapshot();
    layer_state_snapshot(const layer_state_snapshot&) = delete;
    layer_state_snapshot& operator=(const layer_state_snapshot&) = delete;

    // With a layer combination current, records only the combination; otherwise every layer's
    // index and flags. Always true.
    bool record();
    // Makes the recorded combination current again, or gives every recorded layer whose flags
    // changed its recorded flags back; false at the first change the host refuses.
    bool restore();
    // Shows and unlocks every layer of the project.
    void show_and_unlock_all_layers();

    const std::vector<layer_state_entry>& get_entries() const { return entries; }
    std::int16_t get_layer_combination() const { return layer_combination; }

  private:
    std::vector<layer_state_entry> entries;
    bool restore_on_destroy = false;
    std::int16_t layer_combination = 0;
};
} // namespace Archi_frame
