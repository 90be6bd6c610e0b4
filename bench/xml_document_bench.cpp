// Loading a large XML notes file into the document model and writing it back, against a bare Expat
// parse of the same bytes with empty handlers, measured side by side in every iteration, each with
// its teardown, and the peak resident memory of a load set against the file's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <expat.h>

#include "framework/io/xml_node.h"
#include "framework/io/xml_parser.h"
#include "framework/io/xml_text.h"
#include "spread.h"

using namespace Archi_frame;

namespace
{
constexpr int note_count = 100000;
constexpr int notes_per_category = 500;
constexpr std::size_t target_bytes = 20u * 1024u * 1024u;

void append_note(std::string& out, int n, std::size_t padding)
{
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08x-1a2b-4c3d-8e9f-%012x", static_cast<unsigned>(n),
                  static_cast<unsigned>(n));
    const std::string number = std::to_string(n);
    out += "<Note guid=\"";
    out += guid;
    out += "\" key=\"K";
    out += number;
    out += "\">\r\n<ShortDescription>Door ";
    out += number;
    out += "</ShortDescription>\r\n<LongDescription>T&#252;r&amp;";
    out.append(padding, 'x');
    out += "</LongDescription>\r\n<SpecificationRef>";
    out += std::to_string(n % 100);
    out += "</SpecificationRef>\r\n</Note>\r\n";
}

// The notes file as the export writes it, its long descriptions padded to reach the target size.
std::string make_notes_file()
{
    std::string probe;
    append_note(probe, note_count / 2, 0);
    const std::size_t padding =
        target_bytes / note_count > probe.size() ? target_bytes / note_count - probe.size() : 0;

    std::string out;
    out.reserve(target_bytes + target_bytes / 10);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Notes>\r\n";
    for (int n = 0; n < note_count; ++n)
    {
        if (n % notes_per_category == 0)
        {
            if (n > 0)
                out += "</Category>\r\n";
            out += "<Category name=\"Category " + std::to_string(n / notes_per_category) + "\">\r\n";
        }
        append_note(out, n, padding);
    }
    out += "</Category>\r\n</Notes>\n\r";
    return out;
}

const std::string& notes_file()
{
    static const std::string text = make_notes_file();
    return text;
}

void on_start(void*, const XML_Char*, const XML_Char**) {}
void on_end(void*, const XML_Char*) {}
void on_text(void*, const XML_Char*, int) {}

bool bare_parse(const std::string& bytes)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, on_start, on_end);
    XML_SetCharacterDataHandler(p, on_text);
    const bool ok = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

// Resident memory in bytes from /proc/self/status: the current size (VmRSS) or the peak since the
// last reset (VmHWM); 0 where the system does not tell.
double resident_bytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) * 1024.0;
    return 0;
}

// Hands freed memory back to the system and restarts the peak from the current size, so the next
// peak is that of what follows alone. False where the peak cannot be reset.
bool restart_peak()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The resident bytes a load adds at its peak, from a load of its own (0 where the system does not
// tell). Freed memory is handed back first, so that the peak is that of the load alone; that also
// makes this load fault all of its memory in afresh, so it is not one of the timed loads, which run
// like the bare parse beside them on the memory the iteration before left.
double peak_of_a_load(const std::string& bytes)
{
    if (!restart_peak())
        return 0;
    const double resident_before = resident_bytes("VmRSS:");
    xml_parser parser;
    const std::unique_ptr<xml_node> root(parser.parse_buffer(bytes.data(), bytes.size()));
    return root ? resident_bytes("VmHWM:") - resident_before : 0;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The iteration time is the model's load, from creating its parser to freeing the document; the
// counters give the load, the bare parse (from XML_ParserCreate to XML_ParserFree) and the save,
// and their ratios to the bare parse.
void BM_xml_notes_file(benchmark::State& state)
{
    const std::string& bytes = notes_file();
    double bare_total = 0;
    double load_total = 0;
    double teardown_total = 0;
    double save_total = 0;
    const double peak = peak_of_a_load(bytes);
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        if (!bare_parse(bytes))
            state.SkipWithError("the bare parse rejected the file");
        bare_total += seconds_since(start);

        start = std::chrono::steady_clock::now();
        auto parser = std::make_unique<xml_parser>();
        std::unique_ptr<xml_node> root(parser->parse_buffer(bytes.data(), bytes.size()));
        parser.reset();
        double load = seconds_since(start);
        if (!root)
        {
            state.SkipWithError("the document model rejected the file");
            break;
        }

        start = std::chrono::steady_clock::now();
        std::u16string text;
        root->to_document_text(text);
        std::string written = wide_to_utf8(text);
        benchmark::DoNotOptimize(written.data());
        save_total += seconds_since(start);
        // The written text is freed before the document, so that the document's teardown finds
        // the allocator as the bare parse's end does: with nothing else freed beside it.
        written = std::string();
        text = std::u16string();

        start = std::chrono::steady_clock::now();
        root.reset();
        const double teardown = seconds_since(start);
        teardown_total += teardown;
        load += teardown;
        load_total += load;
        state.SetIterationTime(load);
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || bare_total == 0)
        return;
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    state.counters["bare_parse_ms"] = 1000.0 * bare_total / n;
    state.counters["load_ms"] = 1000.0 * load_total / n;
    state.counters["teardown_ms"] = 1000.0 * teardown_total / n;
    state.counters["save_ms"] = 1000.0 * save_total / n;
    // The model's load with its teardown over the bare parse with its parser's, same iterations.
    state.counters["load_ratio"] = load_total / bare_total;
    // Writing the loaded document back as UTF-8 over the bare parse.
    state.counters["save_ratio"] = save_total / bare_total;
    // The document model's peak resident memory during a load over the file's size.
    state.counters["peak_memory_ratio"] = peak / static_cast<double>(bytes.size());
}
BENCHMARK(BM_xml_notes_file)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(10)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
