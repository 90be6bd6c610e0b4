#include "session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GS/guid.h"
#include "GS/memory.h"
#include "GS/unistring.h"
#include "IO/file.h"
#include "IO/file_system.h"
#include "IO/folder.h"
#include "host/project.h"

namespace
{
using vqhost::model;

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::int64_t number(const std::string& word)
{
    std::int64_t value = 0;
    vqhost::parse_number(word, value);
    return value;
}

// DG hands out narrow ANSI texts; the transcript is UTF-8.
std::string ansi(const std::string& text)
{
    return vqhost::to_utf8(GS::UniString(text.c_str()));
}

std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            q += '\\';
        if (c == '\n')
            q += "\\n";
        else if (c != '\r')
            q += c;
    }
    return q + "\"";
}

std::string echo(const std::vector<std::string>& words)
{
    std::string line = ">";
    for (const std::string& w : words)
        line += " " + (w.empty() || w.find_first_of(" \t\"#") != std::string::npos ? quoted(w) : w);
    return line;
}

std::string alert_kind(std::int16_t kind)
{
    switch (kind)
    {
    case -1:
        return "error";
    case -2:
        return "confirmation";
    case -3:
        return "information";
    default:
        return "kind " + std::to_string(kind);
    }
}

std::string items_text(const vqhost::menu_record& menu)
{
    return std::to_string(menu.items.size()) + (menu.items.size() == 1 ? " item" : " items");
}

std::string result_text(GSErrCode code)
{
    return hex(static_cast<std::uint32_t>(code));
}

std::int64_t handle_size(GSConstHandle handle)
{
    return handle != nullptr ? BMGetHandleSize(handle) : 0;
}

std::string handle_bytes(GSConstHandle handle)
{
    const std::int64_t size = handle_size(handle);
    return size > 0 ? std::string(*handle, static_cast<std::size_t>(size)) : std::string();
}

GSHandle make_handle(const std::string& bytes)
{
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !bytes.empty())
        BNCopyMemory(*handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return handle;
}
} // namespace

session::session(std::string script_name, std::string default_lib_dir, std::ostream& out, std::ostream& err)
    : script_name(std::move(script_name)), default_lib_dir(std::move(default_lib_dir)), out(out), err(err)
{
}

bool session::fail(const std::string& message)
{
    err << script_name << ":" << current_line << ": " << message << "\n";
    failed = true;
    return false;
}

int session::run(const std::vector<vqhost::script_line>& lines)
{
    vqhost::dg_set_observer(this);
    for (const vqhost::script_line& line : lines)
    {
        current_line = line.number;
        out << echo(line.words) << "\n";
        const bool ok = execute(line.words);
        report_model_changes();
        if (!ok)
            break;
    }
    if (loader.is_loaded())
    {
        out << "> unload (end of script)\n";
        if (!loader.unload())
            fail(loader.error());
        report_model_changes();
    }
    if (!failed)
    {
        for (const std::string& title : expected_alerts)
            fail("the expected alert " + quoted(title) + " was not shown");
        if (const std::size_t left = vqhost::dg_pending_actions(); left > 0)
            fail(std::to_string(left) + " scripted dialog action(s) were not used");
    }
    vqhost::dg_set_observer(nullptr);
    return failed ? 1 : 0;
}

void session::report_model_changes()
{
    const auto& undo = model().undo;
    for (; undo_reported < undo.size(); ++undo_reported)
        out << "undo: " << quoted(vqhost::to_utf8(undo[undo_reported].title))
            << (undo[undo_reported].closed ? "" : " (still open)") << "\n";
    const auto& errors = model().errors;
    for (; errors_reported < errors.size(); ++errors_reported)
        fail("host: " + errors[errors_reported]);
}

