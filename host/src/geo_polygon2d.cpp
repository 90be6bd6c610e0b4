// The host's polygon library over Clipper: records are read into contours of vertices and edge
// angles, arcs are flattened into chords, and Clipper's integer plane (1 unit = 1e-6) does the set
// operations and resizes. Clipper raises for a point outside its plane; the library answers
// ErrParam instead, refusing such coordinates before they reach it.
#include "Geometry/polygon2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <clipper.hpp>

#include "GS/memory.h"

namespace
{
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double scale = 1e6;
// Coordinates a record may hold, and how far Clipper's plane reaches (its high range, in our units):
// arcs flattened and contours resized must stay within the reach.
constexpr double coordinate_limit = 4e12;
// About 4.6e12 with Clipper's 64-bit range. Record coordinates stop at 4e12, which leaves a margin
// for arcs that bulge outwards and for contours that grow.
constexpr double plane_reach = static_cast<double>(ClipperLib::hiRange) / scale;
constexpr double miter_limit = 8.0;
// Flattening: the chord of a step lies at most this far from its arc, and no step is shorter than
// what the clean-up of short edges (1e-6) would remove again.
constexpr double flatten_tolerance = 1e-4;
constexpr double shortest_step = 1e-5;
constexpr std::int32_t most_steps = 1024;

// The two vectors run in parallel. An angle of 0 means a straight edge, and the edge from the last
// point leads back to the first.
struct contour
{
    std::vector<host_coord> points; // without the repeated first vertex
    std::vector<double> angles;     // angle of the edge that starts at each point
};

// Record arrays count from 1: entry 0 is allocated but not used, so the result is indexed with the
// record's own numbers.
template <typename T> T* entries(GSHandle handle)
{
    return handle == nullptr ? nullptr : reinterpret_cast<T*>(*handle);
}

// One more than count because of the unused entry 0: 5 coordinates need room for 6.
bool has_room(GSHandle handle, std::int64_t count, std::int64_t entry_size)
{
    return handle != nullptr && BMGetHandleSize(handle) >= (count + 1) * entry_size;
}

// False for NaN and infinities too.
bool within(double value, double limit)
{
    return std::fabs(value) <= limit;
}

bool is_coordinate(const host_coord& c)
{
    return within(c.x, coordinate_limit) && within(c.y, coordinate_limit);
}

// The record's contours; ErrParam when it contradicts its counts.
GSErrCode read_record(const Geometry::Polygon2DData& data, std::vector<contour>& out)
{
    // On an error, out may hold the contours read so far; callers must drop it.
    out.clear();
    if (data.coord_count < 0 || data.arc_count < 0 || data.contour_count < 0)
        return ErrParam;
    // An empty record is valid, and its handles are not looked at.
    if (data.contour_count == 0)
        return data.coord_count == 0 && data.arc_count == 0 ? NoError : ErrParam;
    if (!has_room(data.coords, data.coord_count, sizeof(host_coord)) ||
        !has_room(data.contour_ends, data.contour_count, sizeof(std::uint32_t)) ||
        (data.arc_count > 0 && !has_room(data.arcs, data.arc_count, sizeof(Geometry::PolyArcRec))))
        return ErrParam;
    const host_coord* coords = entries<host_coord>(data.coords);
    const std::uint32_t* ends = entries<std::uint32_t>(data.contour_ends);
    std::uint32_t previous = 0;
    for (std::int32_t c = 1; c <= data.contour_count; ++c)
    {
        const std::uint32_t end = ends[c];
        // A contour needs at least a point and its closing copy. The ends must also rise and stay
        // within the coordinates, which keeps the reads below inside the array.
        if (end <= previous + 1 || end > static_cast<std::uint32_t>(data.coord_count))
            return ErrParam;
        const host_coord& first = coords[previous + 1];
        if (coords[end].x != first.x || coords[end].y != first.y)
            return ErrParam; // not closed
        contour k;
        // Stops before the closing copy: a square with coordinates 1 to 5 gives points 1 to 4.
        for (std::uint32_t i = previous + 1; i < end; ++i)
        {
            if (!is_coordinate(coords[i]))
                return ErrParam;
            k.points.push_back(coords[i]);
            k.angles.push_back(0.0);
        }
        out.push_back(std::move(k));
        previous = end;
    }
    // Coordinates left over after the last contour contradict the counts.
    if (previous != static_cast<std::uint32_t>(data.coord_count))
        return ErrParam;
    const Geometry::PolyArcRec* arcs = entries<Geometry::PolyArcRec>(data.arcs);
    for (std::int32_t a = 1; a <= data.arc_count; ++a)
    {
        const std::uint32_t first = arcs[a].first_index;
        // An arc spans one edge, so its second index must be the next coordinate, which may be the
        // closing copy.
        if (arcs[a].second_index != first + 1 || !std::isfinite(arcs[a].angle))
            return ErrParam;
        std::uint32_t start = 0;
        bool placed = false;
        for (std::size_t c = 0; c < out.size() && !placed; ++c)
        {
            const std::uint32_t end = ends[c + 1];
            // The arc must start at a real vertex. With contours ending at 5 and 10, first index 7
            // falls in the second one and sets its angles[7 - 5 - 1], that is angles[1]. Index 5
            // is a closing copy, fits neither and is refused.
            if (first > start && first < end)
            {
                out[c].angles[first - start - 1] = arcs[a].angle;
                placed = true;
            }
            start = end;
        }
        if (!placed)
            return ErrParam;
    }
    return NoError;
}

GSHandle new_handle(std::int64_t bytes)
{
    return BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
}

// Fills a zeroed, initialised record with the contours (arcs where their angles are not 0).
void write_record(Geometry::Polygon2DData& data, const std::vector<contour>& contours)
{
    // Each contour takes one coordinate more than its points, for the closing copy: contours of 4
    // and 3 points make 9 coordinates with ends at 5 and 9.
    std::int32_t coord_count = 0;
    std::int32_t arc_count = 0;
    for (const contour& k : contours)
    {
        coord_count += static_cast<std::int32_t>(k.points.size()) + 1;
        for (double a : k.angles)
            arc_count += a != 0.0 ? 1 : 0;
    }
    data.coords = new_handle((coord_count + 1) * static_cast<std::int64_t>(sizeof(host_coord)));
    data.arcs = new_handle((arc_count + 1) * static_cast<std::int64_t>(sizeof(Geometry::PolyArcRec)));
    data.contour_ends = new_handle((static_cast<std::int64_t>(contours.size()) + 1) *
                                   static_cast<std::int64_t>(sizeof(std::uint32_t)));
    host_coord* coords = entries<host_coord>(data.coords);
    Geometry::PolyArcRec* arcs = entries<Geometry::PolyArcRec>(data.arcs);
    std::uint32_t* ends = entries<std::uint32_t>(data.contour_ends);
    std::uint32_t index = 0;
    std::int32_t arc = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        const contour& k = contours[c];
        for (std::size_t i = 0; i < k.points.size(); ++i)
        {
            coords[++index] = k.points[i];
            // The second index of an arc on the last edge is that of the closing copy, written
            // just after this loop.
            if (k.angles[i] != 0.0)
                arcs[++arc] = Geometry::PolyArcRec{index, index + 1, k.angles[i]};
        }
        coords[++index] = k.points.front();
        ends[c + 1] = index;
    }
    data.coord_count = coord_count;
    data.arc_count = arc_count;
    data.contour_count = static_cast<std::int32_t>(contours.size());
}

