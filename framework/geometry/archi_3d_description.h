#pragma once
// An element's 3D model: its bodies, read from the host's 3D data on first use, and the cuts of
// that model by vertical planes (outlines and regions in the plane's own 2D frame).
#include <cstdint>
#include <list>

#include "framework/geometry/archi_3d_body.h"
#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_3d_description
{
  public:
    Archi_3d_description() = default;
    Archi_3d_description(const Archi_3d_description& other) = default;
    Archi_3d_description& operator=(const Archi_3d_description& other);
    virtual ~Archi_3d_description();

    bool is_loaded() const { return loaded; }
    // Reads the element's bodies; the bodies held before are dropped first, so a retry after a
    // failed load does not double them. Windows and doors (types 4 and 5) are moved into the wall
    // that holds them. False, and not loaded, when a host request fails.
    bool load(std::int32_t element_index, std::int32_t type_id);
    std::list<Archi_3d_body>& get_bodies() { return bodies; }
    const std::list<Archi_3d_body>& get_bodies() const { return bodies; }

    Archi_3d_description& operator+=(const Archi_point& offset);
    Archi_3d_description& operator-=(const Archi_point& offset);
    Archi_3d_description& operator*=(const Archi_matrix& m);

    void dump(std::int32_t level) const;

    // Moves bodies given in an opening's own frame (x along the wall, y up, z across) to their place
    // in a wall whose reference line runs from `first` to `second`: `distance` along it and `base`
    // as the height of the frame's origin.
    void place_opening(double distance, double base, const Archi_point& first, const Archi_point& second);

  private:
    // Reads the opening and its wall from the host and places the bodies; false when they cannot
    // be read, the bodies then staying in the opening's frame.
    bool place_in_wall(std::int32_t element_index, std::int32_t type_id);

    bool loaded = false;
    std::list<Archi_3d_body> bodies;
};
} // namespace Archi_frame
