#pragma once
// The wrapper of a host slab: its record (pens, line type, fill or composite, materials, height,
// text, pattern direction, polygon counts) and its outline polygon in the memo.
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_slab : public Archi_memo_element<host_slab_record>, public Archi_polygon_memo
{
  public:
    // From the slab tool's default settings, not in the host.
    Archi_slab();
    Archi_slab(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The record and its polygon from the host memo, which stays the caller's.
    Archi_slab(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing);
    Archi_slab(const Archi_slab& other) = default;
    Archi_slab& operator=(const Archi_slab&) = delete;
    ~Archi_slab() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    using Archi_polygon_memo::get_polygon;
    bool get_polygon(Archi_poly_collection& polygons) override;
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

    // The name of the fill or composite; empty when there is none.
    std::string get_fill_name();
    // The unit plan direction of the slab's pattern: (1, 0, 0) without the direction flag (and for a
    // zero direction pair).
    Archi_point direction_vector() const;

    host_slab_record& slab_record() { return record; }

  protected:
    bool memo_defaults() override;
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
};

void register_slab_creators(element_factory_map& factory);
} // namespace Archi_frame
