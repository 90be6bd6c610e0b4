// The bridge between Archi_polygon and the host's polygon library.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "GS/memory.h"
#include "Geometry/polygon2d.h"
#include "framework/geometry/archi_path_edge.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
namespace
{
constexpr double two_pi = 2 * 3.141592653589793;
constexpr std::int32_t result_room = 50;

bool is_curved(double angle)
{
    // The remainder folds whole turns away: 0, 2 pi and -2 pi give 0 and count as straight, while
    // pi / 2 and -pi / 2 stay curved. to_host_data uses this one test both to size the arc array
    // and to fill it, so the two passes must agree.
    return !equal_to_decimals(std::fmod(angle, two_pi), 0.0, coordinate_decimals);
}

template <typename T> GSHandle new_array(std::size_t entries)
{
    // ALLOCATE_CLEAR zeroes the block. That matters for entry 0 of the contour ends, which is not
    // written later and has to read as 0, the end of "contour 0".
    return BMAllocateHandle(static_cast<std::int64_t>(entries * sizeof(T)), ALLOCATE_CLEAR, 0);
}

// Frees the records a result array was answered.
void free_results(Geometry::Polygon2DArray& result)
{
    // The library's arrays count from 1. The records are freed before the array is cleared,
    // because this array is the way to reach them.
    for (std::int32_t i = 1; i <= result.GetSize(); ++i)
        Geometry::FreePolygon2DData(&result[i]);
    result.Clear();
}

// A converted record, freed on every way out.
struct host_record
{
    explicit host_record(const Archi_polygon& polygon) { polygon.to_host_data(data); }
    ~host_record() { Geometry::FreePolygon2DData(&data); }
    // A copy would hold the same handles, and both destructors would free them.
    host_record(const host_record&) = delete;
    host_record& operator=(const host_record&) = delete;
    Geometry::Polygon2DData data{};
};

// Every answered polygon appended to `out`; whether there was any.
bool collect(Geometry::Polygon2DArray& result, Archi_poly_collection& out)
{
    for (std::int32_t i = 1; i <= result.GetSize(); ++i)
        out.add(Archi_polygon(result[i]));
    // Read before free_results, which clears the array and would make the answer false.
    const bool any = !result.IsEmpty();
    free_results(result);
    return any;
}

// The contours in record order: the outer contour, then the holes.
std::vector<const Archi_polygon*> contours_of(const Archi_polygon& p)
{
    // The pointers are borrowed from `p` and hold as long as its holes are not removed or
    // replaced.
    std::vector<const Archi_polygon*> contours{&p};
    for (std::int32_t k = 1; k <= p.hole_count(); ++k)
        contours.push_back(p.hole(k));
    return contours;
}
} // namespace

void Archi_polygon::to_host_data(Geometry::Polygon2DData& record) const
{
    // Empty contours are left out: a contour of no vertices has no closing vertex to repeat.
    std::vector<const Archi_polygon*> contours;
    // First pass: sizes. A contour of n vertices takes n + 1 coordinates, since its first one is
    // repeated at the end. An outer contour of 4 vertices with a hole of 3 takes 5 + 4 = 9.
    std::size_t entries = 0;
    std::size_t arcs = 0;
    for (const Archi_polygon* c : contours_of(*this))
    {
        if (!c->has_vertices())
            continue;
        contours.push_back(c);
        entries += static_cast<std::size_t>(c->vertex_count()) + 1;
        for (std::int32_t m = 0; m < c->vertex_count(); ++m)
            arcs += is_curved(c->vertex(m).angle()) ? 1 : 0;
    }
    // One entry more than counted in each array, because the record's indices start at 1 and entry
    // 0 is only a placeholder.
    GSHandle coords = new_array<host_coord>(entries + 1);
    GSHandle arc_records = new_array<Geometry::PolyArcRec>(arcs + 1);
    GSHandle ends = new_array<std::uint32_t>(contours.size() + 1);
    // Initialised before the allocations are checked, so the early return below leaves an empty
    // record that host_record can still hand to FreePolygon2DData.
    Geometry::InitPolygon2DData(&record, 0, nullptr, 0, nullptr, 0, nullptr);
    if (coords == nullptr || arc_records == nullptr || ends == nullptr)
    {
        // The three arrays belong together: if one allocation failed, the others are released
        // here, as the record has not taken them over yet.
        for (GSHandle* h : {&coords, &arc_records, &ends})
            if (*h != nullptr)
                BMKillHandle(h);
        return;
    }
    host_coord* c = reinterpret_cast<host_coord*>(*coords);
    Geometry::PolyArcRec* a = reinterpret_cast<Geometry::PolyArcRec*>(*arc_records);
    std::uint32_t* e = reinterpret_cast<std::uint32_t*>(*ends);
    std::uint32_t index = 0;
    std::uint32_t arc = 0;
    for (std::size_t k = 0; k < contours.size(); ++k)
    {
        const Archi_polygon& contour = *contours[k];
        const std::int32_t n = contour.vertex_count();
        // The extra round m = n wraps to vertex 0 and writes the closing coordinate; it starts no
        // edge, so it gets no arc record.
        for (std::int32_t m = 0; m <= n; ++m)
        {
            const Archi_path_point& v = contour.vertex(m % n);
            c[++index] = host_coord{v.x, v.y};
            // Only what is written is counted: a whole turn is no arc.
            if (m < n && is_curved(v.angle()))
                a[++arc] = Geometry::PolyArcRec{index, index + 1, v.angle()};
        }
        // The end of a contour is the index of its repeated closing coordinate. With 4 and 3
        // vertices the array reads 0, 5, 9, so the next contour starts one past the previous end.
        e[k + 1] = index;
    }
    record.coord_count = static_cast<std::int32_t>(index);
    record.arc_count = static_cast<std::int32_t>(arc);
    record.contour_count = static_cast<std::int32_t>(contours.size());
    // From here the record owns the three handles, and freeing it frees them.
    record.coords = coords;
    record.arcs = arc_records;
    record.contour_ends = ends;
    Geometry::Box2DData box{};
    (void)Geometry::GetPolygon2DDataBoundBox(record, &box);
    (void)Geometry::OrientPolygon2DData(&record);
    // The box was computed into a local, so the record gets it together with the flags that
    // declare it valid and no longer stale.
    record.status = (record.status | Geometry::POLY2D_BOX_VALID) & ~Geometry::POLY2D_BOX_STALE;
    record.box = box;
}

