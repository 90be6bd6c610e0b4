// The version-12 notes block: the holder writes its notes into a module-data record and a second
// holder reads them back, for 10,000 and for 100,000 notes in the same rounds, beside a copy of the
// block's bytes into new memory at both sizes: the cost must grow in step with that copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "note_texts.h"
#include "round_start.h"
#include "spread.h"

namespace
{
using clock_type = std::chrono::steady_clock;

// A holder with `count` notes and a full recent list. The reader refuses blocks over 20,000,000
// bytes, so the texts are kept short enough for 100,000 notes to fit (about 160 bytes a note).
void fill(notes_context& holder, std::size_t count)
{
    std::mt19937_64 random(count);
    notes_list list(0);
    for (std::size_t i = 0; i < count; ++i)
    {
        note_record r;
        r.guid = guid_text(random);
        r.key = ascii("K" + std::to_string(i));
        r.category = ascii("Cat " + std::to_string(random() % 40));
        r.short_description = ascii("Note " + std::to_string(i));
        r.long_description = ascii("Long text " + std::to_string(random() % 100));
        r.specification_ref = ascii("S" + std::to_string(random() % 5000));
        list.add(r);
    }
    holder.replace_notes(&list);
    for (int i = 0; i < 50; ++i)
        holder.recent_notes().push_back("K" + std::to_string(i) + " - Note " + std::to_string(i));
}

// Seconds for one write of the block and one read of it into a fresh holder, the holder's own
// list not cloned (get_notes would add a copy of every note); and, as the reference, for copying
// the block's bytes into newly allocated memory. Each starts from the same state (round_start),
// the reference's after the holder that read the block is gone.
struct round_seconds
{
    double write_and_read = 0;
    double fresh_copy = 0;
};

round_seconds write_and_read_back(notes_context& holder, std::size_t expected, round_start& start_state)
{
    round_seconds seconds;
    host_module_data record{};
    {
        start_state.prepare();
        const clock_type::time_point start = clock_type::now();
        holder.write_notes_block(&record);
        notes_context reader;
        notes_list new_conflicts(0), existing_conflicts(0);
        const bool read = reader.read_notes_block(&record, new_conflicts, existing_conflicts, false);
        seconds.write_and_read = std::chrono::duration<double>(clock_type::now() - start).count();
        const notes_list* back = reader.held_notes();
        if (!read || back == nullptr || static_cast<std::size_t>(back->count()) != expected)
            throw std::logic_error("the block did not read back whole");
    }
    const auto size = static_cast<std::size_t>(BMGetHandleSize(record.data_handle));
    start_state.prepare();
    const clock_type::time_point copy_start = clock_type::now();
    const std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), *record.data_handle, size);
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
    seconds.fresh_copy = std::chrono::duration<double>(clock_type::now() - copy_start).count();
    BMKillHandle(&record.data_handle);
    return seconds;
}

void BM_write_and_read_back_notes_block(benchmark::State& state)
{
    Archi_frame::bind_host(vqhost_function_table());
    const std::size_t sizes[2] = {10000, 100000};
    notes_context small, large;
    notes_context* holders[2] = {&small, &large};
    for (int s = 0; s < 2; ++s)
        fill(*holders[s], sizes[s]);
    round_start start_state;
    double seconds[2] = {0, 0};
    double copy_seconds[2] = {0, 0};
    for (auto _ : state)
        for (int s = 0; s < 2; ++s)
        {
            const round_seconds round = write_and_read_back(*holders[s], sizes[s], start_state);
            seconds[s] += round.write_and_read;
            copy_seconds[s] += round.fresh_copy;
        }
    const auto n = static_cast<double>(state.iterations());
    // Milliseconds of one write and read back (without a clone of the notes read).
    state.counters["ms_10k"] = seconds[0] / n * 1e3;
    state.counters["ms_100k"] = seconds[1] / n * 1e3;
    // Milliseconds of the reference, the block's bytes copied into new memory.
    state.counters["copy_ms_10k"] = copy_seconds[0] / n * 1e3;
    state.counters["copy_ms_100k"] = copy_seconds[1] / n * 1e3;
    // Write and read at 100,000 notes divided by the same at 10,000.
    state.counters["growth_100k_vs_10k"] = seconds[1] / seconds[0];
    // The reference's copy at 100,000 notes divided by its copy at 10,000: what the memory alone grows.
    state.counters["fresh_copy_growth"] = copy_seconds[1] / copy_seconds[0];
    // growth_100k_vs_10k divided by fresh_copy_growth; should stay within 1.2.
    state.counters["growth_over_copy_growth"] =
        (seconds[1] / seconds[0]) / (copy_seconds[1] / copy_seconds[0]);
}
} // namespace

BENCHMARK(BM_write_and_read_back_notes_block)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
