// Containment of 5,000 label points in 200 drawing boundaries with arcs, as the schedules test them,
// against the same boundaries flattened to straight edges and run through Clipper's
// point-in-polygon in the same run.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "framework/geometry/archi_polygon.h"

using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{
constexpr std::int32_t boundary_count = 200;
constexpr std::int32_t point_count = 5000;
constexpr double scale = 1e6;

// Boundaries: rectangles of a drawing sheet, their top edges bulging, some sides curved.
const std::vector<Archi_polygon>& boundaries()
{
    static const std::vector<Archi_polygon> all = []
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0, 1000);
        std::uniform_real_distribution<double> size(20, 120);
        std::vector<Archi_polygon> result;
        for (std::int32_t i = 0; i < boundary_count; ++i)
        {
            const double x = at(rng), y = at(rng), w = size(rng), h = size(rng);
            Archi_polygon p;
            p.add_path_point(Archi_path_point(x, y, 0, 0));
            p.add_path_point(Archi_path_point(x + w, y, 0, i % 3 == 0 ? -0.5 : 0.0));
            p.add_path_point(Archi_path_point(x + w, y + h, 0, 0.8));
            p.add_path_point(Archi_path_point(x, y + h, 0, 0));
            result.push_back(p);
        }
        return result;
    }();
    return all;
}

const std::vector<Archi_point>& points()
{
    static const std::vector<Archi_point> all = []
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(0, 1100);
        std::vector<Archi_point> result;
        for (std::int32_t i = 0; i < point_count; ++i)
            result.emplace_back(at(rng), at(rng), 0);
        return result;
    }();
    return all;
}

ClipperLib::IntPoint to_int(double x, double y)
{
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                                static_cast<ClipperLib::cInt>(std::llround(y * scale)));
}

// The boundary with each arc replaced by chords no farther than 1e-4 from it.
ClipperLib::Path flattened(const Archi_polygon& p)
{
    ClipperLib::Path path;
    const std::int32_t n = p.vertex_count();
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_point& a = p.vertex(i);
        const Archi_path_point& b = p.vertex(i + 1);
        path.push_back(to_int(a.x, a.y));
        const double angle = a.angle();
        if (angle == 0.0)
            continue;
        const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
        const double along = chord / 2 / std::tan(angle / 2);
        const double cx = (a.x + b.x) / 2 - dy / chord * along, cy = (a.y + b.y) / 2 + dx / chord * along;
        const double r = std::hypot(a.x - cx, a.y - cy), start = std::atan2(a.y - cy, a.x - cx);
        const auto steps = static_cast<std::int32_t>(
            std::ceil(std::fabs(angle) / (2 * std::acos(std::max(-1.0, 1 - 1e-4 / r)))));
        for (std::int32_t s = 1; s < steps; ++s)
        {
            const double t = start + angle * s / steps;
            path.push_back(to_int(cx + r * std::cos(t), cy + r * std::sin(t)));
        }
    }
    return path;
}

// Best of a few runs of Clipper's test of every point in every flattened boundary, in seconds.
double clipper_seconds(std::int64_t& inside)
{
    std::vector<ClipperLib::Path> paths;
    for (const Archi_polygon& p : boundaries())
        paths.push_back(flattened(p));
    std::vector<ClipperLib::IntPoint> ints;
    for (const Archi_point& q : points())
        ints.push_back(to_int(q.x, q.y));
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        inside = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (const ClipperLib::IntPoint& q : ints)
            for (const ClipperLib::Path& path : paths)
                inside += ClipperLib::PointInPolygon(q, path) != 0 ? 1 : 0;
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

void BM_label_points_in_boundaries(benchmark::State& state)
{
    std::int64_t clipper_inside = 0;
    const double baseline = clipper_seconds(clipper_inside);
    const double tests = static_cast<double>(boundary_count) * point_count;
    std::int64_t inside = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        inside = 0;
        for (const Archi_point& q : points())
            for (const Archi_polygon& p : boundaries())
                inside += p.contains(q) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double per_iteration =
        std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
    state.counters["ns_per_test"] = per_iteration / tests * 1e9;
    state.counters["clipper_ns_per_test"] = baseline / tests * 1e9;
    // How many times longer than Clipper on the flattened boundaries (the aim: at most 2).
    state.counters["ratio_to_clipper"] = per_iteration / baseline;
    state.counters["inside"] = static_cast<double>(inside);
    state.counters["clipper_inside"] = static_cast<double>(clipper_inside);
}
} // namespace

BENCHMARK(BM_label_points_in_boundaries)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
