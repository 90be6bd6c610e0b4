/*
 * Converts an element's polygon between the framework's form and the host memo's parallel handles.
 * Reading walks the coordinates once, ends a contour where its first point comes again, and
 * replaces the held polygon only on success. Writing does the reverse: it counts first, allocates
 * handles for those counts, then fills them. Coordinates, ids and heights share one index whose
 * points start at 1, while arcs are stored from 0 and refer to coordinate numbers.
 */
#include "framework/model/archi_polygon_memo.h"

#include <memory>

#include "framework/geometry/archi_rounding.h"
#include "framework/model/memo_handles.h"

namespace Archi_frame
{
namespace
{
// Rounding makes angles that are mere numerical noise count as straight edges. Counting and
// writing both use this test, so the arcs written match the number allocated.
bool curved(double angle)
{
    return round_to_decimals(angle, coordinate_decimals) != 0.0;
}

std::int32_t curved_edges_of_contour(const Archi_polygon& polygon)
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < polygon.vertex_count(0); ++i)
        n += curved(polygon.vertex(i).angle()) ? 1 : 0;
    return n;
}

const Archi_point& position(const Archi_path_point& point)
{
    return point;
}
} // namespace

std::int32_t curved_edge_count(const Archi_polygon& polygon)
{
    std::int32_t n = curved_edges_of_contour(polygon);
    for (std::int32_t h = 1; h <= polygon.hole_count(); ++h)
        n += curved_edges_of_contour(*polygon.hole(h));
    return n;
}

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        polygon = other.polygon;
    }
    return *this;
}

Archi_polygon* Archi_polygon_memo::get_polygon()
{
    return ensure_loaded() ? &polygon : nullptr;
}

void Archi_polygon_memo::set_polygon(const Archi_polygon& value)
{
    if (!value.has_vertices())
        return;
    // Loading comes first because a first load after the assignment could replace the new polygon
    // with the host's.
    ensure_loaded();
    polygon = value;
}

bool Archi_polygon_memo::read_from_host_memo(const host_polygon_counts& counts, const host_element_memo& memo)
{
    return read(nullptr, counts, memo);
}

bool Archi_polygon_memo::read_from_mesh_memo(const host_mesh_level_counts& levels,
                                             const host_polygon_counts& counts, const host_element_memo& memo)
{
    return read(&levels, counts, memo);
}

bool Archi_polygon_memo::read(const host_mesh_level_counts* levels, const host_polygon_counts& counts,
                              const host_element_memo& memo)
{
    const std::int32_t coordinates = counts.coordinates;
    const std::int32_t contours = counts.contours;
    const std::int32_t arcs = counts.arcs < 0 ? 0 : counts.arcs;
    if (coordinates < 1 || contours < 1)
        return false;
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_COORDS]);
    memo_array<memo_arc> arc_records(memo.handles[HOST_MEMO_ARCS]);
    memo_array<std::int32_t> ids(memo.handles[HOST_MEMO_VERTEX_IDS]);
    memo_array<double> zs(memo.handles[HOST_MEMO_Z]);
    const bool mesh = levels != nullptr;
    memo_array<memo_level_coord> level_coords(mesh ? memo.handles[HOST_MEMO_MESH_LEVEL] : nullptr);
    // The record's counts are used only as far as the handles hold them.
    const std::int64_t needed = static_cast<std::int64_t>(coordinates) + 1;
    // Slot 0 holds no point, hence one slot more than there are coordinates. Ids and heights may
    // be absent, but a handle that is present and too short fails the whole read.
    if (!coords.holds(needed) || (arcs > 0 && !arc_records.holds(arcs)) ||
        (ids.present() && !ids.holds(needed)) || (zs.present() && !zs.holds(needed)))
        return false;
    const std::int32_t level_count = mesh && level_coords.present() ? levels->coordinates : 0;
    if (level_count > 0 && !level_coords.holds(level_count))
        return false;

    // Without level coordinates the height comes from the height handle, or is 0. With them, the
    // first level point at the same rounded x and y wins, and points that match none fall back to
    // the height handle; if that is absent, the height is 0 without a search.
    auto z_of = [&](std::int32_t i, const memo_coord& c)
    {
        if (level_count > 0)
        {
            if (!zs.present())
                return 0.0;
            for (std::int32_t l = 0; l < level_count; ++l)
            {
                const memo_level_coord level = level_coords.get(static_cast<std::size_t>(l));
                if (round_to_decimals(level.x - c.x, coordinate_decimals) == 0.0 &&
                    round_to_decimals(level.y - c.y, coordinate_decimals) == 0.0)
                    return level.z;
            }
            return zs.get(static_cast<std::size_t>(i));
        }
        return zs.present() ? zs.get(static_cast<std::size_t>(i)) : 0.0;
    };

    std::int32_t i = 1;
    std::int32_t a = 0;
    std::int32_t left = contours;
    std::unique_ptr<Archi_polygon> result;
    bool succeeded = false;
    while (true)
    {
        if (left == 0)
        {
            succeeded = true;
            break;
        }
        // A contour needs at least three coordinates, the closing repeat included. Fewer left over
        // fails the read even when earlier contours were complete.
        if (coordinates - i < 2)
            break;
        auto contour = std::make_unique<Archi_polygon>(i != 1, (coordinates - i) / left);
        bool closed = false;
        while (i <= coordinates)
        {
            const memo_coord c = coords.get(static_cast<std::size_t>(i));
            double angle = 0.0;
            // Arcs are taken in step with the coordinates, so their begin numbers must ascend: one
            // whose begin has been passed is never matched and holds back those behind it.
            if (a < arcs && arc_records.get(static_cast<std::size_t>(a)).begin == i)
            {
                angle = arc_records.get(static_cast<std::size_t>(a)).angle;
                ++a;
            }
            const std::int32_t id = ids.present() ? ids.get(static_cast<std::size_t>(i)) : 0;
            const Archi_point point(c.x, c.y, z_of(i, c));
            ++i;
            // The end of a contour is found by comparing points, not from the contour ends handle.
            // For a square, coordinate 5 repeats coordinate 1, so four vertices are kept and the
            // repeat is dropped.
            if (contour->has_vertices() && position(contour->vertex(0)) == point)
            {
                closed = true;
                break;
            }
            contour->add_path_point(Archi_path_point(point, angle, id), -1, true);
        }
        --left;
        // Coordinates left over after the last contour count as an error, just like a contour that
        // never closes; the contour at hand is dropped.
        if (!closed || (left == 0 && i <= coordinates))
        {
            // The mesh form keeps no partial result.
            succeeded = !mesh && result != nullptr;
            break;
        }
        if (result == nullptr)
            result = std::move(contour);
        else
            result->add_hole(std::move(contour));
    }
    // At least one contour was asked for, so success means that result is set. On failure the
    // polygon held before stays.
    if (succeeded)
        polygon = *result;
    return succeeded && polygon.has_vertices();
}