struct arc_geometry
{
    double cx, cy, r, start;
};

// Needs two different points and an angle other than 0. From (1,0) to (0,1) with a quarter turn,
// half and along are both 0.707, which puts the centre at (0,0) with radius 1 and start 0. A
// negative angle, or one beyond a half turn, makes the tangent negative and so moves the centre to
// the other side of the chord.
arc_geometry arc_of(const host_coord& p, const host_coord& q, double angle)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double half = std::hypot(dx, dy) / 2;
    const double length = 2 * half;
    // The centre lies to the left of the chord for counter-clockwise arcs.
    const double along = half / std::tan(angle / 2);
    const double cx = (p.x + q.x) / 2 - dy / length * along;
    const double cy = (p.y + q.y) / 2 + dx / length * along;
    return arc_geometry{cx, cy, std::hypot(p.x - cx, p.y - cy), std::atan2(p.y - cy, p.x - cx)};
}

std::int32_t step_count(double radius, double angle)
{
    const double a = std::fabs(angle);
    if (radius <= 0 || a == 0)
        return 1;
    // A chord over the angle s leaves its arc by r(1 - cos(s/2)); solving for the tolerance gives
    // the step. Radius 1 gives a step of about 0.0283, so a quarter turn takes 56 steps. A radius
    // below half the tolerance would push the ratio under -1, outside the domain of acos, hence
    // the clamp.
    const double ratio = std::clamp(1.0 - flatten_tolerance / radius, -1.0, 1.0);
    // For a very large radius the ratio rounds to 1 and the step to 0; the floor keeps the
    // division below finite.
    const double step = std::max(2 * std::acos(ratio), 1e-9);
    auto n = static_cast<std::int64_t>(std::ceil(a / step));
    // Small arcs get fewer steps, so that their points are not closer together than shortest_step.
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(radius * a / shortest_step));
    // The bounds come last, so the cap on steps takes precedence over the tolerance for large
    // arcs.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, most_steps));
}

