/*
 * Relates an edge to the plane y = 0 by the y values of its first two vertices: classify picks the
 * case, and intersection and side build their answers on it. The variants that take an Archi_plane
 * run the same static calculation on copies of the vertices moved into the plane's frame and turn
 * points and directions back. The face and vertex lists are plain pointer lists whose order
 * counts, because edges are compared by their first two entries and the first two vertices serve
 * as the ends.
 */
#include "framework/geometry/archi_3d_edge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/archi_report.h"
#include "framework/geometry/archi_3d_vertex.h"
#include "framework/geometry/archi_plane.h"

namespace Archi_frame
{
namespace
{
// Besides the distance from the plane, gradient uses this bound to decide whether an edge moves
// along axis b at all.
constexpr double on_plane = 1e-5;

template <typename T> void remove_first(std::vector<T*>& list, T* item)
{
    // Only the first match goes, so an item entered twice needs two calls; an absent item leaves
    // the list as it is.
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// One of the first two entries of each list is the same.
template <typename T> bool share_one_of_two(const std::vector<T*>& a, const std::vector<T*>& b)
{
    for (std::size_t i = 0; i < std::min<std::size_t>(a.size(), 2); ++i)
        for (std::size_t j = 0; j < std::min<std::size_t>(b.size(), 2); ++j)
            if (a[i] == b[j])
                return true;
    return false;
}
} // namespace

Archi_3d_edge::Archi_3d_edge(const Archi_3d_edge& other, bool geometry_only)
    : index(other.index), status(other.status), flags(other.flags)
{
    // Without its vertices the copy fails has_ends, so its length is 0 and its class cut_none
    // until two vertices are added.
    if (!geometry_only)
    {
        faces = other.faces;
        vertices = other.vertices;
    }
}

Archi_3d_edge::~Archi_3d_edge() = default;

void Archi_3d_edge::remove_polygon(Archi_3d_polygon* face)
{
    remove_first(faces, face);
}

void Archi_3d_edge::remove_vertex(Archi_3d_vertex* vertex)
{
    remove_first(vertices, vertex);
}

void Archi_3d_edge::replace_polygon(Archi_3d_polygon* face, Archi_3d_polygon* other)
{
    // The new face takes the old one's position, which keeps it among the first two entries that
    // shares_face looks at.
    const auto found = std::find(faces.begin(), faces.end(), face);
    if (found != faces.end())
        *found = other;
}

double Archi_3d_edge::length() const
{
    if (!has_ends())
        return 0.0;
    return vertices[0]->get_point().distance(vertices[1]->get_point());
}

bool Archi_3d_edge::shares_face(const Archi_3d_edge& other) const
{
    return share_one_of_two(faces, other.faces);
}

bool Archi_3d_edge::shares_vertex(const Archi_3d_edge& other) const
{
    return share_one_of_two(vertices, other.vertices);
}

bool Archi_3d_edge::bridges(const Archi_3d_edge& e, const Archi_3d_edge& f) const
{
    // With e from A to B and f from C to D, an edge from B to C bridges them; if e and f already
    // touch, nothing does.
    return !e.shares_vertex(f) && shares_vertex(e) && shares_vertex(f);
}

std::int32_t Archi_3d_edge::classify(const Archi_3d_vertex& a, const Archi_3d_vertex& b)
{
    const double ya = a.get_point().y;
    const double yb = b.get_point().y;
    // The bound is inclusive for an edge in the plane and strict for one end on it.
    if (std::fabs(ya) <= on_plane && std::fabs(yb) <= on_plane)
        return cut_in_plane;
    // One end at most counts as on the plane from here on: y values 0.000004 and 2 give
    // cut_at_origin, the same pair swapped cut_at_end.
    if (std::fabs(ya) < on_plane)
        return cut_at_origin;
    if (std::fabs(yb) < on_plane)
        return cut_at_end;
    // Opposite signs here mean y values at least 2e-5 apart, which keeps the division in
    // intersection away from zero.
    if ((ya < 0) != (yb < 0))
        return cut_across;
    return cut_none;
}

std::int32_t Archi_3d_edge::classify() const
{
    return has_ends() ? classify(*vertices[0], *vertices[1]) : cut_none;
}

namespace
{
// A copy of the vertex moved into the plane's local frame.
Archi_3d_vertex local_copy(const Archi_3d_vertex& v, const Archi_plane& plane)
{
    // Shift first, then turn; the way back in intersection must undo these in the opposite order.
    return Archi_3d_vertex(v.get_index(), (v.get_point() + plane.origin_shift()) * plane.rotation_to_local());
}
} // namespace

std::int32_t Archi_3d_edge::classify(const Archi_plane& plane) const
{
    if (!has_ends())
        return cut_none;
    return classify(local_copy(*vertices[0], plane), local_copy(*vertices[1], plane));
}

Archi_point Archi_3d_edge::intersection(const Archi_plane& plane) const
{
    if (!has_ends())
        return Archi_point();
    const Archi_point local = intersection(local_copy(*vertices[0], plane), local_copy(*vertices[1], plane));
    // The (0, 0, 0) of an uncut edge is moved back like any other point, so classify(plane) has to
    // tell whether there is a cut.
    return local * plane.rotation_from_local() - plane.origin_shift();
}

Archi_point Archi_3d_edge::side(const Archi_plane& plane) const
{
    if (!has_ends())
        return Archi_point();
    // A side is a direction, so it is turned back but not shifted.
    return side(local_copy(*vertices[0], plane), local_copy(*vertices[1], plane)) *
           plane.rotation_from_local();
}

Archi_point Archi_3d_edge::intersection(const Archi_3d_vertex& a, const Archi_3d_vertex& b)
{
    const Archi_point& pa = a.get_point();
    const Archi_point& pb = b.get_point();
    switch (classify(a, b))
    {
    case cut_at_origin:
        return pa;
    case cut_at_end:
        return pb;
    case cut_across:
    {
        // For y from -1 to 3, t is 1 / 4, and x running from 0 to 8 is cut at 2.
        const double t = -pa.y / (pb.y - pa.y);
        return Archi_point(pa.x + (pb.x - pa.x) * t, 0.0, pa.z + (pb.z - pa.z) * t);
    }
    // An edge in the plane has no single cut point and ends here together with one that misses the
    // plane.
    default:
        return Archi_point();
    }
}

Archi_point Archi_3d_edge::intersection() const
{
    return has_ends() ? intersection(*vertices[0], *vertices[1]) : Archi_point();
}

Archi_point Archi_3d_edge::side(const Archi_3d_vertex& a, const Archi_3d_vertex& b)
{
    const std::int32_t code = classify(a, b);
    if (code == cut_in_plane || code == cut_across)
        return Archi_point();
    const double ya = a.get_point().y;
    const double yb = b.get_point().y;
    // The end farther from the plane decides, so an end lying on it has no say: y values 0 and -2
    // give -2 and the side (0, -1, 0).
    const double y = std::fabs(yb) < std::fabs(ya) ? ya : yb;
    // y / |y| <= 0 holds for negative y only (0 / 0 is no number).
    return y < 0 ? Archi_point(0, -1, 0) : Archi_point(0, 1, 0);
}

Archi_point Archi_3d_edge::side() const
{
    return has_ends() ? side(*vertices[0], *vertices[1]) : Archi_point();
}

double Archi_3d_edge::gradient(std::int32_t a, std::int32_t b) const
{
    if (!has_ends())
        return 1e99;
    const Archi_point& first = vertices[0]->get_point();
    const Archi_point& second = vertices[1]->get_point();
    const double da = second.get_coordinate(a) - first.get_coordinate(a);
    const double db = second.get_coordinate(b) - first.get_coordinate(b);
    if (std::fabs(db) <= on_plane)
        return 1e99;
    // The sign comes from axis b alone: 3 along a and -2 along b give -1.5, and so do -3 and -2.
    const double g = std::fabs(da) / std::fabs(db);
    return first.get_coordinate(b) > second.get_coordinate(b) ? -g : g;
}

void Archi_3d_edge::dump(std::int32_t level) const
{
    write_report("3d edge : " + std::to_string(index), level);
    for (const Archi_3d_vertex* v : vertices)
        v->dump(level + 1);
}
} // namespace Archi_frame
