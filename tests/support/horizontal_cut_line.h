#pragma once
// A cutting path for the polygon and element cutter tests: a straight horizontal line.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_cut_path.h"
#include "framework/geometry/archi_polygon.h"

namespace test_support
{
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::cut_node;
using Archi_frame::cut_path;
using Archi_frame::cut_position;

// The line y = height from x = start onwards: side 2 above it, side 1 below. Each crossing with a
// contour gives two nodes, tagged 1 and 2, at the same positions; the path adds no points of its
// own between crossings.
class horizontal_line : public cut_path
{
  public:
    explicit horizontal_line(double height, double start = 0.0) : height(height), start(start) {}

    std::int32_t side_of(const Archi_path_point& v) override
    {
        ++side_questions;
        return v.y == height ? 0 : v.y > height ? 2 : 1;
    }
    void find_crossings(const std::vector<Archi_polygon*>& subjects, std::vector<cut_node*>& nodes) override
    {
        for (std::size_t s = 0; s < subjects.size(); ++s)
        {
            const Archi_polygon& p = *subjects[s];
            for (std::int32_t i = 0; i < p.vertex_count(); ++i)
            {
                const Archi_point a = p.vertex(i);
                const Archi_point b = p.vertex(i + 1);
                if ((a.y - height) * (b.y - height) >= 0)
                    continue;
                const double t = (height - a.y) / (b.y - a.y);
                const Archi_point at(a.x + (b.x - a.x) * t, height, 0);
                for (const std::int32_t tag : {1, 2})
                {
                    auto* n = new cut_node;
                    n->polygon_position = {static_cast<std::int32_t>(s), i, 0, a.distance_2d(at)};
                    n->path_position = {0, 0, 0, at.x - start};
                    n->point = at;
                    n->tag = tag;
                    nodes.push_back(n);
                }
            }
        }
        ++crossing_searches;
    }
    void append_path(Archi_polygon&, const cut_position&, const cut_position&, std::int32_t) override {}

    double height;
    double start;
    int side_questions = 0;
    int crossing_searches = 0;
};
} // namespace test_support
