// The Notes Manager with 100,000 project notes and an XML notes file of the same notes, 1,000 of them
// changed: loading the file into the left tree, opening with both trees filled, Add All with the
// 1,000 duplicates kept, and closing with OK (the notes store written). Each phase is timed in one
// scripted session, from the moment the dialog manager takes its action to the moment it takes the
// next, and set against loading the same file with the XML document model alone, timed just before
// the session in the same repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/addon/addon_resources.h"
#include "DG/dg_control.h"
#include "IO/sandbox.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/ui/notes_manager_dlg.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/io/archi_file.h"
#include "framework/io/xml_document.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "note_texts.h"
#include "spread.h"

namespace
{
using clock_type = std::chrono::steady_clock;
constexpr int note_count = 100000;
constexpr int changed_every = note_count / 1000;
const char* const file_path = "C:\\bench\\office.xml";

note_record make_note(int n, std::mt19937_64& random)
{
    note_record r;
    r.category = ascii("Category " + std::to_string(n / 500));
    if (n % 7 == 0)
        r.category += ascii("\\Sub " + std::to_string(n % 3));
    r.key = ascii("K" + std::to_string(n));
    r.short_description = ascii("Short description of note " + std::to_string(n));
    r.long_description = ascii("A longer text that describes note " + std::to_string(n) +
                               " with its materials, its finishes and where it applies.");
    r.specification_ref = ascii("SPEC-" + std::to_string(n % 5000));
    r.guid = guid_text(random);
    return r;
}

std::string escaped(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        if (c == u'&')
            out += "&amp;";
        else if (c == u'<')
            out += "&lt;";
        else if (c == u'"')
            out += "&quot;";
        else
            out += static_cast<char>(c);
    return out;
}

// The project's notes, and the file: the same notes with every hundredth short description changed.
void make_notes(notes_list& project, std::string& file)
{
    std::mt19937_64 random(7);
    file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Notes>\r\n";
    for (int n = 0; n < note_count; ++n)
    {
        note_record r = make_note(n, random);
        project.add(r);
        if (n % changed_every == 0)
            r.short_description += u" (revised)";
        file += "<Category name=\"" + escaped(r.category.substr(0, r.category.find(u'\\'))) + "\">\r\n";
        const bool nested = r.category.find(u'\\') != std::u16string::npos;
        if (nested)
            file += "<Category name=\"" + escaped(r.category.substr(r.category.find(u'\\') + 1)) + "\">\r\n";
        file += "<Note guid=\"" + escaped(r.guid) + "\" key=\"" + escaped(r.key) +
                "\">\r\n<ShortDescription>" + escaped(r.short_description) +
                "</ShortDescription>\r\n<LongDescription>" + escaped(r.long_description) +
                "</LongDescription>\r\n<SpecificationRef>" + escaped(r.specification_ref) +
                "</SpecificationRef>\r\n</Note>\r\n";
        file += nested ? "</Category>\r\n</Category>\r\n" : "</Category>\r\n";
    }
    file += "</Notes>\n\r";
}

void click(std::int16_t item)
{
    vqhost::dg_action action;
    action.item = item;
    vqhost::dg_push_action(action);
}

// The moments the dialog manager takes each scripted action from the queue: a phase runs from the
// action that starts it until the next one is taken (the last, OK, until the manager returns).
struct action_clock : vqhost::dg_observer
{
    std::vector<clock_type::time_point> taken;
    void on_action(std::int16_t, const vqhost::dg_action&) override { taken.push_back(clock_type::now()); }
};

double seconds_between(clock_type::time_point from, clock_type::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct phase_seconds
{
    double open = 0, load = 0, add_all = 0, close_ok = 0;
};

// One scripted session as a user runs it: open, Load Database, Add All keeping the duplicates, OK.
phase_seconds run(notes_manager_dlg& manager)
{
    vqhost::dg_push_file_dialog_answer(file_path);
    click(12);
    click(4);
    click(2); // the duplicate keys window: Keep All
    click(1);
    action_clock clock;
    vqhost::dg_set_observer(&clock);
    const clock_type::time_point start = clock_type::now();
    manager.run();
    const clock_type::time_point end = clock_type::now();
    vqhost::dg_set_observer(nullptr);
    if (!vqhost::dg_errors().empty())
        throw std::runtime_error(vqhost::dg_errors().front());
    if (clock.taken.size() != 4 || vqhost::dg_pending_actions() != 0)
        throw std::runtime_error("the manager did not take the scripted actions");
    vqhost::dg_reset();
    const auto& t = clock.taken;
    return {seconds_between(start, t[0]), seconds_between(t[0], t[1]), seconds_between(t[1], t[3]),
            seconds_between(t[3], end)};
}

double document_model_seconds()
{
    Archi_frame::xml_parser parser;
    const clock_type::time_point start = clock_type::now();
    std::unique_ptr<Archi_frame::xml_node> root(
        Archi_frame::load_xml_document(parser, u"C:\\bench\\office.xml"));
    const bool read = root != nullptr && root->child_count() > 0;
    root.reset(); // the document is freed once read, as the manager frees it
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    if (!read)
        throw std::runtime_error("the notes file cannot be read");
    return seconds;
}

void BM_notes_manager(benchmark::State& state)
{
    vqhost::set_file_sandbox("");
    vqhost::model().reset();
    vqhost::dg_reset();
    vqhost::model().project.open = true;
    vqhost::model().project.untitled = false;
    vqhost::load_quillmark_parts();
    Archi_frame::bind_host(vqhost_function_table());
    own_addon_resources resources;

    notes_list project(0);
    std::string file;
    make_notes(project, file);
    if (!Archi_frame::Archi_file(std::string(file_path)).save_whole(0, ".xml", file))
    {
        Archi_frame::Archi_file folder(std::string("C:\\bench"));
        Archi_frame::create_folder(*folder.get_location());
        if (!Archi_frame::Archi_file(std::string(file_path)).save_whole(0, ".xml", file))
            throw std::runtime_error("the notes file cannot be written");
    }
    notes_context notes;
    notes.replace_notes(&project);
    notes_manager_dlg manager(&notes, nullptr, nullptr);

    const double baseline = document_model_seconds();
    phase_seconds phases;
    for (auto _ : state)
        phases = run(manager);
    // One session per repetition (the OK changes the project's notes); the medians, smallest and
    // largest of the repetitions are what counts.
    state.counters["xml_document_ms"] = baseline * 1e3;
    state.counters["open_both_trees_ms"] = phases.open * 1e3;
    state.counters["load_file_ms"] = phases.load * 1e3;
    state.counters["add_all_ms"] = phases.add_all * 1e3;
    state.counters["close_ok_ms"] = phases.close_ok * 1e3;
    // Each phase over the document model's load of the same file in the same repetition: opening
    // with both trees filled, Load Database (its file dialog to the filled left tree), Add All with
    // the duplicate keys window, and OK until the manager has closed (the notes store written).
    state.counters["open_ratio"] = phases.open / baseline;
    state.counters["load_ratio"] = phases.load / baseline;
    state.counters["add_all_ratio"] = phases.add_all / baseline;
    state.counters["close_ok_ratio"] = phases.close_ok / baseline;
}

} // namespace

BENCHMARK(BM_notes_manager)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->Apply(with_spread)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
