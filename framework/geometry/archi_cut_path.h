#pragma once
// The cutting path a polygon cutter asks for crossings and side tests, and the positions and
// crossing nodes they exchange. The framework has no cutting path of its own: whoever cuts
// provides one.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_path_point.h"
#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
class Archi_polygon;

// A position on a subject contour (subject number, edge number) or on the cutting path, with a
// further ordering key and an offset along the edge or path (-1.0: the very start of an edge).
struct cut_position
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t key = 0;
    double offset = 0.0;
};

// One crossing of the cutting path with a subject contour.
struct cut_node
{
    cut_position polygon_position;
    cut_position path_position;
    Archi_point point;
    std::int32_t tag = 0; // the side (1 or 2) whose pieces the node may join
    bool used = false;
};

// The order of the nodes along the cutting path: by the path key, then the path offset (closer
// than 1e-6 counts as equal), then the polygon key, then the tag, 2 before 1.
bool cut_node_less(const cut_node& a, const cut_node& b);

class cut_path
{
  public:
    virtual ~cut_path();
    // 0 on the path, else the side (1 or 2) the point lies on.
    virtual std::int32_t side_of(const Archi_path_point& vertex) = 0;
    // Appends a node allocated with new, owned by the caller from then on, for every crossing of
    // the path with the subjects' contours.
    virtual void find_crossings(const std::vector<Archi_polygon*>& subjects,
                                std::vector<cut_node*>& nodes) = 0;
    // Appends to the piece's outer contour the points that follow the path from one position to the
    // other on that side; the two node points are the cutter's.
    virtual void append_path(Archi_polygon& piece, const cut_position& from, const cut_position& to,
                             std::int32_t side) = 0;
};
} // namespace Archi_frame