void session::on_alert(const vqhost::dg_alert_record& alert)
{
    out << "alert (" << alert_kind(alert.kind) << ") " << quoted(ansi(alert.title)) << "\n";
    if (!alert.large_text.empty())
        out << "  " << quoted(ansi(alert.large_text)) << "\n";
    if (!alert.small_text.empty())
        out << "  " << quoted(ansi(alert.small_text)) << "\n";
    out << "  buttons:";
    for (const std::string& caption : alert.buttons)
        if (!caption.empty())
            out << " [" << ansi(caption) << "]";
    out << " -> " << alert.answer << (alert.scripted ? "" : " (default)") << "\n";
    if (!expected_alerts.empty())
    {
        const std::string wanted = expected_alerts.front();
        expected_alerts.pop_front();
        if (ansi(alert.title) != wanted)
            fail("expected the alert " + quoted(wanted) + ", the add-on showed " + quoted(ansi(alert.title)));
    }
}

void session::on_dialog(const vqhost::dg_dialog_record& dialog)
{
    out << "dialog " << dialog.resource_id << " " << quoted(ansi(dialog.title)) << " " << dialog.moment;
    if (dialog.moment == "closed")
        out << " -> " << dialog.result << "\n";
    else
    {
        out << (dialog.modal ? " (modal)" : " (modeless)") << " " << dialog.width << "x" << dialog.height
            << "\n";
        for (const vqhost::dg_item_record& item : dialog.items)
        {
            out << "  item " << item.number << " type " << item.type << "/" << item.subtype << " "
                << quoted(ansi(item.text));
            if (item.value != 0)
                out << " value " << item.value;
            if (!item.enabled)
                out << " disabled";
            if (!item.visible)
                out << " hidden";
            out << "\n";
        }
    }
}

void session::on_error(const std::string& message)
{
    // Reported, and the run continues: the transcript shows what followed.
    err << script_name << ":" << current_line << ": dialog manager: " << message << "\n";
    failed = true;
}

void session::print_menus()
{
    for (const vqhost::menu_record& menu : model().menus)
    {
        out << "menu " << menu.id << " " << quoted(menu.path_text()) << " (" << items_text(menu) << ")\n";
        for (std::size_t i = 0; i < menu.items.size(); ++i)
        {
            const vqhost::menu_item& item = menu.items[i];
            char index[24];
            std::snprintf(index, sizeof index, "%3zu", i + 1);
            out << " " << index << "  ";
            if (item.is_separator())
            {
                out << "--------\n";
                continue;
            }
            out << ((item.flags & HOST_MENU_CHECKED) ? "[x] " : "[ ] ")
                << vqhost::to_utf8(item.display_name())
                << ((item.flags & HOST_MENU_DISABLED) ? "  (disabled)" : "") << "\n";
        }
    }
}

bool session::fire_project_event(std::uint32_t event_id, std::int32_t parameter)
{
    const GSErrCode result = model().fire_project_event(event_id, parameter);
    if (result == HOST_ERR_BADID)
    {
        out << "project event " << hex(event_id) << ": not asked for, not sent\n";
        return true;
    }
    out << "project event " << hex(event_id) << " -> " << result << "\n";
    if (result != NoError)
        return fail("the project event handler answered " + result_text(result));
    return true;
}

bool session::project_command(const std::vector<std::string>& words)
{
    vqhost::project_state& project = model().project;
    const std::string& what = words[1];
    if (what == "close")
    {
        if (!project.open)
            return fail("no project is open");
        const bool ok = fire_project_event(vqhost::PROJECT_EVENT_CLOSE, 0);
        project = vqhost::project_state{};
        return ok;
    }
    if (project.open)
    {
        if (!fire_project_event(vqhost::PROJECT_EVENT_CLOSE, 0))
            return false;
        project = vqhost::project_state{};
    }
    project.open = true;
    project.name = vqhost::from_utf8(words[2]);
    project.untitled = what == "new";
    if (what == "open")
        project.path = project.name;
    return fire_project_event(what == "new" ? vqhost::PROJECT_EVENT_NEW : vqhost::PROJECT_EVENT_OPEN, 0) &&
           fire_project_event(vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED, 0);
}

