#pragma once
// What circles, ellipses, arcs and elliptic arcs share over their records: the centre, radius and
// ratio answers, the line type and the short text.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
// R holds pen, line_type, short_text, centre, radius and ratio.
template <class R> class Archi_curve_element : public Archi_record_element<R>
{
  public:
    std::int16_t get_line_type_index() override { return this->record.line_type; }
    // Twice the radius (for arcs the diameter of their circle, not the length along the arc).
    bool get_length(double& value) override
    {
        value = 2 * this->record.radius;
        return true;
    }
    bool get_width(double& value) override
    {
        value = 2 * this->record.radius;
        return true;
    }
    // The centre of the circle or ellipse, with z 0.
    bool get_centre(Archi_point& centre) override
    {
        centre = this->record.centre;
        return true;
    }
    std::string get_short_string() override { return record_steps::short_text(this->record.short_text); }
    void set_short_string(const std::string& text) override
    {
        record_steps::set_short_text(this->record.short_text, text);
        this->set_modified();
    }
    bool uses_line_type(const Archi_attribute* attribute) override
    {
        return this->uses_fields(attribute, {this->record.line_type});
    }
    void set_line_type(const Archi_attribute* attribute) override
    {
        this->set_fields(attribute, {&this->record.line_type});
    }

  protected:
    using Archi_record_element<R>::Archi_record_element;
    Archi_curve_element(const Archi_curve_element& other) = default;

    // The elliptic classes' width: twice the radius divided by the ratio (infinite for ratio 0).
    bool elliptic_width(double& value) const
    {
        value = 2 * this->record.radius / this->record.ratio;
        return true;
    }
};
} // namespace Archi_frame
