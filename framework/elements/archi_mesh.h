#pragma once
// The wrapper of a host mesh: its record (five pens, line type, fill, materials, text, polygon and
// level counts), its contour with the heights as z and its level lines, both in the memo under one
// loaded flag.
#include "framework/elements/archi_polygon_element.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/archi_shape_memos.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_mesh : public Archi_polygon_element<host_mesh_record, Archi_polygon_memo>, public Archi_mesh_memo
{
  public:
    // From the mesh tool's default settings, not in the host.
    Archi_mesh();
    Archi_mesh(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_mesh(const Archi_mesh& other) = default;
    Archi_mesh& operator=(const Archi_mesh&) = delete;
    ~Archi_mesh() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_mesh* from_element(Archi_element* element);

    // The fill field names a fill even when it is negative (read as an unsigned index).
    Archi_attribute* get_fill_attribute(std::int32_t side) override;
    std::int16_t get_fill_index(std::int32_t side) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_fill(const Archi_attribute* attribute) override;
    bool uses_composite(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_fill(const Archi_attribute* attribute) override;
    void set_composite(const Archi_attribute* attribute) override;
    virtual void set_material_1(const Archi_attribute* attribute);
    virtual void set_material_2(const Archi_attribute* attribute);
    virtual void set_material_3(const Archi_attribute* attribute);
    virtual void set_fill_1(const Archi_attribute* attribute);
    virtual void set_composite_1(const Archi_attribute* attribute);
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_3(const Archi_attribute* attribute);
    virtual void set_pen_4(const Archi_attribute* attribute);
    virtual void set_pen_5(const Archi_attribute* attribute);

    host_mesh_record& mesh_record() { return record; }

  protected:
    bool reload_rereads_memo() const override { return true; }
    bool memo_defaults() override;
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
};

void register_mesh_creators(element_factory_map& factory);
} // namespace Archi_frame
