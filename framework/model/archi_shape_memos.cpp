/*
 * Converts roof edges, polylines and mesh level lines between their own containers and the handles
 * of a host memo. Reading checks the counts against the handle sizes before it takes any
 * coordinate; writing works out the counts, allocates the handles and then fills them. Polyline
 * coordinates are numbered from 1 with slot 0 kept apart, while mesh level coordinates start at
 * slot 0. The accessors that hand out or change a path or level line call ensure_loaded first, so
 * that edits apply to loaded content.
 */
#include "framework/model/archi_shape_memos.h"

#include "framework/geometry/archi_rounding.h"
#include "framework/model/memo_handles.h"

namespace Archi_frame
{
namespace
{
// An angle that rounds to zero counts as a straight edge. The polyline writer uses this test both
// to count arcs and to fill them, and the two passes must agree or the arc handle would have the
// wrong size.
bool curved(double angle)
{
    return round_to_decimals(angle, coordinate_decimals) != 0.0;
}

// Compares rounded x and y only, so two points that differ just in height count as the same
// position.
bool same_plan_position(const memo_coord& a, const memo_coord& b)
{
    return round_to_decimals(a.x, coordinate_decimals) == round_to_decimals(b.x, coordinate_decimals) &&
           round_to_decimals(a.y, coordinate_decimals) == round_to_decimals(b.y, coordinate_decimals);
}
} // namespace

// ---- roof

Archi_roof_memo& Archi_roof_memo::operator=(const Archi_roof_memo& other)
{
    if (this != &other)
    {
        Archi_polygon_memo::operator=(other);
        edges = other.edges;
    }
    return *this;
}

bool Archi_roof_memo::read_from_host_memo(const host_polygon_counts& counts, const host_element_memo& memo)
{
    // Cleared before the polygon is read, so a failed read leaves no edges behind, whatever was
    // there before.
    edges.clear();
    GSHandle edge_handle = memo.handles[HOST_MEMO_ROOF_EDGES];
    const std::int64_t size = edge_handle != nullptr ? BMGetHandleSize(edge_handle) : 0;
    if (!Archi_polygon_memo::read_from_host_memo(counts, memo))
        return false;
    if (edge_handle != nullptr && size >= 1)
    {
        memo_array<edge_record> records(edge_handle);
        for (std::size_t i = 0; i < records.size(); ++i)
            edges.push_back(records.get(i));
    }
    return true;
}

bool Archi_roof_memo::write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo) const
{
    // The polygon part resets and fills the counts and its own handles; the edge records follow in
    // a separate handle that has no entry in the counts here.
    if (!Archi_polygon_memo::write_to_host_memo(counts, memo, false, false))
        return false;
    if (!allocate_memo_array<edge_record>(memo, HOST_MEMO_ROOF_EDGES,
                                          static_cast<std::int64_t>(edges.size())))
        return false;
    memo_array<edge_record> records(memo.handles[HOST_MEMO_ROOF_EDGES]);
    for (std::size_t i = 0; i < edges.size(); ++i)
        records.set(i, edges[i]);
    return true;
}

// ---- polyline

Archi_polyline_memo& Archi_polyline_memo::operator=(const Archi_polyline_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        path = other.path;
    }
    return *this;
}

Archi_path* Archi_polyline_memo::get_path()
{
    return ensure_loaded() ? &path : nullptr;
}

void Archi_polyline_memo::set_path(const Archi_path& value)
{
    if (!value.has_points())
        return;
    // Loading comes before the assignment, because a load that filled path afterwards would
    // overwrite the new value. Its result is not used: the path is set even when loading fails.
    ensure_loaded();
    path = value;
}

