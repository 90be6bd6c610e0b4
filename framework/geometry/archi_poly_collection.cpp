/*
 * Keeps polygons behind owning pointers and carries out each bulk operation by visiting them in
 * list order. Copying goes through the appending operator, which clones each polygon, so a copy
 * owns polygons of its own; the value-returning operators change such a copy and leave the source
 * alone. Hole nesting and the outermost filter share one containment walk that takes the list
 * apart and rebuilds it. References handed out earlier may therefore dangle after that walk, as
 * they do after a removal of the polygon they refer to.
 */
#include "framework/geometry/archi_poly_collection.h"

#include <list>
#include <utility>

namespace Archi_frame
{
Archi_poly_collection::Archi_poly_collection(const Archi_polygon& polygon)
{
    add(polygon);
}

Archi_poly_collection::Archi_poly_collection(const std::vector<Archi_polygon>& list)
{
    add_all(list);
}

Archi_poly_collection::Archi_poly_collection(const Archi_poly_collection& other)
{
    *this += other;
}

Archi_poly_collection& Archi_poly_collection::operator=(const Archi_poly_collection& other)
{
    if (this != &other)
    {
        // The cloning is finished before the swap, so an exception thrown while copying leaves
        // this list as it was. The old polygons are destroyed with the local copy.
        Archi_poly_collection copy(other);
        polygons.swap(copy.polygons);
    }
    return *this;
}

Archi_poly_collection::~Archi_poly_collection() = default;

void Archi_poly_collection::add(const Archi_polygon& polygon, std::int32_t index)
{
    auto copy = std::make_unique<Archi_polygon>(polygon);
    // Any index outside the list appends, not just -1: with three polygons, 3 and 7 both put the
    // copy at the end.
    if (index < 0 || index >= count())
    {
        polygons.push_back(std::move(copy));
    }
    else
    {
        polygons.insert(polygons.begin() + index, std::move(copy));
    }
}

void Archi_poly_collection::add_all(const std::vector<Archi_polygon>& list, std::int32_t index)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        add(list[i], index == -1 ? -1 : index + static_cast<std::int32_t>(i));
    }
}

void Archi_poly_collection::remove(std::int32_t index, std::int32_t n)
{
    // The list closes up after an erase, so the same index then names the next polygon. Testing
    // the range each round ends the loop early: asking for five from index 2 of four polygons
    // removes two.
    for (std::int32_t k = 0; k < n && index >= 0 && index < count(); ++k)
    {
        polygons.erase(polygons.begin() + index);
    }
}

Archi_polygon& Archi_poly_collection::polygon(std::int32_t index)
{
    const std::int32_t n = count();
    // The remainder takes the sign of the index, so negative results are shifted up: with three
    // polygons, -1 becomes 2 and 4 becomes 1.
    std::int32_t i = index % n;
    if (i < 0)
    {
        i += n;
    }
    return *polygons[static_cast<std::size_t>(i)];
}

const Archi_polygon& Archi_poly_collection::polygon(std::int32_t index) const
{
    // The cast lets both overloads share the cyclic index arithmetic; the non-const one only reads
    // the list, so a const collection is not changed here.
    return const_cast<Archi_poly_collection*>(this)->polygon(index);
}

Archi_rect Archi_poly_collection::bounding_rect() const
{
    if (polygons.empty())
    {
        return Archi_rect();
    }
    // Seeded with a real box, because a default one would pull the origin into the union.
    Archi_rect box = polygons.front()->bounding_rect();
    for (const auto& p : polygons)
    {
        box.unite(p->bounding_rect());
    }
    return box;
}

