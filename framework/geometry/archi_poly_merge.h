#pragma once
// The framework's own union of plan polygons: pairs are merged by splitting each one's edges at the
// crossings with the other and tracing the joint outline; loops left inside become holes. It works
// on outer contours with curved edges taken as chords.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
// Orders points by increasing plan distance from a reference point.
class poly_merge_sort
{
  public:
    explicit poly_merge_sort(const Archi_point& reference) : reference(reference) {}
    poly_merge_sort(const poly_merge_sort& other) = default;
    virtual ~poly_merge_sort();
    bool operator()(const Archi_point& a, const Archi_point& b) const
    {
        return b.distance_2d(reference) > a.distance_2d(reference);
    }

  private:
    Archi_point reference;
};

class Archi_poly_merge
{
  public:
    Archi_poly_merge() = default;
    virtual ~Archi_poly_merge();

    // Merges the list pairwise; true when exactly one polygon remains, which `result` becomes.
    bool merge(std::vector<Archi_polygon> list, Archi_polygon& result);
    // The union of two polygons; false when they do not meet or cannot be traced.
    bool unite(Archi_polygon a, Archi_polygon b, Archi_polygon& result);

  private:
    static void split_edges(Archi_polygon& p, const Archi_polygon& other);
    static bool find_start(Archi_polygon& s, const Archi_polygon& other);
    bool trace(Archi_polygon a, Archi_polygon b);
    std::int32_t walk(const Archi_path& p, const Archi_path& q, Archi_path& w);
    void trace_hole(Archi_path h, const Archi_path& q);
    void trace_loop(Archi_path p, const Archi_path& q, bool hole);
    bool build_result(Archi_polygon& result);

    Archi_polygon outline;
    std::vector<Archi_polygon> holes;
    // Degenerate input can make the walk go round without end: it is bounded, and a walk cut
    // short, or holes nested too deep, make the union fail.
    bool cut_short = false;
    std::int32_t depth = 0;
};
} // namespace Archi_frame
