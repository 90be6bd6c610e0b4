#pragma once
// The base of every element wrapper: a copy of one host element's head, the drawing it came from,
// the default answers of the virtual questions, and the host steps every wrapper shares (store,
// create, change, reload, remove, Teamwork, memo, user data, observers, lock, edit, components,
// layer checks).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/geometry/archi_3d_description.h"
#include "framework/model/element_types.h"
#include "host/api.h"
#include "host/api_elements.h"

namespace Archi_frame
{
class Archi_attribute;
class Archi_drawing;
class Archi_hatch_cutter;
class Archi_point;
class Archi_poly_collection;
class Archi_rect;
class element_event;
class memory_stream;

// The host neighbour id of an element type's main part; 0 for types without one.
std::int32_t neig_id_of_type(std::int32_t type_id);
// The element type the host gives for a neighbour id ('NTOE'); 0 when the host call fails.
std::int32_t element_type_of_neig_id(std::int32_t neig_id);

// The add-on's user data of an element, as handed to the host (24 bytes). The record never frees
// its data handle: the caller that obtained it does.
class element_user_data
{
  public:
    explicit element_user_data(std::int16_t version = 0);
    element_user_data(const element_user_data& other) = default;
    element_user_data& operator=(const element_user_data& other) = default;
    void assign(const element_user_data& other) { *this = other; }

    void set_version(std::int16_t value) { record.version = value; }
    std::int16_t get_version() const { return record.version; }
    std::uint16_t get_platform_sign() const { return record.platform_sign; }
    void set_flags(std::int32_t value) { record.flags = value; }
    std::int32_t get_flags() const { return record.flags; }
    GSHandle get_data() const { return record.data; }
    // Reallocates the record's handle to `size` bytes (allocating one when there is none) and copies
    // that many bytes from `source`; false when the memory manager refuses.
    bool set_data(GSConstHandle source, std::int64_t size);
    bool set_data_from_stream(const memory_stream& stream);

    host_user_data& host_record() { return record; }
    const host_user_data& host_record() const { return record; }

