#pragma once
// The project's attributes, stories and element groups in the stand-in's model: attribute records
// by type and index with their skins, layer entries, texture locations and user data, the current
// layer combination, the story table and the groups. Part of host_model (host/project.h); the interface
// operations in api_attributes.cpp and api_stories.cpp answer from it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api_attributes.h"
#include "host/elements.h"

namespace vqhost
{
struct attribute_entry
{
    host_attribute_record record{}; // the head's type and index always match the entry's place
    bool deleted = false;
    std::vector<host_skin_record> skins;         // composites
    std::vector<host_layer_entry> layer_entries; // layer combinations
    std::shared_ptr<IO::Location> texture;       // materials: what the record's texture field points to
    // The definitions request answers success without handing over a skin or entry handle.
    bool withhold_definitions = false;
    std::optional<stored_user_data> user_data;
};

// One skin or layer entry, as tests and sessions describe them.
struct skin_spec
{
    double thickness = 0;
    bool core = false;
};

class VQHOST_API attribute_store
{
  public:
    // Indexes of a type run from 1; entries[type][i] has index i + 1.
    std::map<std::int32_t, std::vector<attribute_entry>> entries;
    std::int16_t current_layer_combination = 0; // 'GCLC'; 0: none

    // Every interface call, in order: "get 2 3" (by index), "get 2 name" (by name), "count 2",
    // "create 2 4" (type and the new index, or 0 when refused), "modify 2 3", "dispose",
    // "definitions 5 1", "current_combination", "change_combination 2".
    std::vector<std::string> calls;
    // Scripted failures: a call whose key is listed answers the code and changes nothing. Keys are
    // the call's first word ("modify") or its first word with the type and index ("modify 2 3").
    std::map<std::string, GSErrCode> failures;

    void clear();
    // The entry of a type and index, deleted ones included; null when there is none.
    attribute_entry* find(std::int32_t type_id, std::int16_t index);
    const attribute_entry* find(std::int32_t type_id, std::int16_t index) const;
    std::int16_t count(std::int32_t type_id) const;

    // Appends a new attribute of the type and answers its index (a fresh GUID, the other fields 0).
    std::int16_t add(std::int32_t type_id, const std::string& name, std::uint16_t flags = 0);
    std::int16_t add_layer(const std::string& name, std::uint16_t flags = 0);
    std::int16_t add_composite(const std::string& name, const std::vector<skin_spec>& skins);
    std::int16_t add_layer_combination(const std::string& name, const std::vector<host_layer_entry>& entries);
    std::int16_t add_material(const std::string& name, double red, double green, double blue);
    // The material's texture file (the record's texture field points to it); an empty path: none.
    void set_texture(std::int16_t material_index, const std::string& path);
    // The index stays taken; reads of it answer HOST_ERR_DELETED.
    void remove(std::int32_t type_id, std::int16_t index);

    // Sets the composite's skins or the combination's entries, and the record's count to match.
    void set_skins(std::int16_t index, const std::vector<skin_spec>& skins);
    void set_layer_entries(std::int16_t index, const std::vector<host_layer_entry>& entries);

    // The head's flags of an attribute; 0xFFFF when it is missing.
    std::uint16_t flags_of(std::int32_t type_id, std::int16_t index) const;
};

struct story_entry_state
{
    std::int16_t index = 0;
    double level = 0;
    std::string name; // narrow, at most 47 characters travel in a story entry
};

struct VQHOST_API story_table
{
    std::vector<story_entry_state> stories; // by index, contiguous, ascending
    std::int16_t current = 0;
    std::vector<host_story_command> commands; // every 'CSTO' command received, in order
    std::int32_t reads = 0;                   // 'GSTO' requests answered

    // One story 0 named "Ground Floor" at level 0, current.
    void reset();
    // Stories first..first+n-1 with the given levels and names; `current` is set to `current_index`.
    void set(std::int16_t first, const std::vector<std::pair<double, std::string>>& levels_and_names,
             std::int16_t current_index);
    story_entry_state* find(std::int16_t index);
};
struct group_entry
{
    host_guid guid{};
    std::vector<host_guid> members; // element GUIDs, in order
    std::optional<stored_user_data> user_data;
};

struct VQHOST_API group_store
{
    std::vector<group_entry> groups; // in the order they were made
    // Every call, in order: "create <guid>" (or "create refused"), "delete <guid>", "items <guid>",
    // "of_element <guid>".
    std::vector<std::string> calls;
    // Scripted failures by the call's first word, as for the attributes.
    std::map<std::string, GSErrCode> failures;

    void clear();
    group_entry* find(const host_guid& guid);
};
} // namespace vqhost
