#pragma once
// A face of a 3D body: the host's index and values, its material, its normal and its boundary as an
// ordered loop of edge references; joining two faces and unfolding a face into a flat outline.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_3d_edge_ptr.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_3d_edge;
class Archi_polygon;

class Archi_3d_polygon
{
  public:
    Archi_3d_polygon() = default;
    Archi_3d_polygon(std::int32_t index, std::int32_t status, std::int16_t material_component,
                     const Archi_point& normal, std::int16_t material)
        : index(index), status(status), material_component(material_component), material(material),
          normal(normal)
    {
    }
    Archi_3d_polygon(const Archi_3d_polygon& other) = default;
    // With `geometry_only` the loop is not copied.
    Archi_3d_polygon(const Archi_3d_polygon& other, bool geometry_only);
    Archi_3d_polygon& operator=(const Archi_3d_polygon& other) = default;
    virtual ~Archi_3d_polygon();

    void add_edge(Archi_3d_edge* edge, bool reversed) { loop.emplace_back(edge, reversed); }
    void add_edge_ptr(const Archi_3d_edge_ptr& entry) { loop.push_back(entry); }
    // Removes the first entry of that edge, whatever its direction.
    void remove_edge(Archi_3d_edge* edge);
    bool has_edge(const Archi_3d_edge* edge) const;
    bool shares_edge_with(const Archi_3d_polygon& other) const;
    std::int32_t edge_count() const { return static_cast<std::int32_t>(loop.size()); }
    std::vector<Archi_3d_edge_ptr>& get_edges() { return loop; }
    const std::vector<Archi_3d_edge_ptr>& get_edges() const { return loop; }
    std::int16_t get_material() const { return material; }
    std::int16_t get_material_component() const { return material_component; }
    const Archi_point& get_normal() const { return normal; }
    std::int32_t get_index() const { return index; }

    // One face around this one and `other`, the first edge they share dropped from both; false
    // (result a geometry-only copy of this face) when they share none. `result` is a third face.
    bool join(const Archi_3d_polygon& other, Archi_3d_polygon& result) const;
    // Appends the loop laid out flat to the outer contour of `result`: each edge a step of its
    // plan length along x and its height change along y, starting at the entry whose origin lies
    // nearest `reference`. Answers whether `result` has vertices.
    bool unfold(Archi_polygon& result, Archi_point reference) const;
    // The loop in plan (z = 0) as a polygon: the first closed run is the outer contour, every
    // further closed run a hole. Answers whether `result` has vertices.
    bool to_plan_polygon(Archi_polygon& result) const;

    void dump(std::int32_t level) const;

  private:
    std::int32_t index = 0;
    std::int32_t status = 0;
    std::int16_t material_component = 0;
    std::int16_t material = 0;
    Archi_point normal;
    std::vector<Archi_3d_edge_ptr> loop;
};
} // namespace Archi_frame