// Rounds to the nearest unit; equal coordinates give equal integer points, so shared corners still
// meet.
IntPoint to_int(double x, double y)
{
    return IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                    static_cast<ClipperLib::cInt>(std::llround(y * scale)));
}

// The contour with its arcs as chords; false when a point of an arc lies beyond Clipper's plane.
bool flatten(const contour& k, Path& path)
{
    path.clear();
    const std::size_t n = k.points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const host_coord& p = k.points[i];
        path.push_back(to_int(p.x, p.y));
        if (k.angles[i] == 0.0)
            continue;
        // The edge from the last point wraps round to the first.
        const host_coord& q = k.points[(i + 1) % n];
        if (q.x == p.x && q.y == p.y)
            continue; // no chord, no circle: nothing to flatten
        const arc_geometry g = arc_of(p, q, k.angles[i]);
        // Tests the whole circle, not just the part the arc covers, so that each point computed
        // below is within reach before it is rounded to an integer.
        if (!within(std::fabs(g.cx) + g.r, plane_reach) || !within(std::fabs(g.cy) + g.r, plane_reach))
            return false;
        const std::int32_t steps = step_count(g.r, k.angles[i]);
        // Only the points between the ends: the start is already in the path, and the next vertex
        // adds the end.
        for (std::int32_t s = 1; s < steps; ++s)
        {
            const double t = g.start + k.angles[i] * s / steps;
            path.push_back(to_int(g.cx + g.r * std::cos(t), g.cy + g.r * std::sin(t)));
        }
    }
    return true;
}

// Turns the path counter-clockwise. Resizing needs this because it fills by winding number, where
// the direction of a path counts.
Path positive(Path path)
{
    if (!ClipperLib::Orientation(path))
        ClipperLib::ReversePath(path);
    return path;
}

// Clipper returns chords only, so the edges are all straight and arcs of the operands do not come
// back as arcs.
contour from_path(const Path& path)
{
    contour k;
    for (const IntPoint& p : path)
    {
        k.points.push_back(host_coord{static_cast<double>(p.X) / scale, static_cast<double>(p.Y) / scale});
        k.angles.push_back(0.0);
    }
    return k;
}

void push_result(Geometry::Polygon2DArray* result, const std::vector<contour>& contours)
{
    // The record starts zeroed with no handles; write_record then allocates them. They are not
    // released here, since the pushed record carries them on.
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record, 0, nullptr, 0, nullptr, 0, nullptr);
    write_record(record, contours);
    // Has to follow write_record, as the box is computed from the finished coordinates.
    Geometry::GetPolygon2DDataBoundBox(record, &record.box);
    record.status = (record.status | Geometry::POLY2D_BOX_VALID) & ~Geometry::POLY2D_BOX_STALE;
    result->Push(record);
}

// Each outer contour of the tree with its holes becomes one record; islands inside holes follow.
void push_tree(const ClipperLib::PolyNode& node, Geometry::Polygon2DArray* result)
{
    // In a PolyTree the children of the root are outer contours, their children holes, and the
    // children of those islands. A square with a hole and an island in it gives two records, the
    // first with two contours and the second with one.
    for (const ClipperLib::PolyNode* outer : node.Childs)
    {
        if (outer->Contour.size() < 3)
            continue;
        // The outer contour goes first, which OrientPolygon2DData, ResizePolygon2DDataContour and
        // OffsetPolygon2DDataEdge rely on.
        std::vector<contour> contours{from_path(outer->Contour)};
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            if (hole->Contour.size() >= 3)
                contours.push_back(from_path(hole->Contour));
        push_result(result, contours);
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            push_tree(*hole, result);
    }
}

