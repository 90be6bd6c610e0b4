#pragma once
// The spread of a benchmark's repetitions, reported beside their median as the "min" and "max"
// aggregates: a median alone does not say how far one run may stray on a shared machine.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

inline double smallest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

inline double largest(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

// Adds both to a registered benchmark: BENCHMARK(f)->Apply(with_spread)...
inline void with_spread(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", smallest)->ComputeStatistics("max", largest);
}
