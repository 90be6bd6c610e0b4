// Where the label placement puts an element's labels, over the element classes: each element is
// made by the plan's factory from what the host holds (or, for one never in the host, from its
// class) and asked for its centre with a point whose z is 5, as the placement asks it. A class that
// answers false leaves the point as it was.
#include <functional>
#include <type_traits>

#include "framework/elements/archi_arc.h"
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_camera.h"
#include "framework/elements/archi_circle.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_cut_plane.h"
#include "framework/elements/archi_dimension.h"
#include "framework/elements/archi_group_type.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_hotspot.h"
#include "framework/elements/archi_lamp.h"
#include "framework/elements/archi_line.h"
#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/elements/archi_polyline.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_slab.h"
#include "framework/elements/archi_spline.h"
#include "framework/elements/archi_text.h"
#include "framework/elements/archi_worksheet.h"
#include "framework/elements/archi_zone.h"
#include "host/polygon_elements.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
// Builds one element per table row, asks it for its centre, and compares both the answer and the
// point with what the row expects. The helpers put filled records and memos into the host
// database, and from_host lets the plan's factory pick the wrapper class by the type id stored
// there; only the roof that never enters the host is constructed directly. A row's element is made
// when the loop reaches it, not when the table is built. The expected points tell apart a z that
// is replaced, a z that keeps its 5, and a point left wholly alone.
class centre_table_test : public posts_test
{
  protected:
    // The rectangle from (x0, y0) to (x1, y1), its corners at the heights given.
    static vqhost::plan_polygon plan_rectangle(double x0, double y0, double x1, double y1,
                                               std::vector<double> z = {})
    {
        // A missing or short height list is padded with zeros, so the default gives a flat outline
        // at height 0. The corners below run round the rectangle from (x0, y0), so z[2] belongs to
        // (x1, y1), not to (x0, y1).
        z.resize(4, 0.0);
        return {{{x0, y0, z[0]}, {x1, y0, z[1]}, {x1, y1, z[2]}, {x0, y1, z[3]}}, {}};
    }
    // Places the record R with the polygon in its memo, as the host keeps it.
    template <typename R>
    static host_guid with_polygon(R kind, const vqhost::plan_polygon& polygon, bool with_ids, bool with_z,
                                  const std::vector<vqhost::level_line>& lines = {})
    {
        // The memo and the record's polygon field are both handed to put_polygon, so this has to
        // happen before place_kind sends the pair to the host. The record is a by-value copy, and
        // the caller's own stays as it was.
        vqhost::stored_memo memo;
        kind.head.has_memo = 1;
        vqhost::put_polygon(memo, kind.polygon, polygon, with_ids, with_z);
        // The levels field is named only when R is the mesh record. In a template the branch not
        // taken is discarded, so the slab, roof and zone records need no such field; for them the
        // level lines are ignored.
        if constexpr (std::is_same_v<R, host_mesh_record>)
            vqhost::put_level_lines(memo, kind.levels, lines);
        return place_kind(kind, memo).guid;
    }
    // An element of the type whose record is all zero but its head.
    std::unique_ptr<Archi_element> bare(std::int32_t type_id)
    {
        // Value initialisation zeroes every field, so a class that answers false here does so
        // without geometry having been given to it.
        host_element e{};
        e.head.type_id = type_id;
        return from_host(place_kind(e).guid);
    }
    // Serves circles and arcs alike, as both records have the same field names. A ratio of 1 gives
    // the round form and another value the elliptic one; the radius is fixed because the expected
    // centres do not depend on it.
    template <typename R> static R circular(std::int32_t type_id, double x, double y, double ratio)
    {
        R r{};
        r.head.type_id = type_id;
        r.centre = {x, y};
        r.radius = 2;
        r.ratio = ratio;
        return r;
    }
    // The type id is read back from the database, so a caller needs only the GUID. The entry found
    // is dereferenced at once, which means the element must have been placed before. The returned
    // pointer owns the wrapper.
    std::unique_ptr<Archi_element> from_host(const host_guid& guid)
    {
        return std::unique_ptr<Archi_element>(
            plan.make_element_by_guid(guid, db().find(guid)->record.head.type_id));
    }
};

