// The GDL requests of a full redraw: 5,000 labels of 3 rows each ask for their notes by GUID in a
// project of 100,000 notes, against a plain hash look-up of the same GUIDs in the same run; and the
// growth of a request's cost with the notes count (10,000 against 100,000): "GUID DESCRIPTION" and
// "KEY DESCRIPTION" must grow no more than a plain hash look-up of the same notes at the same two
// sizes, "CATEGORY NOTES" only with the size of its category.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "note_texts.h"
#include "spread.h"

namespace
{
using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Notes in 40 categories plus one category "Fixed" of 25 notes, whatever the count.
std::vector<note_record> make_notes(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<note_record> notes;
    for (std::size_t i = 0; i < count; ++i)
    {
        note_record r;
        r.category = i < 25 ? ascii("Fixed") : ascii("Category " + std::to_string(random() % 40));
        r.key = ascii("K" + std::to_string(i));
        r.short_description = ascii("Short description of note " + std::to_string(i));
        r.long_description = ascii("A longer text that describes note " + std::to_string(i) +
                                   " with its materials, its finishes and where it applies.");
        r.specification_ref = ascii("SPEC-" + std::to_string(random() % 5000));
        r.guid = guid_text(random);
        notes.push_back(std::move(r));
    }
    return notes;
}

struct project
{
    explicit project(std::size_t count) : records(make_notes(count, count))
    {
        notes_list list(1);
        for (const note_record& r : records)
            list.add(r);
        holder.replace_notes(&list);
    }
    std::vector<note_record> records;
    notes_context holder;
};

std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Seconds per request of `name` over the parameters, after one request (which builds the view).
double seconds_per_request(notes_context& holder, const char* name,
                           const std::vector<std::string>& parameters)
{
    gdl_result_table result;
    gdl_request request;
    request.parameter = parameters.front();
    gdl_request_handler(&holder).dispatch(name, request, &result);
    std::size_t rows = 0;
    const clock_type::time_point start = clock_type::now();
    for (const std::string& p : parameters)
    {
        result.clear();
        request.parameter = p;
        gdl_request_handler(&holder).dispatch(name, request, &result);
        rows += result.size();
    }
    const double seconds = seconds_since(start);
    if (rows < parameters.size())
        throw std::logic_error("a request found nothing");
    return seconds / static_cast<double>(parameters.size());
}

std::vector<std::string> queries(const project& p, bool by_guid, std::size_t count)
{
    std::mt19937_64 random(7);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
    {
        const note_record& r = p.records[random() % p.records.size()];
        out.push_back(narrow(by_guid ? r.guid : r.key));
    }
    return out;
}

void BM_full_redraw(benchmark::State& state)
{
    project large(100000);
    const std::vector<std::string> rows = queries(large, true, 5000 * 3);
    std::unordered_map<std::u16string, note_record> plain;
    for (const note_record& r : large.records)
        plain.emplace(r.guid, r);
    double request_seconds = 0, plain_seconds = 0;
    for (auto _ : state)
    {
        request_seconds +=
            seconds_per_request(large.holder, "GUID DESCRIPTION", rows) * static_cast<double>(rows.size());
        const clock_type::time_point start = clock_type::now();
        std::size_t found = 0;
        for (const std::string& g : rows)
        {
            const auto it = plain.find(std::u16string(g.begin(), g.end()));
            if (it != plain.end())
            {
                // The same nine cells a request answers, as host strings.
                std::vector<GS::UniString> cells;
                cells.reserve(9);
                for (const std::u16string* t :
                     {&it->second.guid, &it->second.key, &it->second.short_description,
                      &it->second.long_description, &it->second.long_description,
                      &it->second.long_description, &it->second.long_description,
                      &it->second.specification_ref, &it->second.category})
                    cells.emplace_back(t->data(), t->size());
                found += cells.size();
            }
        }
        benchmark::DoNotOptimize(found);
        plain_seconds += seconds_since(start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["redraw_ms"] = request_seconds / n * 1e3;
    state.counters["requests_per_s"] = static_cast<double>(rows.size()) * n / request_seconds;
    state.counters["plain_look_ups_per_s"] = static_cast<double>(rows.size()) * n / plain_seconds;
    state.counters["ratio_to_plain"] = request_seconds / plain_seconds;
}

// The first request after the notes changed builds the shared view of them once; its reference is a
// plain copy of the same notes into a vector, timed in the same iteration.
void BM_first_request_after_change(benchmark::State& state)
{
    project large(100000);
    const std::vector<std::string> rows = queries(large, true, 1);
    double first_seconds = 0, copy_seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            notes_list again(1);
            for (const note_record& r : large.records)
                again.add(r);
            large.holder.replace_notes(&again);
        }
        state.ResumeTiming();
        clock_type::time_point start = clock_type::now();
        gdl_result_table result;
        gdl_request request;
        request.parameter = rows.front();
        gdl_request_handler(&large.holder).dispatch("GUID DESCRIPTION", request, &result);
        first_seconds += seconds_since(start);
        if (result.size() != 1)
            throw std::logic_error("the first request found nothing");

        start = clock_type::now();
        {
            std::vector<note_record> copy(large.records);
            benchmark::DoNotOptimize(copy.data());
        }
        copy_seconds += seconds_since(start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_request_after_change_ms"] = first_seconds / n * 1e3;
    state.counters["vector_copy_ms"] = copy_seconds / n * 1e3;
    state.counters["ratio_to_vector_copy"] = first_seconds / copy_seconds;
}

// Seconds per look-up in a plain std::unordered_map of the same notes, making the nine cells a
// "GUID DESCRIPTION" or "KEY DESCRIPTION" answer holds.
double plain_seconds_per_request(const std::unordered_map<std::u16string, const note_record*>& plain,
                                 const std::vector<std::string>& parameters)
{
    std::size_t found = 0;
    const clock_type::time_point start = clock_type::now();
    for (const std::string& p : parameters)
    {
        const auto it = plain.find(std::u16string(p.begin(), p.end()));
        if (it == plain.end())
            continue;
        const note_record& r = *it->second;
        std::vector<GS::UniString> cells;
        cells.reserve(9);
        for (const std::u16string* t :
             {&r.guid, &r.key, &r.short_description, &r.long_description, &r.long_description,
              &r.long_description, &r.long_description, &r.specification_ref, &r.category})
            cells.emplace_back(t->data(), t->size());
        found += cells.size();
    }
    benchmark::DoNotOptimize(found);
    return seconds_since(start) / static_cast<double>(parameters.size());
}

void growth(benchmark::State& state, const char* name, bool by_guid, bool category)
{
    project small(10000), large(100000);
    project* projects[2] = {&small, &large};
    std::vector<std::string> parameters[2];
    for (int s = 0; s < 2; ++s)
        parameters[s] =
            category ? std::vector<std::string>(2000, "fixed") : queries(*projects[s], by_guid, 20000);
    // The reference at both sizes: a plain map of the same notes, asked for the same parameters in
    // the same rounds, so that its growth is the memory's own and the requests' growth is set beside it.
    std::unordered_map<std::u16string, const note_record*> plain[2];
    if (!category)
        for (int s = 0; s < 2; ++s)
            for (const note_record& r : projects[s]->records)
                plain[s].emplace(by_guid ? r.guid : r.key, &r);
    double per_request[2] = {0, 0}, per_plain[2] = {0, 0};
    for (auto _ : state)
        for (int s = 0; s < 2; ++s)
        {
            per_request[s] += seconds_per_request(projects[s]->holder, name, parameters[s]);
            if (!category)
                per_plain[s] += plain_seconds_per_request(plain[s], parameters[s]);
        }
    const auto n = static_cast<double>(state.iterations());
    // Nanoseconds per request, at 10,000 and 100,000 notes.
    state.counters["ns_per_request_10k"] = per_request[0] / n * 1e9;
    state.counters["ns_per_request_100k"] = per_request[1] / n * 1e9;
    // A request at 100,000 notes divided by one at 10,000.
    state.counters["growth_100k_vs_10k"] = per_request[1] / per_request[0];
    if (!category)
    {
        // Nanoseconds per look-up of the plain map, making the same nine cells.
        state.counters["unordered_map_ns_10k"] = per_plain[0] / n * 1e9;
        state.counters["unordered_map_ns_100k"] = per_plain[1] / n * 1e9;
        // A request at 100,000 notes divided by the map's look-up at 100,000.
        state.counters["ratio_to_unordered_map"] = per_request[1] / per_plain[1];
        // The map's look-up at 100,000 divided by its look-up at 10,000.
        state.counters["map_growth"] = per_plain[1] / per_plain[0];
        // growth_100k_vs_10k divided by map_growth: at most 1, the requests growing no more than the map.
        state.counters["growth_over_map_growth"] =
            (per_request[1] / per_request[0]) / (per_plain[1] / per_plain[0]);
    }
}

void BM_guid_description(benchmark::State& state)
{
    growth(state, "GUID DESCRIPTION", true, false);
}
void BM_key_description(benchmark::State& state)
{
    growth(state, "KEY DESCRIPTION", false, false);
}
void BM_category_notes(benchmark::State& state)
{
    growth(state, "CATEGORY NOTES", false, true);
}
} // namespace

BENCHMARK(BM_full_redraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_first_request_after_change)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_guid_description)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_key_description)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_category_notes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
