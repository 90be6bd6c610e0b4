#pragma once
// An ordered list of polygons that the collection owns, with the operations that act on all of them
// at once and the set-level clean-ups: holes from nested polygons, only the outermost polygons.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
class Archi_poly_collection
{
  public:
    Archi_poly_collection() = default;
    explicit Archi_poly_collection(const Archi_polygon& polygon);
    explicit Archi_poly_collection(const std::vector<Archi_polygon>& polygons);
    Archi_poly_collection(const Archi_poly_collection& other);
    Archi_poly_collection& operator=(const Archi_poly_collection& other);
    virtual ~Archi_poly_collection();

    void clear() { polygons.clear(); }
    std::int32_t count() const { return static_cast<std::int32_t>(polygons.size()); }
    // Inserts a copy before the polygon at `index`; -1 appends.
    void add(const Archi_polygon& polygon, std::int32_t index = -1);
    // Element i goes to index + i, or each is appended for -1.
    void add_all(const std::vector<Archi_polygon>& list, std::int32_t index = -1);
    // Up to `count` polygons from `index`; indices outside the list remove nothing.
    void remove(std::int32_t index, std::int32_t count);
    // The polygon at a cyclic index, still owned by the collection; the collection must not be
    // empty.
    Archi_polygon& polygon(std::int32_t index);
    const Archi_polygon& polygon(std::int32_t index) const;
    // The union of the polygons' boxes; both corners at the origin when empty.
    Archi_rect bounding_rect() const;
    // The contour vertex of greatest y, the earliest polygon on ties; (0, 0, 0) when empty.
    Archi_point highest_point() const;

    Archi_poly_collection& operator+=(const Archi_point& v);
    Archi_poly_collection& operator-=(const Archi_point& v);
    Archi_poly_collection& operator*=(const Archi_matrix& m);
    Archi_poly_collection operator+(const Archi_point& v) const;
    Archi_poly_collection operator-(const Archi_point& v) const;
    Archi_poly_collection operator*(const Archi_matrix& m) const;
    // Appends copies of the other's polygons.
    Archi_poly_collection& operator+=(const Archi_poly_collection& other);
    Archi_poly_collection operator+(const Archi_poly_collection& other) const;
    void round(std::int32_t decimals);
    void set_orientation(std::int32_t orientation);
    void remove_holes();
    // Crossing points with every contour (and hole, with the flag) not yet in `out`.
    void collect_intersections(const Archi_segment& segment, bool include_holes,
                               std::vector<Archi_point>& out) const;

    // Replaces overlapping polygons by their union (through the host's polygon library), pass after
    // pass until a pass merges nothing. Polygons whose union the library cannot form stay apart.
    void merge_overlapping();
    void merge() { merge_overlapping(); }
    // Polygons whose contour vertices all lie inside another become its holes.
    void nest_holes();
    // Polygons whose contour vertices all lie inside another are deleted.
    void keep_outermost();

  private:
    // The containment walk of nest_holes and keep_outermost.
    void nest(bool keep_inner);

    std::vector<std::unique_ptr<Archi_polygon>> polygons;
};
} // namespace Archi_frame
