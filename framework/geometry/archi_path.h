#pragma once
// An open or closed run of path points, each allocated on its own and owned by the path. Edge i
// runs from point i to point i + 1 and takes point i's angle; a closed path has an extra edge from
// its last point back to its first and does not repeat its first point.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_path_point.h"

namespace Archi_frame
{
class Archi_path
{
  public:
    // Room for `capacity` points is reserved; scratch paths pass 5.
    explicit Archi_path(std::int32_t capacity);
    Archi_path(std::int32_t capacity, bool closed);
    Archi_path(const Archi_path& other);
    Archi_path& operator=(const Archi_path& other);
    virtual ~Archi_path();

    // Deletes every point and opens the path.
    void clear();
    bool is_closed() const { return closed; }
    void set_closed(bool flag) { closed = flag; }
    bool has_points() const { return !points.empty(); }
    std::int32_t point_count() const { return static_cast<std::int32_t>(points.size()); }

    // Any index taken modulo the point count into 0 .. count - 1. An empty path answers 0.
    std::int32_t cyclic_index(std::int32_t i) const;
    // The point at cyclic_index(i). An empty path has none: throws Archi_except_badindex.
    Archi_path_point& point(std::int32_t i);
    const Archi_path_point& point(std::int32_t i) const;

    // Adds a copy before the point at `index`; -1, the point count or any index outside the path
    // appends. With `unique`, a point equal in position to an existing one (the angle not
    // compared) is refused and the call answers false.
    bool add_path_point(const Archi_path_point& point, std::int32_t index, bool unique);
    // The same with a straight edge (angle 0) and vertex id 0.
    bool add_point(const Archi_point& point, std::int32_t index, bool unique);

  private:
    std::vector<std::unique_ptr<Archi_path_point>> points;
    bool closed = false;
};
} // namespace Archi_frame
