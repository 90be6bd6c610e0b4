#pragma once
// The wrapper of a host slab: its record (pens, line type, fill or composite, materials, height,
// text, pattern direction, polygon counts) and its outline polygon in the memo.
#include "framework/elements/archi_polygon_element.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_slab : public Archi_plate_element<host_slab_record, Archi_polygon_memo>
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

    bool get_height(double& value) override;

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