// Keeps the order, so path i belongs to contour i. After a false the paths are incomplete.
bool to_paths(const std::vector<contour>& contours, Paths& paths)
{
    paths.clear();
    for (const contour& k : contours)
    {
        paths.emplace_back();
        if (!flatten(k, paths.back()))
            return false;
    }
    return true;
}

// The largest absolute coordinate of the paths, in our units.
double extent(const Paths& paths)
{
    double most = 0;
    for (const Path& path : paths)
        for (const IntPoint& p : path)
            most = std::max({most, std::fabs(static_cast<double>(p.X)), std::fabs(static_cast<double>(p.Y))});
    return most / scale;
}

// Signed: positive for counter-clockwise paths. The scale is divided out twice because an area has
// two dimensions: 2 by 3 is 6e12 in integer units and 6 here.
double area(const Path& path)
{
    return ClipperLib::Area(path) / (scale * scale);
}

// Keeps the first vertex in place: points 0 1 2 3 become 0 3 2 1. The new edge from 0 to 3 is the
// old edge 3 walked backwards, so the angles are taken as 3 2 1 0 and change sign.
void reverse(contour& k)
{
    const std::size_t n = k.points.size();
    contour r;
    for (std::size_t j = 0; j < n; ++j)
    {
        r.points.push_back(k.points[(n - j) % n]);
        r.angles.push_back(-k.angles[(2 * n - j - 1) % n]);
    }
    k = std::move(r);
}

// Leaves the outcome in tree and does not add to result, which is only checked for null. Callers
// push the tree after success, so a failed operation leaves their array as it was.
GSErrCode set_operation(ClipperLib::ClipType type, const Geometry::Polygon2DData& a,
                        const Geometry::Polygon2DData& b, Geometry::Polygon2DArray* result,
                        ClipperLib::PolyTree& tree)
{
    std::vector<contour> ca, cb;
    if (result == nullptr)
        return ErrParam;
    if (const GSErrCode err = read_record(a, ca); err != NoError)
        return err;
    if (const GSErrCode err = read_record(b, cb); err != NoError)
        return err;
    Paths pa, pb;
    if (!to_paths(ca, pa) || !to_paths(cb, pb))
        return ErrParam;
    try
    {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(pa, ClipperLib::ptSubject, true);
        clipper.AddPaths(pb, ClipperLib::ptClip, true);
        // With even-odd filling the direction of the input contours does not matter: a contour
        // inside another is a hole either way.
        clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    }
    catch (const ClipperLib::clipperException&)
    {
        return ErrParam;
    }
    return NoError;
}

// Clipper gives holes the opposite direction, so their areas are negative and the sum is the net
// area: a 10 by 10 square with a 2 by 2 hole gives 100 - 4 = 96.
double tree_area(const ClipperLib::PolyNode& node)
{
    double sum = 0;
    for (const ClipperLib::PolyNode* child : node.Childs)
        sum += area(child->Contour) + tree_area(*child);
    return sum;
}

// Only for a record that a set operation has read: its paths lie in the plane.
double region_area(const Geometry::Polygon2DData& data)
{
    std::vector<contour> contours;
    Paths paths;
    if (read_record(data, contours) != NoError || !to_paths(contours, paths))
        return 0;
    try
    {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        // A union of one record with nothing else resolves nesting and overlaps by the even-odd
        // rule, so the area is comparable with that of an intersection.
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        return tree_area(tree);
    }
    catch (const ClipperLib::clipperException&)
    {
        return 0;
    }
}
} // namespace

namespace vqhost
{
geometry_module_state& geometry_module()
{
    static geometry_module_state state;
    return state;
}
} // namespace vqhost

