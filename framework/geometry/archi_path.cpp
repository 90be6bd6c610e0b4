/*
 * Holds a polyline with arcs as a list of separately allocated points that the path owns, so
 * copying a path clones each point. The angle stored at a point belongs to the edge that starts
 * there, which is why reversing or joining paths has to take care of angles as well as positions.
 * Edges are not stored: edge builds one on demand from two neighbouring points, and the measures
 * of box, length and longest edge are computed from those. Point indices wrap around through
 * cyclic_index, while the insert and remove methods take them literally.
 */
#include "framework/geometry/archi_path.h"

#include <algorithm>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_rounding.h"

namespace Archi_frame
{
Archi_path::Archi_path(std::int32_t capacity)
{
    if (capacity > 0)
    {
        points.reserve(static_cast<std::size_t>(capacity));
    }
}

Archi_path::Archi_path(std::int32_t capacity, bool closed) : Archi_path(capacity)
{
    this->closed = closed;
}

Archi_path::Archi_path(const std::vector<Archi_point>& source, bool closed) : closed(closed)
{
    points.reserve(source.size());
    for (const Archi_point& p : source)
    {
        // Bare points carry no arc information, so the edges of the new path are straight.
        points.push_back(std::make_unique<Archi_path_point>(p, 0.0, 0));
    }
}

Archi_path::Archi_path(const std::vector<const Archi_point*>& source, bool closed) : closed(closed)
{
    points.reserve(source.size());
    for (const Archi_point* p : source)
    {
        // The pointers are dereferenced unchecked and must not be null; the points themselves stay
        // with the caller.
        points.push_back(std::make_unique<Archi_path_point>(*p, 0.0, 0));
    }
}

Archi_path::Archi_path(const std::vector<const Archi_path_point*>& source, bool closed) : closed(closed)
{
    points.reserve(source.size());
    for (const Archi_path_point* p : source)
    {
        // Cloning the whole path point keeps its angle, so arcs survive, unlike in the
        // constructors from bare points.
        points.push_back(std::make_unique<Archi_path_point>(*p));
    }
}

Archi_path::Archi_path(const Archi_path& other) : closed(other.closed)
{
    points.reserve(other.points.size());
    for (const auto& p : other.points)
    {
        points.push_back(std::make_unique<Archi_path_point>(*p));
    }
}

Archi_path& Archi_path::operator=(const Archi_path& other)
{
    if (this != &other)
    {
        // Copied before the old points go, so that a failed allocation leaves this path intact.
        Archi_path copy(other);
        points.swap(copy.points);
        closed = other.closed;
    }
    return *this;
}

Archi_path::~Archi_path() = default;

void Archi_path::clear()
{
    points.clear();
    closed = false;
}

std::int32_t Archi_path::edge_count() const
{
    const std::int32_t n = point_count();
    if (n < 2)
    {
        return 0;
    }
    // The closing edge from the last point to the first counts only when closed. Four points give
    // 4 edges closed and 3 open; two points closed give 2, there and back.
    return closed ? n : n - 1;
}

std::int32_t Archi_path::arc_count() const
{
    // Each arc is found at its start point; an angle that rounds to zero counts as a straight
    // edge.
    return static_cast<std::int32_t>(std::count_if(
        points.begin(), points.end(),
        [](const auto& p) { return round_to_decimals(p->angle(), coordinate_decimals) != 0.0; }));
}

std::int32_t Archi_path::cyclic_index(std::int32_t i) const
{
    const std::int32_t n = point_count();
    if (n == 0)
    {
        return 0;
    }
    // The remainder takes the sign of i, so negative values need n added. With n = 4, an index of
    // 5 gives 1, and -1 gives -1 and then 3, the last point.
    const std::int32_t r = i % n;
    return r < 0 ? r + n : r;
}

Archi_path_point& Archi_path::point(std::int32_t i)
{
    if (points.empty())
    {
        throw Archi_except_badindex("Path");
    }
    return *points[static_cast<std::size_t>(cyclic_index(i))];
}

const Archi_path_point& Archi_path::point(std::int32_t i) const
{
    if (points.empty())
    {
        throw Archi_except_badindex("Path");
    }
    return *points[static_cast<std::size_t>(cyclic_index(i))];
}

Archi_path_edge Archi_path::edge(std::int32_t i) const
{
    if (point_count() < 2)
    {
        return Archi_path_edge();
    }
    if (!closed && i >= 0)
    {
        // An open path has one edge fewer than points, so the index wraps over the edges. With 4
        // points, edge 3 becomes edge 0 instead of joining the last point to the first.
        i %= edge_count();
    }
    const Archi_path_point& s = point(i);
    return Archi_path_edge(s, point(i + 1), s.angle());
}

Archi_segment Archi_path::chord(std::int32_t i) const
{
    const Archi_path_edge e = edge(i);
    return Archi_segment(e.start(), e.end());
}

bool Archi_path::add_path_point(const Archi_path_point& point, std::int32_t index, bool unique)
{
    if (unique)
    {
        const Archi_point& position = point;
        for (auto it = points.rbegin(); it != points.rend(); ++it)
        {
            // The cast limits the comparison to the position, so a point that differs only in its
            // angle is still refused.
            if (static_cast<const Archi_point&>(**it) == position)
            {
                return false;
            }
        }
    }
    auto copy = std::make_unique<Archi_path_point>(point);
    // Any index outside the list means append, including -1 and the point count itself; there is
    // no wrapping here.
    if (index < 0 || index >= point_count())
    {
        points.push_back(std::move(copy));
    }
    else
    {
        points.insert(points.begin() + index, std::move(copy));
    }
    return true;
}

bool Archi_path::add_point(const Archi_point& point, std::int32_t index, bool unique)
{
    return add_path_point(Archi_path_point(point, 0.0, 0), index, unique);
}

void Archi_path::remove_points(std::int32_t index, std::int32_t count)
{
    for (std::int32_t k = 0; k < count && index >= 0 && index < point_count(); ++k)
    {
        // The rest moves down after each erase, so the same index is removed again. The loop ends
        // early when the list runs out, and an invalid index removes nothing.
        points.erase(points.begin() + index);
    }
}

std::int32_t Archi_path::find_point(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < point_count(); ++i)
    {
        if (static_cast<const Archi_point&>(*points[static_cast<std::size_t>(i)]) == p)
        {
            return i;
        }
    }
    return -1;
}

