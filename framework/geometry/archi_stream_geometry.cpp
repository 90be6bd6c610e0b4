// The memory stream's points and polygons: the stream itself (framework/core) knows only bytes and
// numbers; the geometry's types are written and read here, where they are visible.
#include <memory>

#include "framework/core/memory_stream.h"
#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
namespace
{
// A stored vertex: x, y, z and the arc angle.
constexpr std::int32_t stored_vertex_size = 4 * 8;
// The least a stored polygon takes: its point count and its hole count.
constexpr std::int32_t min_stored_polygon_size = 2 * 4;
} // namespace

memory_stream& memory_stream::write_point(const Archi_point& point)
{
    make_room(3 * 8);
    write_real(point.get_coordinate(0));
    write_real(point.get_coordinate(1));
    return write_real(point.get_coordinate(2));
}

memory_stream& memory_stream::write_polygon(const Archi_polygon& polygon)
{
    write_polygon_at(polygon);
    return *this;
}

void memory_stream::write_polygon_at(const Archi_polygon& polygon)
{
    const std::int32_t n = polygon.vertex_count(0);
    write_int(n);
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_point& vertex = polygon.vertex(i);
        write_point(vertex);
        write_real(vertex.angle());
    }
    const std::int32_t h = polygon.hole_count();
    write_int(h);
    for (std::int32_t j = 1; j <= h; ++j)
        write_polygon_at(*polygon.hole(j));
}

memory_stream& memory_stream::read_point(Archi_point& point)
{
    read_real(point.coordinate(0));
    read_real(point.coordinate(1));
    return read_real(point.coordinate(2));
}

memory_stream& memory_stream::read_polygon(Archi_polygon& polygon)
{
    read_polygon_at(polygon, 0);
    return *this;
}

// Counts are checked against the bytes left before anything is read, so a damaged count fails at
// once instead of looping over data that is not there.
void memory_stream::read_polygon_at(Archi_polygon& polygon, std::int32_t depth)
{
    std::int32_t n = 0;
    read_int(n);
    polygon.clear();
    if (failed)
        return;
    if (depth > max_polygon_depth || (n > 0 && n > bytes_left() / stored_vertex_size))
    {
        fail();
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
    {
        Archi_point point;
        double angle = 0.0;
        read_point(point).read_real(angle);
        polygon.add_path_point(Archi_path_point(point, angle, 0), -1, false);
    }
    std::int32_t h = 0;
    read_int(h);
    if (!failed && h > 0 && h > bytes_left() / min_stored_polygon_size)
        fail();
    if (failed)
    {
        polygon.clear();
        return;
    }
    if (h <= 0)
        return;
    Archi_polygon work(false, 5);
    for (std::int32_t j = 0; j < h; ++j)
    {
        read_polygon_at(work, depth + 1);
        if (failed)
        {
            polygon.clear();
            return;
        }
        polygon.add_hole(std::make_unique<Archi_polygon>(work));
    }
}
} // namespace Archi_frame
