#pragma once
// Windows and doors: library-part elements placed in a wall. Where an opening sits in its wall and
// how it is oriented, its size, copying it into another wall, and the outline of the hole it cuts.
#include <cstdint>
#include <string>

#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/library/archi_lib_part.h"
#include "framework/model/element_factory.h"
#include "host/api_library.h"

namespace Archi_frame
{
class Archi_joinery : public Archi_lib_part
{
  public:
    Archi_joinery();
    explicit Archi_joinery(std::int32_t type_id);
    Archi_joinery(const host_element& full, std::int32_t library_index, Archi_drawing* drawing,
                  const host_neig* neig);
    Archi_joinery(const Archi_joinery& other);
    ~Archi_joinery() override;

    static Archi_joinery* cast(Archi_element* element) { return dynamic_cast<Archi_joinery*>(element); }

    virtual Archi_joinery* clone() const = 0;
    // A new opening in the wall of `wall_guid` (the null GUID: the wall of this one), copied from
    // this one; the caller owns the answer, null when a step fails.
    virtual Archi_element* copy_to_wall(const host_guid& wall_guid) = 0;
    virtual host_guid get_wall_guid() const = 0;
    virtual double& bottom_height() = 0;
    virtual double get_opening_width() const = 0;
    virtual double get_opening_height() const = 0;
    virtual double get_wall_position() const = 0;
    virtual std::uint8_t get_second_flag() const = 0;
    // The opening's centre in 3D, its wall's direction angle and its signed half extents; false
    // when the wall cannot be read or has no length.
    virtual bool get_placement(Archi_point& centre, double& angle, Archi_point& half_extents) = 0;
    virtual void set_second_flag(std::uint8_t flag) = 0;
    virtual std::uint8_t get_first_flag() const = 0;
    virtual void set_first_flag(std::uint8_t flag) = 0;
    virtual void set_wall_position(double value) = 0;
    virtual void set_bottom_height(double value) = 0;
    virtual double get_bottom_height() const = 0;
    virtual double get_extra_dimension() const = 0;
    virtual std::uint8_t is_first_flag_set() const = 0;
    virtual double get_optional_dimension_1() const = 0;
    virtual double get_optional_dimension_3() const = 0;
    virtual double get_optional_dimension_4() const = 0;
    virtual double get_optional_dimension_2() const = 0;

    // The outline of the hole the opening cuts, in the section plane of its wall, measured from the
    // base of the wall; made through a temporary wall that never stays in the project.
    Archi_poly_collection get_opening_outline();
};

// What windows and doors share: their record and the answers of every operation but the signs of
// the half extents.
class Archi_opening : public Archi_joinery
{
  public:
    using Archi_parameter_memo::get_length;
    using Archi_parameter_memo::set_line_type;
    using Archi_parameter_memo::set_pen;

    // ---- element operations
    bool store(const host_element* templ, host_element_memo* memo) override;
    bool create(Archi_drawing* drawing) override;
    bool reload() override;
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
    // The width and the height.
    bool get_length(double& value) override;
    bool get_height(double& value) override;
    // The point of the wall's reference line at the opening's wall position; z as given.
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    std::int32_t& library_index_ref() override { return record.library_index; }

    // ---- opening operations
    Archi_element* copy_to_wall(const host_guid& wall_guid) override;
    host_guid get_wall_guid() const override { return record.owner_wall; }
    double& bottom_height() override { return record.bottom_height; }
    double get_opening_width() const override { return record.width; }
    double get_opening_height() const override { return record.height; }
    double get_wall_position() const override { return record.wall_position; }
    std::uint8_t get_second_flag() const override { return record.second_flag; }
    bool get_placement(Archi_point& centre, double& angle, Archi_point& half_extents) override;
    void set_second_flag(std::uint8_t flag) override;
    std::uint8_t get_first_flag() const override { return record.first_flag; }
    void set_first_flag(std::uint8_t flag) override;
    void set_wall_position(double value) override { record.wall_position = value; }
    void set_bottom_height(double value) override { record.bottom_height = value; }
    double get_bottom_height() const override { return record.bottom_height; }
    double get_extra_dimension() const override { return record.extra_dimension; }
    std::uint8_t is_first_flag_set() const override { return record.first_flag; }
    double get_optional_dimension_1() const override { return optional(0); }
    double get_optional_dimension_3() const override { return optional(2); }
    double get_optional_dimension_4() const override { return optional(3); }
    double get_optional_dimension_2() const override { return optional(1); }

    // ---- single-field setters
    virtual void set_fill_1(const Archi_attribute* attribute);
    virtual void set_composite_1(const Archi_attribute* attribute);
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_material_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);

    // ---- record
    // The other's record over this one, the head from it; with `keep_library_index` this object's
    // library index stays.
    void assign_record(const Archi_opening& other, bool keep_library_index);
    void set_width(double value) { record.width = value; }
    void set_height(double value) { record.height = value; }
    const host_opening_record& get_record() const { return record; }

  protected:
    explicit Archi_opening(std::int32_t type_id);
    Archi_opening(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    Archi_opening(const Archi_opening& other);

    // The divisors of the half extents' x and y by the orientation flags.
    virtual double width_divisor() const = 0;
    virtual double thickness_divisor() const = 0;

    host_opening_record record{};

  private:
    double optional(std::size_t i) const { return record.optional_valid != 0 ? record.optional[i] : 0.0; }
    // Store step 1: the record and the given or own memo written to the host.
    bool write_record(const host_element* templ, host_element_memo* memo);
    // The record of the owner wall; false when it cannot be read.
    bool read_wall(host_wall_record& wall) const;
};

class Archi_window : public Archi_opening
{
  public:
    Archi_window();
    Archi_window(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    // Takes the source's loaded state together with its gables and parameters.
    Archi_window(const Archi_window& other);
    Archi_window& operator=(const Archi_window& other);
    ~Archi_window() override;

    static Archi_element* make_from_host(const host_element& full, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_element* create_from_lib_part(const host_libpart& libpart, std::int32_t variation);
    static Archi_window* cast(Archi_element* element) { return dynamic_cast<Archi_window*>(element); }

    Archi_joinery* clone() const override;

  protected:
    double width_divisor() const override;
    double thickness_divisor() const override;
};

class Archi_door : public Archi_opening
{
  public:
    Archi_door();
    Archi_door(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    Archi_door(const Archi_door& other);
    ~Archi_door() override;

    static Archi_element* make_from_host(const host_element& full, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_element* create_from_lib_part(const host_libpart& libpart, std::int32_t variation);
    static Archi_door* cast(Archi_element* element) { return dynamic_cast<Archi_door*>(element); }

    Archi_joinery* clone() const override;

  protected:
    double width_divisor() const override;
    double thickness_divisor() const override;
};

// The window and door creators for the element factory.
void register_joinery_creators(element_factory_map& factory);
} // namespace Archi_frame
