#pragma once
// The project's attributes (pens, layers, line types, fills, composites, materials, cities, layer
// combinations, zone categories, fonts) as one database walked by type and index: searches by name
// and index, the wrapper object of an attribute, storing attributes, showing and unlocking layers.
#include <cstdint>
#include <map>
#include <string>

#include "framework/model/archi_database.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
class Archi_attribute;
class Archi_layer;
class Archi_specification;

using attribute_creator = Archi_attribute* (*)(const host_attribute_record& record,
                                               Archi_specification* owner);

class Archi_specification : public Archi_database
{
  public:
    // Stands on the first attribute of type 1 afterwards.
    explicit Archi_specification(project_services* owner);
    // No owner and no walk.
    Archi_specification();
    Archi_specification(const Archi_specification&) = delete;
    Archi_specification& operator=(const Archi_specification&) = delete;
    virtual ~Archi_specification();

    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // Type 0: the type filter. Names are cut to 255 characters.
    virtual bool find_by_name(const std::string& name, std::int32_t type, host_attribute_record& record);
    virtual bool seek_by_name(const std::string& name, std::int32_t type);
    virtual bool seek_by_index(std::int16_t index, std::int32_t type);
    // The one place where an attribute becomes current; the walks then stay within its type.
    virtual bool read(host_attribute_record& record);
    // New wrappers owned by the caller; null for types without one.
    virtual Archi_attribute* make_attribute(std::int16_t index, std::int32_t type);
    virtual Archi_attribute* make_current_attribute();
    // Creates the attribute when the record's index is 0, else changes it.
    virtual bool store(host_attribute_record& record, host_attribute_defs* definitions);
    virtual bool set_type(std::int32_t type);
    virtual bool read_record(host_attribute_record& record);
    virtual bool show_and_unlock_layer(std::int16_t index);
    virtual bool show_and_unlock(Archi_layer* layer);
    virtual bool show_layer(std::int16_t index);
    virtual bool show(Archi_layer* layer);

    bool reset_all_layer_flags();

    static std::int32_t next_type(std::int32_t type) { return type >= 14 ? 0 : type + 1; }
    static std::int32_t previous_type(std::int32_t type) { return type <= 0 ? 14 : type - 1; }
    static const std::map<std::int32_t, attribute_creator>& wrapper_registry();

    const host_attribute_record& get_current() const { return current; }
    std::int32_t get_current_type() const { return current_type; }
    std::int32_t get_current_index() const { return current_index; }
    std::int32_t get_type_filter() const { return type_filter; }
    std::int16_t get_count() const { return count; }

  protected:
    // The host's number of attributes of the type; 0 when it cannot say.
    static std::int16_t count_of(std::int32_t type);

  private:
    bool walk(std::int32_t start, bool forward);
    void become_current(const host_attribute_record& record);

    host_attribute_record current{};
    std::int32_t current_type = 1;
    std::int32_t current_index = 0;
    std::int32_t type_filter = 0;
    std::int16_t count = 0;
};
} // namespace Archi_frame
