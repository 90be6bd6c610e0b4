#pragma once
// Walls: the wrapper of a host wall with its gable list, the geometry of its reference line, faces
// and plan outline, its centre line, centre vector and sections, the unrolled centre plan, and the
// duplication of a wall in the host with or without its windows and doors.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/geometry/archi_path_edge.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_segment.h"
#include "framework/library/archi_gable_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_wall : public Archi_memo_element<host_wall_record>, public Archi_gable_memo
{
  public:
    // From the wall tool's default settings.
    Archi_wall();
    Archi_wall(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    // The gable list starts empty and not loaded: the copy reads it from the host by the shared GUID.
    Archi_wall(const Archi_wall& other);
    ~Archi_wall() override;

    // The creator of type 1: the wall kind chooses the class; null for another type or kind.
    static Archi_element* make_from_host(const host_element& full, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_wall* as_wall(Archi_element* element) { return dynamic_cast<Archi_wall*>(element); }

    // ---- element operations
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    bool uses_material(const Archi_attribute* attribute) override;
    bool uses_fill(const Archi_attribute* attribute) override;
    bool uses_composite(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    void set_material(const Archi_attribute* attribute) override;
    void set_fill(const Archi_attribute* attribute) override;
    void set_composite(const Archi_attribute* attribute) override;
    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    // The section of the wall's 3D model by the vertical plane through its reference line.
    bool get_polygon(Archi_poly_collection& polygons) override;
    // The chord, also for a curved wall.
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    bool get_height(double& value) override;
    // The box of the reference line raised by the height and widened across by the offsets; the
    // thickness is not part of it.
    bool get_outline(Archi_rect& box) override;
    // x and y: the chord's midpoint; z as given.
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;

    // ---- own virtual operations
    // A new wall in the host with its openings, its begin point moved to `at` (the caller owns
    // it); null, and nothing left in the host, when a step fails.
    virtual Archi_wall* duplicate_at(const Archi_point& at);
    virtual double get_end_offset();
    virtual void set_fill_1(const Archi_attribute* attribute);
    virtual void set_composite_1(const Archi_attribute* attribute);
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_material_1(const Archi_attribute* attribute);
    virtual void set_material_2(const Archi_attribute* attribute);
    virtual void set_material_3(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);

    // ---- record fields
    Archi_point get_begin() const { return Archi_point(record.begin, record.base_level); }
    Archi_point get_end() const { return Archi_point(record.end, record.base_level); }
    // x and y into the point, z into the base level; not modified.
    void set_begin(const Archi_point& point);
    void set_end(const Archi_point& point);
    double get_thickness() const { return record.thickness; }
    double get_end_thickness() const { return record.end_thickness; }
    double get_offset() const { return record.offset; }
    double get_height() const { return record.height; }
    double get_base_level() const { return record.base_level; }
    std::int32_t get_reference_line_position() const { return record.reference_line_position; }
    std::int32_t get_wall_kind() const { return record.geometry_kind; }
    double get_arc_angle() const { return record.arc_angle; }
    bool set_height(double value);
    void set_thickness(double value);
    void set_end_thickness(double value);
    void set_offset(double value);
    void set_fill_index(std::int16_t value);
    void set_material_1_index(std::int16_t value);
    void set_material_2_index(std::int16_t value);
    void set_material_3_index(std::int16_t value);
    bool get_opening_flag_1() const { return record.opening_flag_1 != 0; }
    bool get_opening_flag_2() const { return record.opening_flag_2 != 0; }
    void set_opening_flag_1(std::uint8_t value) { record.opening_flag_1 = value; }
    void set_opening_flag_2(std::uint8_t value) { record.opening_flag_2 = value; }

    // ---- plan geometry
    // Counter-clockwise from +x, in [0, 2pi).
    double get_direction_angle() const;
    void get_direction(Archi_point& out) const;
    void get_right_normal(Archi_point& out) const;
    // The direction in which the thickness is measured: the right normal, negated for reference
    // line positions 0 and 3.
    void get_side_normal(Archi_point& out) const;
    void get_face_normal_1(Archi_point& out) const;
    void get_face_normal_2(Archi_point& out) const;
    void get_segment(Archi_segment& out) const;
    void get_edge(Archi_path_edge& out) const;
    double get_radius(bool absolute) const;
    // The outline from the host (the caller owns it), or null.
    Archi_polygon* get_plan_polygon();
    bool get_opposite_line(Archi_segment& out);
    bool contains_point(const Archi_point& p, double margin, double half_width) const;
    // A new wall in the host (the caller owns it), with or without this wall's openings; null when a
    // step fails.
    Archi_wall* duplicate(bool with_openings);
    // Copies one window or door into the wall of `wall_guid`; true when a copy was made.
    bool copy_opening(const host_guid& wall_guid, const host_guid& opening_guid, std::int32_t type_id);
    std::string get_fill_name();
    double get_core_thickness();

    // ---- centre geometry and sections
    // The vector from the reference line to the middle of the thickness, or of the composite's core
    // with `core`; throws Archi_missing_attribute when the composite is missing.
    Archi_point& centre_vector(Archi_point& out, bool core);
    bool get_centre_line(Archi_segment& out, bool core);
    bool get_centre_edge(Archi_path_edge& out, bool core);
    bool get_centre_section(Archi_poly_collection& polygons, bool core);
    bool get_section_regions(Archi_poly_collection& polygons);
    // The wall's section without its openings.
    bool get_profile(Archi_polygon& out);
    // The wall's centre plane unrolled: one outline per body, x along the wall and y the height.
    // Throws Archi_exception when the project lacks a fill or two materials.
    Archi_poly_collection centre_plan(bool core, bool clear_opening_flags);

  protected:
    // A wall of the type, not in the host, with a zeroed record (the trapezoid and polygon walls).
    explicit Archi_wall(std::int32_t type_id);
    // A new object of this wall's own class copied from it.
    virtual Archi_wall* copy_wall() const;

    bool reload_rereads_memo() const override { return true; }
    bool memo_defaults() override { return Archi_gable_memo::load_defaults(); }
    bool read_memo_parts(const host_element_memo& memo) override { return read_from_host_memo(memo); }
    bool write_memo_parts(host_element_memo& memo) override { return write_gables_to_host_memo(memo); }

  private:
    // The thickness interval across the reference line along the side normal.
    void thickness_interval(double& a, double& b) const;
    // The middle of the interval, or of the composite's core; false when `core` asks for a composite
    // the project does not have.
    bool middle(bool core, double& m);
    Archi_wall* duplicate_moved(bool with_openings, const Archi_point* at);
    bool copy_openings_into(const host_guid& wall_guid);
};

// The wall creator for the element factory.
void register_wall_creators(element_factory_map& factory);
} // namespace Archi_frame