// Builds a path from the 1-based coordinates and replaces the stored one only after the whole run
// has been consumed; up to that point a failure leaves path untouched. Counts below 1 are refused
// at once, and a negative arc count is taken as none.
bool Archi_polyline_memo::read_from_host_memo(host_polygon_counts& counts, const host_element_memo& memo)
{
    std::int32_t coordinates = counts.coordinates;
    const std::int32_t contours = counts.contours;
    const std::int32_t arcs = counts.arcs < 0 ? 0 : counts.arcs;
    if (coordinates < 1 || contours < 1)
        return false;
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_COORDS]);
    memo_array<memo_arc> arc_records(memo.handles[HOST_MEMO_ARCS]);
    memo_array<double> zs(memo.handles[HOST_MEMO_Z]);
    // One more than the count, since slot 0 precedes the first coordinate: 5 coordinates need 6
    // slots. A z handle is optional, but when present it must be as long.
    const std::int64_t needed = static_cast<std::int64_t>(coordinates) + 1;
    if (!coords.holds(needed) || (arcs > 0 && !arc_records.holds(arcs)) ||
        (zs.present() && !zs.holds(needed)))
        return false;
    auto coord = [&](std::int32_t i) { return coords.get(static_cast<std::size_t>(i)); };
    // If coordinates 4, 5 and 6 share one plan position, the count goes from 6 to 5 to 4. A run of
    // nothing but repeated points ends at 1, which the loop below does not accept, so the read
    // fails.
    while (coordinates >= 2 && same_plan_position(coord(coordinates), coord(coordinates - 1)))
        --coordinates;
    counts.coordinates = coordinates;

    std::int32_t i = 1;
    std::int32_t a = 0;
    std::int32_t left = contours;
    std::unique_ptr<Archi_path> result;
    bool failed = false;
    while (left > 0 && coordinates >= 2)
    {
        const memo_coord first = coord(1);
        const memo_coord last = coord(coordinates);
        // Exact comparison of the first and the last remaining coordinate, without rounding and
        // without z.
        const bool closed = first.x == last.x && first.y == last.y;
        auto line = std::make_unique<Archi_path>(closed ? (coordinates - i) / left : coordinates, closed);
        while (i <= coordinates)
        {
            const memo_coord c = coord(i);
            double angle = 0.0;
            // Arc records are consumed in step with the coordinates, so they must be sorted by
            // their begin number. With begins 2 and 4, the first is taken at i = 2 and the second
            // at i = 4; a record whose begin has already been passed would hold back those after
            // it.
            if (a < arcs && arc_records.get(static_cast<std::size_t>(a)).begin == i)
            {
                angle = arc_records.get(static_cast<std::size_t>(a)).angle;
                ++a;
            }
            const Archi_point point(c.x, c.y, zs.present() ? zs.get(static_cast<std::size_t>(i)) : 0.0);
            ++i;
            // The repeated start point ends a closed contour and is not stored, so a square given
            // as 5 coordinates becomes a path of 4 points. The index has already moved on, to the
            // coordinate after the repeat.
            if (closed && line->has_points() && static_cast<const Archi_point&>(line->point(0)) == point)
                break;
            line->add_path_point(Archi_path_point(point, angle, 0), -1, false);
        }
        --left;
        // Coordinates left over after the last contour make the data unusable. With 7 coordinates,
        // one contour and the start repeated at number 4, i is 5 when the contour ends, and the
        // read fails.
        if (left == 0 && i <= coordinates)
        {
            failed = true;
            break;
        }
        result = std::move(line);
    }
    if (left != 0 || failed || result == nullptr)
        return false;
    path = *result;
    return path.has_points();
}

