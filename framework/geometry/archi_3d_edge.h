#pragma once
// An edge of a 3D body: the host's index and values, the faces that use it and its vertices (origin
// first, end second; none owned), and its relation to a cutting plane. Without an Archi_plane the
// plane operations take the plane y = 0 of the vertices' own frame.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_3d_polygon;
class Archi_3d_vertex;
class Archi_plane;

// How an edge from A to B meets the cutting plane.
enum Archi_cut_class : std::int32_t
{
    cut_none = 0,     // it does not reach the plane
    cut_in_plane = 1, // both ends within 1e-5 of it
    cut_at_origin = 2,
    cut_at_end = 3,
    cut_across = 4
};

class Archi_3d_edge
{
  public:
    Archi_3d_edge() = default;
    Archi_3d_edge(std::int32_t index, std::int32_t status, std::int16_t flags)
        : index(index), status(status), flags(flags)
    {
    }
    Archi_3d_edge(const Archi_3d_edge& other) = default;
    // With `geometry_only` the faces and vertices are not copied.
    Archi_3d_edge(const Archi_3d_edge& other, bool geometry_only);
    Archi_3d_edge& operator=(const Archi_3d_edge& other) = default;
    virtual ~Archi_3d_edge();

    void add_polygon(Archi_3d_polygon* face) { faces.push_back(face); }
    void add_vertex(Archi_3d_vertex* vertex) { vertices.push_back(vertex); }
    void remove_polygon(Archi_3d_polygon* face);
    void remove_vertex(Archi_3d_vertex* vertex);
    // Replaces the first entry of `face` by `other`.
    void replace_polygon(Archi_3d_polygon* face, Archi_3d_polygon* other);
    const std::vector<Archi_3d_polygon*>& get_polygons() const { return faces; }
    const std::vector<Archi_3d_vertex*>& get_vertices() const { return vertices; }
    std::int32_t get_index() const { return index; }
    std::int32_t link_count() const { return static_cast<std::int32_t>(faces.size() + vertices.size()); }

    // The distance from the origin to the end vertex; 0 without both.
    double length() const;
    // One of the first two faces (vertices) of each is the same.
    bool shares_face(const Archi_3d_edge& other) const;
    bool shares_vertex(const Archi_3d_edge& other) const;
    // e and f share no vertex, and this edge shares one with each.
    bool bridges(const Archi_3d_edge& e, const Archi_3d_edge& f) const;

    // ---- against a cutting plane
    static std::int32_t classify(const Archi_3d_vertex& a, const Archi_3d_vertex& b);
    std::int32_t classify() const;
    // Of copies of the vertices moved into the plane's local frame.
    std::int32_t classify(const Archi_plane& plane) const;
    static Archi_point intersection(const Archi_3d_vertex& a, const Archi_3d_vertex& b);
    Archi_point intersection() const;
    // Computed in the plane's local frame and moved back.
    Archi_point intersection(const Archi_plane& plane) const;
    // (0, 1, 0) or (0, -1, 0) for the side of the plane the edge lies on; (0, 0, 0) in or across it.
    static Archi_point side(const Archi_3d_vertex& a, const Archi_3d_vertex& b);
    Archi_point side() const;
    // Computed in the plane's local frame and turned back.
    Archi_point side(const Archi_plane& plane) const;
    // The run along axis a per unit along axis b (0 x, 1 y, any other z), negative when the edge
    // falls along b; 1e99 when it does not move along b.
    double gradient(std::int32_t a, std::int32_t b) const;

    void dump(std::int32_t level) const;

  private:
    bool has_ends() const { return vertices.size() >= 2; }

    std::int32_t index = 0;
    std::int32_t status = 0;
    std::int16_t flags = 0;
    std::vector<Archi_3d_polygon*> faces;
    std::vector<Archi_3d_vertex*> vertices;
};
} // namespace Archi_frame
