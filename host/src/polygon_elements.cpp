// Polygon elements of the stand-in (host/polygon_elements.h): the memo form of their polygons and
// level lines, and the check of a record's counts against its memo.
#include "host/polygon_elements.h"

#include <cstddef>
#include <cstring>

namespace vqhost
{
namespace
{
// Converts polygons and level lines between vectors of vertices and the byte slots of a memo, and
// checks a record's counts against those slots. The put functions lay the records out as raw bytes
// and fill in the counts; polygon_of and level_lines_of need the same counts to read them back.
// Polygon arrays keep an unused entry at index 0, so coordinates are numbered from 1, and each
// contour repeats its first vertex at its end. polygon_problem checks these rules and names the
// first one broken.
struct coord_record
{
    double x, y;
};
struct arc_record
{
    std::int32_t begin; // the 1-based coordinate the edge starts at
    std::int32_t end;
    double angle;
};
struct level_record
{
    double x, y, z;
    std::int32_t id;
    std::int32_t pad;
};
// The records are copied as raw bytes, so their sizes must hold without hidden padding: 4 + 4 + 8
// = 16 for an arc, 24 + 4 + 4 = 32 for a level point.
static_assert(sizeof(coord_record) == 16 && sizeof(arc_record) == 16 && sizeof(level_record) == 32);

// Replaces the whole slot. An empty vector still leaves the slot present with no bytes, which get
// accepts for a count of 0 but present tells apart from a missing slot.
template <typename T> void put(stored_memo& memo, int slot, const std::vector<T>& values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    // data() of an empty vector may be null, which memcpy must not be given.
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    memo.slots[static_cast<std::size_t>(slot)] = std::move(bytes);
}

// The slot's values when it holds at least `count` of them.
template <typename T> bool get(const stored_memo& memo, int slot, std::int64_t count, std::vector<T>& values)
{
    const auto& bytes = memo.slots[static_cast<std::size_t>(slot)];
    // The negative count is ruled out before the cast, which would turn it into a huge number.
    // Extra bytes in the slot are ignored.
    if (!bytes || count < 0 || static_cast<std::uint64_t>(count) * sizeof(T) > bytes->size())
        return false;
    values.resize(static_cast<std::size_t>(count));
    // Copied out rather than read in place, because the bytes of a string need not be aligned for
    // T.
    if (count > 0)
        std::memcpy(values.data(), bytes->data(), values.size() * sizeof(T));
    return true;
}

bool present(const stored_memo& memo, int slot)
{
    return memo.slots[static_cast<std::size_t>(slot)].has_value();
}

// Reads the record as type R and answers a pointer into it, which is valid as long as the record
// is. The caller must have matched type_id to R first.
template <typename R, typename F> const F* field_of(const host_element& record, F R::*member)
{
    return &(reinterpret_cast<const R*>(&record)->*member);
}
} // namespace

// Writes the outline and then the holes into one run of coordinates. A triangle A, B, C is stored
// as unused, A, B, C, A with ends 0, 4 and counts of 4 coordinates and 1 contour; a triangular
// hole after it takes 5 to 8 and adds the end 8.
void put_polygon(stored_memo& memo, host_polygon_counts& counts, const plan_polygon& polygon, bool with_ids,
                 bool with_z)
{
    std::vector<const plan_contour*> contours{&polygon.outline};
    for (const plan_contour& hole : polygon.holes)
        contours.push_back(&hole);
    std::vector<coord_record> coords{{0.0, 0.0}};
    std::vector<std::int32_t> ends{0};
    std::vector<arc_record> arcs;
    std::vector<std::int32_t> ids{0};
    std::vector<double> zs{0.0};
    for (const plan_contour* contour : contours)
    {
        // The index of the contour's first vertex, whose id the closing coordinate repeats below.
        const std::int32_t first = static_cast<std::int32_t>(coords.size());
        for (const plan_vertex& v : *contour)
        {
            const std::int32_t k = static_cast<std::int32_t>(coords.size());
            // An edge runs from its vertex to the next coordinate. For the last vertex that is the
            // closing one, added after this loop.
            if (v.arc != 0.0)
                arcs.push_back({k, k + 1, v.arc});
            coords.push_back({v.x, v.y});
            ids.push_back(k);
            zs.push_back(v.z);
        }
        // An empty contour has no first vertex to repeat, and it adds no end, so it is not
        // counted.
        if (contour->empty())
            continue;
        coords.push_back({contour->front().x, contour->front().y});
        ids.push_back(first);
        zs.push_back(contour->front().z);
        ends.push_back(static_cast<std::int32_t>(coords.size()) - 1);
    }
    counts = host_polygon_counts{};
    // The unused entry at index 0 is left out of the counts.
    counts.coordinates = static_cast<std::int32_t>(coords.size()) - 1;
    counts.contours = static_cast<std::int32_t>(ends.size()) - 1;
    counts.arcs = static_cast<std::int32_t>(arcs.size());
    // Entry 0 holds the highest vertex id, which is one less than the closing coordinate's index.
    // The triangle gives the ids 3, 1, 2, 3, 1.
    ids[0] = counts.coordinates - 1;
    put(memo, HOST_MEMO_COORDS, coords);
    put(memo, HOST_MEMO_CONTOUR_ENDS, ends);
    put(memo, HOST_MEMO_ARCS, arcs);
    // Without the flag the slot keeps whatever the memo held before.
    if (with_ids)
        put(memo, HOST_MEMO_VERTEX_IDS, ids);
    if (with_z)
        put(memo, HOST_MEMO_Z, zs);
}

// Gives each edge 16 bytes that all hold its number counted from 1: two edges make sixteen bytes
// of 1 and then sixteen of 2.
void put_roof_edges(stored_memo& memo, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.append(16, static_cast<char>(i + 1));
    memo.slots[HOST_MEMO_ROOF_EDGES] = std::move(bytes);
}

// Level points have no unused first entry, unlike polygon coordinates, and the ends have no
// leading 0. Lines of 2 and 3 points give the ends 2, 5 and the point ids 1 to 5.
void put_level_lines(stored_memo& memo, host_mesh_level_counts& counts, const std::vector<level_line>& lines)
{
    std::vector<level_record> points;
    std::vector<std::int32_t> ends;
    for (const level_line& line : lines)
    {
        for (const host_coord_3d& p : line)
            points.push_back({p.x, p.y, p.z, static_cast<std::int32_t>(points.size()) + 1, 0});
        ends.push_back(static_cast<std::int32_t>(points.size()));
    }
    counts.coordinates = static_cast<std::int32_t>(points.size());
    counts.lines = static_cast<std::int32_t>(lines.size());
    put(memo, HOST_MEMO_MESH_LEVEL, points);
    put(memo, HOST_MEMO_MESH_ENDS, ends);
}

// The reverse of put_polygon. An empty polygon is the answer when the counts are below 1, when a
// needed slot is too short or when a contour end points outside the coordinates.
plan_polygon polygon_of(const stored_memo& memo, const host_polygon_counts& counts)
{
    plan_polygon polygon;
    std::vector<coord_record> coords;
    std::vector<std::int32_t> ends;
    std::vector<arc_record> arcs;
    std::vector<double> zs;
    if (counts.coordinates < 1 || counts.contours < 1 ||
        !get(memo, HOST_MEMO_COORDS, std::int64_t{counts.coordinates} + 1, coords) ||
        !get(memo, HOST_MEMO_CONTOUR_ENDS, std::int64_t{counts.contours} + 1, ends) ||
        !get(memo, HOST_MEMO_ARCS, counts.arcs, arcs))
        return polygon;
    // Heights are optional; without them the vertices get z = 0.
    const bool with_z = get(memo, HOST_MEMO_Z, std::int64_t{counts.coordinates} + 1, zs);
    for (std::int32_t j = 0; j < counts.contours; ++j)
    {
        plan_contour contour;
        // Stops before the contour's end, where the repeated first vertex stands: the ends 0, 4
        // yield the vertices 1, 2 and 3.
        for (std::int32_t k = ends[static_cast<std::size_t>(j)] + 1;
             k < ends[static_cast<std::size_t>(j) + 1]; ++k)
        {
            // The ends come straight from the memo, so an index is checked before it is used. A
            // partly read polygon is dropped as a whole.
            if (k < 1 || k > counts.coordinates)
                return plan_polygon{};
            plan_vertex v{coords[static_cast<std::size_t>(k)].x, coords[static_cast<std::size_t>(k)].y,
                          with_z ? zs[static_cast<std::size_t>(k)] : 0.0, 0.0};
            // The arcs need not be sorted; if several start at the same vertex, the last one
            // counts.
            for (const arc_record& arc : arcs)
                if (arc.begin == k)
                    v.arc = arc.angle;
            contour.push_back(v);
        }
        if (j == 0)
            polygon.outline = std::move(contour);
        else
            polygon.holes.push_back(std::move(contour));
    }
    return polygon;
}

std::vector<level_line> level_lines_of(const stored_memo& memo, const host_mesh_level_counts& counts)
{
    std::vector<level_record> points;
    std::vector<std::int32_t> ends;
    std::vector<level_line> lines;
    if (counts.lines < 1 || !get(memo, HOST_MEMO_MESH_LEVEL, counts.coordinates, points) ||
        !get(memo, HOST_MEMO_MESH_ENDS, counts.lines, ends))
        return lines;
    // Runs on across the lines, so a line starts where the one before it ended: the ends 2, 5 give
    // the points 0 to 1 and then 2 to 4.
    std::int32_t c = 0;
    for (std::int32_t end : ends)
    {
        level_line line;
        for (; c < end && c < counts.coordinates; ++c)
            line.push_back({points[static_cast<std::size_t>(c)].x, points[static_cast<std::size_t>(c)].y,
                            points[static_cast<std::size_t>(c)].z});
        lines.push_back(std::move(line));
    }
    return lines;
}

// Null means that the element type has no polygon. Otherwise the pointer leads into the record
// itself.
const host_polygon_counts* polygon_counts_of(const host_element& record)
{
    switch (record.head.type_id)
    {
    case HOST_TYPE_SLAB:
        return field_of(record, &host_slab_record::polygon);
    case HOST_TYPE_ROOF:
        return field_of(record, &host_roof_record::polygon);
    case HOST_TYPE_MESH:
        return field_of(record, &host_mesh_record::polygon);
    default:
        return nullptr;
    }
}

const host_mesh_level_counts* level_counts_of(const host_element& record)
{
    return record.head.type_id == HOST_TYPE_MESH ? field_of(record, &host_mesh_record::levels) : nullptr;
}

// Answers the first problem found, or the empty text. A record of a type without a polygon has
// none to find. The slots are read before the ends are examined, because the later checks need the
// arrays at their full length.
std::string polygon_problem(const host_element& record, const stored_memo& memo)
{
    const host_polygon_counts* counts = polygon_counts_of(record);
    if (counts == nullptr)
        return {};
    const std::int32_t n = counts->coordinates;
    std::vector<coord_record> coords;
    std::vector<std::int32_t> ends;
    std::vector<arc_record> arcs;
    std::vector<std::int32_t> ids;
    std::vector<double> zs;
    if (n < 1 || counts->contours < 1)
        return "no polygon";
    if (!get(memo, HOST_MEMO_COORDS, std::int64_t{n} + 1, coords))
        return "fewer coordinates than the record counts";
    if (!get(memo, HOST_MEMO_CONTOUR_ENDS, std::int64_t{counts->contours} + 1, ends))
        return "fewer contour ends than the record counts";
    // With no arcs counted, the slot may be missing altogether.
    if (counts->arcs < 0 || (counts->arcs > 0 && !get(memo, HOST_MEMO_ARCS, counts->arcs, arcs)))
        return "fewer arcs than the record counts";
    // Vertex ids and heights may be absent, but if present they must reach as far as the
    // coordinates. Their values are not examined.
    if ((present(memo, HOST_MEMO_VERTEX_IDS) && !get(memo, HOST_MEMO_VERTEX_IDS, std::int64_t{n} + 1, ids)) ||
        (present(memo, HOST_MEMO_Z) && !get(memo, HOST_MEMO_Z, std::int64_t{n} + 1, zs)))
        return "fewer vertex ids or heights than coordinates";
    // The first end is the leading 0, the last one the final coordinate: one triangle has 0, 4
    // with n = 4.
    if (ends.front() != 0 || ends.back() != n)
        return "the contour ends do not cover the coordinates";
    for (std::size_t j = 0; j + 1 < ends.size(); ++j)
    {
        // A contour is three vertices at least, closed by its first coordinate again.
        if (ends[j + 1] - ends[j] < 4)
            return "a contour of fewer than three vertices";
        const coord_record& first = coords[static_cast<std::size_t>(ends[j]) + 1];
        const coord_record& last = coords[static_cast<std::size_t>(ends[j + 1])];
        if (first.x != last.x || first.y != last.y)
            return "a contour that is not closed";
    }
    // Coordinate n closes the last contour and no edge starts there; with n = 4 an arc may begin
    // at 1, 2 or 3.
    for (const arc_record& arc : arcs)
        if (arc.begin < 1 || arc.begin >= n)
            return "an arc outside the coordinates";
    // Levels are examined for a mesh that counts at least one line.
    if (const host_mesh_level_counts* levels = level_counts_of(record);
        levels != nullptr && levels->lines > 0)
    {
        std::vector<level_record> points;
        std::vector<std::int32_t> line_ends;
        if (!get(memo, HOST_MEMO_MESH_LEVEL, levels->coordinates, points) ||
            !get(memo, HOST_MEMO_MESH_ENDS, levels->lines, line_ends))
            return "fewer level points or lines than the record counts";
        std::int32_t previous = 0;
        for (std::int32_t end : line_ends)
        {
            // The ends must rise strictly from 0: for 5 points 2, 5 passes, while 2, 2 means a
            // second line without points.
            if (end <= previous)
                return "a level line without points";
            previous = end;
        }
        // Points after the last line's end would belong to no line.
        if (previous != levels->coordinates)
            return "the level lines do not cover the level points";
    }
    return {};
}
} // namespace vqhost
