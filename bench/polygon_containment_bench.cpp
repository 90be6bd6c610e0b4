// Containment of 5,000 label points in 200 drawing boundaries with arcs, as the schedules test label
// positions against drawing boundaries. The baseline, measured in the same run, is Clipper's
// point-in-polygon on the same boundaries with their arcs flattened to straight pieces of 5 degrees.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "framework/geometry/archi_polygon.h"

using Archi_frame::Archi_path_edge;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int boundary_count = 200;
constexpr int label_count = 5000;
constexpr double cell = 12.0;
constexpr double scale = 1e6; // Clipper's integer grid: micrometres for metres

// A boundary of about 10 by 8 with rounded corners, an outward arc on its top edge and an inward
// one on its bottom edge; sizes vary a little from one to the next.
Archi_polygon boundary(double x0, double y0, std::mt19937& rng)
{
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    const double w = 10 + jitter(rng);
    const double h = 8 + jitter(rng);
    const double r = 1;
    const double q = pi / 2;
    Archi_polygon p;
    const auto add = [&p, x0, y0](double x, double y, double angle)
    { p.add_path_point(Archi_path_point(x0 + x, y0 + y, 0, angle)); };
    add(r, 0, 0);
    add(w / 2 - 1, 0, -1.2); // inward
    add(w / 2 + 1, 0, 0);
    add(w - r, 0, q);
    add(w, r, 0);
    add(w, h - r, q);
    add(w - r, h, 0);
    add(w / 2 + 1.5, h, 1.6); // outward
    add(w / 2 - 1.5, h, 0);
    add(r, h, q);
    add(0, h - r, 0);
    add(0, r, q);
    return p;
}

ClipperLib::IntPoint grid_point(double x, double y)
{
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                                static_cast<ClipperLib::cInt>(std::llround(y * scale)));
}

ClipperLib::Path flattened(const Archi_polygon& p)
{
    ClipperLib::Path path;
    for (std::int32_t i = 0; i < p.edge_count(); ++i)
    {
        const Archi_path_edge e = p.edge(i);
        path.push_back(grid_point(e.start().x, e.start().y));
        if (e.is_arc())
        {
            const Archi_point c = e.centre();
            const double r = e.radius(true);
            const double a0 = std::atan2(e.start().y - c.y, e.start().x - c.x);
            const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(e.angle()) / (5 * pi / 180))));
            for (int k = 1; k < steps; ++k)
            {
                const double a = a0 + e.angle() * k / steps;
                path.push_back(grid_point(c.x + r * std::cos(a), c.y + r * std::sin(a)));
            }
        }
    }
    return path;
}

struct scene
{
    std::vector<Archi_polygon> boundaries;
    std::vector<ClipperLib::Path> flat;
    std::vector<Archi_point> labels;
};

const scene& the_scene()
{
    static const scene s = []
    {
        scene result;
        std::mt19937 rng(2026);
        for (int i = 0; i < boundary_count; ++i)
        {
            result.boundaries.push_back(boundary((i % 20) * cell, (i / 20) * cell, rng));
            result.flat.push_back(flattened(result.boundaries.back()));
        }
        std::uniform_real_distribution<double> x(-1, 20 * cell + 1);
        std::uniform_real_distribution<double> y(-1, 10 * cell + 1);
        for (int i = 0; i < label_count; ++i)
        {
            result.labels.emplace_back(x(rng), y(rng), 0);
        }
        return result;
    }();
    return s;
}

std::int64_t ours_once(const scene& s)
{
    std::int64_t inside = 0;
    for (const Archi_point& label : s.labels)
    {
        for (const Archi_polygon& b : s.boundaries)
        {
            inside += b.contains(label) ? 1 : 0;
        }
    }
    return inside;
}

std::int64_t clipper_once(const scene& s)
{
    std::int64_t inside = 0;
    for (const Archi_point& label : s.labels)
    {
        const ClipperLib::IntPoint pt = grid_point(label.x, label.y);
        for (const ClipperLib::Path& path : s.flat)
        {
            inside += ClipperLib::PointInPolygon(pt, path) != 0 ? 1 : 0;
        }
    }
    return inside;
}

template <typename Run> double seconds_of(const scene& s, Run run, std::int64_t& result)
{
    const auto t0 = std::chrono::steady_clock::now();
    result = run(s);
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Clipper is timed inside the same iteration as ours, so both see the same load of the machine.
void BM_label_containment(benchmark::State& state)
{
    const scene& s = the_scene();
    constexpr double tests = static_cast<double>(boundary_count) * label_count;
    std::int64_t theirs = 0;
    std::int64_t ours = 0;
    ours_once(s); // the boundaries prepare their edges at their first test
    double seconds = 0, baseline = 0;
    for (auto _ : state)
    {
        seconds += seconds_of(s, ours_once, ours);
        baseline += seconds_of(s, clipper_once, theirs);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ns_per_test"] = seconds / n / tests * 1e9;
    state.counters["clipper_ns_per_test"] = baseline / n / tests * 1e9;
    // How many times longer than Clipper on the flattened boundaries; the target is at most 2.
    state.counters["ratio_to_clipper"] = seconds / baseline;
    state.counters["inside"] = static_cast<double>(ours);
    state.counters["clipper_inside"] = static_cast<double>(theirs);
}
} // namespace

BENCHMARK(BM_label_containment)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
