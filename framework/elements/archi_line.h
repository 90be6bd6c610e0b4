#pragma once
// The wrapper of the host's lines: two points, two pens and a line type; its length and midpoint,
// its line type's attribute, and the dimension point of one of its special points.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_dimension_point;

class Archi_line : public Archi_record_element<host_line_record>
{
  public:
    // From the host's default settings of lines.
    Archi_line();
    Archi_line(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_line(const Archi_line& other) = default;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_line* cast(Archi_element* element) { return dynamic_cast<Archi_line*>(element); }

    std::int16_t get_line_type_index() override { return record.line_type; }
    bool get_length(double& value) override;
    bool get_centre(Archi_point& centre) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;

    // ---- single fields
    virtual void set_line_type_1(const Archi_attribute* attribute) { set_line_type(attribute); }
    virtual void set_pen_2(const Archi_attribute* attribute) { set_fields(attribute, {&record.pen_2}); }
    virtual void set_pen_1(const Archi_attribute* attribute) { set_fields(attribute, {&record.pen}); }

    // The line type's attribute from the project's attribute cache (owned by it); null when the
    // project has no such line type. Its name, or an empty text.
    Archi_attribute* get_line_type_attribute();
    std::string get_line_type_name();
    // The dimension point of the line's special point `point_index`, at the plan position the host
    // gives for it; false (the point unchanged) when the host cannot resolve it.
    bool get_dimension_point(std::int32_t point_index, Archi_dimension_point& point);
};

void register_line_creators(element_factory_map& factory);
} // namespace Archi_frame
