#pragma once
// For the fuzz targets that drive the real add-on as the host does: the add-on and its GDL extension
// loaded once per process from the program's own folder (through the stand-in's loader, in a sandbox
// of their own with an English language file and the notes library parts), a fresh project for
// every input, and the checks that hold after any input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "IO/sandbox.h"
#include "framework/core/host_binding.h"
#include "framework/io/xml_parser.h"
#include "host/addon_loader.h"
#include "host/api.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/project_file.h"
#include "host/quillmark_parts.h"

namespace addon_fuzz
{
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr const char* language_file =
    "C/Users/User/AppData/Roaming/Graphisoft/VantrelTools/ArchiCAD 14/Vantrel_Language.xml";

struct loaded_addon
{
    vqhost::addon_loader loader;
    std::string sandbox;
    std::string empty_project;      // the project file of the project before any input
    std::int32_t schedule_part = 0; // library indexes of the notes parts
    std::int32_t label_part = 0;
};

inline void unload_at_exit();

inline loaded_addon& addon()
{
    static loaded_addon* const loaded = []
    {
        auto* a = new loaded_addon;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vq-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr);
        a->sandbox = pattern;
        check(vqhost::set_file_sandbox(pattern));
        vqhost::model().reset();
        vqhost::elements().reset();
        vqhost::dg_reset();
        const std::filesystem::path language = std::filesystem::path(pattern) / language_file;
        std::filesystem::create_directories(language.parent_path());
        std::ofstream(language, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n  <Avaliable_Languages>\r\n"
               "    <Avaliable_Language>English</Avaliable_Language>\r\n"
               "    <Avaliable_Language>German</Avaliable_Language>\r\n  </Avaliable_Languages>\r\n"
               "  <Default_Language>English</Default_Language>\r\n"
               "  <Current_Language>English</Current_Language>\r\n"
               "  <Show_on_Startup>true</Show_on_Startup>\r\n</Language_File>\r\n";
        a->schedule_part = vqhost::load_quillmark_parts();
        a->label_part = a->schedule_part + 1;
        // The harness's own framework calls (parameter lists, notes written for the project) reach
        // the same host.
        Archi_frame::bind_host(vqhost_function_table());
        Archi_frame::set_xml_error_sink(nullptr);
        const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        check(a->loader.load(folder) == vqhost::addon_loader::outcome::loaded);
        a->empty_project = vqhost::write_project_text();
        std::atexit(&unload_at_exit);
        return a;
    }();
    return *loaded;
}

inline void unload_at_exit()
{
    loaded_addon& a = addon();
    (void)a.loader.unload();
    std::error_code ignored;
    std::filesystem::remove_all(a.sandbox, ignored);
}

// The journals the host keeps grow with every call: each input starts them empty.
inline void forget_logs()
{
    vqhost::host_model& m = vqhost::model();
    m.undo.clear();
    m.errors.clear();
    m.command_calls.clear();
    m.requests.clear();
    m.resource_lookups.clear();
    m.progress = vqhost::progress_state{};
    vqhost::dg_reset();
}

struct note
{
    std::u16string guid, key, short_text, category;
};

// A notes block of version 12 as the add-on writes it, with no favourites and no recent notes.
inline std::string notes_block(const std::vector<note>& notes)
{
    std::string b;
    const auto i32 = [&b](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>(v >> (8 * i));
    };
    const auto wide = [&b](const std::u16string& t)
    {
        for (const char16_t c : t)
            b += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        b += std::string(2, '\0');
    };
    i32(static_cast<std::uint32_t>(notes.size()));
    for (const note& n : notes)
    {
        wide(n.guid);
        wide(n.key);
        wide(n.short_text);
        wide(u"");
        wide(u"");
        wide(n.category);
    }
    i32(0);
    i32(0);
    return b;
}

// The small notes set the targets start from: D1 (with a GUID) and D2 in "Doors", W1 in "Walls".
constexpr const char16_t* d1_guid = u"d1000000-0000-4000-8000-000000000000";
inline void put_small_notes()
{
    vqhost::model().set_module_data(GS::UniString(),
                                    {12, 0x5757,
                                     notes_block({{d1_guid, u"D1", u"Door, single leaf", u"Doors"},
                                                  {u"", u"D2", u"Door, double leaf", u"Doors"},
                                                  {u"", u"W1", u"Wall, brick", u"Walls"}})});
}

// Closes the open project, empties its content, lets `fill` put the input's content in place and
// opens the project as the host opens one (0x4, then 0x400000).
inline void open_project(const std::function<void()>& fill)
{
    loaded_addon& a = addon();
    vqhost::host_model& m = vqhost::model();
    if (m.project.open)
        (void)m.fire_project_event(vqhost::PROJECT_EVENT_CLOSE);
    m.project = vqhost::project_state{};
    vqhost::elements().reset();
    std::string error;
    check(vqhost::read_project_text(a.empty_project, error));
    m.current_database = host_database_info{};
    m.current_database.type_id = HOST_DB_FLOOR_PLAN;
    m.front_window = m.current_database;
    forget_logs();
    if (fill)
        fill();
    m.project.open = true;
    m.project.untitled = false;
    m.project.name = GS::UniString(u"Fuzz");
    m.project.path = m.project.name;
    (void)m.fire_project_event(vqhost::PROJECT_EVENT_OPEN);
    (void)m.fire_project_event(vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED);
}

// Queues a click (or another action) for the next dialog the add-on runs.
inline void queue(vqhost::dg_action::kind what, std::int16_t item, std::string text = {},
                  std::vector<std::int32_t> rows = {})
{
    vqhost::dg_action action;
    action.what = what;
    action.item = item;
    action.text = std::move(text);
    action.rows = std::move(rows);
    vqhost::dg_push_action(action);
}
inline void queue_click(std::int16_t item)
{
    queue(vqhost::dg_action::kind::click, item);
}

// Whatever the input: no exception reached the host, and the add-on never reported an internal
// error (the dialog it shows for a failure it did not expect).
inline void check_clean()
{
    // VQ_FUZZ_TRACE=1 shows what an input made the add-on do (when writing a target or its seeds).
    static const bool trace = std::getenv("VQ_FUZZ_TRACE") != nullptr;
    if (trace)
    {
        for (const vqhost::dg_dialog_record& d : vqhost::dg_dialog_log())
        {
            std::fprintf(stderr, "  dialog %s %s\n", d.moment.c_str(), d.title.c_str());
            if (d.moment == "opened" && d.title.ends_with(" - Internal Error"))
                for (const vqhost::dg_item_record& item : d.items)
                    if (!item.text.empty())
                        std::fprintf(stderr, "    %d: %s\n", item.number, item.text.c_str());
        }
        for (const vqhost::dg_alert_record& a : vqhost::dg_alert_log())
            std::fprintf(stderr, "  alert %s: %s\n", a.title.c_str(), a.large_text.c_str());
        for (const vqhost::undo_record& u : vqhost::model().undo)
            std::fprintf(stderr, "  undo %s\n", vqhost::to_utf8(u.title).c_str());
        for (const std::string& e : vqhost::dg_errors())
            std::fprintf(stderr, "  dialog manager: %s\n", e.c_str());
        for (const vqhost::addon_command_call& c : vqhost::model().command_calls)
            std::fprintf(stderr, "  command call %s later %d answer %d\n",
                         vqhost::fourcc_text(c.command_id).c_str(), c.later ? 1 : 0,
                         static_cast<int>(c.answer));
    }
    check(vqhost::model().errors.empty());
    for (const vqhost::dg_dialog_record& d : vqhost::dg_dialog_log())
        check(!d.title.ends_with(" - Internal Error"));
}

// Reads little-endian values from the front of a fuzz input; past its end every value is 0.
class input_reader
{
  public:
    input_reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
    std::uint32_t u32()
    {
        return static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16);
    }
    double real()
    {
        std::uint64_t bits = static_cast<std::uint64_t>(u32()) | (static_cast<std::uint64_t>(u32()) << 32);
        double d = 0;
        static_assert(sizeof d == sizeof bits);
        __builtin_memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A text of up to `limit` UTF-16 units: a length byte, then two bytes a unit.
    std::u16string wide(std::size_t limit = 255)
    {
        std::size_t n = std::min<std::size_t>(byte(), limit);
        std::u16string s;
        for (std::size_t i = 0; i < n && !done(); ++i)
            s += static_cast<char16_t>(u16());
        return s;
    }
    // A text of up to `limit` bytes: a length byte, then the bytes.
    std::string text(std::size_t limit = 255)
    {
        std::size_t n = byte();
        n = std::min({n, limit, size - at});
        std::string s(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return s;
    }
    std::string rest()
    {
        std::string s(reinterpret_cast<const char*>(data) + at, size - at);
        at = size;
        return s;
    }
    bool done() const { return at >= size; }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};
} // namespace addon_fuzz