TEST_F(centre_table_test, each_class_answers_its_centre_or_false)
{
    struct row
    {
        // Shown with each failure of the row, through the trace set in the loop.
        const char* what;
        // Deferred so that the host element is placed and wrapped under the row's own trace.
        std::function<std::unique_ptr<Archi_element>()> make;
        // The expected point is compared whatever this says; in the rows with false it is the
        // starting point (0, 0, 5).
        bool answers;
        Archi_point expected;
    };
    // The lambdas capture by reference and call members of the fixture. They run only inside this
    // test body, while the captured scope is still alive.
    const row rows[] = {
        {"column at its origin, z 0",
         [&]
         {
             host_column_record c{};
             c.head.type_id = HOST_TYPE_COLUMN;
             c.origin = {3, 4};
             return from_host(place_kind(c).guid);
         },
         true, Archi_point(3, 4, 0)},
        {"beam at its reference line's midpoint, z kept",
         [&]
         {
             host_beam_record b{};
             b.head.type_id = HOST_TYPE_BEAM;
             b.begin = {0, 0};
             // The midpoint is (0 + 3) / 2 = 1.5 and (0 + 4) / 2 = 2; the 5 passed in as z comes
             // back.
             b.end = {3, 4};
             return from_host(place_kind(b).guid);
         },
         true, Archi_point(1.5, 2, 5)},
        {"hotspot at its position, z 0",
         [&]
         {
             host_hotspot_record h{};
             h.head.type_id = HOST_TYPE_HOTSPOT;
             h.position = {2, 3};
             return from_host(place_kind(h).guid);
         },
         true, Archi_point(2, 3, 0)},
        {"lamp as an object: half way along its x size (2 times the part's A of 0.5), z kept",
         [&]
         {
             host_object_record o{};
             o.head.type_id = HOST_TYPE_LAMP;
             o.library_index = lamp_part;
             o.position[0] = 1;
             o.position[1] = 1;
             // Half of the x size is 2 * 0.5 / 2 = 0.5, which moves x from 1 to 1.5 while y stays
             // at the position's 1.
             o.x_scale = 2;
             return from_host(place_kind(o).guid);
         },
         true, Archi_point(1.5, 1, 5)},
        {"zone at its outline's box centre, with the middle of its heights",
         [&]
         {
             host_zone_record z{};
             z.head.type_id = HOST_TYPE_ZONE;
             z.library_index = room_part;
             // The box runs from -2 to 2, from 1 to 5 and from 1 to 3 in height, which gives (0,
             // 3, 2). The heights must be written to the memo here, since the expected z is taken
             // from them.
             return from_host(with_polygon(z, plan_rectangle(-2, 1, 2, 5, {1, 1, 3, 3}), false, true));
         },
         true, Archi_point(0, 3, 2)},
        {"zone whose host memo holds no outline",
         [&]
         {
             host_zone_record z{};
             z.head.type_id = HOST_TYPE_ZONE;
             // The record announces a memo, but none with an outline is handed to place_kind. The
             // element must then refuse instead of answering with the centre of an empty box.
             z.head.has_memo = 1;
             z.library_index = room_part;
             return from_host(place_kind(z).guid);
         },
         false, Archi_point(0, 0, 5)},
        {"slab at its polygon's box centre, z 0 (a slab's memo carries no heights)",
         [&]
         {
             host_slab_record s{};
             s.head.type_id = HOST_TYPE_SLAB;
             return from_host(with_polygon(s, plan_rectangle(0, 0, 4, 2), false, false));
         },
         true, Archi_point(2, 1, 0)},
        {"slab whose host memo holds no polygon",
         [&]
         {
             host_slab_record s{};
             s.head.type_id = HOST_TYPE_SLAB;
             s.head.has_memo = 1;
             return from_host(place_kind(s).guid);
         },
         false, Archi_point(0, 0, 5)},
        {"roof at its polygon's box centre, not on the roof plane",
         [&]
         {
             host_roof_record r{};
             r.head.type_id = HOST_TYPE_ROOF;
             // The slope is not zero, so a centre lifted onto the roof plane would show up as a z
             // other than the expected 0.
             r.slope_angle = 0.5;
             r.pivot_end = {8, 0};
             r.side_flag = 1;
             return from_host(with_polygon(r, plan_rectangle(0, 0, 8, 4), false, false));
         },
         true, Archi_point(4, 2, 0)},
        {"roof not in the host: its memo never counts as loaded",
         [&]
         {
             // Built without the factory and given its polygon in memory only. Having a polygon is
             // not enough for an answer.
             auto roof = std::make_unique<Archi_roof>();
             roof->set_polygon(rectangle(0, 0, 8, 4));
             return std::unique_ptr<Archi_element>(std::move(roof));
         },
         false, Archi_point(0, 0, 5)},
        {"mesh with the corner heights 1, 1, 3 and 5: z midway",
         [&]
         {
             host_mesh_record m{};
             m.head.type_id = HOST_TYPE_MESH;
             // The z is midway between the lowest and highest corner, (1 + 5) / 2 = 3; the average
             // of the four would be 2.5. The level line's heights, 1.5 and 4, lie inside that
             // range and so leave the result the same.
             return from_host(with_polygon(m, plan_rectangle(0, 0, 10, 10, {1, 1, 3, 5}), true, true,
                                           {{{2, 2, 1.5}, {8, 8, 4}}}));
         },
         true, Archi_point(5, 5, 3)},
        {"line at its two points' midpoint, z kept",
         [&]
         {
             host_line_record l{};
             l.head.type_id = HOST_TYPE_LINE;
             l.begin = {0, 0};
             l.end = {4, 2};
             return from_host(place_kind(l).guid);
         },
         true, Archi_point(2, 1, 5)},
        {"circle at its centre, z 0",
         [&] { return from_host(place_kind(circular<host_circle_record>(HOST_TYPE_CIRCLE, 4, 5, 1)).guid); },
         true, Archi_point(4, 5, 0)},
        {"ellipse at its centre, z 0",
         [&] { return from_host(place_kind(circular<host_circle_record>(HOST_TYPE_CIRCLE, 4, 5, 2)).guid); },
         true, Archi_point(4, 5, 0)},
        {"arc at its circle's centre, z 0",
         [&] { return from_host(place_kind(circular<host_arc_record>(HOST_TYPE_ARC, -3, 1, 1)).guid); }, true,
         Archi_point(-3, 1, 0)},
        {"elliptic arc at its centre, z 0",
         [&] { return from_host(place_kind(circular<host_arc_record>(HOST_TYPE_ARC, -3, 1, 0.5)).guid); },
         true, Archi_point(-3, 1, 0)},
        {"worksheet", [&] { return bare(HOST_TYPE_WORKSHEET); }, false, Archi_point(0, 0, 5)},
        {"detail", [&] { return bare(HOST_TYPE_DETAIL); }, false, Archi_point(0, 0, 5)},
        {"camera", [&] { return bare(HOST_TYPE_CAMERA); }, false, Archi_point(0, 0, 5)},
        {"cut plane", [&] { return bare(HOST_TYPE_CUT_PLANE); }, false, Archi_point(0, 0, 5)},
        {"elevation", [&] { return bare(HOST_TYPE_ELEVATION); }, false, Archi_point(0, 0, 5)},
        {"linear dimension", [&] { return bare(HOST_TYPE_DIMENSION); }, false, Archi_point(0, 0, 5)},
        {"radial dimension", [&] { return bare(HOST_TYPE_RADIAL_DIMENSION); }, false, Archi_point(0, 0, 5)},
        {"level dimension", [&] { return bare(HOST_TYPE_LEVEL_DIMENSION); }, false, Archi_point(0, 0, 5)},
        {"angle dimension", [&] { return bare(HOST_TYPE_ANGLE_DIMENSION); }, false, Archi_point(0, 0, 5)},
        {"group type", [&] { return bare(HOST_TYPE_GROUP); }, false, Archi_point(0, 0, 5)},
        {"hatch at its polygon's box centre",
         [&]
         {
             host_hatch_record h{};
             h.head.type_id = HOST_TYPE_HATCH;
             h.head.has_memo = 1;
             vqhost::stored_memo memo;
             // A hatch keeps its counts in polygon_counts, not in a field called polygon, so
             // with_polygon cannot be used and the memo is filled by hand.
             vqhost::put_polygon(memo, h.polygon_counts, plan_rectangle(1, 1, 5, 3), false, false);
             return from_host(place_kind(h, memo).guid);
         },
         true, Archi_point(3, 2, 0)},
        {"polyline at its path's box centre",
         [&]
         {
             host_polyline_record l{};
             l.head.type_id = HOST_TYPE_POLYLINE;
             l.head.has_memo = 1;
             vqhost::stored_memo memo;
             // Likewise the polyline's counts have a field of their own, path_counts. The box from
             // (0, 0) to (6, 2) gives the centre (3, 1).
             vqhost::put_polygon(memo, l.path_counts, plan_rectangle(0, 0, 6, 2), false, false);
             return from_host(place_kind(l, memo).guid);
         },
         true, Archi_point(3, 1, 0)},
        {"text", [&] { return bare(HOST_TYPE_TEXT); }, false, Archi_point(0, 0, 5)},
        {"spline", [&] { return bare(HOST_TYPE_SPLINE); }, false, Archi_point(0, 0, 5)},
        {"placed drawing", [&] { return bare(HOST_TYPE_PLACED_DRAWING); }, false, Archi_point(0, 0, 5)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::unique_ptr<Archi_element> element = r.make();
        // A null element ends the whole test here, because the next steps dereference it.
        ASSERT_NE(element, nullptr);
        // No row expects a written z of 5, so a 5 found afterwards means the class left z alone.
        Archi_point centre(0, 0, 5);
        EXPECT_EQ(element->get_centre(centre), r.answers);
        // Checked after a false answer too, which catches a class that changes the point and then
        // refuses.
        EXPECT_EQ(centre, r.expected);
    }
}
} // namespace
