// Session commands that place polygon elements as a user draws them with the slab, roof and mesh
// tools: the corners clicked in order, the host closing the outline; and the lines that show what
// such an element holds.
#include <cstring>
#include <sstream>
#include <string>

#include "command_table.h"
#include "host/polygon_elements.h"
#include "host/project.h"
#include "polygon_text.h"
#include "script.h"
#include "session.h"

namespace hostprog
{
namespace
{
using vqhost::elements;

// Serves as the argument check of the three place commands, which pass 2 numbers per corner for
// slab and roof and 3 for mesh. Empty text means the arguments are accepted; other text is the
// reason for refusing them.
std::string corners_check(const arguments& a, std::size_t per_corner)
{
    // Leftover numbers are reported ahead of too few corners. At two per corner, 7 numbers fail
    // here because 7 % 2 is 1, while 4 numbers pass here and fail below because 4 < 6.
    if (a.size() % per_corner != 0)
        return "each corner takes " + std::to_string(per_corner) + " numbers";
    if (a.size() < 3 * per_corner)
        return "an outline takes three corners at least";
    return "";
}

// Cuts the flat argument list into corners, so 0 0 4 0 4 3 at two per corner gives (0, 0), (4, 0),
// (4, 3) with height 0. The first corner is not repeated at the end.
vqhost::plan_polygon outline_of(const arguments& a, std::size_t per_corner)
{
    vqhost::plan_polygon polygon;
    // The bound keeps a[i + 2] inside the list when per_corner is 3, and a partial corner at the
    // end would be dropped.
    for (std::size_t i = 0; i + per_corner <= a.size(); i += per_corner)
        polygon.outline.push_back({static_cast<double>(number_of(a[i])),
                                   static_cast<double>(number_of(a[i + 1])),
                                   per_corner == 3 ? static_cast<double>(number_of(a[i + 2])) : 0.0, 0.0});
    return polygon;
}

// Places the record R with the outline in its memo, as the tool does; prints its reference.
template <typename R>
bool place_polygon(session& s, R r, const vqhost::plan_polygon& outline, bool with_ids, bool with_z)
{
    if (!vqhost::model().project.open)
        return s.fail("no project is open");
    r.head.layer = 1;
    r.head.has_memo = 1;
    vqhost::stored_memo memo;
    // Has to come before the copy below: whatever is set in r.polygon must already be there when r
    // is copied into full. print_polygon later decodes the memo by the counts in the record, so
    // the two have to agree.
    vqhost::put_polygon(memo, r.polygon, outline, with_ids, with_z);
    // The zeroed element takes the record over its first bytes, and the rest stays zero. R must be
    // trivially copyable and no larger than host_element.
    host_element full{};
    std::memcpy(static_cast<void*>(&full), &r, sizeof r);
    elements().place(full, memo);
    s.out() << "placed " << full.head.type_id << ":" << full.head.index << " "
            << vqhost::guid_text(full.head.guid) << "\n";
    return true;
}

bool place_slab(session& s, const arguments& a)
{
    host_slab_record r{};
    r.head.type_id = HOST_TYPE_SLAB;
    r.height = 0.3;
    return place_polygon(s, r, outline_of(a, 2), false, false);
}

bool place_roof(session& s, const arguments& a)
{
    // Indexing corners 0 and 1 below relies on corners_check, which refuses a roof with fewer than
    // three corners.
    const vqhost::plan_polygon outline = outline_of(a, 2);
    host_roof_record r{};
    r.head.type_id = HOST_TYPE_ROOF;
    // Pivoted about the first edge, rising at 30 degrees to its left.
    r.pivot_begin = {outline.outline[0].x, outline.outline[0].y};
    r.pivot_end = {outline.outline[1].x, outline.outline[1].y};
    // 30 degrees in radians: 30 * pi / 180 = 0.5236.
    r.slope_angle = 0.5235987755982988;
    r.side_flag = 1;
    return place_polygon(s, r, outline, false, false);
}

// Unlike slab and roof, a mesh reads three numbers per corner and asks put_polygon for both ids
// and heights.
bool place_mesh(session& s, const arguments& a)
{
    host_mesh_record r{};
    r.head.type_id = HOST_TYPE_MESH;
    return place_polygon(s, r, outline_of(a, 3), true, true);
}

// A null z leaves the height out. Numbers get the stream's default six significant digits, so
// 0.5235987 prints as 0.523599.
std::string point_text(double x, double y, const double* z)
{
    std::ostringstream text;
    text << "(" << x << ", " << y;
    if (z != nullptr)
        text << ", " << *z;
    text << ")";
    return text.str();
}

// Puts a space before each corner so that the result can follow a word such as "polygon" directly.
// A vertex with a nonzero arc gets it after its point, as in " (4, 0) arc 1.5".
std::string contour_text(const vqhost::plan_contour& contour, bool with_z)
{
    std::string text;
    for (const vqhost::plan_vertex& v : contour)
    {
        text += " " + point_text(v.x, v.y, with_z ? &v.z : nullptr);
        if (v.arc != 0.0)
            text += " arc " + (std::ostringstream() << v.arc).str();
    }
    return text;
}

// The thickness 0.3 and the 30 degrees in the help texts repeat values set in place_slab and
// place_roof, so they have to change together.
const command_registration commands({
    {"place slab",
     {{"X", arg_kind::number}, {"Y", arg_kind::number}},
     {},
     repeat::one_or_more,
     "places a slab over the outline of the corners (three at least), 0.3 thick",
     &place_slab,
     [](const arguments& a) { return corners_check(a, 2); }},
    {"place roof",
     {{"X", arg_kind::number}, {"Y", arg_kind::number}},
     {},
     repeat::one_or_more,
     "places a roof over the outline of the corners, pivoted about its first edge and rising at 30 degrees "
     "to the edge's left",
     &place_roof,
     [](const arguments& a) { return corners_check(a, 2); }},
    {"place mesh",
     {{"X", arg_kind::number}, {"Y", arg_kind::number}, {"Z", arg_kind::number}},
     {},
     repeat::one_or_more,
     "places a mesh over the outline of the corners, each at its height Z",
     &place_mesh,
     [](const arguments& a) { return corners_check(a, 3); }},
});
} // namespace

// Prints nothing for an element whose record has no polygon counts, so a caller may pass an
// element of another kind.
void print_polygon(session& s, const vqhost::element_entry& entry)
{
    const host_polygon_counts* counts = vqhost::polygon_counts_of(entry.record);
    if (counts == nullptr)
        return;
    // Record and memo are checked before they are decoded. When they do not fit, the problem is
    // printed in place of the outline, holes and level lines.
    if (const std::string problem = vqhost::polygon_problem(entry.record, entry.memo); !problem.empty())
    {
        s.out() << "  polygon: " << problem << "\n";
        return;
    }
    // A size of zero or more is taken as heights being present; a negative one makes the corners
    // print as x and y alone.
    const bool with_z = entry.memo.slot_size(HOST_MEMO_Z) >= 0;
    const vqhost::plan_polygon polygon = vqhost::polygon_of(entry.memo, *counts);
    s.out() << "  polygon" << contour_text(polygon.outline, with_z) << "\n";
    for (const vqhost::plan_contour& hole : polygon.holes)
        s.out() << "  hole" << contour_text(hole, with_z) << "\n";
    // Level lines are printed with their heights whatever with_z says, since their points carry z
    // themselves.
    if (const host_mesh_level_counts* levels = vqhost::level_counts_of(entry.record))
        for (const vqhost::level_line& line : vqhost::level_lines_of(entry.memo, *levels))
        {
            s.out() << "  level line";
            for (const host_coord_3d& p : line)
                s.out() << " " << point_text(p.x, p.y, &p.z);
            s.out() << "\n";
        }
}
} // namespace hostprog
