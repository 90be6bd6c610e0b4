/*
 * Ties a position to the edges that use it, as raw pointers that callers register with add_edge
 * and withdraw with remove_edge. An edge has to be taken off the list before it is destroyed, or
 * the list keeps a dangling pointer.
 */
#pragma once
// A vertex of a 3D body: the host's index, its point and the edges that meet there (not owned).
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_3d_edge;

class Archi_3d_vertex
{
  public:
    Archi_3d_vertex() = default;
    Archi_3d_vertex(std::int32_t index, const Archi_point& point) : index(index), point(point) {}
    // The copy lists the same edge pointers; the edges are neither duplicated nor told of the new
    // vertex.
    Archi_3d_vertex(const Archi_3d_vertex& other) = default;
    // With `geometry_only` the edges are not copied.
    Archi_3d_vertex(const Archi_3d_vertex& other, bool geometry_only);
    Archi_3d_vertex& operator=(const Archi_3d_vertex& other) = default;
    virtual ~Archi_3d_vertex();

    const Archi_point& get_point() const { return point; }
    std::int32_t get_index() const { return index; }
    // Appends without looking for duplicates, so an edge added twice is counted twice by
    // edge_count.
    void add_edge(Archi_3d_edge* edge) { edges.push_back(edge); }
    void remove_edge(Archi_3d_edge* edge);
    std::int32_t edge_count() const { return static_cast<std::int32_t>(edges.size()); }
    const std::vector<Archi_3d_edge*>& get_edges() const { return edges; }

    bool is_at(const Archi_point& other) const { return point == other; }
    bool is_at_origin() const { return point.is_small(); }

    Archi_3d_vertex& operator+=(const Archi_point& offset);
    Archi_3d_vertex& operator-=(const Archi_point& offset);
    Archi_3d_vertex& operator*=(const Archi_matrix& m);

    void dump(std::int32_t level) const;

  private:
    std::int32_t index = 0;
    Archi_point point;
    std::vector<Archi_3d_edge*> edges;
};
} // namespace Archi_frame
