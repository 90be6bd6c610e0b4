// Writing and reading back a 20 MB block shaped like the notes block (per note an int32 and six
// UTF-16 texts), against a plain memcpy of the same bytes timed in the same iteration; the median
// of several repetitions is what counts, their smallest and largest give the spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "GS/memory.h"
#include "framework/core/memory_stream.h"
#include "spread.h"

using Archi_frame::memory_stream;

namespace
{
constexpr std::int64_t block_bytes = 20 * 1000 * 1000;

struct note_texts
{
    std::array<std::u16string, 6> fields; // GUID text, key, short, long, reference, category
};

std::u16string filler(std::size_t length, std::size_t seed)
{
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789-";
    std::u16string text(length, u' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = letters[(seed * 31 + i * 7) % (sizeof letters / sizeof letters[0] - 1)];
    return text;
}

std::int64_t stored_size(const note_texts& note)
{
    std::int64_t size = 4;
    for (const auto& f : note.fields)
        size += static_cast<std::int64_t>(f.size() + 1) * 2;
    return size;
}

// Notes of realistic lengths, as many as fit in 20 MB.
const std::vector<note_texts>& notes()
{
    static const std::vector<note_texts> all = []
    {
        std::vector<note_texts> result;
        std::int64_t size = 0;
        for (std::size_t i = 0;; ++i)
        {
            note_texts n;
            n.fields[0] = filler(36, i);
            n.fields[1] = filler(3 + i % 6, i + 1);
            n.fields[2] = filler(20 + i % 25, i + 2);
            n.fields[3] = filler(60 + i % 140, i + 3);
            n.fields[4] = filler(8 + i % 12, i + 4);
            n.fields[5] = filler(6 + i % 10, i + 5);
            // The notes block's reader refuses anything over 20000000 bytes.
            if (size + stored_size(n) > block_bytes)
                break;
            size += stored_size(n);
            result.push_back(std::move(n));
        }
        return result;
    }();
    return all;
}

void write_block(memory_stream& s)
{
    std::int32_t index = 0;
    for (const auto& n : notes())
    {
        s.write_int(index++);
        for (const auto& f : n.fields)
            s.write_wide_string(f);
    }
}

std::int64_t total_bytes()
{
    std::int64_t size = 0;
    for (const auto& n : notes())
        size += stored_size(n);
    return size;
}

// One plain memcpy of `from` into `to`, in seconds: the baseline, timed inside each iteration.
double memcpy_seconds(const std::vector<char>& from, std::vector<char>& to)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, std::int64_t bytes, double seconds, double baseline)
{
    const auto n = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ms"] = seconds / n * 1e3;
    state.counters["memcpy_ms"] = baseline / n * 1e3;
    // The timed work's seconds over those of a memcpy of the same number of bytes.
    state.counters["ratio_to_memcpy"] = seconds / baseline;
}

void BM_write_notes_block(benchmark::State& state)
{
    const std::int64_t bytes = total_bytes();
    std::vector<char> from(static_cast<std::size_t>(bytes), 'x'), to(static_cast<std::size_t>(bytes));
    double seconds = 0, baseline = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        {
            memory_stream s;
            write_block(s);
            benchmark::DoNotOptimize(*s.get_data());
        }
        seconds += seconds_since(t0);
        baseline += memcpy_seconds(from, to);
    }
    report(state, bytes, seconds, baseline);
}

// The stored handle, as the project keeps it.
GSHandle stored_block()
{
    memory_stream s;
    write_block(s);
    GSHandle handle = BMAllocateHandle(s.get_size(), 0, 0);
    std::memcpy(*handle, *s.get_data(), static_cast<std::size_t>(s.get_size()));
    return handle;
}

// Writes over a buffer twice the shared cache's size, so that what is timed next finds none of the
// handle's bytes in the caches: every reader and the copy beside them start from main memory.
void flush_caches()
{
    static std::vector<char> scratch(64u * 1024u * 1024u);
    static char fill = 0;
    std::memset(scratch.data(), ++fill, scratch.size());
    benchmark::ClobberMemory();
}

// Reads every value of the stored block back and answers the seconds it took. The notes block
// reader views the handle and sees each text where it lies (`in_place`); readers of other blocks
// load a copy and read the texts out of it with read_wide_string.
double read_block_seconds(GSConstHandle handle, bool in_place, benchmark::State& state)
{
    const std::int32_t count = static_cast<std::int32_t>(notes().size());
    std::u16string text;
    std::u16string_view seen;
    const auto t0 = std::chrono::steady_clock::now();
    std::int64_t sum = 0;
    {
        memory_stream s;
        if (in_place)
            s.view_handle(handle, 0x5757, 20000000);
        else
            s.load_handle(handle, 0x5757, 20000000);
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::int32_t value = 0;
            s.read_int(value);
            sum += value;
            for (int f = 0; f < 6; ++f)
            {
                if (in_place)
                {
                    s.read_wide_in_place(seen);
                    sum += static_cast<std::int64_t>(seen.size());
                }
                else
                {
                    s.read_wide_string(text);
                    sum += static_cast<std::int64_t>(text.size());
                }
            }
        }
        if (s.has_failed())
            state.SkipWithError("the block did not read back whole");
    }
    benchmark::DoNotOptimize(sum);
    return seconds_since(t0);
}

// Both readers and the reference, a memcpy of the handle's bytes into a buffer of the same size
// touched before, in the same iterations, each from the same state (caches flushed). The
// iteration time is the in-place read's.
void BM_read_notes_block(benchmark::State& state)
{
    GSHandle handle = stored_block();
    const std::int64_t bytes = BMGetHandleSize(handle);
    std::vector<char> to(static_cast<std::size_t>(bytes), 'x');
    double in_place = 0, copying = 0, baseline = 0;
    for (auto _ : state)
    {
        flush_caches();
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(to.data(), *handle, static_cast<std::size_t>(bytes));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const double copy = seconds_since(t0);
        baseline += copy;
        flush_caches();
        const double read = read_block_seconds(handle, true, state);
        in_place += read;
        flush_caches();
        copying += read_block_seconds(handle, false, state);
        state.SetIterationTime(read);
    }
    report(state, bytes, in_place, baseline);
    const auto n = static_cast<double>(state.iterations());
    state.counters["copying_read_ms"] = copying / n * 1e3;
    // The copying read (load_handle, then read_wide_string for every text) over the memcpy.
    state.counters["copying_read_ratio_to_memcpy"] = copying / baseline;
    BMKillHandle(&handle);
}
} // namespace

BENCHMARK(BM_write_notes_block)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_read_notes_block)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
