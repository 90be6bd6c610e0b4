#pragma once
// The outline of a polygonal element as one polygon, and its conversion to and from the host's
// polygon form (counts in the element record, coordinate, contour-end, arc, vertex-id and z
// handles in the memo).
#include "framework/geometry/archi_polygon.h"
#include "framework/model/archi_memo.h"
#include "host/api_elements.h"

namespace Archi_frame
{
class Archi_polygon_memo : public virtual Archi_memo
{
  public:
    Archi_polygon_memo() : polygon(false, 5) {}
    Archi_polygon_memo(const Archi_polygon_memo& other) = default;
    Archi_polygon_memo& operator=(const Archi_polygon_memo& other);

    bool has_polygon() const { return polygon.has_vertices(); }
    // The polygon after making the memo current; null when it cannot be loaded.
    Archi_polygon* get_polygon();
    // A polygon without points is ignored.
    void set_polygon(const Archi_polygon& value);

    // Host form to polygon; true when it succeeded and the polygon has a point. Counts larger than
    // the handles hold make the data unusable: false, the polygon unchanged.
    bool read_from_host_memo(const host_polygon_counts& counts, const host_element_memo& memo);
    // The same for a mesh, whose vertices may take their z from the level coordinates.
    bool read_from_mesh_memo(const host_mesh_level_counts& levels, const host_polygon_counts& counts,
                             const host_element_memo& memo);
    // Polygon to host form; handles put into the memo belong to it.
    using Archi_memo::write_to_host_memo; // the base form stays visible beside this one
    bool write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo, bool with_ids,
                            bool with_z) const;

  protected:
    Archi_polygon polygon;

  private:
    bool read(const host_mesh_level_counts* levels, const host_polygon_counts& counts,
              const host_element_memo& memo);
};

// The number of curved edges of all contours (arc angle not 0 at 6 decimals).
std::int32_t curved_edge_count(const Archi_polygon& polygon);
} // namespace Archi_frame