namespace Geometry
{
GSErrCode Init()
{
    ++vqhost::geometry_module().init_calls;
    return NoError;
}

void Free()
{
    ++vqhost::geometry_module().free_calls;
}

// Overwrites the record without releasing handles it may hold, so free a used record first.
// Negative counts become 0, and a null array leaves its handle null whatever its count.
void InitPolygon2DData(Polygon2DData* data, std::int32_t coord_count, const host_coord* coords,
                       std::int32_t arc_count, const PolyArcRec* arcs, std::int32_t contour_count,
                       const std::uint32_t* contour_ends)
{
    if (data == nullptr)
        return;
    std::memset(data, 0, sizeof *data);
    data->status = POLY2D_INITIALISED | POLY2D_BOX_STALE;
    data->coord_count = std::max(coord_count, 0);
    data->arc_count = std::max(arc_count, 0);
    data->contour_count = std::max(contour_count, 0);
    auto copy = [](const void* source, std::int64_t bytes)
    {
        GSHandle handle = new_handle(bytes);
        if (handle != nullptr)
            std::memcpy(*handle, source, static_cast<std::size_t>(bytes));
        return handle;
    };
    // Copies count + 1 entries: the caller's arrays must have the unused entry 0 in front too.
    if (coords != nullptr)
        data->coords = copy(coords, (data->coord_count + 1) * static_cast<std::int64_t>(sizeof(host_coord)));
    if (arcs != nullptr)
        data->arcs = copy(arcs, (data->arc_count + 1) * static_cast<std::int64_t>(sizeof(PolyArcRec)));
    if (contour_ends != nullptr)
        data->contour_ends =
            copy(contour_ends, (data->contour_count + 1) * static_cast<std::int64_t>(sizeof(std::uint32_t)));
}

// Zeroes the record after releasing its handles, so a second call finds nothing to free. The
// record must have been initialised, because any handle that is not null is released.
void FreePolygon2DData(Polygon2DData* data)
{
    if (data == nullptr)
        return;
    for (GSHandle* handle : {&data->coords, &data->arcs, &data->contour_ends})
        if (*handle != nullptr)
            BMKillHandle(handle);
    std::memset(data, 0, sizeof *data);
}

GSErrCode GetPolygon2DDataBoundBox(const Polygon2DData& data, Box2DData* box)
{
    std::vector<contour> contours;
    if (box == nullptr)
        return ErrParam;
    if (const GSErrCode err = read_record(data, contours); err != NoError)
        return err;
    Box2DData b{0, 0, 0, 0};
    bool first = true;
    auto include = [&](double x, double y)
    {
        // The first point replaces the initial zero box, which would otherwise pull the origin
        // into each result. A record without contours keeps the zero box.
        if (first)
            b = Box2DData{x, y, x, y};
        b = Box2DData{std::min(b.min_x, x), std::min(b.min_y, y), std::max(b.max_x, x), std::max(b.max_y, y)};
        first = false;
    };
    for (const contour& k : contours)
        for (std::size_t i = 0; i < k.points.size(); ++i)
        {
            include(k.points[i].x, k.points[i].y);
            if (k.angles[i] == 0.0)
                continue;
            const arc_geometry g = arc_of(k.points[i], k.points[(i + 1) % k.points.size()], k.angles[i]);
            // The arc's extreme points: the quarter directions its sweep passes.
            for (int q = -8; q <= 8; ++q)
            {
                const double direction = q * std::numbers::pi / 2;
                // The share of the sweep at which the direction is reached; dividing by the signed
                // angle serves both turning senses. For a half turn from (1,0) to (-1,0),
                // direction pi/2 gives 0.5 and adds (0,1).
                const double t = (direction - g.start) / k.angles[i];
                if (t > 0 && t < 1)
                    include(g.cx + g.r * std::cos(direction), g.cy + g.r * std::sin(direction));
            }
        }
    *box = b;
    return NoError;
}

// Makes the first contour counter-clockwise and the others clockwise, and reports how many were
// turned. On an error the record and the count are left as they were.
GSErrCode OrientPolygon2DData(Polygon2DData* data, std::int32_t* reversed)
{
    std::vector<contour> contours;
    if (data == nullptr)
        return ErrParam;
    if (const GSErrCode err = read_record(*data, contours); err != NoError)
        return err;
    std::int32_t turned = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        Path path;
        // The direction is judged with arcs flattened, as a strong arc can decide the sign of the
        // area that the corners alone would give.
        if (!flatten(contours[c], path))
            return ErrParam;
        const bool counter_clockwise = area(path) > 0;
        if (counter_clockwise != (c == 0))
        {
            reverse(contours[c]);
            ++turned;
        }
    }
    if (turned > 0)
    {
        // The copy keeps status and box, which stay right because turning a contour does not move
        // its outline. Its handles are cleared so that it gets its own, and the old ones are
        // released only after the new record is written.
        Polygon2DData fresh = *data;
        fresh.coords = fresh.arcs = fresh.contour_ends = nullptr;
        write_record(fresh, contours);
        FreePolygon2DData(data);
        *data = fresh;
    }
    if (reversed != nullptr)
        *reversed = turned;
    return NoError;
}

