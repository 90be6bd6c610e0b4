/*
 * Keeps a face's boundary as an ordered loop of edge references and derives new outlines from it.
 * Joining splices two loops at a shared edge, unfolding lays the loop out as lengths and heights,
 * and the plan version drops the heights and splits the loop into closed runs. These walks rely on
 * the entries standing in running order, each with the direction that makes its end the next one's
 * origin.
 */
#include "framework/geometry/archi_3d_polygon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "framework/core/archi_report.h"
#include "framework/geometry/archi_3d_edge.h"
#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
namespace
{
Archi_point in_plan(Archi_point p)
{
    p.z = 0.0;
    return p;
}
} // namespace

Archi_3d_polygon::Archi_3d_polygon(const Archi_3d_polygon& other, bool geometry_only)
    : index(other.index), status(other.status), material_component(other.material_component),
      material(other.material), normal(other.normal)
{
    if (!geometry_only)
        loop = other.loop;
}

Archi_3d_polygon::~Archi_3d_polygon() = default;

void Archi_3d_polygon::remove_edge(Archi_3d_edge* edge)
{
    // The references are searched by edge pointer, since the caller has no direction to give.
    const auto found = std::find_if(loop.begin(), loop.end(),
                                    [edge](const Archi_3d_edge_ptr& e) { return e.get_edge() == edge; });
    if (found != loop.end())
        loop.erase(found);
}

bool Archi_3d_polygon::has_edge(const Archi_3d_edge* edge) const
{
    return std::any_of(loop.begin(), loop.end(),
                       [edge](const Archi_3d_edge_ptr& e) { return e.get_edge() == edge; });
}

bool Archi_3d_polygon::shares_edge_with(const Archi_3d_polygon& other) const
{
    return std::any_of(loop.begin(), loop.end(),
                       [&other](const Archi_3d_edge_ptr& e) { return other.has_edge(e.get_edge()); });
}

bool Archi_3d_polygon::join(const Archi_3d_polygon& other, Archi_3d_polygon& result) const
{
    // The result takes this face's index, material and normal with an empty loop, so whatever it
    // held before is gone.
    result = Archi_3d_polygon(*this, true);
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        // Equality ignores the direction, so the edge is found even where the two faces run along
        // it in opposite ways.
        const auto j = std::find(other.loop.begin(), other.loop.end(), loop[i]);
        if (j == other.loop.end())
            continue;
        // This face up to the shared edge, the other face around from the edge after it, the rest
        // of this face.
        result.loop.insert(result.loop.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i));
        // With loops a b c and d b e the shared b drops out and the result runs a, e, d, c. A
        // second shared edge would stay in from both loops.
        result.loop.insert(result.loop.end(), j + 1, other.loop.end());
        result.loop.insert(result.loop.end(), other.loop.begin(), j);
        result.loop.insert(result.loop.end(), loop.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.end());
        return true;
    }
    return false;
}

bool Archi_3d_polygon::unfold(Archi_polygon& result, Archi_point reference) const
{
    std::size_t start = 0;
    double nearest = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const double d = loop[i].get_origin_point().distance(reference);
        // The strict comparison keeps the earlier entry when two origins are equally near.
        if (i == 0 || d < nearest)
        {
            nearest = d;
            start = i;
        }
    }
    double sign = 1.0;
    Archi_point direction;
    Archi_point running;
    for (std::size_t k = 0; k < loop.size(); ++k)
    {
        const Archi_3d_edge_ptr& entry = loop[(start + k) % loop.size()];
        const Archi_point p1 = entry.get_origin_point();
        const Archi_point p2 = entry.get_end_point();
        const double plan_length = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const double rise = p2.z - p1.z;
        // A vertical edge has no plan direction; it adds only its rise and leaves the direction
        // and sign for the next edge to compare with.
        if (plan_length > 0)
        {
            const Archi_point step = (p2 - p1).plan_unit_vector();
            // The walk turns back where the plan direction changes.
            if (direction != Archi_point())
            {
                if (step.projection_on(direction).plan_unit_vector() != direction)
                    sign = -sign;
            }
            direction = step;
        }
        // A point is added after each step, so the start of the walk, (0, 0), comes last. An
        // upright face 5 long and 3 high gives (5, 0), (5, 3), (0, 3), (0, 0).
        running += Archi_point(plan_length * sign, rise, 0.0);
        result.add_point(running, -1, true);
    }
    return result.has_vertices();
}

bool Archi_3d_polygon::to_plan_polygon(Archi_polygon& result) const
{
    // Each closed run of the loop is one contour: the first the outer one, the others holes.
    std::unique_ptr<Archi_polygon> hole;
    bool have_start = false;
    bool outer_done = false;
    Archi_point start;
    // Each entry contributes its origin only; its end is the next entry's origin or, at the close
    // of a run, the start already added.
    for (const Archi_3d_edge_ptr& entry : loop)
    {
        const Archi_point origin = in_plan(entry.get_origin_point());
        if (!have_start)
        {
            start = origin;
            have_start = true;
        }
        // The hole is made only once an entry follows a closed run, so a loop with a single run
        // gets none.
        if (outer_done && hole == nullptr)
            hole = std::make_unique<Archi_polygon>(true);
        if (outer_done)
            hole->add_point(origin, -1, true);
        else
            result.add_point(origin, -1, true);
        // Both points have z = 0 here, so a run closes where it returns to its start in plan,
        // whatever the height.
        if (in_plan(entry.get_end_point()) != start)
            continue;
        if (outer_done && hole != nullptr)
            result.add_hole(std::move(hole));
        hole.reset();
        outer_done = true;
        have_start = false;
    }
    return result.has_vertices();
}

void Archi_3d_polygon::dump(std::int32_t level) const
{
    write_report("3d polygon : " + std::to_string(index), level);
    for (const Archi_3d_edge_ptr& entry : loop)
        if (entry.get_edge() != nullptr)
            entry.get_edge()->dump(level + 1);
}
} // namespace Archi_frame