Archi_polygon::Archi_polygon(const Geometry::Polygon2DData& record) : Archi_polygon(false, 5)
{
    // Such a record gives the empty outer polygon already built by the delegated constructor.
    if (record.contour_count <= 0 || record.coords == nullptr || record.contour_ends == nullptr)
        return;
    const host_coord* coords = reinterpret_cast<const host_coord*>(*record.coords);
    const std::uint32_t* ends = reinterpret_cast<const std::uint32_t*>(*record.contour_ends);
    const Geometry::PolyArcRec* arcs =
        record.arcs == nullptr ? nullptr : reinterpret_cast<const Geometry::PolyArcRec*>(*record.arcs);
    // One cursor serves all contours, so the arc records must be ordered by their first coordinate
    // index, in step with the walk below. An arc that never matches would hold back those after
    // it.
    std::int32_t next_arc = 1;
    for (std::int32_t c = 1; c <= record.contour_count; ++c)
    {
        std::unique_ptr<Archi_polygon> hole;
        if (c > 1)
            hole = std::make_unique<Archi_polygon>(true, 5);
        // Contour 1 fills this polygon; later ones fill a new hole, which is handed over once it
        // is complete.
        Archi_polygon& target = c == 1 ? *this : *hole;
        // The closing coordinate is skipped, as the contour is closed by its flag. With ends 0, 5,
        // 9 this reads 1 to 4 and then 6 to 8. Writing k + 1 <= end rather than k <= end - 1 keeps
        // the unsigned arithmetic from wrapping at 0.
        for (std::uint32_t k = ends[c - 1] + 1; k + 1 <= ends[c]; ++k)
        {
            double angle = 0.0;
            if (arcs != nullptr && next_arc <= record.arc_count && arcs[next_arc].first_index == k)
                angle = arcs[next_arc++].angle;
            target.add_path_point(Archi_path_point(coords[k].x, coords[k].y, 0.0, angle), -1, true);
        }
        target.contour.set_closed(true);
        if (hole != nullptr)
            add_hole(std::move(hole));
    }
}

std::int32_t Archi_polygon::host_coordinate_index(std::int32_t i) const
{
    std::int32_t before = 0; // contours before the one that holds edge i
    std::int32_t first = 0;  // global number of that contour's first edge
    for (const Archi_polygon* c : contours_of(*this))
    {
        if (i < first + c->vertex_count())
            break;
        first += c->vertex_count();
        ++before;
    }
    // An edge number past the last contour has counted every contour as passed, so the count is
    // brought back to the last hole.
    if (before > hole_count())
        before = hole_count();
    // One is added for counting from 1, and one for the closing coordinate of each contour passed.
    // With 4 outer vertices and a hole of 3, edge 5 is the hole's second edge: 5 + 1 + 1 = 7,
    // after coordinates 1 to 4, the closing 5 and the hole's first, 6.
    return i + 1 + before;
}