// Writes the path as a single contour, mirroring the reader: a closed path gets its start point
// repeated at the end. For a closed triangle there are 3 points, 4 coordinates and 5 slots, the
// contour ends are 0 and 4, and the vertex ids in slots 1 to 4 are 1, 2, 3, 1.
bool Archi_polyline_memo::write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo,
                                             bool with_ids, bool with_z) const
{
    if (!path.has_points())
        return false;
    counts = host_polygon_counts{};
    const std::int32_t points = path.point_count();
    counts.contours = 1;
    counts.coordinates = points + (path.is_closed() ? 1 : 0);
    std::int32_t arcs = 0;
    for (std::int32_t p = 0; p < points; ++p)
        arcs += curved(path.point(p).angle()) ? 1 : 0;
    counts.arcs = arcs;
    const std::int64_t slots = counts.coordinates + 1;
    // Contour ends need two entries, a leading 0 and the end of the one contour. The id and z
    // handles are allocated only on request, and the accessors below get null for them otherwise.
    if (!allocate_memo_array<std::int32_t>(memo, HOST_MEMO_CONTOUR_ENDS, 2) ||
        !allocate_memo_array<memo_arc>(memo, HOST_MEMO_ARCS, arcs) ||
        !allocate_memo_array<memo_coord>(memo, HOST_MEMO_COORDS, slots) ||
        (with_ids && !allocate_memo_array<std::int32_t>(memo, HOST_MEMO_VERTEX_IDS, slots)) ||
        (with_z && !allocate_memo_array<double>(memo, HOST_MEMO_Z, slots)))
        return false;
    memo_array<std::int32_t> ends(memo.handles[HOST_MEMO_CONTOUR_ENDS]);
    memo_array<memo_arc> arc_records(memo.handles[HOST_MEMO_ARCS]);
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_COORDS]);
    memo_array<std::int32_t> ids(with_ids ? memo.handles[HOST_MEMO_VERTEX_IDS] : nullptr);
    memo_array<double> zs(with_z ? memo.handles[HOST_MEMO_Z] : nullptr);
    if (with_ids)
        ids.set(0, counts.coordinates - 1);
    if (with_z)
        zs.set(0, 0.0);
    ends.set(0, 0);
    std::size_t arc = 0;
    for (std::int32_t k = 1; k <= points; ++k)
    {
        const Archi_path_point& point = path.point(k - 1);
        coords.set(static_cast<std::size_t>(k), memo_coord{point.get_x(), point.get_y()});
        if (with_ids)
            ids.set(static_cast<std::size_t>(k), k);
        if (with_z)
            zs.set(static_cast<std::size_t>(k), point.get_z());
        // An arc runs from its own coordinate to the next. On the last point of a closed triangle
        // that is 3 to 4, where 4 is the repeated start written below.
        if (curved(point.angle()))
            arc_records.set(arc++, memo_arc{k, k + 1, point.angle()});
    }
    if (path.is_closed())
    {
        const Archi_path_point& start = path.point(0);
        coords.set(static_cast<std::size_t>(points + 1), memo_coord{start.get_x(), start.get_y()});
        if (with_ids)
            ids.set(static_cast<std::size_t>(points + 1), 1);
        if (with_z)
            zs.set(static_cast<std::size_t>(points + 1), start.get_z());
        ends.set(1, points + 1);
    }
    else
        ends.set(1, points);
    return true;
}

// ---- mesh level lines

Archi_mesh_memo::Archi_mesh_memo(const Archi_mesh_memo& other) : Archi_memo(other)
{
    for (const auto& line : other.level_lines)
        level_lines.push_back(std::make_unique<Archi_path>(*line));
}

Archi_mesh_memo& Archi_mesh_memo::operator=(const Archi_mesh_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        level_lines.clear();
        for (const auto& line : other.level_lines)
            level_lines.push_back(std::make_unique<Archi_path>(*line));
    }
    return *this;
}

bool Archi_mesh_memo::level_lines_valid() const
{
    for (const auto& line : level_lines)
        if (!line->has_points())
            return false;
    return true;
}

Archi_path* Archi_mesh_memo::get_level_line(std::int32_t index)
{
    // The cast to unsigned turns a negative index into a very large number, so one comparison
    // refuses both ends of the range.
    if (!ensure_loaded() || static_cast<std::uint32_t>(index) >= level_lines.size())
        return nullptr;
    return level_lines[static_cast<std::size_t>(index)].get();
}

void Archi_mesh_memo::add_level_line(const Archi_path& line)
{
    if (!line.has_points())
        return;
    // The load must come before the push, since reading from the host memo clears level_lines and
    // would drop the new line.
    ensure_loaded();
    level_lines.push_back(std::make_unique<Archi_path>(line));
}

