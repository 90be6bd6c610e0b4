#pragma once
// The wrapper of a host roof: one plane over its polygon, tilted about its pivot line. Its record
// (pens, line type, fill or composite, materials, pivot height, height offset, slope, text, polygon
// counts, pivot line, side), its polygon with the edge records in the memo, and the height of the
// roof plane at a plan point.
#include "framework/elements/archi_polygon_element.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_segment.h"
#include "framework/model/archi_shape_memos.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_roof : public Archi_plate_element<host_roof_record, Archi_roof_memo>
{
  public:
    // Not in the host; no defaults are read (the record is zeroed). Such a roof has no memo data
    // that counts as loaded, so it cannot be created from its own memo.
    Archi_roof();
    Archi_roof(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The record, its polygon and edge records from the host memo, which stays the caller's.
    Archi_roof(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing);
    Archi_roof(const Archi_roof& other) = default;
    Archi_roof& operator=(const Archi_roof& other);
    ~Archi_roof() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_roof* from_element(Archi_element* element);

    bool get_extra_value(double& value) override;

    double& pivot_height() { return record.pivot_height; }
    double& height_offset() { return record.height_offset; }
    double& slope_angle() { return record.slope_angle; }
    // The pivot line at the pivot height.
    Archi_segment get_pivot_segment() const;
    // The pivot line from the segment's plan ends, the pivot height the mean of their z; the
    // element is not marked modified.
    void set_pivot_segment(const Archi_segment& segment);
    static host_sector segment_to_sector(const Archi_segment& segment);

    // The unit plan normal to the right of the pivot line; (1, 0, 0) when its ends coincide.
    Archi_point pivot_normal() const;
    // The plan directions in which the roof plane falls and rises.
    Archi_point fall_direction() const;
    Archi_point rise_direction() const;
    // The height of the roof plane over the plan point, relative to the element's story.
    double height_at(Archi_point point) const;
    // The same, plus the level of the element's story.
    double level_at(Archi_point point) const;
    // The highest level the roof plane reaches over its polygon; without a polygon, the level of
    // the pivot line.
    double top_level();

    host_roof_record& roof_record() { return record; }

  protected:
    bool memo_defaults() override;
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
};

void register_roof_creators(element_factory_map& factory);
} // namespace Archi_frame