Archi_point Archi_poly_collection::highest_point() const
{
    if (polygons.empty() || !polygons.front()->has_vertices())
    {
        return Archi_point();
    }
    // Seeded with a real vertex, so tops below zero compare correctly: for tops at y = -5 and y =
    // -2 the answer is -2, where a seed at the origin would win wrongly.
    Archi_point best = polygons.front()->vertex(polygons.front()->top_vertex_index());
    for (const auto& p : polygons)
    {
        if (p->has_vertices())
        {
            const Archi_point& top = p->vertex(p->top_vertex_index());
            if (top.y > best.y)
            {
                best = top;
            }
        }
    }
    return best;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_point& v)
{
    for (auto& p : polygons)
    {
        *p += v;
    }
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator-=(const Archi_point& v)
{
    for (auto& p : polygons)
    {
        *p -= v;
    }
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator*=(const Archi_matrix& m)
{
    for (auto& p : polygons)
    {
        *p *= m;
    }
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_point& v) const
{
    Archi_poly_collection copy(*this);
    return copy += v;
}

Archi_poly_collection Archi_poly_collection::operator-(const Archi_point& v) const
{
    Archi_poly_collection copy(*this);
    return copy -= v;
}

Archi_poly_collection Archi_poly_collection::operator*(const Archi_matrix& m) const
{
    Archi_poly_collection copy(*this);
    return copy *= m;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_poly_collection& other)
{
    // Counted first: appending a collection to itself copies each polygon once.
    const std::size_t n = other.polygons.size();
    // With the room reserved, push_back does not reallocate. When a collection is appended to
    // itself, the vector being read is also the one that grows.
    polygons.reserve(polygons.size() + n);
    for (std::size_t i = 0; i < n; ++i)
    {
        polygons.push_back(std::make_unique<Archi_polygon>(*other.polygons[i]));
    }
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_poly_collection& other) const
{
    Archi_poly_collection copy(*this);
    return copy += other;
}

void Archi_poly_collection::round(std::int32_t decimals)
{
    for (auto& p : polygons)
    {
        p->round_coordinates(decimals);
    }
}

void Archi_poly_collection::set_orientation(std::int32_t orientation)
{
    for (auto& p : polygons)
    {
        p->set_orientation(orientation);
    }
}

void Archi_poly_collection::remove_holes()
{
    for (auto& p : polygons)
    {
        // Holes are numbered from 1 and the later ones move down after a removal, so taking hole 1
        // repeatedly empties the list.
        while (p->hole_count() > 0)
        {
            p->remove_hole(1);
        }
    }
}

void Archi_poly_collection::collect_intersections(const Archi_segment& segment, bool include_holes,
                                                  std::vector<Archi_point>& out) const
{
    for (const auto& p : polygons)
    {
        p->collect_intersections(segment, include_holes, out);
    }
}

void Archi_poly_collection::nest_holes()
{
    nest(true);
}

void Archi_poly_collection::keep_outermost()
{
    nest(false);
}

void Archi_poly_collection::nest(bool keep_inner)
{
    // Takes polygons from the front one at a time and compares each with those still waiting.
    // Survivors reach the result in their original relative order. A linked list lets an absorbed
    // polygon be taken out of the middle without shifting the others.
    std::list<std::unique_ptr<Archi_polygon>> rest;
    for (auto& p : polygons)
    {
        rest.push_back(std::move(p));
    }
    // Only null pointers are left here after the moves.
    polygons.clear();
    std::vector<std::unique_ptr<Archi_polygon>> result;
    while (!rest.empty())
    {
        std::unique_ptr<Archi_polygon> p = std::move(rest.front());
        rest.pop_front();
        // The test on p ends the scan as soon as p has been handed over as a hole or deleted.
        for (auto it = rest.begin(); p && it != rest.end();)
        {
            Archi_polygon& q = **it;
            // This test comes first, so if two polygons each contain the other, the earlier one,
            // p, is absorbed and the later one goes on.
            if (q.contains_polygon(*p))
            {
                if (keep_inner)
                {
                    // A polygon that is itself a hole takes none: then p stays in hand.
                    q.add_hole(std::move(p));
                }
                else
                {
                    p.reset();
                }
                ++it;
            }
            else if (p->contains_polygon(q))
            {
                if (keep_inner)
                {
                    p->add_hole(std::move(*it));
                }
                else
                {
                    it->reset();
                }
                // Refused as a hole (p is itself one), q goes on in the list.
                it = *it ? std::next(it) : rest.erase(it);
            }
            else
            {
                ++it;
            }
        }
        // A null p was absorbed by a polygon still waiting in the list, which gets its own turn
        // later.
        if (p)
        {
            result.push_back(std::move(p));
        }
    }
    polygons = std::move(result);
}
} // namespace Archi_frame
