#pragma once
// An element's 3D model: its bodies, read from the host's 3D data on first use, and the cuts of
// that model by vertical planes (outlines and regions in the plane's own 2D frame).
#include <cstdint>
#include <list>
#include <vector>

#include "framework/geometry/archi_3d_body.h"
#include "framework/geometry/archi_matrix.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_plane;
class Archi_polygon;
class Archi_poly_collection;
class Archi_rect;

class Archi_3d_description
{
  public:
    // A working copy of the bodies moved into a cutting plane's frame (the plane is y = 0 there),
    // and the steps that chain the edges the plane cuts into outlines in its 2D frame (x along the
    // plane, y up).
    class slice
    {
      public:
        slice(const std::list<Archi_3d_body>& bodies, double offset);
        virtual ~slice();

        void transform_to_plane(const Archi_plane& plane);
        // The edges that cross or touch the plane (not those lying in it), bodies and edges in order.
        void collect_cut_edges(std::vector<Archi_3d_edge*>& cut) const;
        // Of the edges touching the plane at one point, only those on the side of the first stay.
        void screen_duplicates(std::vector<Archi_3d_edge*>& cut) const;
        // Chains edges taken from `cut` into a closed loop and makes it the polygon's contour;
        // false for an empty list or a chain that does not close (its edges are used up).
        bool make_polygon(std::vector<Archi_3d_edge*>& cut, Archi_polygon& polygon) const;

        bool polygons(const Archi_plane& plane, Archi_poly_collection& result);
        bool regions(const Archi_plane& plane, Archi_poly_collection& result);
        bool extent(const Archi_plane& plane, Archi_rect& result);
        bool cuts(const Archi_plane& plane);

      private:
        void chain_edges(std::vector<Archi_3d_edge*>& cut, std::vector<Archi_3d_edge*>& chain) const;
        std::ptrdiff_t find_next_edge(const std::vector<Archi_3d_edge*>& cut,
                                      const Archi_3d_edge& last) const;
        bool check_loop(const std::vector<Archi_3d_edge*>& chain) const;
        bool are_linked(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
        bool bridged(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
        static void build_polygon(const std::vector<Archi_3d_edge*>& chain, Archi_polygon& polygon);
        // Moves the bodies into the plane and gathers the screened cut edges; false when none.
        bool prepare(const Archi_plane& plane, std::vector<Archi_3d_edge*>& cut);

        double offset;
        std::list<Archi_3d_body> bodies;
    };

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

    // The cut of the model by a vertical plane, in the plane's 2D frame with `offset` added to x;
    // the description is not changed. Outlines, those inside others made their holes:
    bool slice_polygons(Archi_plane plane, Archi_poly_collection& result, double offset) const;
    // Regions: each new outline a hole of an earlier region, or a region taking the earlier ones
    // inside it as holes.
    bool slice_regions(Archi_plane plane, Archi_poly_collection& result, double offset) const;
    // The box of the whole model seen in the plane's frame.
    bool slice_extent(Archi_plane plane, Archi_rect& result, double offset) const;
    // The plane cuts or touches some edge.
    bool is_cut_by(Archi_plane plane) const;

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

// The level of the story with the given index, as the project's stories are now (0 for a story no
// longer listed); the stories are the model's, so the reader is installed from above at load time.
// Placing an opening without it throws Archi_exception.
using story_level_reader = double (*)(std::int32_t story_index);
void install_story_level_reader(story_level_reader reader);
} // namespace Archi_frame
