#pragma once
// The wrapper of the host's object elements: a placed or new instance of a library part with its
// position, rotation, mirror flag, size factors, attribute fields and parameters; written back to the
// host with a memo built from its parameters, read again, and asked for its hotspots.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"
#include "framework/library/archi_lib_part.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_dimension_point;
class Archi_layer;

class Archi_object : public Archi_lib_part
{
  public:
    explicit Archi_object(const host_libpart& libpart);
    Archi_object(const host_element& record, Archi_drawing* owner, const host_neig* neig);
    // Takes the source's loaded flag.
    Archi_object(const Archi_object& other);
    // Parameters from the memo's parameter handle; loaded as that read answers.
    Archi_object(const host_element& record, const host_element_memo& memo, Archi_drawing* owner);
    Archi_object& operator=(const Archi_object&) = delete;
    ~Archi_object() override;

    // ---- creators (the caller owns the wrapper)
    static Archi_element* create_from_record(const host_element& record, Archi_drawing* owner,
                                             const host_neig* neig);
    static Archi_element* create_from_lib_part(const host_libpart& libpart, std::int32_t variation);
    static Archi_object* create_from_defaults(std::int32_t variation);
    static Archi_object* as_object(Archi_element* element) { return dynamic_cast<Archi_object*>(element); }

    using Archi_parameter_memo::get_length;
    using Archi_parameter_memo::set_line_type;
    using Archi_parameter_memo::set_pen;

    // ---- element operations
    bool store(const host_element* templ, host_element_memo* memo) override;
    bool create(Archi_drawing* drawing) override;
    bool reload() override;
    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    bool get_height(double& value) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_material(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    bool uses_fill(const Archi_attribute* attribute) override;
    bool uses_composite(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_material(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    void set_fill(const Archi_attribute* attribute) override;
    void set_composite(const Archi_attribute* attribute) override;
    std::int32_t& library_index_ref() override { return object().library_index; }

    virtual void set_material_attribute(const Archi_attribute* attribute);
    virtual void set_fill_attribute(const Archi_attribute* attribute);
    virtual void set_fill_attribute_2(const Archi_attribute* attribute);
    virtual void set_line_type_attribute(const Archi_attribute* attribute);
    virtual void set_pen_attribute(const Archi_attribute* attribute);
    virtual void set_pen_2_attribute(const Archi_attribute* attribute);
    virtual void set_pen_3_attribute(const Archi_attribute* attribute);
    virtual void set_pen_4_attribute(const Archi_attribute* attribute);

    // ---- writing to and reading from the host
    bool write_core(const host_element* mask, host_element_memo* memo);
    bool store_ext(const host_element* mask, host_element_memo* memo, bool follow_up);
    bool create_core(Archi_drawing* drawing);
    bool create_ext(Archi_drawing* drawing, bool follow_up);
    bool change_with_memo(Archi_drawing* drawing);
    bool store_as_default(Archi_drawing* drawing);
    bool save_as_lib_part_defaults(bool make_tool_default);
    bool copy_element_memo(host_element_memo& memo);
    bool replace_parameters(GSHandle handle);
    void set_record(const host_element& record);

    // ---- geometry and fields
    Archi_point get_position() const;
    double get_angle() const { return object().angle; }
    void set_angle(double angle);
    bool is_mirrored() const { return object().mirrored != 0; }
    void set_mirrored(bool mirrored);
    double get_x_scale() const { return object().x_scale; }
    bool x_scale_is_length();
    double get_x_length();
    Archi_point get_x_end();
    Archi_segment get_x_axis() { return Archi_segment(get_position(), get_x_end()); }
    double get_elevation(bool absolute);
    bool set_height(double height);
    bool move_to(const Archi_point& target);
    void set_layer_attribute(const Archi_attribute* layer);
    void set_position(Archi_point point);
    // The project's layer of that name, created in the host when there is none; null when it can
    // be neither found nor created. The caller owns the answer.
    static Archi_layer* find_or_create_layer(const std::string& name);
    const host_object_record& object_record() const { return object(); }

    // ---- hotspots (numbers from 1) of a placed object
    // False, the point untouched, when the host does not know the hotspot.
    bool get_hotspot(std::int32_t number, Archi_dimension_point& point);
    bool find_hotspot_left_bottom(Archi_point& out, std::int32_t limit);
    bool find_hotspot_left_top(Archi_point& out, std::int32_t limit);
    bool find_hotspot_right_bottom(Archi_point& out, std::int32_t limit);
    bool find_hotspot_right_top(Archi_point& out, std::int32_t limit);
    bool find_hotspot_top_left(Archi_point& out, std::int32_t limit);
    bool find_hotspot_top_right(Archi_point& out, std::int32_t limit);
    bool find_hotspot_bottom_left(Archi_point& out, std::int32_t limit);
    bool find_hotspot_bottom_right(Archi_point& out, std::int32_t limit);
    bool find_hotspot_nearest(const Archi_point& p, Archi_point& out, std::int32_t limit);
    bool find_hotspot_nearest_x(const Archi_point& p, Archi_point& out, std::int32_t limit);
    bool find_hotspot_nearest_y(const Archi_point& p, Archi_point& out, std::int32_t limit);
    Archi_rect get_hotspot_bounds(std::int32_t limit);
    Archi_point get_hotspot_centre(std::int32_t limit);

  private:
    host_object_record& object() { return *reinterpret_cast<host_object_record*>(record_bytes); }
    const host_object_record& object() const
    {
        return *reinterpret_cast<const host_object_record*>(record_bytes);
    }
    // The memo of the host calls: from the parameters, else the element's own; false when neither.
    bool build_memo(host_element_memo& memo);
    // A full record: the object part, zeros after it.
    host_element full_record() const;
    void take_back(const host_element& record);
    template <typename Better> bool find_hotspot(Archi_point& out, std::int32_t limit, Better better);

    // The first 328 bytes of the host record; the rest of the 2768-byte layout is never touched.
    alignas(8) std::uint8_t record_bytes[sizeof(host_object_record)] = {};
};

// The part of the host record an object keeps: every field it reads or writes lies inside it.
static_assert(HOST_OBJECT_RECORD_PART == 328);
static_assert(offsetof(host_object_record, position) + sizeof(host_object_record::position) <=
              HOST_OBJECT_RECORD_PART);
static_assert(offsetof(host_object_record, library_index) + sizeof(std::int32_t) <= HOST_OBJECT_RECORD_PART);

// The object class's creators for the element factory and the library-part creator registry.
void register_object_creators(element_factory_map& factory);
} // namespace Archi_frame