bool session::menu_command(const std::vector<std::string>& words)
{
    vqhost::host_model& m = model();
    std::int16_t id = 0;
    std::int32_t index = 0;
    std::int64_t menu_id = 0;
    bool found = false;
    if (vqhost::parse_number(words[1], menu_id))
    {
        // By menu id: the item is its number within that menu, or its display name.
        id = static_cast<std::int16_t>(menu_id);
        std::int64_t item_number = 0;
        if (vqhost::parse_number(words[2], item_number))
        {
            index = static_cast<std::int32_t>(item_number);
            found = menu_id == id && m.find_item(id, index) != nullptr;
        }
        else if (const vqhost::menu_record* menu = m.find_menu(id))
            for (std::size_t i = 0; !found && i < menu->items.size(); ++i)
                if (vqhost::to_utf8(menu->items[i].display_name()) == words[2])
                {
                    index = static_cast<std::int32_t>(i + 1);
                    found = true;
                }
    }
    else
        found = m.locate_item(words[1], words[2], id, index);
    if (!found)
        return fail("no menu item " + quoted(words[2]) + " in " + quoted(words[1]));
    const vqhost::menu_item* item = m.find_item(id, index);
    out << "menu " << id << " item " << index << " " << quoted(vqhost::to_utf8(item->display_name())) << "\n";
    const GSErrCode result = m.fire_menu_command(id, index);
    if (result == HOST_ERR_REFUSED)
        return fail("the menu item " + quoted(words[2]) + " is disabled");
    if (result == HOST_ERR_BADID)
        return fail("the menu item " + quoted(words[2]) + " cannot be picked (a separator, or no handler)");
    if (result != NoError)
        return fail("the menu handler answered " + result_text(result));
    return true;
}

bool session::show(const std::string& what)
{
    vqhost::host_model& m = model();
    const bool empty = (what == "menus" && m.menus.empty()) || (what == "journal" && m.journal.empty()) ||
                       (what == "undo" && m.undo.empty()) || (what == "toolbox" && m.toolbox.empty()) ||
                       (what == "module-data" && m.list_module_data().empty());
    if (empty)
        out << "  (none)\n";
    else if (what == "menus")
        print_menus();
    else if (what == "journal")
        for (const std::string& line : m.journal)
            out << "  " << line << "\n";
    else if (what == "undo")
        for (const vqhost::undo_record& r : m.undo)
            out << "  " << quoted(vqhost::to_utf8(r.title)) << (r.closed ? "" : " (open)") << "\n";
    else if (what == "toolbox")
        for (const host_toolbox_item& tool : m.toolbox)
            out << "  " << tool.type_id << " "
                << vqhost::fourcc_text(static_cast<std::uint32_t>(tool.variation)) << "\n";
    else
        for (const GS::UniString& name : m.list_module_data())
        {
            const vqhost::module_data_entry* entry = m.get_module_data(name);
            out << "  " << quoted(vqhost::to_utf8(name)) << " version " << entry->version << " sign "
                << hex(entry->platform) << ", " << entry->bytes.size() << " bytes\n";
        }
    return true;
}