  private:
    host_user_data record{};
};

class Archi_element
{
  public:
    Archi_element();
    // The constructor of the factory's creators: the head of the record, the drawing, a copy of
    // the neighbour record when one is given; not modified.
    Archi_element(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // A new element of the type, not in the host yet.
    explicit Archi_element(std::int32_t type_id);
    Archi_element(const Archi_element& other);
    Archi_element& operator=(const Archi_element& other);

    // ---- virtual operations, in their fixed order
    virtual bool store(const host_element* templ, host_element_memo* memo) = 0;
    virtual bool create(Archi_drawing* drawing) = 0;
    virtual ~Archi_element();
    virtual bool reload() = 0;
    virtual bool find_in_host();
    virtual bool remove();
    virtual bool release();
    virtual bool reserve(host_element_conflicts& conflicts);
    virtual bool uses_attribute(const Archi_attribute* attribute);
    virtual void set_attribute(const Archi_attribute* attribute);
    virtual void set_modified();
    virtual Archi_attribute* get_fill_attribute(std::int32_t side);
    virtual std::int16_t get_fill_index(std::int32_t side);
    virtual std::int16_t get_line_type_index();
    virtual bool get_polygon(Archi_poly_collection& polygons);
    virtual bool get_extra_value(double& value);
    virtual bool get_length(double& value);
    virtual bool get_width(double& value);
    virtual bool get_height(double& value);
    virtual bool get_outline(Archi_rect& box);
    virtual bool get_centre(Archi_point& centre);
    virtual std::string get_short_string();
    virtual void set_short_string(const std::string& text);
    virtual void* reserved();
    virtual Archi_hatch_cutter* make_cutter();
    virtual void assign_layer(const Archi_attribute* attribute);
    virtual bool uses_zone_category(const Archi_attribute* attribute);
    virtual bool uses_pen(const Archi_attribute* attribute);
    virtual bool uses_material(const Archi_attribute* attribute);
    virtual bool uses_line_type(const Archi_attribute* attribute);
    virtual bool uses_layer_combination(const Archi_attribute* attribute);
    virtual bool uses_font(const Archi_attribute* attribute);
    virtual bool uses_fill(const Archi_attribute* attribute);
    virtual bool uses_composite(const Archi_attribute* attribute);
    virtual bool uses_city(const Archi_attribute* attribute);
    virtual bool uses_layer(const Archi_attribute* attribute);
    virtual void set_zone_category(const Archi_attribute* attribute);
    virtual void set_pen(const Archi_attribute* attribute);
    virtual void set_material(const Archi_attribute* attribute);
    virtual void set_line_type(const Archi_attribute* attribute);
    virtual void set_layer_combination(const Archi_attribute* attribute);
    virtual void set_font(const Archi_attribute* attribute);
    virtual void set_fill(const Archi_attribute* attribute);
    virtual void set_composite(const Archi_attribute* attribute);
    virtual void set_city(const Archi_attribute* attribute);
    virtual void set_layer(const Archi_attribute* attribute);

    // ---- accessors (none calls the host)
    void get_head(host_element_head& out) const { out = head; }
    const host_element_head& get_head() const { return head; }
    void set_head(const host_element_head& value) { head = value; }
    std::int32_t get_type_id() const { return head.type_id; }
    std::int32_t get_variation() const { return head.variation_id; }
    std::int32_t get_index() const { return head.index; }
    void get_guid(host_guid& out) const { out = head.guid; }
    host_guid get_guid() const { return head.guid; }
    std::int16_t get_floor_index() const { return head.story; }
    std::int16_t get_layer() const { return head.layer; }
    std::int16_t get_owner_user() const { return head.owner_user; }
    Archi_drawing* get_owner() const { return owner; }
    bool is_modified() const { return modified; }
    bool is_type(std::int32_t type_id) const { return head.type_id == type_id; }
    bool is_type_named(const std::string& name) const;
    void get_type_name(std::string& out) const;
    void set_layer(std::int16_t index);
    // Index 0 and the null GUID: the next store creates a new element.
    void clear_host_identity();
    // The neighbour record the host's selection and edit calls expect.
    void get_neig(host_neig& out) const;
    bool is_in_group() const;
    bool is_selected() const;
    const host_neig* get_stored_neig() const { return neig.get(); }
    // The element's 3D bodies, read from the host on the first call.
    Archi_3d_description& get_3d_description();

    // ---- host steps of the wrappers' store, create and reload (through the owner drawing)
    bool write_to_host(host_element& record, const host_element* templ, host_element_memo* memo);
    bool create_in_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing);
    bool change_in_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing);
    bool create_in_host_ext(host_element& record, host_element_memo* memo, Archi_drawing* drawing,
                            host_element* first_sub, host_element_memo* first_memo, host_element* second_sub,
                            host_element_memo* second_memo);
    bool store_as_default(host_element& record, host_element_memo* memo, Archi_drawing* drawing);
    // Reads the record again by type id and GUID; copies nothing into the wrapper.
    bool reload(host_element& record);
    bool load_defaults(host_element& record, std::int32_t type_id);
    bool get_memo(host_element_memo& memo) const;

    // ---- direct host calls
    void lock() const;
    void unlock() const;
    bool set_user_data(const element_user_data& data) const;
    bool get_user_data(element_user_data& data) const;
    bool clear_user_data() const;
    bool attach_observer(bool skip_when_observed) const;
    bool detach_observer() const;
    bool is_observed() const;
    bool apply_active_transformation(const element_event& event) const;
    bool edit(const host_edit_params& params) const;
    bool list_components(std::vector<element_component_record>& list) const;
    // 3 go on, 1 choose another layer, 2 cancel (asks the user through alerts).
    std::int16_t check_layer();

  protected:
    // An attribute's index as element records keep it (index times index sign, 16 bits).
    static std::int16_t signed_index(const Archi_attribute* attribute);
    static std::int32_t attribute_type(const Archi_attribute* attribute);
    Archi_drawing* resolve_owner(Archi_drawing* drawing);
    // Create and change share their steps: the head in, the host step, the head back.
    bool send_to_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing,
                      bool (Archi_drawing::*step)(host_element&, host_element_memo*));

    std::unique_ptr<host_neig> neig;
    host_element_head head{};
    Archi_drawing* owner = nullptr;
    Archi_3d_description description_3d; // a copy starts unloaded
    bool modified = true;
};
} // namespace Archi_frame
