// The XML notes export of 100,000 notes, through the stand-in's save dialog into a file of the
// sandbox, beside the same export of 10,000 notes, and beside the same bytes written to a file in
// one piece at both sizes: the export should grow in step with that write. The flushes to the disk
// are timed apart from the rest.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "IO/location.h"
#include "IO/sandbox.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "note_texts.h"
#include "round_start.h"
#include "spread.h"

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

// What one export, or its reference, costs: the time before the flush and the flush itself.
struct timed_write
{
    double write = 0;
    double flush = 0;
};

// The disk path of a location of the sandbox.
std::string disk_path(const char* location)
{
    std::string path;
    if (!vqhost::sandbox_path(IO::Location(location), &path))
        throw std::runtime_error("the bench's file is outside the sandbox");
    return path;
}

// Removes the file a former round wrote and brings the disk up to date, so that no round pays for
// its predecessor's file.
void remove_former(const std::string& path)
{
    ::unlink(path.c_str());
    const int folder = ::open(vqhost::file_sandbox().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::syncfs(folder);
        ::close(folder);
    }
}

// The export through the save dialog into `location`, a file name of its own for each size, and the
// bytes it wrote. The flush is the time the file library spent waiting for the disk inside it.
timed_write export_notes(notes_list& list, const char* location, round_start& start_state, std::string& bytes)
{
    const std::string path = disk_path(location);
    remove_former(path);
    vqhost::dg_push_file_dialog_answer(location);
    start_state.prepare();
    const double flushed_before = vqhost::flush_seconds();
    const clock_type::time_point start = clock_type::now();
    notes_xml_exporter().export_notes_xml(list);
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    timed_write timed;
    timed.flush = vqhost::flush_seconds() - flushed_before;
    timed.write = seconds - timed.flush;
    if (!vqhost::dg_alert_log().empty())
        throw std::runtime_error("the export was not written");
    vqhost::dg_reset();
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
        throw std::runtime_error("the export cannot be read back");
    return timed;
}

// The reference: the same bytes written into a new file in one piece and flushed, from the same
// state as the export.
timed_write write_in_one_piece(const std::string& bytes, const char* location, round_start& start_state)
{
    const std::string path = disk_path(location);
    remove_former(path);
    start_state.prepare();
    timed_write timed;
    const clock_type::time_point start = clock_type::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("the reference file cannot be made");
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("the reference file cannot be written");
        done += static_cast<std::size_t>(n);
    }
    const clock_type::time_point written = clock_type::now();
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    timed.flush = std::chrono::duration<double>(clock_type::now() - written).count();
    timed.write = std::chrono::duration<double>(written - start).count();
    if (!flushed)
        throw std::runtime_error("the reference file cannot be flushed");
    return timed;
}

void BM_export_to_xml(benchmark::State& state)
{
    notes_list lists[2] = {notes_list(0), notes_list(0)};
    fill(lists[0], 10000, 1);
    fill(lists[1], 100000, 2);
    const char* const exports[2] = {"C:\\bench-notes-10k.xml", "C:\\bench-notes-100k.xml"};
    const char* const references[2] = {"C:\\bench-reference-10k.xml", "C:\\bench-reference-100k.xml"};
    round_start start_state;
    timed_write exported[2], reference[2];
    std::string bytes[2];
    for (auto _ : state)
        for (int s = 0; s < 2; ++s)
        {
            // A list keeps the order of its first export; the Notes Manager exports a copy made when
            // it opened, whose order its first Save works out. Each round exports such a copy, so
            // every round sorts, however many rounds the run takes.
            notes_list copy(lists[s], 0);
            const timed_write e = export_notes(copy, exports[s], start_state, bytes[s]);
            const timed_write r = write_in_one_piece(bytes[s], references[s], start_state);
            exported[s].write += e.write;
            exported[s].flush += e.flush;
            reference[s].write += r.write;
            reference[s].flush += r.flush;
        }
    const auto n = static_cast<double>(state.iterations());
    // Milliseconds of an export (sorting, making the text, writing it), without its flush.
    state.counters["export_10k_ms"] = exported[0].write / n * 1e3;
    state.counters["export_100k_ms"] = exported[1].write / n * 1e3;
    // Milliseconds the export waited for its file to reach the disk.
    state.counters["flush_10k_ms"] = exported[0].flush / n * 1e3;
    state.counters["flush_100k_ms"] = exported[1].flush / n * 1e3;
    // Milliseconds of the reference: the same bytes written to a new file in one piece...
    state.counters["write_10k_ms"] = reference[0].write / n * 1e3;
    state.counters["write_100k_ms"] = reference[1].write / n * 1e3;
    // ... and its flush.
    state.counters["write_flush_10k_ms"] = reference[0].flush / n * 1e3;
    state.counters["write_flush_100k_ms"] = reference[1].flush / n * 1e3;
    state.counters["file_100k_MB"] = static_cast<double>(bytes[1].size()) / 1e6;
    // The export at 100,000 notes divided by the export at 10,000, flushes left out; within 11.
    const double growth = exported[1].write / exported[0].write;
    state.counters["growth_100k_vs_10k"] = growth;
    // The reference's write at 100,000 notes divided by its write at 10,000, flushes left out.
    const double write_growth = reference[1].write / reference[0].write;
    state.counters["write_growth"] = write_growth;
    // growth_100k_vs_10k divided by write_growth; within 1.2.
    state.counters["growth_over_write_growth"] = growth / write_growth;
    // The export's flush at 100,000 divided by its flush at 10,000, and the same for the reference:
    // the same bytes, flushed the same way, so the two should agree.
    state.counters["flush_growth"] = exported[1].flush / exported[0].flush;
    state.counters["write_flush_growth"] = reference[1].flush / reference[0].flush;
}
} // namespace

BENCHMARK(BM_export_to_xml)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
