#pragma once
// The project-data store: a tree of named, typed items addressed by backslash key paths, kept in
// the project as the add-on's module-data block with the empty name, and the counted references
// through which it is handed out. The last release of a changed store writes it back.
//
// Paths split at their first backslash into a head and the rest; a path whose only backslash is
// its last character is the single component before it. Names compare exactly, byte for byte.
#include <cstdint>
#include <string>

#include "framework/io/project_data_item.h"
#include "host/api.h"

namespace Archi_frame
{
class memory_stream;
class project_data_query;

// What reading the stored block came to.
enum class project_data_load_result
{
    loaded,        // the block was read whole
    no_block,      // the host has no block, or could not deliver it
    other_version, // the block carries another data version; it was not read
    damaged        // the block does not hold what the writer makes; nothing of it was stored
};

class project_data_store
{
  public:
    // An empty store writing blocks of the given data version; one that is not stored in the project
    // never reads or writes module data.
    project_data_store(std::int32_t data_version, bool stored_in_project);
    ~project_data_store();
    project_data_store(const project_data_store&) = delete;
    project_data_store& operator=(const project_data_store&) = delete;

    // ---- lookups and changes on any item list (none gives none, or changes nothing)
    static project_data_item* find_item_in_list(const project_data_item_list* list, const std::string& path);
    // Matches an item whose list name equals the component, or else whose name does.
    static project_data_item* find_item_by_list_name_in_list(const project_data_item_list* list,
                                                             const std::string& path);
    // The first item of that name that is not a Vector, anywhere below, depth first.
    static project_data_item* find_item_deep(const project_data_item_list* list, const std::string& name);
    // Creates the Vectors on the way and sets or appends the leaf; always true.
    static bool set_value_at_path(project_data_item_list* list, const std::string& path, std::int32_t kind,
                                  const std::string& type_name, const std::string& list_name,
                                  bool limit_to_list, bool locked, const std::string& text, double value,
                                  const std::string& unit, const std::string& minimum,
                                  const std::string& maximum, bool null);
    // Assigns the item over the leaf, or appends a copy under the item's own name; false for no item.
    static bool put_item_at_path(project_data_item_list* list, const std::string& path,
                                 const project_data_item* item);
    // True when at least one item was removed.
    static bool remove_at_path(project_data_item_list* list, const std::string& path);

    // ---- the store's own items
    std::int32_t item_count() const { return items.count(); }
    const project_data_item_list& get_items() const { return items; }
    // For the list operations on the top level; changes made so do not mark the store changed.
    project_data_item_list& get_items() { return items; }
    project_data_item* find_item(const std::string& path) const { return find_item_in_list(&items, path); }
    project_data_item* find_item_by_list_name(const std::string& path) const
    {
        return find_item_by_list_name_in_list(&items, path);
    }
    // The setters take a path of any depth and mark the store changed.
    void set_text_item(const std::string& path, const std::string& text, const std::string& type_name,
                       const std::string& list_name, bool limit_to_list, bool locked, std::int32_t kind,
                       bool null);
    void set_number_item(const std::string& path, std::int32_t value, const std::string& type_name,
                         const std::string& list_name, bool limit_to_list, bool locked,
                         const std::string& unit, const std::string& minimum, const std::string& maximum,
                         bool null);
    void set_decimal_item(const std::string& path, double value, const std::string& type_name,
                          const std::string& list_name, bool limit_to_list, bool locked,
                          const std::string& unit, const std::string& minimum, const std::string& maximum,
                          bool null);
    // The items become a copy of the list (empty for none); the changed flag is left alone.
    void assign_items(const project_data_item_list* list);

    // ---- the stored block
    // Reads the block into the store. A damaged block stores nothing.
    project_data_load_result load();
    // Writes the items as the block and stores it; clears the changed flag on success.
    void save();
    // Reads a block's data, numbers in the byte order the sign names, into the store: all of it, or
    // nothing when it is damaged. True when it was read whole.
    bool read_block(GSConstHandle data, std::int32_t platform_sign);
    // The item count and records of a list, as the block holds them, and one item's record with
    // everything below it. Any nesting depth is written; the stack does not grow with it.
    static memory_stream& write_items(const project_data_item_list* list, memory_stream& stream);
    static memory_stream& write_item(const project_data_item& item, memory_stream& stream);

    // ---- queries
    void query_attribute(project_data_query& query, const project_data_item& item) const;
    void append_item_value(project_data_query& query, const project_data_item& item, bool top_level) const;

    // ---- state
    std::uint32_t get_reference_count() const { return reference_count; }
    bool is_changed() const { return changed; }
    bool is_stored_in_project() const { return stored_in_project; }
    bool is_read_only() const { return read_only; }
    void set_read_only(bool value) { read_only = value; }
    std::int32_t get_data_version() const { return record.data_version; }
    const host_module_data& get_record() const { return record; }

  private:
    friend class project_data_ref;
    class block_reader;

    // The item count and every record below it, of any nesting depth, each stored by its path; with
    // `apply` clear it only checks them. False when the block ends early or holds a record the
    // writer never makes.
    bool read_items(block_reader& in, bool apply);
    void set_value(const std::string& path, std::int32_t kind, const std::string& type_name,
                   const std::string& list_name, bool limit_to_list, bool locked, const std::string& text,
                   double value, const std::string& unit, const std::string& minimum,
                   const std::string& maximum, bool null);

    std::uint32_t reference_count = 0;
    bool changed = false;
    bool stored_in_project;
    bool read_only = false;
    host_module_data record{};
    project_data_item_list items;
};

// A counted reference to a store. Releasing the last one writes a changed store back, unless it is
// read-only. A reference never deletes the store, and must not outlive it.
class project_data_ref
{
  public:
    project_data_ref() = default;
    explicit project_data_ref(project_data_store* store);
    project_data_ref(const project_data_ref& other);
    project_data_ref& operator=(const project_data_ref& other);
    project_data_ref(project_data_ref&& other) noexcept;
    project_data_ref& operator=(project_data_ref&& other) noexcept;
    // Releases a reference still held.
    ~project_data_ref();

    // Gives up the reference; later calls do nothing.
    void release();

    project_data_store* get() const { return store; }
    project_data_store* operator->() const { return store; }
    explicit operator bool() const { return store != nullptr; }

  private:
    project_data_store* store = nullptr;
};
} // namespace Archi_frame
