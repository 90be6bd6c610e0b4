#pragma once
// Library-part definitions: one library part of the loaded libraries (its record, its details and
// its default parameters, loaded on demand), with its sections and its defaults, and the classes
// of the family that the library makes by the part's subtype.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/library/archi_parameter_memo.h"
#include "host/api_library.h"

namespace Archi_frame
{
class Archi_libpart_definition : public Archi_parameter_memo
{
  public:
    Archi_libpart_definition();
    explicit Archi_libpart_definition(std::int32_t library_index);
    explicit Archi_libpart_definition(const std::u16string& name);
    Archi_libpart_definition(const host_libpart& record, const host_libpart_details& details);
    Archi_libpart_definition(const Archi_libpart_definition& other);
    Archi_libpart_definition& operator=(const Archi_libpart_definition&) = delete;
    ~Archi_libpart_definition() override;

    void parameters_changed() override {}
    virtual double get_a();
    virtual double get_b();
    virtual bool reserved_query(void* argument);
    virtual Archi_libpart_definition* clone() const;

    bool ensure_loaded() override;
    bool load() override;
    bool reload_from_host() override;
    bool write_to_host_memo(host_element_memo& memo) override;

    std::int32_t get_libpart_index() const { return record.index; }
    bool is_bound() const { return record.index != 0; }
    bool is_missing() const { return record.missing_def != 0; }
    const host_libpart& get_record() const { return record; }
    const host_libpart_details& get_details() const { return details; }
    std::u16string get_document_name() const;
    std::u16string get_file_name() const;
    // The file the part was loaded from (the host's, not the caller's); null when it has none.
    const IO::Location* get_file_location() const { return record.location; }
    std::string get_own_unique_id() const;
    std::string get_parent_unique_id() const;

    bool load_from_handle(GSHandle handle);
    // The data of one section (the caller owns it); null on failure.
    GSHandle get_section(std::uint32_t section_type, std::int16_t sub_id);
    std::int32_t list_sections(std::vector<host_libpart_section>& sections);
    bool rewrite_section(std::uint32_t section_type, std::int16_t sub_id);
    // Writes the memo's parameters into the part as its new defaults.
    bool save_default_parameters(const host_element_memo& memo);
    bool save_parameters();
    // Makes this part the object tool's default.
    bool set_as_object_default(const host_element_memo& memo);

  protected:
    void bind(std::int32_t library_index);

    double a = 0.0;
    double b = 0.0;
    host_libpart record{};
    host_libpart_details details{};
};

class Archi_object_definition : public Archi_libpart_definition
{
  public:
    using Archi_libpart_definition::Archi_libpart_definition;
    // A copy starts not loaded, as every definition copy does.
    Archi_object_definition(const Archi_object_definition& other)
        : Archi_memo(), Archi_libpart_definition(other)
    {
    }
    Archi_libpart_definition* clone() const override { return new Archi_object_definition(*this); }
    virtual bool detail_flag() const { return details.detail_flag != 0; }
};

#define ARCHI_DEFINITION_CLASS(Name, Base)                                                                   \
    class Name : public Base                                                                                 \
    {                                                                                                        \
      public:                                                                                                \
        using Base::Base;                                                                                    \
        Name(const Name& other) : Archi_memo(), Base(other) {}                                               \
        Archi_libpart_definition* clone() const override { return new Name(*this); }                         \
    }

ARCHI_DEFINITION_CLASS(Archi_plan_sign_definition, Archi_object_definition);
ARCHI_DEFINITION_CLASS(Archi_property_definition, Archi_object_definition);
ARCHI_DEFINITION_CLASS(Archi_light_definition, Archi_object_definition);
ARCHI_DEFINITION_CLASS(Archi_label_definition, Archi_object_definition);
ARCHI_DEFINITION_CLASS(Archi_room_definition, Archi_object_definition);
ARCHI_DEFINITION_CLASS(Archi_joinery_definition, Archi_libpart_definition);
ARCHI_DEFINITION_CLASS(Archi_door_definition, Archi_joinery_definition);
ARCHI_DEFINITION_CLASS(Archi_window_definition, Archi_joinery_definition);
#undef ARCHI_DEFINITION_CLASS

// Macros have no sizes and no parameters of their own to load or write.
class Archi_macro_definition : public Archi_object_definition
{
  public:
    using Archi_object_definition::Archi_object_definition;
    Archi_macro_definition(const Archi_macro_definition& other) : Archi_memo(), Archi_object_definition(other)
    {
    }
    Archi_libpart_definition* clone() const override { return new Archi_macro_definition(*this); }
    double get_a() override { return 0.0; }
    double get_b() override { return 0.0; }
    bool ensure_loaded() override { return false; }
};

using definition_creator = Archi_libpart_definition* (*)(const host_libpart& record,
                                                         const host_libpart_details& details);
} // namespace Archi_frame
