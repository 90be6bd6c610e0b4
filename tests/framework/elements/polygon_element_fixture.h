#pragma once
// Fixture of the slab, roof and mesh tests: the element fixture's open project and leak check, a
// drawing, polygons in the stand-in's memo form, and elements of these kinds placed straight into
// the host.
#include <cstring>
#include <memory>
#include <vector>

#include "framework/app/addon_application.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/element_fixture.h"
#include "host/polygon_elements.h"

class polygon_element_test : public element_test
{
  protected:
    void TearDown() override
    {
        // The attribute cache of the project belongs to this test's model only.
        Archi_frame::the_application().drop_project();
        element_test::TearDown();
    }

    // The axis-parallel rectangle from (x0, y0) to (x1, y1), its corners at the heights given (0
    // for the rest), counter-clockwise from the first corner.
    static vqhost::plan_polygon rectangle(double x0, double y0, double x1, double y1,
                                          std::vector<double> z = {})
    {
        z.resize(4, 0.0);
        return {{{x0, y0, z[0]}, {x1, y0, z[1]}, {x1, y1, z[2]}, {x0, y1, z[3]}}, {}};
    }
    // The same as the framework's polygon.
    static Archi_frame::Archi_polygon polygon_of(const vqhost::plan_polygon& plan)
    {
        Archi_frame::Archi_polygon polygon(false, 5);
        for (const auto& v : plan.outline)
            polygon.add_path_point(
                Archi_frame::Archi_path_point(Archi_frame::Archi_point(v.x, v.y, v.z), v.arc, 0));
        for (const auto& contour : plan.holes)
        {
            auto hole = std::make_unique<Archi_frame::Archi_polygon>(true, 5);
            for (const auto& v : contour)
                hole->add_path_point(
                    Archi_frame::Archi_path_point(Archi_frame::Archi_point(v.x, v.y, v.z), v.arc, 0));
            polygon.add_hole(std::move(hole));
        }
        return polygon;
    }

    // A record of the kind R with its own head (type id and the memo flag) and layer 1.
    template <class R> static R record_of(std::int32_t type_id)
    {
        R r{};
        r.head.type_id = type_id;
        r.head.layer = 1;
        r.head.has_memo = 1;
        return r;
    }
    template <class R> static host_element full(const R& r)
    {
        host_element e{};
        std::memcpy(static_cast<void*>(&e), &r, sizeof r);
        return e;
    }
    // Places the record with the memo in the host; answers the record as the host holds it.
    template <class R> static host_element put_in_host(R r, const vqhost::stored_memo& memo)
    {
        host_element e = full(r);
        db().place(e, memo);
        return e;
    }
    static vqhost::element_entry& entry(const host_guid& guid) { return *db().find(guid); }
    // The polygon the host keeps for the element.
    static vqhost::plan_polygon host_polygon(const host_guid& guid)
    {
        const vqhost::element_entry& e = entry(guid);
        return vqhost::polygon_of(e.memo, *vqhost::polygon_counts_of(e.record));
    }

    // Elements of the three kinds in the host, with their polygons in the memo (a slab's and a
    // roof's without heights, a mesh's with vertex ids and heights, and its level lines).
    static host_element slab_in_host(const vqhost::plan_polygon& polygon, double height = 0.3)
    {
        auto r = record_of<host_slab_record>(HOST_TYPE_SLAB);
        r.height = height;
        vqhost::stored_memo memo;
        vqhost::put_polygon(memo, r.polygon, polygon, false, false);
        return put_in_host(r, memo);
    }
    static host_element roof_in_host(const vqhost::plan_polygon& polygon, std::size_t edges = 0)
    {
        auto r = record_of<host_roof_record>(HOST_TYPE_ROOF);
        vqhost::stored_memo memo;
        vqhost::put_polygon(memo, r.polygon, polygon, false, false);
        vqhost::put_roof_edges(memo, edges);
        return put_in_host(r, memo);
    }
    static host_element mesh_in_host(const vqhost::plan_polygon& polygon,
                                     const std::vector<vqhost::level_line>& lines = {})
    {
        auto r = record_of<host_mesh_record>(HOST_TYPE_MESH);
        vqhost::stored_memo memo;
        vqhost::put_polygon(memo, r.polygon, polygon, true, true);
        vqhost::put_level_lines(memo, r.levels, lines);
        return put_in_host(r, memo);
    }
    // The element the drawing makes for the GUID, as the class T; null when it is another.
    template <class T> std::unique_ptr<T> made(const host_guid& guid)
    {
        std::unique_ptr<Archi_frame::Archi_element> e =
            drawing.element_by_guid(guid, entry(guid).record.head.type_id);
        T* typed = dynamic_cast<T*>(e.get());
        if (typed != nullptr)
            e.release();
        return std::unique_ptr<T>(typed);
    }

    // The point a caller sets before asking for a centre.
    static Archi_frame::Archi_point probe() { return Archi_frame::Archi_point(0, 0, 5); }

    Archi_frame::Archi_drawing drawing{nullptr, 0, true};
};

namespace vqhost
{
inline bool operator==(const plan_vertex& a, const plan_vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.arc == b.arc;
}
inline bool operator==(const plan_polygon& a, const plan_polygon& b)
{
    return a.outline == b.outline && a.holes == b.holes;
}
} // namespace vqhost

// Point comparison at the precision of the geometry.
#define EXPECT_POINT(p, ex, ey, ez)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        const Archi_frame::Archi_point p_ = (p);                                                             \
        EXPECT_NEAR(p_.x, ex, 1e-9);                                                                         \
        EXPECT_NEAR(p_.y, ey, 1e-9);                                                                         \
        EXPECT_NEAR(p_.z, ez, 1e-9);                                                                         \
    } while (false)
