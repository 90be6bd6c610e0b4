// Cutting an element's 3D model by a vertical plane into outlines in the plane's 2D frame.
#include <algorithm>

#include "framework/geometry/archi_3d_description.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"

namespace Archi_frame
{
namespace
{
// A cut point (x, y, z) of the plane's frame as the 2D point (x, z), its y kept as z.
Archi_point in_section(const Archi_point& p)
{
    return Archi_point(p.x, p.z, p.y);
}
} // namespace

// The bodies are copied because transform_to_plane moves them in place.
Archi_3d_description::slice::slice(const std::list<Archi_3d_body>& source, double offset)
    : offset(offset), bodies(source)
{
}

Archi_3d_description::slice::~slice() = default;

// Each call moves the bodies again from where they stand, so a slice object serves one query only.
// Everything after it can use the edge operations without a plane, since the cutting plane is now
// y = 0.
void Archi_3d_description::slice::transform_to_plane(const Archi_plane& plane)
{
    const Archi_point shift = plane.origin_shift();
    const Archi_matrix turn = plane.rotation_to_local();
    for (Archi_3d_body& b : bodies)
    {
        b += shift;
        b *= turn;
        // Added after the turn, the offset runs along the plane's own x axis: it shifts the
        // outline sideways and leaves each y, and so the cut itself, unchanged.
        b += Archi_point(offset, 0, 0);
    }
}

void Archi_3d_description::slice::collect_cut_edges(std::vector<Archi_3d_edge*>& cut) const
{
    cut.clear();
    for (const Archi_3d_body& b : bodies)
        for (const auto& e : b.get_edges())
        {
            // Edges lying in the plane are left out, as they have no single cut point. The
            // collected pointers belong to the bodies and are valid only as long as those are.
            const std::int32_t code = e->classify();
            if (code == cut_at_origin || code == cut_at_end || code == cut_across)
                cut.push_back(e.get());
        }
}

void Archi_3d_description::slice::screen_duplicates(std::vector<Archi_3d_edge*>& cut) const
{
    std::vector<Archi_3d_edge*> result;
    while (!cut.empty())
    {
        Archi_3d_edge* e = cut.front();
        cut.erase(cut.begin());
        result.push_back(e);
        // An edge that passes through the plane is kept at once, without looking for others at its
        // point.
        if (e->classify() == cut_across)
            continue;
        // Edges meeting the plane at the same point: only those on e's side stay.
        const Archi_point point = e->intersection();
        const Archi_point side = e->side();
        std::vector<Archi_3d_edge*> same_point;
        for (auto it = cut.begin(); it != cut.end();)
        {
            if ((*it)->intersection() == point)
            {
                same_point.push_back(*it);
                it = cut.erase(it);
            }
            else
                ++it;
        }
        // If e has y = 2 at its far end and two others at the same point have -1 and 3, e and the
        // one with 3 stay. The edges kept here still share one point, which build_polygon merges
        // when they follow each other.
        for (Archi_3d_edge* other : same_point)
            if (other->side() == side)
                result.push_back(other);
    }
    cut = std::move(result);
}

bool Archi_3d_description::slice::bridged(const Archi_3d_edge& a, const Archi_3d_edge& b) const
{
    // All edges of the bodies are tried, not just the cut ones, since the connecting edge may
    // itself miss or lie in the plane.
    for (const Archi_3d_body& body : bodies)
        for (const auto& e : body.get_edges())
            if (e->bridges(a, b))
                return true;
    return false;
}

std::ptrdiff_t Archi_3d_description::slice::find_next_edge(const std::vector<Archi_3d_edge*>& cut,
                                                           const Archi_3d_edge& last) const
{
    // A common face is the direct link, because the plane runs through that face from one edge to
    // the other. Bridging is tried only when no remaining edge shares a face with the last one.
    for (std::size_t i = 0; i < cut.size(); ++i)
        if (cut[i]->shares_face(last))
            return static_cast<std::ptrdiff_t>(i);
    for (std::size_t i = 0; i < cut.size(); ++i)
        if (bridged(*cut[i], last))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

bool Archi_3d_description::slice::are_linked(const Archi_3d_edge& a, const Archi_3d_edge& b) const
{
    return a.shares_face(b) || bridged(a, b);
}

void Archi_3d_description::slice::chain_edges(std::vector<Archi_3d_edge*>& cut,
                                              std::vector<Archi_3d_edge*>& chain) const
{
    chain.clear();
    // The list must not be empty; make_polygon checks that first.
    chain.push_back(cut.front());
    cut.erase(cut.begin());
    while (!cut.empty())
    {
        const std::ptrdiff_t next = find_next_edge(cut, *chain.back());
        // Edges without a link to the chain stay in the list, where the next call starts another
        // outline with them.
        if (next < 0)
            return;
        chain.push_back(cut[static_cast<std::size_t>(next)]);
        cut.erase(cut.begin() + next);
    }
}

bool Archi_3d_description::slice::check_loop(const std::vector<Archi_3d_edge*>& chain) const
{
    // An outline needs at least three edges, and the last must lead back to the first. The closing
    // link follows the same two rules as the steps in find_next_edge.
    return chain.size() > 2 && are_linked(*chain.front(), *chain.back());
}

void Archi_3d_description::slice::build_polygon(const std::vector<Archi_3d_edge*>& chain,
                                                Archi_polygon& polygon)
{
    polygon = Archi_polygon();
    for (const Archi_3d_edge* e : chain)
    {
        const Archi_point p = in_section(e->intersection());
        // Several edges can meet the plane in one corner; only the first of such neighbours in the
        // chain adds a point.
        if (polygon.has_vertices() && polygon.vertex(polygon.vertex_count() - 1) == p)
            continue;
        polygon.add_point(p, -1, true);
    }
}

bool Archi_3d_description::slice::make_polygon(std::vector<Archi_3d_edge*>& cut, Archi_polygon& polygon) const
{
    if (cut.empty())
        return false;
    std::vector<Archi_3d_edge*> chain;
    chain_edges(cut, chain);
    // The chained edges are already gone from the list, so a chain that does not close cannot be
    // tried again.
    if (!check_loop(chain))
        return false;
    build_polygon(chain, polygon);
    return true;
}

bool Archi_3d_description::slice::prepare(const Archi_plane& plane, std::vector<Archi_3d_edge*>& cut)
{
    // The order is fixed: collecting and screening both measure against y = 0, which is the
    // cutting plane only after the move.
    transform_to_plane(plane);
    collect_cut_edges(cut);
    screen_duplicates(cut);
    return !cut.empty();
}

bool Archi_3d_description::slice::polygons(const Archi_plane& plane, Archi_poly_collection& result)
{
    std::vector<Archi_3d_edge*> cut;
    if (!prepare(plane, cut))
        return false;
    // Cleared only now, so a plane that cuts nothing leaves the caller's collection as it was. If
    // a later chain fails to close, the outlines found until then stay in it and the answer is
    // false.
    result.clear();
    bool made = true;
    while (!cut.empty() && made)
    {
        Archi_polygon outline;
        made = make_polygon(cut, outline);
        if (!made)
            break;
        Archi_polygon* around = nullptr;
        // Only outlines found earlier can be seen here; one that encloses them may still come,
        // which is why nest_holes runs at the end.
        for (std::int32_t i = 0; i < result.count() && around == nullptr; ++i)
            if (result.polygon(i).contains_all_vertices(outline))
                around = &result.polygon(i);
        if (around != nullptr)
            around->add_hole(std::make_unique<Archi_polygon>(outline));
        else
            result.add(outline);
    }
    result.nest_holes();
    return made;
}

bool Archi_3d_description::slice::regions(const Archi_plane& plane, Archi_poly_collection& result)
{
    std::vector<Archi_3d_edge*> cut;
    if (!prepare(plane, cut))
        return false;
    result.clear();
    bool made = true;
    while (!cut.empty() && made)
    {
        Archi_polygon outline;
        made = make_polygon(cut, outline);
        if (!made)
            break;
        std::int32_t around = -1;
        for (std::int32_t i = 0; i < result.count() && around < 0; ++i)
            if (result.polygon(i).contains_all_vertices(outline))
                around = i;
        if (around >= 0)
        {
            // A hole of the region around it. Regions it encloses stay regions of their own: they
            // would be lost as holes of a hole.
            result.polygon(around).add_hole(std::make_unique<Archi_polygon>(outline));
            continue;
        }
        // The new outline may enclose regions found before it. If a small outline came first and a
        // large one around it second, the small one becomes a hole of the large one and only the
        // large one is kept; regions outside it are carried over unchanged.
        Archi_poly_collection kept;
        for (std::int32_t i = 0; i < result.count(); ++i)
        {
            const Archi_polygon& region = result.polygon(i);
            if (outline.contains_all_vertices(region))
                outline.add_hole(std::make_unique<Archi_polygon>(region));
            else
                kept.add(region);
        }
        kept.add(outline);
        result = kept;
    }
    return made;
}

bool Archi_3d_description::slice::extent(const Archi_plane& plane, Archi_rect& result)
{
    transform_to_plane(plane);
    bool any = false;
    Archi_rect box;
    for (const Archi_3d_body& b : bodies)
        for (const auto& e : b.get_edges())
        {
            if (e->get_vertices().empty())
                continue;
            // The y value is ignored, so the box covers the bodies as seen in the plane's frame,
            // not just where they are cut.
            const Archi_point& p = e->get_vertices().front()->get_point();
            const Archi_point q(p.x, p.z, 0);
            // The first point starts the box, so the default values of Archi_rect do not enter it.
            if (!any)
                box = Archi_rect(q, q);
            else
                box.include(q);
            any = true;
        }
    if (any)
        result = box;
    return any;
}

bool Archi_3d_description::slice::cuts(const Archi_plane& plane)
{
    transform_to_plane(plane);
    std::vector<Archi_3d_edge*> cut;
    // No screening is needed for a yes or no: it keeps the first edge of each group, so it cannot
    // empty a list that had entries.
    collect_cut_edges(cut);
    return !cut.empty();
}

bool Archi_3d_description::slice_polygons(Archi_plane plane, Archi_poly_collection& result,
                                          double offset) const
{
    // A new slice for each query keeps the moves of one plane from adding to those of another.
    return slice(bodies, offset).polygons(plane, result);
}

bool Archi_3d_description::slice_regions(Archi_plane plane, Archi_poly_collection& result,
                                         double offset) const
{
    return slice(bodies, offset).regions(plane, result);
}

bool Archi_3d_description::slice_extent(Archi_plane plane, Archi_rect& result, double offset) const
{
    return slice(bodies, offset).extent(plane, result);
}

bool Archi_3d_description::is_cut_by(Archi_plane plane) const
{
    // The offset has no influence on whether an edge meets the plane, so 0 will do.
    return slice(bodies, 0.0).cuts(plane);
}
} // namespace Archi_frame