bool Archi_polygon_memo::write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo,
                                            bool with_ids, bool with_z) const
{
    if (!polygon.has_vertices())
        return false;
    counts = host_polygon_counts{};
    const std::int32_t contours = polygon.hole_count() + 1;
    std::int32_t points = polygon.vertex_count(0);
    for (std::int32_t h = 1; h <= polygon.hole_count(); ++h)
        points += polygon.hole(h)->vertex_count(0);
    counts.contours = contours;
    // Each contour adds a closing repeat to its vertices. A square with a triangular hole has 4 +
    // 3 points and 2 contours, which gives 9 coordinates in 10 slots and contour ends 0, 5 and 9.
    counts.coordinates = points + contours;
    counts.arcs = curved_edge_count(polygon);
    const std::int64_t slots = counts.coordinates + 1;
    if (!allocate_memo_array<std::int32_t>(memo, HOST_MEMO_CONTOUR_ENDS, contours + 1) ||
        !allocate_memo_array<memo_arc>(memo, HOST_MEMO_ARCS, counts.arcs) ||
        !allocate_memo_array<memo_coord>(memo, HOST_MEMO_COORDS, slots) ||
        (with_ids && !allocate_memo_array<std::int32_t>(memo, HOST_MEMO_VERTEX_IDS, slots)) ||
        (with_z && !allocate_memo_array<double>(memo, HOST_MEMO_Z, slots)))
        return false;
    memo_array<std::int32_t> ends(memo.handles[HOST_MEMO_CONTOUR_ENDS]);
    memo_array<memo_arc> arcs(memo.handles[HOST_MEMO_ARCS]);
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_COORDS]);
    memo_array<std::int32_t> ids(with_ids ? memo.handles[HOST_MEMO_VERTEX_IDS] : nullptr);
    memo_array<double> zs(with_z ? memo.handles[HOST_MEMO_Z] : nullptr);
    // The last coordinate is a closing repeat, so the highest id in use is one less than the
    // count.
    if (with_ids)
        ids.set(0, counts.coordinates - 1);
    if (with_z)
        zs.set(0, 0.0);
    ends.set(0, 0);
    std::int32_t k = 0;
    std::size_t arc = 0;
    for (std::int32_t j = 0; j < contours; ++j)
    {
        const Archi_polygon& contour = j == 0 ? polygon : *polygon.hole(j);
        const std::int32_t first = k + 1;
        const std::int32_t n = contour.vertex_count(0);
        for (std::int32_t p = 0; p < n; ++p)
        {
            const Archi_path_point& point = contour.vertex(p);
            ++k;
            coords.set(static_cast<std::size_t>(k), memo_coord{point.get_x(), point.get_y()});
            if (with_ids)
                ids.set(static_cast<std::size_t>(k), k);
            if (with_z)
                zs.set(static_cast<std::size_t>(k), point.get_z());
            // The arc of the last vertex also ends at k + 1, which is the closing repeat written
            // after the loop.
            if (curved(point.angle()))
                arcs.set(arc++, memo_arc{k, k + 1, point.angle()});
        }
        // The closing repeat takes the id of the contour's first vertex; read() needs this repeat
        // to find where the contour ends.
        ++k;
        const Archi_path_point& start = contour.vertex(0);
        coords.set(static_cast<std::size_t>(k), memo_coord{start.get_x(), start.get_y()});
        if (with_ids)
            ids.set(static_cast<std::size_t>(k), first);
        if (with_z)
            zs.set(static_cast<std::size_t>(k), start.get_z());
        ends.set(static_cast<std::size_t>(j + 1), ends.get(static_cast<std::size_t>(j)) + n + 1);
    }
    return true;
}
} // namespace Archi_frame