// Stores the point as a level line of its own with a single point, which level_lines_valid
// accepts.
void Archi_mesh_memo::add_level_point(const Archi_point& point)
{
    auto line = std::make_unique<Archi_path>(5);
    line->add_path_point(Archi_path_point(point, 0.0, 0), -1, false);
    ensure_loaded();
    level_lines.push_back(std::move(line));
}

bool Archi_mesh_memo::read_from_host_memo(const host_mesh_level_counts& counts, const host_element_memo& memo)
{
    const std::int32_t coordinates = counts.coordinates;
    const std::int32_t lines = counts.lines;
    // No level data is a valid answer, not a failure, and any lines already held are kept.
    if (coordinates < 1 || lines < 1)
        return true;
    memo_array<memo_level_coord> coords(memo.handles[HOST_MEMO_MESH_LEVEL]);
    memo_array<std::int32_t> ends(memo.handles[HOST_MEMO_MESH_ENDS]);
    // Counts beyond what the handles hold make the data unusable; the lines stay as they were.
    if (!coords.holds(coordinates) || !ends.holds(lines))
        return false;
    level_lines.clear();
    std::int32_t c = 0;
    std::int32_t l = 0;
    while (l < lines && c < coordinates)
    {
        auto line = std::make_unique<Archi_path>((coordinates - c) / lines, false);
        // Each entry is the running total of coordinates up to the end of its line. Ends of 3 and
        // 5 give one line from slots 0 to 2 and another from slots 3 and 4.
        const std::int32_t end = ends.get(static_cast<std::size_t>(l));
        while (c < end && c < coordinates)
        {
            const memo_level_coord level = coords.get(static_cast<std::size_t>(c));
            line->add_path_point(Archi_path_point(Archi_point(level.x, level.y, level.z), 0.0, 0), -1, false);
            ++c;
        }
        level_lines.push_back(std::move(line));
        ++l;
    }
    // The coordinates ran out before every line was built, so the partial result is dropped. An
    // end that does not advance gives an empty line instead, which the final check turns into
    // false.
    if (l < lines)
        level_lines.clear();
    return !level_lines.empty() && level_lines_valid();
}

bool Archi_mesh_memo::write_to_host_memo(host_mesh_level_counts& counts, host_element_memo& memo) const
{
    // Without level lines the counts and the memo are left exactly as the caller passed them, and
    // the answer is still true.
    if (level_lines.empty())
        return true;
    if (!level_lines_valid())
        return false;
    counts = host_mesh_level_counts{};
    counts.lines = static_cast<std::int32_t>(level_lines.size());
    for (const auto& line : level_lines)
        counts.coordinates += line->point_count();
    if (!allocate_memo_array<memo_level_coord>(memo, HOST_MEMO_MESH_LEVEL, counts.coordinates) ||
        !allocate_memo_array<std::int32_t>(memo, HOST_MEMO_MESH_ENDS, counts.lines))
        return false;
    memo_array<memo_level_coord> coords(memo.handles[HOST_MEMO_MESH_LEVEL]);
    memo_array<std::int32_t> ends(memo.handles[HOST_MEMO_MESH_ENDS]);
    std::int32_t c = 0;
    for (std::size_t l = 0; l < level_lines.size(); ++l)
    {
        const Archi_path& line = *level_lines[l];
        for (std::int32_t p = 0; p < line.point_count(); ++p)
        {
            const Archi_path_point& point = line.point(p);
            // The fourth field numbers the coordinates from 1 through all lines without
            // restarting: after a line of 3 points the next one begins with 4.
            coords.set(static_cast<std::size_t>(c),
                       memo_level_coord{point.get_x(), point.get_y(), point.get_z(), c + 1, 0});
            ++c;
        }
        // c has already moved past the last point, so it is the running total that the reader uses
        // as its exclusive end.
        ends.set(l, c);
    }
    return true;
}
} // namespace Archi_frame
