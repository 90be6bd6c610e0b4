// The notes list with 100,000 notes: sorting them into a sorted list, against std::sort of the same
// records with a plain code-unit comparison in the same run, and look-ups by GUID and by key, whose
// cost per look-up must not grow with the list (10,000 against 100,000 notes) and must stay below a
// plain std::unordered_map of the same notes, timed in the same iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "addon/notes/notes_list.h"
#include "note_texts.h"

namespace
{
using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Notes as a project holds them: a few dozen categories, keys with numbers in them (some dotted),
// texts of everyday lengths, every note with its own GUID; in no particular order.
std::vector<note_record> make_notes(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<note_record> notes;
    notes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        note_record r;
        r.category = ascii("Category " + std::to_string(random() % 40));
        r.key = i % 3 == 0 ? ascii(std::to_string(i % 97) + "." + std::to_string(i))
                           : ascii("K" + std::to_string(i));
        r.short_description = ascii("Short description of note " + std::to_string(i));
        r.long_description = ascii("A longer text that describes note " + std::to_string(i) +
                                   " with its materials, its finishes and where it applies.");
        r.specification_ref = ascii("SPEC-" + std::to_string(random() % 5000));
        r.guid = guid_text(random);
        notes.push_back(std::move(r));
    }
    std::shuffle(notes.begin(), notes.end(), random);
    return notes;
}

bool plain_less(const note_record& a, const note_record& b)
{
    if (a.category != b.category)
        return a.category < b.category;
    if (a.key != b.key)
        return a.key < b.key;
    return a.guid < b.guid;
}