bool Archi_polygon::unite(Archi_polygon other, Archi_polygon& out) const
{
    const host_record a(*this);
    const host_record b(other);
    Geometry::Polygon2DArray result(result_room);
    // A refused call answers no polygon; that is a failure, not an empty union.
    if (Geometry::UnifyPolygon2DData(a.data, b.data, &result) != NoError)
    {
        free_results(result);
        return false;
    }
    if (!result.IsEmpty())
        out = Archi_polygon(result[1]);
    out.remove_collinear_points();
    free_results(result);
    return true;
}

bool Archi_polygon::resize(double distance, Archi_polygon& out) const
{
    // The polygon is converted before `out` is written, and it is not read again afterwards.
    // `open` depends on this, passing the same object as source and result.
    const host_record a(*this);
    Geometry::Polygon2DArray result(result_room);
    (void)Geometry::ResizePolygon2DDataContour(a.data, 1, distance, &result);
    if (result.IsEmpty())
    {
        // An empty answer also empties `out`, so no earlier shape survives in it; there are no
        // records left to free.
        out = Archi_polygon(false, 5);
        return false;
    }
    out = Archi_polygon(result[1]);
    out.remove_collinear_points();
    free_results(result);
    return out.has_vertices();
}

bool Archi_polygon::open(double distance, Archi_polygon& out) const
{
    // If nothing survives the shrinking, `out` is already empty and there is nothing to grow. With
    // distance 0.1 a neck 0.15 wide disappears here, while one 0.3 wide is still 0.1 wide and
    // grows back.
    if (!resize(-distance, out) || !out.has_vertices())
        return false;
    return out.resize(distance, out);
}

bool Archi_polygon::offset_edge(std::int32_t i, double distance, Archi_polygon& out) const
{
    const Archi_path_edge e = edge(i);
    const host_record a(*this);
    const host_coord* coords =
        a.data.coords == nullptr ? nullptr : reinterpret_cast<const host_coord*>(*a.data.coords);
    // The edge is looked up by its coordinates instead of its number, because to_host_data has the
    // library orient the record, which may change the order of the vertices.
    std::int32_t found = 0;
    for (std::int32_t k = 1; k <= a.data.coord_count && found == 0; ++k)
    {
        const Archi_point p(coords[k].x, coords[k].y, 0.0);
        // The last coordinate is followed by the first, so the index never runs past the array.
        const host_coord& next = coords[k == a.data.coord_count ? 1 : k + 1];
        const Archi_point q(next.x, next.y, 0.0);
        // Either direction matches, since the record may run opposite to this contour.
        if ((e.start() == p || e.start() == q) && (e.end() == p || e.end() == q))
            found = k;
    }
    if (found == 0)
        return false;
    Geometry::Polygon2DArray result(result_room);
    // The distance is passed with its sign reversed, as the library's sense is opposite to this
    // method's. A refused call leaves `out` as it was, whereas an accepted call with no polygon
    // empties it.
    if (Geometry::OffsetPolygon2DDataEdge(a.data, found, -distance, &result) != NoError)
    {
        free_results(result);
        return false;
    }
    if (result.IsEmpty())
        out = Archi_polygon(false, 5);
    else
    {
        out = Archi_polygon(result[1]);
        out.remove_collinear_points();
    }
    free_results(result);
    return out.has_vertices();
}

bool Archi_polygon::intersection(Archi_polygon other, Archi_poly_collection& out) const
{
    // The status is dropped here; is_valid calls intersect_on_host itself because it must tell a
    // refusal from an empty intersection.
    bool any = false;
    (void)intersect_on_host(std::move(other), out, any);
    return any;
}

std::int32_t Archi_polygon::intersect_on_host(Archi_polygon other, Archi_poly_collection& out,
                                              bool& any) const
{
    // `other` is a copy, but this polygon is not, and it is converted after the clearing: it must
    // not be an element of `out`.
    out.clear();
    const host_record a(*this);
    const host_record b(other);
    Geometry::Polygon2DArray result(result_room);
    const GSErrCode status = Geometry::IntersectPolygon2DData(a.data, b.data, &result, nullptr, 0.00001);
    // Collected whatever the status is, which also frees any records a refused call answered.
    any = collect(result, out);
    return status;
}

bool Archi_polygon::difference(Archi_polygon other, Archi_poly_collection& out) const
{
    out.clear();
    // The order counts: the second record is taken away from the first.
    const host_record a(*this);
    const host_record b(other);
    Geometry::Polygon2DArray result(result_room);
    (void)Geometry::SubstractPolygon2DData(a.data, b.data, &result);
    return collect(result, out);
}
} // namespace Archi_frame
