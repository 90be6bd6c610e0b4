// The XML notes export of 100,000 notes, through the stand-in's save dialog into a file of the
// sandbox, beside the same export of 10,000 notes: the cost should grow in step with the notes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "IO/file.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "note_texts.h"

namespace
{
using clock_type = std::chrono::steady_clock;

// The text followed by the number (appending spares GCC 12 a false -Wrestrict alarm on "a" + b).
std::u16string numbered(const char* text, std::uint64_t number, const char* after = "")
{
    std::string result(text);
    result += std::to_string(number);
    result += after;
    return ascii(result);
}

// A project's notes: a few dozen categories, texts of everyday lengths, some with characters that
// the file holds as references (accents, the euro sign, ampersands, quotes).
void fill(notes_list& list, std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    for (std::size_t i = 0; i < count; ++i)
    {
        note_record r;
        r.category = numbered("Category ", random() % 40);
        r.key = numbered("K", i);
        r.short_description = numbered("Short description of note ", i);
        if (i % 4 == 0)
            r.short_description += u" \u00e9t\u00e9 & \u20ac \"quoted\"";
        r.long_description = numbered("A longer text that describes note ", i,
                                      " with its materials, its finishes and where it applies.");
        r.specification_ref = numbered("SPEC-", random() % 5000);
        r.guid = guid_text(random);
        list.add(r);
    }
}

double export_seconds(notes_list& list, std::uint64_t& bytes)
{
    const char* path = "C:\\bench-notes.xml";
    vqhost::dg_push_file_dialog_answer(path);
    const clock_type::time_point start = clock_type::now();
    notes_xml_exporter().export_notes_xml(list);
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    if (!vqhost::dg_alert_log().empty())
        throw std::runtime_error("the export was not written");
    IO::File file{IO::Location(path)};
    if (file.Open(IO::File::ReadMode) != NoError || file.GetDataLength(&bytes) != NoError)
        throw std::runtime_error("the export cannot be read back");
    vqhost::dg_reset();
    return seconds;
}

void BM_export_to_xml(benchmark::State& state)
{
    notes_list small(0), large(0);
    fill(small, 10000, 1);
    fill(large, 100000, 2);
    double seconds[2] = {0, 0};
    std::uint64_t bytes = 0;
    for (auto _ : state)
    {
        seconds[0] += export_seconds(small, bytes);
        seconds[1] += export_seconds(large, bytes);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["export_10k_ms"] = seconds[0] / n * 1e3;
    state.counters["export_100k_ms"] = seconds[1] / n * 1e3;
    state.counters["file_100k_MB"] = static_cast<double>(bytes) / 1e6;
    // Linear: should stay near 10 (within 12).
    state.counters["growth_100k_vs_10k"] = seconds[1] / seconds[0];
}
} // namespace

BENCHMARK(BM_export_to_xml)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
