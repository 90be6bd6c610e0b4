#pragma once
// The wrappers of the host's circles: a circle (ratio exactly 1) and an ellipse (any other ratio)
// share one record of centre, radius, ratio, pen, line type and short text.
#include <cstdint>
#include <string>

#include "framework/elements/archi_curve_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_point;

class Archi_circle : public Archi_curve_element<host_circle_record>
{
  public:
    // From the host's default settings of circles, then centred at the origin with radius 0.
    Archi_circle();
    // A circle of its own, no defaults read (z of the centre ignored).
    Archi_circle(Archi_point centre, double radius);
    // The element part of the type only; the record stays zeroed.
    explicit Archi_circle(std::int32_t type_id);
    Archi_circle(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_circle(const Archi_circle& other) = default;

    // The factory's creator for type 22: a circle for ratio 1.0, an ellipse for any other.
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    bool uses_pen(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;

    // ---- single fields
    virtual void set_line_type_1(const Archi_attribute* attribute) { set_line_type(attribute); }
    virtual void set_pen_1(const Archi_attribute* attribute) { set_pen(attribute); }

    // The record only: neither marks the element modified.
    void set_radius(double radius) { record.radius = radius; }
    void set_centre(Archi_point centre);
};

class Archi_ellipse : public Archi_circle
{
  public:
    Archi_ellipse() : Archi_circle(HOST_TYPE_CIRCLE) {}
    Archi_ellipse(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
        : Archi_circle(record, drawing, neig)
    {
    }
    Archi_ellipse(const Archi_ellipse& other) = default;

    bool get_width(double& value) override { return elliptic_width(value); }
};

void register_circle_creators(element_factory_map& factory);
} // namespace Archi_frame
