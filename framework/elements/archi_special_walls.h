#pragma once
// The two wall kinds beside the straight wall: the trapezoid wall, whose thickness and offset change
// along its length, and the polygonal wall, whose plan shape is a free polygon kept in its memo.
#include "framework/elements/archi_wall.h"
#include "framework/model/archi_polygon_memo.h"

namespace Archi_frame
{
class Archi_trapezoid_wall : public Archi_wall
{
  public:
    // Not in the host, with a zeroed record: no defaults are read.
    Archi_trapezoid_wall();
    Archi_trapezoid_wall(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    Archi_trapezoid_wall(const Archi_trapezoid_wall& other);
    ~Archi_trapezoid_wall() override;

    // The end thickness.
    bool get_width(double& value) override;
    double get_end_offset() override;

  protected:
    Archi_wall* copy_wall() const override;
};

class Archi_polygon_wall : public Archi_wall, public Archi_polygon_memo
{
  public:
    // Not in the host, with a zeroed record and no polygon until one is set.
    Archi_polygon_wall();
    Archi_polygon_wall(const host_element& full, Archi_drawing* drawing, const host_neig* neig);
    // The polygon, like the gables, is read from the host on first use.
    Archi_polygon_wall(const Archi_polygon_wall& other);
    ~Archi_polygon_wall() override;

    // Both bases answer these; the wall brings the memo parts together.
    using Archi_wall::ensure_loaded;
    using Archi_wall::load;
    using Archi_wall::read_from_host_memo;
    using Archi_wall::reload_from_host;
    using Archi_wall::write_to_host_memo;

    // A copy of the memo's polygon; true with nothing added when there is none.
    bool get_polygon(Archi_poly_collection& polygons) override;
    // The extents and the centre of the polygon's box; false without a polygon.
    bool get_length(double& value) override;
    bool get_width(double& value) override;
    bool get_centre(Archi_point& centre) override;

  protected:
    Archi_wall* copy_wall() const override;
    bool memo_defaults() override;
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;

  private:
    bool polygon_box(Archi_rect& box);
};
} // namespace Archi_frame
