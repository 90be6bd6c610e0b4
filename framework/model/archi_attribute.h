#pragma once
// The base of the attribute wrappers (a copy of the host's attribute head with the steps that create,
// store and reload it), the holder of a wrapper's type-specific record, and the attribute-type names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "framework/model/type_name_entry.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
class Archi_specification;

// The attribute-type names of the framework's texts, ending with the row {0, ""}.
extern const type_name_entry attribute_type_table[];
// The id of the row whose name equals `name` ignoring case; 0 when none does.
std::int32_t attribute_type_id_from_name(const std::string& name);

class Archi_attribute
{
  public:
    explicit Archi_attribute(std::int32_t type_id);
    Archi_attribute(const host_attribute_record& record, Archi_specification* owner);
    Archi_attribute(const Archi_attribute& other) = default;
    Archi_attribute& operator=(const Archi_attribute&) = delete;

    // Writes the wrapper back: creates the attribute when its index is 0, else changes it.
    virtual bool store(Archi_specification* specification) = 0;
    virtual ~Archi_attribute();
    // The sign with which element records keep this attribute's index.
    virtual std::int32_t index_sign() const;
    // A new copy of the same class; null when it cannot be allocated.
    virtual Archi_attribute* clone() const = 0;
    // Reads the attribute again from the host; false (and unchanged) when it cannot be read.
    virtual bool reload() = 0;

    std::int32_t get_type_id() const { return head.type_id; }
    bool is_type(std::int32_t type_id) const { return head.type_id == type_id; }
    bool is_type_named(const std::string& name) const { return is_type(attribute_type_id_from_name(name)); }
    std::int16_t get_index() const { return head.index; }
    void set_index(std::int16_t index) { head.index = index; }
    std::uint16_t get_flags() const { return head.flags; }
    void set_flags(std::uint16_t flags);
    host_guid get_guid() const { return head.guid; }
    // The head's name (NUL-terminated within its 256 bytes).
    std::string get_head_name() const;
    // Keeps the first 31 characters.
    void set_name(const std::string& name);
    bool is_modified() const { return modified; }
    Archi_specification* get_owner() const { return owner; }
    const host_attribute_head& get_head() const { return head; }

    // Creates a new attribute of the record's type from the record's head alone; the record then
    // holds the host's new attribute. Uses nothing of this wrapper.
    bool create_in_host(host_attribute_record& record);
    // The common part of store: the head over the record's, written through the specification,
    // the head as the host left it taken back.
    bool store_record(host_attribute_record& record, Archi_specification* specification);
    // The common part of reload: the record filled with the attribute of this type and index.
    bool reload_record(host_attribute_record& record);

  protected:
    bool modified = false;
    host_attribute_head head{};
    Archi_specification* owner = nullptr;
    bool definitions_loaded = false;
};

// A wrapper of one attribute type that keeps the leading `Size` bytes of the host record.
template <typename Derived, std::int32_t TypeId, std::size_t Size>
class Archi_attribute_record : public Archi_attribute
{
  public:
    static constexpr std::int32_t host_type = TypeId;
    static constexpr std::size_t record_size = Size;

    Archi_attribute_record() : Archi_attribute(TypeId) {}
    Archi_attribute_record(const host_attribute_record& host_record, Archi_specification* owner)
        : Archi_attribute(host_record, owner)
    {
        std::memcpy(record, &host_record, Size);
    }
    Archi_attribute_record(const Archi_attribute_record& other) = default;

    // The creator the specification registers under the type.
    static Archi_attribute* new_from_record(const host_attribute_record& host_record,
                                            Archi_specification* owner)
    {
        return new (std::nothrow) Derived(host_record, owner);
    }

    bool store(Archi_specification* specification) override
    {
        host_attribute_record full{};
        std::memcpy(&full, record, Size);
        return store_record(full, specification);
    }
    Archi_attribute* clone() const override
    {
        return new (std::nothrow) Derived(static_cast<const Derived&>(*this));
    }
    bool reload() override
    {
        host_attribute_record full{};
        if (!reload_record(full))
            return false;
        std::memcpy(record, &full, Size);
        return true;
    }

    // The record as the host last delivered it.
    const std::uint8_t* get_record() const { return record; }

  protected:
    template <typename Layout> Layout& layout()
    {
        static_assert(sizeof(Layout) <= Size);
        return *reinterpret_cast<Layout*>(record);
    }
    template <typename Layout> const Layout& layout() const
    {
        static_assert(sizeof(Layout) <= Size);
        return *reinterpret_cast<const Layout*>(record);
    }

    alignas(8) std::uint8_t record[Size] = {};
};
} // namespace Archi_frame
