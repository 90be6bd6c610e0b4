#include "framework/geometry/archi_polygon.h"

#include <utility>

#include "framework/core/archi_exception.h"

namespace Archi_frame
{
Archi_polygon::Archi_polygon(bool is_hole, std::int32_t capacity) : is_hole(is_hole), contour(capacity, true)
{
}

Archi_polygon::Archi_polygon(const Archi_polygon& other) : is_hole(other.is_hole), contour(5, true)
{
    copy_from(other);
}

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other)
{
    if (this != &other)
    {
        clear();
        copy_from(other);
    }
    return *this;
}

Archi_polygon::~Archi_polygon()
{
    clear();
}

void Archi_polygon::copy_from(const Archi_polygon& other)
{
    contour = other.contour;
    contour.set_closed(true);
    holes.reserve(other.holes.size());
    for (const auto& h : other.holes)
    {
        holes.push_back(std::make_unique<Archi_polygon>(*h));
    }
    is_hole = other.is_hole;
    orientation = other.orientation;
}

void Archi_polygon::clear()
{
    holes.clear();
    contour.clear();
    contour.set_closed(true);
    orientation = 0;
}

std::int32_t Archi_polygon::vertex_count(std::int32_t k) const
{
    if (is_hole || k == 0)
    {
        return contour.point_count();
    }
    if (k == -1)
    {
        std::int32_t total = contour.point_count();
        for (const auto& h : holes)
        {
            total += h->vertex_count(0);
        }
        return total;
    }
    if (k >= 1 && k <= hole_count())
    {
        return holes[static_cast<std::size_t>(k - 1)]->vertex_count(0);
    }
    return 0;
}

Archi_polygon* Archi_polygon::hole(std::int32_t n)
{
    if (n < 1 || n > hole_count())
    {
        throw Archi_except_badindex("Polygon");
    }
    return holes[static_cast<std::size_t>(n - 1)].get();
}

const Archi_polygon* Archi_polygon::hole(std::int32_t n) const
{
    return const_cast<Archi_polygon*>(this)->hole(n);
}

bool Archi_polygon::add_point(const Archi_point& point, std::int32_t index, bool unique)
{
    return contour.add_point(point, index, unique);
}

bool Archi_polygon::add_path_point(const Archi_path_point& point, std::int32_t index, bool unique)
{
    return contour.add_path_point(point, index, unique);
}

void Archi_polygon::add_hole(std::unique_ptr<Archi_polygon>&& hole)
{
    if (is_hole || !hole)
    {
        return;
    }
    hole->is_hole = true;
    hole->orientation = 0;
    holes.push_back(std::move(hole));
}
} // namespace Archi_frame