std::int32_t Archi_path::find_point_2d(const Archi_point& p) const
{
    for (std::int32_t i = 0; i < point_count(); ++i)
    {
        if (points[static_cast<std::size_t>(i)]->equals_2d(p, coordinate_decimals))
        {
            return i;
        }
    }
    return -1;
}

void Archi_path::reverse()
{
    std::reverse(points.begin(), points.end());
    // Reversing the list alone would leave each angle at the end of its edge. The swaps move the
    // angles one place forward and the first one to the back: C, B, A with angles c, b, a becomes
    // b, a, c, so that C to B has the angle of the old B to C.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const double a = points[i]->angle();
        points[i]->set_angle(points[i + 1]->angle());
        points[i + 1]->set_angle(a);
    }
    for (auto& p : points)
    {
        // An arc travelled backwards turns the other way, hence the change of sign.
        p->set_angle(-p->angle());
    }
}

void Archi_path::rotate_start(std::int32_t k)
{
    if (points.empty())
    {
        return;
    }
    // Angles travel with their points, so on a closed path only the numbering of the edges
    // changes. A k of -1 makes the last point the first.
    std::rotate(points.begin(), points.begin() + cyclic_index(k), points.end());
}

Archi_path Archi_path::sub_path(std::int32_t i, std::int32_t j) const
{
    Archi_path result(5);
    const std::int32_t n = point_count();
    if (i < 0 || i >= n || j < 0 || j >= n)
    {
        return result;
    }
    // Both ends are included, and a j before i runs on past the end of the list. With 5 points, i
    // = 3 and j = 1 give last = 6 and the points 3, 4, 0, 1.
    const std::int32_t last = j < i ? j + n : j;
    for (std::int32_t k = i; k <= last; ++k)
    {
        result.points.push_back(std::make_unique<Archi_path_point>(point(k)));
    }
    return result;
}

Archi_path Archi_path::sub_path_from(std::int32_t i) const
{
    Archi_path result(5);
    for (std::int32_t k = std::max(i, 0); i >= 0 && k < point_count(); ++k)
    {
        result.points.push_back(std::make_unique<Archi_path_point>(point(k)));
    }
    return result;
}

void Archi_path::round(std::int32_t decimals)
{
    for (auto& p : points)
    {
        p->round(decimals);
    }
}

void Archi_path::flatten()
{
    for (auto& p : points)
    {
        p->z = 0.0;
    }
}

Archi_path& Archi_path::operator+=(const Archi_point& v)
{
    for (auto& p : points)
    {
        *p += v;
    }
    return *this;
}

