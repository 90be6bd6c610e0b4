#pragma once
// A hatch: a filled polygon with holes kept in its memo, its pens, fill and line type, the
// geometric answers of its polygon, the normal across its direction, the host's plan coordinate
// of one of its vertices, and the cutter that splits it into new hatches.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/geometry/archi_poly_cutter.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_hatch : public Archi_memo_element<host_hatch_record>, public Archi_polygon_memo
{
  public:
    // A new hatch from the host's default settings of hatches.
    Archi_hatch();
    Archi_hatch(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The polygon is copied; the copy of a hatch in the host reads its own on first use.
    Archi_hatch(const Archi_hatch& other);
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_hatch* cast(Archi_element* element) { return dynamic_cast<Archi_hatch*>(element); }

    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    bool get_polygon(Archi_poly_collection& polygons) override;
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    Archi_hatch_cutter* make_cutter() override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    bool uses_fill(const Archi_attribute* attribute) override;
    bool uses_composite(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    void set_fill(const Archi_attribute* attribute) override;
    void set_composite(const Archi_attribute* attribute) override;
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_fill_1(const Archi_attribute* attribute);
    virtual void set_composite_1(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);

    // The fill attribute's name, or an empty text.
    std::string get_fill_name();
    // The host's plan coordinate of vertex `vertex` as a dimension point; false, `point` unchanged,
    // when the host cannot resolve it.
    bool get_dimension_point(std::int32_t vertex, Archi_dimension_point& point) const;
    // The unit vector a quarter turn counter-clockwise from the hatch's own direction, else (and
    // for a direction of no length) the x axis.
    void get_normal(Archi_point& normal) const;

  protected:
    bool reload_rereads_memo() const override { return true; }
    bool memo_defaults() override { return has_polygon(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;

  private:
    // The bounding box of the polygon; false when there is none.
    bool polygon_box(Archi_rect& box);
};

// Cuts a hatch's polygon along the cutting path and makes each piece a new hatch (not in the host).
class Archi_hatch_cutter : public Archi_poly_cutter
{
  public:
    Archi_hatch_cutter() = default;
    // False, and no hatch kept, for an element that is not a hatch or a hatch without a polygon.
    bool set_element(Archi_element* element) override;
    // A new hatch of the piece owned by the caller, or null.
    Archi_element* make_piece(std::int32_t side, std::int32_t index) override;
    std::int32_t get_piece_count(std::int32_t side) override { return piece_count(side); }
    Archi_hatch* get_hatch() const { return hatch; }

  private:
    Archi_hatch* hatch = nullptr; // not owned
};

void register_hatch_creators(element_factory_map& factory);
} // namespace Archi_frame
