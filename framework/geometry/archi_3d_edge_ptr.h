#pragma once
// A face's reference to one edge of its loop, with the direction in which the face runs along it.
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_3d_edge;
class Archi_3d_vertex;

class Archi_3d_edge_ptr
{
  public:
    Archi_3d_edge_ptr() = default;
    Archi_3d_edge_ptr(Archi_3d_edge* edge, bool reversed) : edge(edge), reversed(reversed) {}
    Archi_3d_edge_ptr(const Archi_3d_edge_ptr& other) = default;
    Archi_3d_edge_ptr& operator=(const Archi_3d_edge_ptr& other) = default;
    virtual ~Archi_3d_edge_ptr();

    // The edges only; the directions are not compared.
    bool operator==(const Archi_3d_edge_ptr& other) const { return edge == other.edge; }
    bool operator!=(const Archi_3d_edge_ptr& other) const { return edge != other.edge; }

    // The vertex where the face enters / leaves the edge; Archi_except_badindex without an edge or
    // without vertices.
    Archi_3d_vertex* get_origin_vertex() const;
    Archi_3d_vertex* get_end_vertex() const;
    // Their points; (0, 0, 0) where the vertex queries would throw.
    Archi_point get_origin_point() const;
    Archi_point get_end_point() const;

    Archi_3d_edge* get_edge() const { return edge; }
    bool is_reversed() const { return reversed; }

  private:
    Archi_3d_edge* edge = nullptr;
    bool reversed = false;
};
} // namespace Archi_frame
