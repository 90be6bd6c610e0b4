#pragma once
// One body of an element's 3D model, read from the host's 3D data: it owns its faces, edges and
// vertices, which refer to each other by non-owning pointers.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_3d_edge.h"
#include "framework/geometry/archi_3d_polygon.h"
#include "framework/geometry/archi_3d_vertex.h"
#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

struct host_3d_body_component;

namespace Archi_frame
{
class Archi_3d_body
{
  public:
    Archi_3d_body() = default;
    // Deep copies: the faces' topology is rebuilt with new objects; parts that no face reaches are
    // left out.
    Archi_3d_body(const Archi_3d_body& other);
    Archi_3d_body& operator=(const Archi_3d_body& other);
    virtual ~Archi_3d_body();

    // Reads the body's faces, edges and vertices from the host and cleans them up. False when a
    // host request failed; what was read so far stays.
    bool load(const host_3d_body_component& record);
    void clear();

    // Applied to every vertex; the normals stay as they are.
    Archi_3d_body& operator+=(const Archi_point& offset);
    Archi_3d_body& operator-=(const Archi_point& offset);
    Archi_3d_body& operator*=(const Archi_matrix& m);

    void dump(std::int32_t level) const;

    std::int32_t get_index() const { return index; }
    const Archi_point& get_min_corner() const { return min_corner; }
    const Archi_point& get_max_corner() const { return max_corner; }
    const std::vector<std::unique_ptr<Archi_3d_edge>>& get_edges() const { return edges; }
    const std::vector<std::unique_ptr<Archi_3d_vertex>>& get_vertices() const { return vertices; }
    const std::vector<std::unique_ptr<Archi_3d_polygon>>& get_polygons() const { return polygons; }

    // Removes degenerate parts: edges of length 1e-8 or less, faces of two edges, edges without
    // faces and vertices without edges, in that order. Always true.
    bool clean_up();

  private:
    bool read_face(std::int32_t face_index);
    bool read_edge(Archi_3d_polygon& face, std::int32_t edge_index, bool reversed);
    bool read_vertex(Archi_3d_edge& edge, std::int32_t vertex_index);
    Archi_3d_edge* find_edge(std::int32_t edge_index) const;
    Archi_3d_vertex* find_vertex(std::int32_t vertex_index) const;
    void copy_from(const Archi_3d_body& other);

    std::int32_t index = 0;
    std::int32_t status = 0;
    std::int16_t color = 0;
    std::int16_t shadow = 0;
    std::array<std::uint8_t, 96> block{};
    Archi_point min_corner;
    Archi_point max_corner;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges;
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices;
    std::vector<std::unique_ptr<Archi_3d_polygon>> polygons;
};
} // namespace Archi_frame
