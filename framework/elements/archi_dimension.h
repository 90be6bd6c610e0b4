#pragma once
// Dimensions of the four kinds on one abstract base: linear dimensions (type 11) with their
// dimension points in the memo, radial (12), level (13) and angle (14) dimensions; pens, the linear
// dimension's font, and the points a linear dimension is given.
#include <cstdint>
#include <vector>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_point;

class Archi_dimension_base : public Archi_element
{
  public:
    Archi_dimension_base() : Archi_element(0) {}
    explicit Archi_dimension_base(std::int32_t type_id) : Archi_element(type_id) {}
    Archi_dimension_base(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
        : Archi_element(record, drawing, neig)
    {
    }
    Archi_dimension_base(const Archi_dimension_base& other) = default;
    ~Archi_dimension_base() override;
};

class Archi_dimension : public Archi_memo_element<host_dimension_record, Archi_dimension_base>,
                        public Archi_dimension_memo
{
    using record_base = Archi_memo_element<host_dimension_record, Archi_dimension_base>;

  public:
    // From the host's default settings of linear dimensions.
    Archi_dimension();
    Archi_dimension(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // Carries a copy of the points, marked not loaded.
    Archi_dimension(const Archi_dimension& other);
    Archi_dimension& operator=(const Archi_dimension&) = delete;
    ~Archi_dimension() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    using record_base::write_to_host_memo;

    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_font(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_font(const Archi_attribute* attribute) override;

    virtual void set_font_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);

    // A new dimension point at the point's x and y, with the dimension's new-point setting and value.
    bool add_point(const Archi_point& point);
    // A new dimension point with the given one's reference, location and second coordinate, and the
    // dimension's new-point setting and value.
    bool add_point(const Archi_dimension_point& point);
    // One add_point per entry in order; false at the first that fails (the rest is not added).
    bool add_points(const std::vector<Archi_point>& points);
    bool add_points(const std::vector<Archi_dimension_point>& points);
    // Empties the list, then add_points.
    bool replace_points(const std::vector<Archi_point>& points);
    bool replace_points(const std::vector<Archi_dimension_point>& points);
    // The record and the points as the host's default settings of linear dimensions.
    bool store_as_default(Archi_drawing* drawing = nullptr);

  protected:
    bool memo_defaults() override { return has_points(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
    bool reload_rereads_memo() const override { return true; }

  private:
    bool append(host_dimension_point point);
};

// Radial and angle dimensions: three pens after the head, no memo.
template <class R> class Archi_three_pen_dimension : public Archi_record_element<R, Archi_dimension_base>
{
    using record_base = Archi_record_element<R, Archi_dimension_base>;

  public:
    bool uses_pen(const Archi_attribute* attribute) override
    {
        return record_base::uses_fields(attribute,
                                        {this->record.pen_1, this->record.pen_2, this->record.pen_3});
    }
    void set_pen(const Archi_attribute* attribute) override
    {
        this->set_fields(attribute, {&this->record.pen_1, &this->record.pen_2, &this->record.pen_3});
    }
    virtual void set_pen_1(const Archi_attribute* attribute)
    {
        this->set_fields(attribute, {&this->record.pen_1});
    }
    virtual void set_pen_2(const Archi_attribute* attribute)
    {
        this->set_fields(attribute, {&this->record.pen_2});
    }
    virtual void set_pen_3(const Archi_attribute* attribute)
    {
        this->set_fields(attribute, {&this->record.pen_3});
    }

  protected:
    // The type id alone: no defaults are read.
    explicit Archi_three_pen_dimension(std::int32_t type_id) : record_base(type_id, false) {}
    Archi_three_pen_dimension(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
        : record_base(record, drawing, neig)
    {
    }
    Archi_three_pen_dimension(const Archi_three_pen_dimension& other) = default;
};

class Archi_dimension_radial : public Archi_three_pen_dimension<host_radial_dimension_record>
{
  public:
    Archi_dimension_radial();
    Archi_dimension_radial(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_dimension_radial(const Archi_dimension_radial& other) = default;
    ~Archi_dimension_radial() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
};

class Archi_dimension_level : public Archi_record_element<host_level_dimension_record, Archi_dimension_base>
{
  public:
    // The type id alone: no defaults are read.
    Archi_dimension_level();
    Archi_dimension_level(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_dimension_level(const Archi_dimension_level& other) = default;
    ~Archi_dimension_level() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    bool uses_pen(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
};

class Archi_dimension_angle : public Archi_three_pen_dimension<host_angle_dimension_record>
{
  public:
    Archi_dimension_angle();
    Archi_dimension_angle(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_dimension_angle(const Archi_dimension_angle& other) = default;
    ~Archi_dimension_angle() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
};

// Types 11 to 14.
void register_dimension_creators(element_factory_map& factory);
} // namespace Archi_frame
