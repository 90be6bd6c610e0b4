#pragma once
// The wrappers of the host's arcs: a circular arc (ratio exactly 1) and an elliptic arc (any other
// ratio) share one record of centre, radius, ratio, angles, two pens, line type and short text.
#include <cstdint>
#include <string>

#include "framework/elements/archi_curve_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_arc : public Archi_curve_element<host_arc_record>
{
  public:
    // From the host's default settings of arcs, kept as they are.
    Archi_arc();
    // The element part of the type only; the record stays zeroed.
    explicit Archi_arc(std::int32_t type_id);
    Archi_arc(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The host's arc defaults with the geometry, line type and flag of the description; an arc
    // whatever ratio the description carries.
    explicit Archi_arc(const host_arc_description& description);
    Archi_arc(const Archi_arc& other) = default;

    // The factory's creator for type 21: an arc for ratio 1.0, an elliptic arc for any other.
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    bool uses_pen(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;

    // ---- single fields
    virtual void set_line_type_1(const Archi_attribute* attribute) { set_line_type(attribute); }
    virtual void set_pen_2(const Archi_attribute* attribute) { set_fields(attribute, {&record.pen_2}); }
    virtual void set_pen_1(const Archi_attribute* attribute) { set_fields(attribute, {&record.pen}); }
};

class Archi_ellipse_arc : public Archi_arc
{
  public:
    Archi_ellipse_arc() : Archi_arc(HOST_TYPE_ARC) {}
    Archi_ellipse_arc(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
        : Archi_arc(record, drawing, neig)
    {
    }
    Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;

    bool get_width(double& value) override { return elliptic_width(value); }
};

void register_arc_creators(element_factory_map& factory);
} // namespace Archi_frame