Archi_path& Archi_path::operator-=(const Archi_point& v)
{
    for (auto& p : points)
    {
        *p -= v;
    }
    return *this;
}

Archi_path& Archi_path::operator*=(const Archi_matrix& m)
{
    for (auto& p : points)
    {
        *p *= m;
    }
    return *this;
}

Archi_path Archi_path::operator+(const Archi_point& v) const
{
    Archi_path copy(*this);
    return copy += v;
}

Archi_path Archi_path::operator-(const Archi_point& v) const
{
    Archi_path copy(*this);
    return copy -= v;
}

Archi_path Archi_path::operator*(const Archi_matrix& m) const
{
    Archi_path copy(*this);
    return copy *= m;
}

Archi_path& Archi_path::operator+=(const Archi_path& other)
{
    if (&other == this)
    {
        // Appending to the list while iterating over it would invalidate the iterators, so a path
        // added to itself is copied first.
        const Archi_path copy(other);
        return *this += copy;
    }
    // A shared joint is kept once: A, B plus B, C gives A, B, C. The own last point is the one
    // dropped, because the other path's first point holds the angle of the edge that leaves the
    // joint.
    if (has_points() && other.has_points() &&
        static_cast<const Archi_point&>(point(-1)) == static_cast<const Archi_point&>(other.point(0)))
    {
        points.pop_back();
    }
    for (const auto& p : other.points)
    {
        points.push_back(std::make_unique<Archi_path_point>(*p));
    }
    return *this;
}

Archi_path Archi_path::operator+(const Archi_path& other) const
{
    Archi_path copy(*this);
    return copy += other;
}

bool Archi_path::operator==(const Archi_path& other) const
{
    const std::int32_t n = point_count();
    if (n != other.point_count())
    {
        return false;
    }
    if (n == 0)
    {
        return true;
    }
    const std::int32_t k = find_point(other.point(0));
    // A different starting point is accepted as soon as either path is closed: closed A, B, C, D
    // equals C, D, A, B with k = 2. Two open paths must begin at the same point.
    if (k < 0 || (k != 0 && !closed && !other.closed))
    {
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i)
    {
        if (point(k + i) != other.point(i))
        {
            return false;
        }
    }
    return true;
}

Archi_rect Archi_path::bounding_rect() const
{
    if (point_count() < 2)
    {
        return Archi_rect();
    }
    // Starting from a real edge keeps the default rectangle out of the result. Edges are united
    // instead of points because an arc can reach beyond its end points.
    Archi_rect box = edge(0).bounding_rect();
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        box.unite(edge(i).bounding_rect());
    }
    return box;
}

double Archi_path::length() const
{
    double total = 0.0;
    // On a closed path this includes the closing edge; with fewer than two points the sum stays 0.
    for (std::int32_t i = 0; i < edge_count(); ++i)
    {
        total += edge(i).length();
    }
    return total;
}

namespace
{
// The edge index of the greatest measure, the first on ties; 0 when none is above 0.
template <typename Measure> std::int32_t longest_by(const Archi_path& path, Measure measure)
{
    std::int32_t best = 0;
    double best_length = 0.0;
    for (std::int32_t i = 0; i < path.edge_count(); ++i)
    {
        const double l = measure(i);
        if (l > best_length)
        {
            best = i;
            best_length = l;
        }
    }
    return best;
}
} // namespace

Archi_path_edge Archi_path::longest_edge(std::int32_t mode) const
{
    if (mode != 1)
    {
        // Built from the chord alone, so the arc angle of the chosen edge is not passed on. Mode 1
        // ranks by the edges' own length and returns the edge itself.
        return Archi_path_edge(longest_chord());
    }
    return edge(longest_by(*this, [this](std::int32_t i) { return edge(i).length(); }));
}

Archi_segment Archi_path::longest_chord() const
{
    return chord(longest_by(*this, [this](std::int32_t i) { return chord(i).length_2d(); }));
}

Archi_path Archi_path::rotated_about(const Archi_point& centre, double a) const
{
    // Moving the centre to the origin first is needed because the matrix turns about the origin.
    // The angle is negated as z_rotation turns clockwise, so a positive a turns counter-clockwise:
    // about (1, 0) by pi / 2, the point (2, 0) goes through (1, 0) and (0, 1) to (1, 1).
    Archi_path copy = *this - centre;
    copy *= z_rotation(-a);
    copy += centre;
    return copy;
}
} // namespace Archi_frame