// Sorting 100,000 notes: a copy of an unsorted list into a sorted one (how the holder sorts), and
// adding them one at a time (how a reader fills a list), each against copying the records into a
// vector and std::sort-ing it.
void BM_sort_into_sorted_list(benchmark::State& state)
{
    const std::vector<note_record> records = make_notes(100000, 1);
    notes_list unsorted(0);
    for (const note_record& r : records)
        unsorted.add(r);
    std::vector<note_record> in_list_order;
    unsorted.reset_cursor();
    for (note_record r; unsorted.get_next(r);)
        in_list_order.push_back(r);

    double copy_seconds = 0, add_seconds = 0, baseline_seconds = 0;
    for (auto _ : state)
    {
        clock_type::time_point start = clock_type::now();
        {
            std::vector<note_record> sorted(in_list_order);
            std::sort(sorted.begin(), sorted.end(), plain_less);
            benchmark::DoNotOptimize(sorted.data());
            baseline_seconds += seconds_since(start);
        }
        start = clock_type::now();
        {
            notes_list sorted(unsorted, 1);
            benchmark::DoNotOptimize(sorted.count());
            copy_seconds += seconds_since(start);
        }
        start = clock_type::now();
        {
            notes_list sorted(1);
            for (const note_record& r : in_list_order)
                sorted.add(r);
            benchmark::DoNotOptimize(sorted.count());
            add_seconds += seconds_since(start);
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["std_sort_ms"] = baseline_seconds / n * 1e3;
    state.counters["copy_sorted_ms"] = copy_seconds / n * 1e3;
    state.counters["add_sorted_ms"] = add_seconds / n * 1e3;
    // Should stay under 3.
    state.counters["ratio_to_std_sort"] = copy_seconds / baseline_seconds;
    state.counters["add_ratio_to_std_sort"] = add_seconds / baseline_seconds;
}

// Seconds per look-up of every query, in random order, after one look-up of each kind (the first
// look-up of a kind builds the list's index for it).
template <typename Query>
double seconds_per_look_up(notes_list& list, const std::vector<Query>& queries, bool by_guid)
{
    const auto make = [by_guid](const std::u16string& text)
    {
        note_record q;
        (by_guid ? q.guid : q.key) = text;
        return q;
    };
    note_record warm = make(queries.front());
    list.find(warm);
    std::size_t found = 0;
    const clock_type::time_point start = clock_type::now();
    for (const Query& text : queries)
    {
        note_record q = make(text);
        found += list.find(q) ? 1 : 0;
    }
    const double seconds = seconds_since(start);
    if (found != queries.size())
        throw std::logic_error("a look-up failed");
    return seconds / static_cast<double>(queries.size());
}

// The same look-ups in a plain std::unordered_map of the same notes, copying the note out as find
// does: the reference the list's index is measured against.
double seconds_per_plain_look_up(const std::unordered_map<std::u16string, note_record>& map,
                                 const std::vector<std::u16string>& queries, bool by_guid)
{
    std::size_t found = 0;
    const clock_type::time_point start = clock_type::now();
    for (const std::u16string& text : queries)
    {
        note_record q;
        (by_guid ? q.guid : q.key) = text;
        const auto it = map.find(q.guid.empty() ? q.key : q.guid);
        if (it != map.end())
        {
            q = it->second;
            ++found;
        }
        benchmark::DoNotOptimize(q);
    }
    const double seconds = seconds_since(start);
    if (found != queries.size())
        throw std::logic_error("a plain look-up failed");
    return seconds / static_cast<double>(queries.size());
}

void look_ups(benchmark::State& state, bool by_guid)
{
    const std::int32_t flag = by_guid ? 0 : 1; // GUID look-ups use lists ordered by GUID
    const std::size_t sizes[2] = {10000, 100000};
    std::vector<note_record> records[2];
    notes_list small(flag), large(flag);
    notes_list* lists[2] = {&small, &large};
    std::unordered_map<std::u16string, note_record> plain[2];
    std::vector<std::u16string> queries[2];
    for (int s = 0; s < 2; ++s)
    {
        records[s] = make_notes(sizes[s], 2 + static_cast<std::uint64_t>(s));
        for (const note_record& r : records[s])
        {
            lists[s]->add(r);
            plain[s].emplace(by_guid ? r.guid : r.key, r);
        }
        std::mt19937_64 random(9);
        for (int i = 0; i < 20000; ++i)
        {
            const note_record& r = records[s][random() % records[s].size()];
            queries[s].push_back(by_guid ? r.guid : r.key);
        }
    }
    double per_look_up[2] = {0, 0}, per_plain[2] = {0, 0};
    for (auto _ : state)
        for (int s = 0; s < 2; ++s)
        {
            per_look_up[s] += seconds_per_look_up(*lists[s], queries[s], by_guid);
            per_plain[s] += seconds_per_plain_look_up(plain[s], queries[s], by_guid);
        }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ns_per_look_up_10k"] = per_look_up[0] / n * 1e9;
    state.counters["ns_per_look_up_100k"] = per_look_up[1] / n * 1e9;
    state.counters["unordered_map_ns_100k"] = per_plain[1] / n * 1e9;
    // Should stay within 1.5.
    state.counters["growth_100k_vs_10k"] = per_look_up[1] / per_look_up[0];
    state.counters["unordered_map_growth"] = per_plain[1] / per_plain[0];
    // Below 1: the list's look-up beats a plain std::unordered_map of the same 100,000 notes.
    state.counters["ratio_to_unordered_map"] = per_look_up[1] / per_plain[1];
    // The part of a look-up that grows with the list, apart from the fixed part (hashing, copying
    // the note out) that the ratio above also divides by: making the fixed part cheaper raises the
    // ratio without any look-up getting slower.
    state.counters["extra_ns_100k_over_10k"] = (per_look_up[1] - per_look_up[0]) / n * 1e9;
}

void BM_find_by_guid(benchmark::State& state)
{
    look_ups(state, true);
}

void BM_find_by_key(benchmark::State& state)
{
    look_ups(state, false);
}
} // namespace

BENCHMARK(BM_sort_into_sorted_list)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_find_by_guid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_find_by_key)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
