// The Notes Manager with 100,000 project notes and an XML notes file of the same notes, 1,000 of them
// changed: loading the file into the left tree, opening with both trees filled, Add All with the
// 1,000 duplicates kept, and closing with OK (the notes store written). Each phase is measured as
// the difference of two scripted runs that differ only by it, and set against loading the same file
// with the XML document model alone, measured beside it. The manager should stay within 3 times that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "../tests/addon/addon_resources.h"
#include "DG/dg_control.h"
#include "IO/sandbox.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/ui/notes_manager_dlg.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/io/archi_file.h"
#include "framework/io/xml_document.h"
#include "host/project.h"
#include "host/quillmark_parts.h"
#include "note_texts.h"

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

// One scripted opening of the manager; its seconds.
double run(notes_manager_dlg& manager, bool load, bool add_all, bool ok)
{
    if (load)
    {
        vqhost::dg_push_file_dialog_answer(file_path);
        click(12);
    }
    if (add_all)
    {
        click(4);
        click(2); // the duplicate keys window: Keep All
    }
    click(ok ? 1 : 2);
    const clock_type::time_point start = clock_type::now();
    manager.run();
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    if (!vqhost::dg_errors().empty())
        throw std::runtime_error(vqhost::dg_errors().front());
    vqhost::dg_reset();
    return seconds;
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

    double baseline = 0, open = 0, loaded = 0, added = 0, closed = 0;
    for (auto _ : state)
    {
        baseline += document_model_seconds();
        open += run(manager, false, false, false);
        loaded += run(manager, true, false, false);
        added += run(manager, true, true, false);
        closed += run(manager, true, true, true);
        vqhost::dg_clear_call_log();
    }
    const auto n = static_cast<double>(state.iterations());
    const double load_phase = loaded - open, add_phase = added - loaded, ok_phase = closed - added;
    state.counters["xml_document_ms"] = baseline / n * 1e3;
    state.counters["open_both_trees_ms"] = open / n * 1e3;
    state.counters["load_file_ms"] = load_phase / n * 1e3;
    state.counters["add_all_ms"] = add_phase / n * 1e3;
    state.counters["close_ok_ms"] = ok_phase / n * 1e3;
    state.counters["open_ratio"] = open / baseline;
    state.counters["load_ratio"] = load_phase / baseline;
    state.counters["add_all_ratio"] = add_phase / baseline;
    state.counters["close_ok_ratio"] = ok_phase / baseline;
}
} // namespace

BENCHMARK(BM_notes_manager)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
