#pragma once
// The memo content of roofs (a polygon with the roof's edge records), polylines (one path) and
// meshes (level lines as paths with z), with their conversions to and from the host memo.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_path.h"
#include "framework/model/archi_polygon_memo.h"

namespace Archi_frame
{
class Archi_roof_memo : public Archi_polygon_memo
{
  public:
    using edge_record = std::array<std::uint8_t, 16>;

    Archi_roof_memo() = default;
    Archi_roof_memo(const Archi_roof_memo& other) = default;
    Archi_roof_memo& operator=(const Archi_roof_memo& other);

    // A roof not in the host yet has no memo content that counts as loaded.
    bool load_defaults() { return false; }
    // The polygon, then one edge record per whole 16 bytes of the edge handle.
    bool read_from_host_memo(const host_polygon_counts& counts, const host_element_memo& memo);
    // The polygon without ids and z, then the edge records.
    bool write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo) const;

    const std::vector<edge_record>& get_edges() const { return edges; }

  protected:
    std::vector<edge_record> edges;
};

class Archi_polyline_memo : public virtual Archi_memo
{
  public:
    Archi_polyline_memo() : path(5, false) {}
    Archi_polyline_memo(const Archi_polyline_memo& other) = default;
    Archi_polyline_memo& operator=(const Archi_polyline_memo& other);

    bool has_path() const { return path.has_points(); }
    Archi_path* get_path();
    void set_path(const Archi_path& value);
    // Trailing repeated coordinates are dropped, and the lowered count written back.
    bool read_from_host_memo(host_polygon_counts& counts, const host_element_memo& memo);
    using Archi_memo::write_to_host_memo; // the base form stays visible beside this one
    bool write_to_host_memo(host_polygon_counts& counts, host_element_memo& memo, bool with_ids,
                            bool with_z) const;

  protected:
    Archi_path path;
};

class Archi_mesh_memo : public virtual Archi_memo
{
  public:
    Archi_mesh_memo() = default;
    Archi_mesh_memo(const Archi_mesh_memo& other);
    Archi_mesh_memo& operator=(const Archi_mesh_memo& other);

    // True when no level line is empty (also for none).
    bool level_lines_valid() const;
    void clear_level_lines() { level_lines.clear(); }
    std::int32_t level_line_count() const { return static_cast<std::int32_t>(level_lines.size()); }
    Archi_path* get_level_line(std::int32_t index);
    void add_level_line(const Archi_path& line);
    void add_level_point(const Archi_point& point);
    bool read_from_host_memo(const host_mesh_level_counts& counts, const host_element_memo& memo);
    using Archi_memo::write_to_host_memo; // the base form stays visible beside this one
    bool write_to_host_memo(host_mesh_level_counts& counts, host_element_memo& memo) const;

  protected:
    std::vector<std::unique_ptr<Archi_path>> level_lines;
};
} // namespace Archi_frame
