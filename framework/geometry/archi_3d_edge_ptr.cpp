/*
 * Reads an edge's vertex list in the direction in which a face runs along it. The vertex queries
 * throw when there is nothing to read, so the point queries test the same condition first and
 * reach them only when they can answer.
 */
#include "framework/geometry/archi_3d_edge_ptr.h"

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_3d_edge.h"
#include "framework/geometry/archi_3d_vertex.h"

namespace Archi_frame
{
Archi_3d_edge_ptr::~Archi_3d_edge_ptr() = default;

Archi_3d_vertex* Archi_3d_edge_ptr::get_origin_vertex() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_origin_vertex");
    // For vertices A and B a reversed reference starts at B; a single vertex is both origin and
    // end.
    return reversed ? edge->get_vertices().back() : edge->get_vertices().front();
}

Archi_3d_vertex* Archi_3d_edge_ptr::get_end_vertex() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_end_vertex");
    return reversed ? edge->get_vertices().front() : edge->get_vertices().back();
}

Archi_point Archi_3d_edge_ptr::get_origin_point() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        return Archi_point();
    return get_origin_vertex()->get_point();
}

Archi_point Archi_3d_edge_ptr::get_end_point() const
{
    if (edge == nullptr || edge->get_vertices().empty())
        return Archi_point();
    return get_end_vertex()->get_point();
}
} // namespace Archi_frame