GSErrCode UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, Polygon2DArray* result)
{
    ClipperLib::PolyTree tree;
    const GSErrCode err = set_operation(ClipperLib::ctUnion, a, b, result, tree);
    if (err == NoError)
        push_tree(tree, result);
    return err;
}

// Pushes the common regions and, if asked, tells how the operands lie: 0 for nothing in common, 2
// when the common area is all of a, 3 when it is all of b, 1 for a partial overlap. Equal operands
// give 2, as a is compared first.
GSErrCode IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, Polygon2DArray* result,
                                 std::int32_t* relative_position, double tolerance)
{
    ClipperLib::PolyTree tree;
    const GSErrCode err = set_operation(ClipperLib::ctIntersection, a, b, result, tree);
    if (err != NoError)
        return err;
    // The array may already hold records, so only growth from this size shows that something was
    // pushed.
    const std::int32_t first = result->GetSize();
    push_tree(tree, result);
    if (relative_position != nullptr)
    {
        const double common = tree_area(tree);
        // An allowance for rounding and flattened arcs, compared with areas: a tolerance of 1e-6
        // allows a difference of 0.001. With a 2 by 2 square inside a 10 by 10 one, common and the
        // area of a are both 4, so the answer is 2.
        const double slack = std::max(tolerance, 1e-9) * 1e3;
        if (result->GetSize() == first || common <= 0)
            *relative_position = 0;
        else if (std::fabs(common - region_area(a)) <= slack)
            *relative_position = 2;
        else if (std::fabs(common - region_area(b)) <= slack)
            *relative_position = 3;
        else
            *relative_position = 1;
    }
    return NoError;
}

GSErrCode SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b, Polygon2DArray* result)
{
    ClipperLib::PolyTree tree;
    const GSErrCode err = set_operation(ClipperLib::ctDifference, a, b, result, tree);
    if (err == NoError)
        push_tree(tree, result);
    return err;
}