// Puts a file of the local disk (relative to the script's folder) into the sandbox at a virtual
// path, making its folders: a run can start with prepared user files.
bool session::put_file(const std::string& virtual_path, const std::string& local_name)
{
    std::string bytes;
    if (!read_block_file(local_name, bytes))
        return fail("cannot read the file " + quoted(local_name));
    IO::Location location(vqhost::from_utf8(virtual_path));
    if (location.GetStatus() != NoError)
        return fail("not a path of the host's disks: " + quoted(virtual_path));
    IO::Location folder = location;
    IO::Name name;
    if (location.GetLastLocalName(&name) != NoError || folder.DeleteLastLocalName() != NoError ||
        IO::fileSystem.CreateFolderTree(folder) != NoError)
        return fail("cannot make the folder of " + quoted(virtual_path));
    IO::Folder(folder).CreateFile(name); // an existing file is simply rewritten
    IO::File file(location);
    if (file.Open(IO::File::WriteEmptyMode) != NoError ||
        file.WriteBin(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != NoError ||
        file.Close() != NoError)
        return fail("cannot write " + quoted(virtual_path));
    out << "file " << quoted(virtual_path) << " put into the sandbox (" << bytes.size() << " bytes)\n";
    return true;
}

bool session::execute(const std::vector<std::string>& w)
{
    vqhost::host_model& m = model();
    const std::string& command = w[0];
    if (command == "file")
        return put_file(w[2], w[3]);
    else if (command == "server")
        m.server_application = w[1] == "on";
    else if (command == "toolbox")
    {
        m.toolbox.clear();
        for (std::size_t i = 1; i + 1 < w.size(); i += 2)
        {
            std::uint32_t variation = 0;
            vqhost::parse_code(w[i + 1], variation);
            m.toolbox.push_back(
                {static_cast<std::int32_t>(number(w[i])), static_cast<std::int32_t>(variation), {}});
        }
    }
    else if (command == "load")
    {
        const std::string folder = w.size() > 1 ? w[1] : default_lib_dir;
        switch (loader.load(folder))
        {
        case vqhost::addon_loader::outcome::failed:
            return fail(loader.error());
        case vqhost::addon_loader::outcome::declined:
            out << "the add-on declined to load (CheckEnvironment answered 0)\n";
            return true;
        case vqhost::addon_loader::outcome::loaded:
            out << "loaded " << quoted(loader.environment().name) << " from " << folder << "\n";
            {
                std::istringstream description(ansi(loader.environment().description));
                for (std::string line; std::getline(description, line);)
                    out << "  " << line << "\n";
            }
            for (const vqhost::menu_record& menu : model().menus)
                out << "menu " << menu.id << " " << quoted(menu.path_text()) << " registered ("
                    << items_text(menu) << ")\n";
            return true;
        }
    }
    else if (command == "unload")
    {
        if (!loader.is_loaded())
            return fail("the add-on is not loaded");
        if (!loader.unload())
            return fail(loader.error());
        out << "unloaded\n";
    }
    else if (command == "project")
        return project_command(w);
    else if (command == "menu")
        return menu_command(w);
    else if (command == "event" && w[1] == "project")
        return fire_project_event(static_cast<std::uint32_t>(number(w[2])),
                                  w.size() > 3 ? static_cast<std::int32_t>(number(w[3])) : 0);
    else if (command == "event")
    {
        const GS::Guid guid(w[2].c_str());
        host_neig neig{};
        neig.neig_id = w.size() > 3 ? static_cast<std::int32_t>(number(w[3])) : 0;
        static_assert(sizeof(neig.guid) == sizeof(guid));
        std::memcpy(&neig.guid, &guid, sizeof guid);
        const GSErrCode result = m.fire_selection_change(neig);
        if (result == HOST_ERR_BADID)
            out << "selection change: no handler installed\n";
        else if (result != NoError)
            return fail("the selection change handler answered " + result_text(result));
    }
    else if (command == "neig-type")
        m.neig_types[static_cast<std::int32_t>(number(w[1]))] = static_cast<std::int32_t>(number(w[2]));
    else if (command == "alert-answer")
        for (std::size_t i = 1; i < w.size(); ++i)
            vqhost::dg_push_alert_answer(static_cast<std::int16_t>(number(w[i])));
    else if (command == "dialog")
    {
        vqhost::dg_action action;
        const std::string& what = w[1];
        if (what == "click" || what == "double-click")
            action.what =
                what == "click" ? vqhost::dg_action::kind::click : vqhost::dg_action::kind::double_click;
        else if (what == "text")
            action.what = vqhost::dg_action::kind::set_text;
        else if (what == "value")
            action.what = vqhost::dg_action::kind::set_value;
        else if (what == "resize")
            action.what = vqhost::dg_action::kind::resize;
        else
            action.what = vqhost::dg_action::kind::close;
        if (what == "resize")
        {
            action.dx = static_cast<std::int16_t>(number(w[2]));
            action.dy = static_cast<std::int16_t>(number(w[3]));
        }
        else if (what != "close")
            action.item = static_cast<std::int16_t>(number(w[2]));
        if (what == "text")
            action.text = GS::UniString(vqhost::from_utf8(w[3])).ToCStr(); // DG takes ANSI text
        if (what == "value")
            action.value = static_cast<std::int32_t>(number(w[3]));
        vqhost::dg_push_action(action);
    }
    else if (command == "show")
        return show(w[1]);
    else if (command == "save-old-format")
        return save_old_format(w);
    else if (command == "module-data")
        return module_data_command(w);
    else if (command == "merge")
        return merge_command(w);
    else if (command == "expect-alert")
        expected_alerts.push_back(w[1]);
    return true;
}

bool session::read_block_file(const std::string& name, std::string& bytes)
{
    std::filesystem::path path(name);
    if (path.is_relative())
        path = std::filesystem::path(script_name).parent_path() / path;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool session::module_data_command(const std::vector<std::string>& w)
{
    // module-data put NAME VERSION FILE
    vqhost::module_data_entry entry;
    entry.version = static_cast<std::int32_t>(number(w[3]));
    if (!read_block_file(w[4], entry.bytes))
        return fail("cannot read the block file " + quoted(w[4]));
    model().set_module_data(vqhost::from_utf8(w[2]), entry);
    out << "module data " << quoted(w[2]) << " version " << entry.version << ", " << entry.bytes.size()
        << " bytes put into the project\n";
    return true;
}

bool session::save_old_format(const std::vector<std::string>& w)
{
    vqhost::host_model& m = model();
    host_module_data_table table;
    m.fill_module_data_table(table);
    const GSErrCode result = m.fire_save_old_format(static_cast<std::uint32_t>(number(w[1])), &table);
    if (result == HOST_ERR_BADID)
        return fail("no save-in-older-format handler is installed");
    if (result != NoError)
        return fail("the save-in-older-format handler answered " + result_text(result));
    out << "module data saved in the older format:" << (table.entries.empty() ? " none" : "") << "\n";
    for (const host_module_data_table::entry& e : table.entries)
        out << "  " << quoted(vqhost::to_utf8(e.name)) << " version " << e.record.data_version << ", "
            << handle_size(e.record.data_handle) << " bytes\n";
    // The stand-in keeps one project: from now on it stands for the file just saved, so opening the
    // project again reads what the older format holds.
    m.clear_module_data();
    for (const host_module_data_table::entry& e : table.entries)
        m.set_module_data(e.name, vqhost::module_data_entry{e.record.data_version, e.record.platform,
                                                            handle_bytes(e.record.data_handle)});
    return true;
}

bool session::merge_command(const std::vector<std::string>& w)
{
    // merge NAME MODE [VERSION FILE]: the project's block NAME is merged with the block of another
    // project, read from FILE (none without one).
    vqhost::host_model& m = model();
    const GS::UniString name = vqhost::from_utf8(w[1]);
    host_module_data own{};
    host_module_data incoming{};
    host_module_data destination{};
    const vqhost::module_data_entry* existing = m.get_module_data(name);
    if (existing != nullptr)
    {
        own = {existing->version, existing->platform, 0, make_handle(existing->bytes)};
    }
    if (w.size() > 3)
    {
        std::string bytes;
        if (!read_block_file(w[4], bytes))
            return fail("cannot read the block file " + quoted(w[4]));
        incoming = {static_cast<std::int32_t>(number(w[3])), GS_ACT_PLATFORM_SIGN, 0, make_handle(bytes)};
    }
    const GSErrCode result = m.fire_module_data_merge(static_cast<std::int32_t>(number(w[2])), name,
                                                      existing != nullptr ? &own : nullptr,
                                                      w.size() > 3 ? &incoming : nullptr, &destination);
    std::string merged = handle_bytes(destination.data_handle);
    const bool filled = destination.data_handle != nullptr;
    for (GSHandle* h : {&own.data_handle, &incoming.data_handle, &destination.data_handle})
        if (*h != nullptr)
            BMKillHandle(h);
    if (result == HOST_ERR_BADID)
        return fail("no module-data merge handler is installed");
    if (result != NoError)
        return fail("the module-data merge handler answered " + result_text(result));
    if (!filled)
    {
        out << "merged " << quoted(w[1]) << ": the destination was left empty\n";
        return true;
    }
    out << "merged " << quoted(w[1]) << ": version " << destination.data_version << " sign "
        << hex(destination.platform) << ", " << merged.size() << " bytes\n";
    m.set_module_data(name,
                      vqhost::module_data_entry{destination.data_version, destination.platform, merged});
    return true;
}
