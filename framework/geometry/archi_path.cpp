#include "framework/geometry/archi_path.h"

#include "framework/core/archi_exception.h"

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

std::int32_t Archi_path::cyclic_index(std::int32_t i) const
{
    const std::int32_t n = point_count();
    if (n == 0)
    {
        return 0;
    }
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

bool Archi_path::add_path_point(const Archi_path_point& point, std::int32_t index, bool unique)
{
    if (unique)
    {
        const Archi_point& position = point;
        for (auto it = points.rbegin(); it != points.rend(); ++it)
        {
            if (static_cast<const Archi_point&>(**it) == position)
            {
                return false;
            }
        }
    }
    auto copy = std::make_unique<Archi_path_point>(point);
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
} // namespace Archi_frame