// Contours count from 1, the first being the outer one. A positive distance enlarges the chosen
// contour, so on a hole it shrinks the remaining area. A contour that shrinks away entirely is not
// an error.
GSErrCode ResizePolygon2DDataContour(const Polygon2DData& data, std::int32_t contour_number, double distance,
                                     Polygon2DArray* result)
{
    std::vector<contour> contours;
    if (result == nullptr)
        return ErrParam;
    if (const GSErrCode err = read_record(data, contours); err != NoError)
        return err;
    if (contour_number < 1 || contour_number > static_cast<std::int32_t>(contours.size()))
        return ErrParam;
    Paths flat;
    if (!to_paths(contours, flat))
        return ErrParam;
    // The mitred corners of the moved contour stay within the plane.
    if (!within(extent(flat) + miter_limit * std::fabs(distance), plane_reach))
        return ErrParam;
    // Non-zero filling adds up windings, so contours in opposite directions could cancel where
    // they overlap. With one direction for all, the roles of subject and clip alone decide what is
    // cut away.
    for (Path& path : flat)
        path = positive(path);
    ClipperLib::PolyTree tree;
    try
    {
        ClipperLib::ClipperOffset offset(miter_limit);
        offset.AddPath(flat[static_cast<std::size_t>(contour_number - 1)], ClipperLib::jtMiter,
                       ClipperLib::etClosedPolygon);
        Paths moved;
        offset.Execute(moved, distance * scale);
        for (Path& path : moved)
            path = positive(path);
        ClipperLib::Clipper clipper;
        Paths holes;
        // The holes that stay as they are. For contour 3 of 4 these are paths 1 and 3; the moved
        // one is added separately.
        for (std::size_t c = 1; c < flat.size(); ++c)
            if (static_cast<std::int32_t>(c) != contour_number - 1)
                holes.push_back(flat[c]);
        // A moved outer contour takes the place of the old one, while a moved hole is cut from the
        // unchanged outer contour. The other holes are cut in both cases.
        if (contour_number == 1)
            clipper.AddPaths(moved, ClipperLib::ptSubject, true);
        else
        {
            clipper.AddPath(flat[0], ClipperLib::ptSubject, true);
            clipper.AddPaths(moved, ClipperLib::ptClip, true);
        }
        clipper.AddPaths(holes, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
    catch (const ClipperLib::clipperException&)
    {
        return ErrParam;
    }
    push_tree(tree, result);
    return NoError;
}

// Moves one straight edge line outwards by distance and stretches or shortens its neighbours to
// meet it. Unlike the set operations, the result keeps its arcs: the angles are not touched, so an
// arc at a moved corner is drawn over its new chord.
GSErrCode OffsetPolygon2DDataEdge(const Polygon2DData& data, std::int32_t edge, double distance,
                                  Polygon2DArray* result)
{
    std::vector<contour> contours;
    if (result == nullptr)
        return ErrParam;
    if (const GSErrCode err = read_record(data, contours); err != NoError)
        return err;
    // Find the contour and the vertex where the edge starts.
    std::int32_t start = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        contour& k = contours[c];
        const auto n = static_cast<std::int32_t>(k.points.size());
        // Edges carry the number of their first coordinate, so the closing copy takes up a number
        // without being an edge. After a square, a second contour of three points has edges 6 to
        // 8, and edge 5 ends in ErrParam.
        if (edge <= start || edge > start + n)
        {
            start += n + 1;
            continue;
        }
        // With fewer than three points the neighbours of the edge would be its own ends.
        if (n < 3)
            return ErrParam;
        const std::int32_t i = edge - start - 1;
        const host_coord a = k.points[static_cast<std::size_t>(i)];
        const host_coord b = k.points[static_cast<std::size_t>((i + 1) % n)];
        const host_coord before = k.points[static_cast<std::size_t>((i + n - 1) % n)];
        const host_coord after = k.points[static_cast<std::size_t>((i + 2) % n)];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        Path flat;
        if (length == 0 || !std::isfinite(distance) || !flatten(k, flat))
            return ErrParam;
        // Away from the area: to the right of the edge when the area lies on its left.
        const bool area_left = (area(flat) > 0) == (c == 0);
        const double side = area_left ? 1.0 : -1.0;
        // The edge direction turned to the right and scaled to distance. For (0,0) to (1,0) on a
        // counter-clockwise square and distance 0.5 this is (0,-0.5), away from the area; a
        // negative distance moves the edge inwards.
        const double nx = side * (b.y - a.y) / length * distance;
        const double ny = side * -(b.x - a.x) / length * distance;
        // The moved edge's line meets the neighbour's line through `fixed` and `moving`.
        auto follow = [&](const host_coord& fixed, const host_coord& moving)
        {
            const host_coord p{moving.x + nx, moving.y + ny};
            const double ex = b.x - a.x, ey = b.y - a.y;
            const double fx = moving.x - fixed.x, fy = moving.y - fixed.y;
            const double cross = fx * ey - fy * ex;
            // The neighbour runs on in line with the edge, so the lines have no single crossing;
            // the end then moves straight out.
            if (std::fabs(cross) < 1e-12 * std::hypot(fx, fy) * length)
                return p;
            // How far along the neighbour the crossing lies, 1 being the old corner. On the unit
            // square, fixed (0,1) and moving (0,0) with the edge moved by 0.5 give t = 1.5 and the
            // new corner (0,-0.5).
            const double t = ((p.x - fixed.x) * ey - (p.y - fixed.y) * ex) / cross;
            return host_coord{fixed.x + fx * t, fixed.y + fy * t};
        };
        const host_coord moved_a = follow(before, a);
        const host_coord moved_b = follow(after, b);
        // The moved ends are coordinates of a record again.
        if (!is_coordinate(moved_a) || !is_coordinate(moved_b))
            return ErrParam;
        // Written only after both ends are computed, since both follow calls need the old corners.
        k.points[static_cast<std::size_t>(i)] = moved_a;
        k.points[static_cast<std::size_t>((i + 1) % n)] = moved_b;
        push_result(result, contours);
        return NoError;
    }
    // Reached when no contour has this edge: zero, negative or too large numbers and those of
    // closing copies.
    return ErrParam;
}
} // namespace Geometry
