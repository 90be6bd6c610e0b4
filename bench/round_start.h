#pragma once
// The state a timed round of a growth benchmark starts from, the same for every size and for its
// reference, whatever ran before it. Without it the smaller size reuses the memory the larger one
// has just freed (no page faults, hot caches) while the larger one faults its memory in afresh, so
// their ratio says more about the order of the rounds than about the code.
//
// Chosen state: free memory handed back to the system, caches cold. Every round then faults in
// what it allocates and reads its inputs from main memory, at 10,000 notes as at 100,000; keeping
// memory instead (no trim) cannot be made even, since the smaller round would still fit the
// shared cache and the memory the larger one left.
#include <malloc.h>

#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

class round_start
{
  public:
    // Runs before each timed round, the product's and the reference's alike.
    void prepare()
    {
        malloc_trim(0);
        // Reading a buffer of twice the shared cache (32 MiB here) evicts whatever the previous
        // round left in it; one read a line is enough.
        unsigned sum = 0;
        for (std::size_t i = 0; i < sweep_bytes; i += 64)
            sum += static_cast<unsigned char>(sweep[i]);
        benchmark::DoNotOptimize(sum);
    }

  private:
    static constexpr std::size_t sweep_bytes = std::size_t{64} << 20;
    // Made and touched once, so the sweep itself faults nothing; values written keep it resident.
    std::unique_ptr<char[]> sweep = []
    {
        std::unique_ptr<char[]> bytes(new char[sweep_bytes]);
        for (std::size_t i = 0; i < sweep_bytes; ++i)
            bytes[i] = static_cast<char>(i);
        return bytes;
    }();
};
