#pragma once
// The stand-in host's polygon elements (slabs, roofs, meshes): their polygons in the host's memo form
// (1-based coordinates with every contour closed by its first point again, 0-based contour ends,
// arc records, vertex ids, per-vertex z, roof edge records, mesh level lines), built for placing
// and read back for looking, and the check that a record's counts agree with its memo before the
// host takes a created or changed element.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api_elements.h"
#include "host/elements.h"
#include "host/export.h"

namespace vqhost
{
// A vertex and the arc angle of the edge that starts at it (0: straight).
struct plan_vertex
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double arc = 0.0;
};
using plan_contour = std::vector<plan_vertex>;

struct plan_polygon
{
    plan_contour outline;
    std::vector<plan_contour> holes;
};

// A mesh level line: its points with their heights.
using level_line = std::vector<host_coord_3d>;

// The polygon's slots of the memo and the record's counts; vertex ids and z on request.
VQHOST_API void put_polygon(stored_memo& memo, host_polygon_counts& counts, const plan_polygon& polygon,
                            bool with_ids, bool with_z);
// `count` roof edge records of 16 bytes, record i filled with the byte i + 1.
VQHOST_API void put_roof_edges(stored_memo& memo, std::size_t count);
// The level slots of the memo and the record's level counts.
VQHOST_API void put_level_lines(stored_memo& memo, host_mesh_level_counts& counts,
                                const std::vector<level_line>& lines);

// The polygon the memo holds under the counts (z 0 without a z slot); empty when it does not fit.
VQHOST_API plan_polygon polygon_of(const stored_memo& memo, const host_polygon_counts& counts);
VQHOST_API std::vector<level_line> level_lines_of(const stored_memo& memo,
                                                  const host_mesh_level_counts& counts);

// Where the record of a polygon kind keeps its counts; null for other kinds (and no level counts
// for kinds other than the mesh).
VQHOST_API const host_polygon_counts* polygon_counts_of(const host_element& record);
VQHOST_API const host_mesh_level_counts* level_counts_of(const host_element& record);

// A wall's plan outline as 'POLY' answers it (its contours, each without the closing point): the
// quadrilateral of a straight or trapezoid wall's record, or the outline a test scripted; empty for
// a curved or polygonal wall and a wall without length.
VQHOST_API std::vector<std::vector<host_coord>> wall_plan_outline(const element_entry& wall);

// Why the host refuses the element's polygon; empty when the record and its memo agree (always for
// the kinds without a polygon of theirs).
VQHOST_API std::string polygon_problem(const host_element& record, const stored_memo& memo);
} // namespace vqhost
