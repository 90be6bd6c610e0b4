#pragma once
// What the elements shaped by one polygon of their memo share (slabs, roofs, meshes): the polygon's
// answers (the polygon, its plan extents, its box's centre), the short text, the materials and the
// line type; and, for the plates (slabs and roofs), the four pens and the field that holds a fill
// or a negated composite, with the single-field setters.
#include <string>

#include "framework/elements/archi_polygon_answers.h"
#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
// R is the kind's record (with short_text, line_type and material_1 to material_3); Memo the memo
// part that holds the polygon (an Archi_polygon_memo).
template <class R, class Memo> class Archi_polygon_element : public Archi_memo_element<R>, public Memo
{
  public:
    using Memo::get_polygon;
    bool get_polygon(Archi_poly_collection& polygons) override
    {
        return polygon_answers::append(Memo::get_polygon(), polygons);
    }
    bool get_length(double& value) override { return polygon_answers::extent(Memo::get_polygon(), 0, value); }
    bool get_width(double& value) override { return polygon_answers::extent(Memo::get_polygon(), 1, value); }
    bool get_centre(Archi_point& centre) override
    {
        return polygon_answers::centre(Memo::get_polygon(), centre);
    }

    std::string get_short_string() override { return record_steps::short_text(this->record.short_text); }
    void set_short_string(const std::string& text) override
    {
        record_steps::set_short_text(this->record.short_text, text);
        this->set_modified();
    }

    bool uses_material(const Archi_attribute* attribute) override
    {
        return this->uses_fields(attribute,
                                 {this->record.material_1, this->record.material_2, this->record.material_3});
    }
    void set_material(const Archi_attribute* attribute) override
    {
        this->set_fields(attribute,
                         {&this->record.material_1, &this->record.material_2, &this->record.material_3});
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
    using Archi_memo_element<R>::Archi_memo_element;
    Archi_polygon_element(const Archi_polygon_element& other) = default;

    // The attribute's encoded value in one field of the record, then the element is modified.
    void set_field(const Archi_attribute* attribute, std::int16_t R::*field)
    {
        this->set_fields(attribute, {&(this->record.*field)});
    }
};

// A plate: pens 1 to 4 and a fill-or-composite field (a fill index, or a composite's negated one).
template <class R, class Memo> class Archi_plate_element : public Archi_polygon_element<R, Memo>
{
  public:
    // The fill or the composite, whichever the field names; the side is not used.
    Archi_attribute* get_fill_attribute(std::int32_t) override
    {
        return record_steps::fill_or_composite_attribute(this->record.fill_or_composite);
    }
    std::int16_t get_fill_index(std::int32_t) override { return this->record.fill_or_composite; }

    bool uses_pen(const Archi_attribute* attribute) override
    {
        return this->uses_fields(
            attribute, {this->record.pen_1, this->record.pen_2, this->record.pen_3, this->record.pen_4});
    }
    void set_pen(const Archi_attribute* attribute) override
    {
        this->set_fields(
            attribute, {&this->record.pen_1, &this->record.pen_2, &this->record.pen_3, &this->record.pen_4});
    }
    // Both compare the encoded value: a fill matches only as a fill, a composite only as one.
    bool uses_fill(const Archi_attribute* attribute) override
    {
        return this->uses_fields(attribute, {this->record.fill_or_composite});
    }
    bool uses_composite(const Archi_attribute* attribute) override { return uses_fill(attribute); }
    void set_fill(const Archi_attribute* attribute) override
    {
        this->set_fields(attribute, {&this->record.fill_or_composite});
    }
    void set_composite(const Archi_attribute* attribute) override { set_fill(attribute); }

    virtual void set_fill_1(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::fill_or_composite);
    }
    virtual void set_composite_1(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::fill_or_composite);
    }
    virtual void set_line_type_1(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::line_type);
    }
    virtual void set_material_1(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::material_1);
    }
    virtual void set_material_2(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::material_2);
    }
    virtual void set_material_3(const Archi_attribute* attribute)
    {
        this->set_field(attribute, &R::material_3);
    }
    virtual void set_pen_1(const Archi_attribute* attribute) { this->set_field(attribute, &R::pen_1); }
    virtual void set_pen_2(const Archi_attribute* attribute) { this->set_field(attribute, &R::pen_2); }
    virtual void set_pen_3(const Archi_attribute* attribute) { this->set_field(attribute, &R::pen_3); }
    virtual void set_pen_4(const Archi_attribute* attribute) { this->set_field(attribute, &R::pen_4); }

    // The name of the fill or composite; empty when there is none.
    std::string get_fill_name()
    {
        const Archi_attribute* fill = get_fill_attribute(0);
        return fill != nullptr ? fill->get_head_name() : std::string();
    }

  protected:
    using Archi_polygon_element<R, Memo>::Archi_polygon_element;
    Archi_plate_element(const Archi_plate_element& other) = default;
};
} // namespace Archi_frame
