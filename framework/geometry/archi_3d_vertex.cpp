/*
 * Moves a vertex by changing its point in place and keeps the list of edges that meet there. The
 * operators leave that list alone and return the vertex, so a shift and a turn can be chained;
 * their order affects the result.
 */
#include "framework/geometry/archi_3d_vertex.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/core/archi_report.h"

namespace Archi_frame
{
Archi_3d_vertex::Archi_3d_vertex(const Archi_3d_vertex& other, bool geometry_only)
    : index(other.index), point(other.point)
{
    // Only the pointers are copied; both vertices then refer to the same edges.
    if (!geometry_only)
        edges = other.edges;
}

Archi_3d_vertex::~Archi_3d_vertex() = default;

void Archi_3d_vertex::remove_edge(Archi_3d_edge* edge)
{
    const auto found = std::find(edges.begin(), edges.end(), edge);
    if (found != edges.end())
        edges.erase(found);
}

Archi_3d_vertex& Archi_3d_vertex::operator+=(const Archi_point& offset)
{
    point += offset;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator-=(const Archi_point& offset)
{
    point -= offset;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator*=(const Archi_matrix& m)
{
    point *= m;
    return *this;
}

void Archi_3d_vertex::dump(std::int32_t level) const
{
    // The index takes exactly three characters: padded with blanks, longer numbers cut.
    std::string number = std::to_string(index);
    number.resize(3, ' ');
    // Each number takes 21 characters at most with %.14g, so three of them and the punctuation
    // fit.
    char coordinates[128];
    std::snprintf(coordinates, sizeof coordinates, "  (%.14g, %.14g, %.14g)", point.x, point.y, point.z);
    write_report("3d vertex : " + number + coordinates, level);
}
} // namespace Archi_frame
