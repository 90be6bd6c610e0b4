// The host's in-memory model: menus, installed callbacks and their firing, module data.
#include <algorithm>
#include <cstdio>

#include "GS/memory.h"
#include "host/elements.h"
#include "host/project.h"

// The table owns the data handles of its entries, such as those allocated by
// fill_module_data_table, and releases them here. Entries without data carry a null handle and are
// skipped.
host_module_data_table::~host_module_data_table()
{
    for (entry& e : entries)
        if (e.record.data_handle != nullptr)
            BMKillHandle(&e.record.data_handle);
}

namespace vqhost
{
// Takes the bytes from the highest down, so 0x4D454E55 gives "MENU". A code with a control byte in
// it is written as a decimal number instead: 7 has three zero bytes and gives "7".
std::string fourcc_text(std::uint32_t code)
{
    char text[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                    static_cast<char>(code >> 8), static_cast<char>(code), 0};
    const bool printable =
        std::all_of(text, text + 4, [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c < 0x7F; });
    return printable ? std::string(text) : std::to_string(code);
}

// Decodes UTF-16 to code points, then writes each one as one to four bytes. Input that is not well
// formed does not fail: a lone surrogate becomes U+FFFD.
std::string to_utf8(const GS::UniString& text)
{
    const std::u16string units = text.ToU16();
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        std::uint32_t c = units[i];
        // The bound on i + 1 keeps a high surrogate at the end of the text from reading past it. A
        // valid pair uses up two units through ++i: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD; // a lone surrogate
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            // Two bytes carry 5 + 6 bits: U+00E9 gives C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            // Four bytes carry 3 + 6 + 6 + 6 bits: U+1F600 gives F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The lead byte sets the sequence length, and continuation bytes add six bits each. Broken
// sequences turn into U+FFFD and decoding goes on, so a caller gets no error signal. The loop ends
// because len is at least 1 on every path.
GS::UniString from_utf8(const std::string& text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b = static_cast<unsigned char>(text[i]);
        // These defaults stand for a byte that cannot start a sequence, such as a stray
        // continuation byte: one replacement character, one byte consumed.
        std::uint32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, len = 2;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, len = 3;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, len = 4;
        if (len > 1)
        {
            // A sequence cut off by the end of the text gives up only its lead byte, and the rest
            // is decoded again. E2 82 at the end therefore yields two replacement characters.
            if (i + len > text.size())
                c = 0xFFFD, len = 1;
            else
                for (std::size_t k = 1; k < len; ++k)
                {
                    const auto cont = static_cast<unsigned char>(text[i + k]);
                    if ((cont & 0xC0) != 0x80)
                    {
                        // Skips the bytes accepted so far but not the offending one, which may
                        // start a character of its own: E2 82 41 gives U+FFFD and then "A".
                        c = 0xFFFD, len = k;
                        break;
                    }
                    c = (c << 6) | (cont & 0x3F);
                }
        }
        i += len;
        if (c >= 0x10000)
        {
            // Beyond the 16-bit range the code point is split into a surrogate pair: 0x1F600
            // leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        else
            out += static_cast<char16_t>(c);
    }
    return GS::UniString(out);
}

bool menu_item::is_separator() const
{
    return text == GS::UniString(u"-");
}

GS::UniString menu_item::display_name() const
{
    const std::u16string units = text.ToU16();
    // Cuts the text at the first caret, so "Open^E3" shows as "Open". Without a caret find returns
    // npos, and substr then keeps the whole text.
    return GS::UniString(units.substr(0, units.find(u'^')));
}

// Joins the names with slashes, the form that locate_item compares with and that
// menu_path_for_position returns, such as "Window/Palettes".
std::string menu_record::path_text() const
{
    std::string text;
    for (const std::string& name : path)
        text += (text.empty() ? "" : "/") + name;
    return text;
}

std::string menu_path_for_position(std::int32_t position_code)
{
    switch (position_code)
    {
    case 7:
        return "Options";
    case 12:
        return "Window/Palettes";
    default:
        // A position without a name of its own keeps its number in the path, so 3 gives
        // "Add-Ons/3".
        return "Add-Ons/" + std::to_string(position_code);
    }
}

namespace
{
std::vector<host_toolbox_item> default_toolbox()
{
    std::vector<host_toolbox_item> tools;
    for (std::int32_t type = 1; type <= 22; ++type)
        tools.push_back(host_toolbox_item{type, 0, {0, 0}});
    return tools;
}

bool all_digits(const std::string& text)
{
    // The empty text needs its own test because all_of is true for an empty range.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

// The one shared model, built on the first call and reset before anyone sees it. Nothing that
// reset() runs may call model() during that first build, since re-entering the initialization of a
// function static is undefined behaviour.
host_model& model()
{
    static host_model the_model = []
    {
        host_model m;
        m.reset();
        return m;
    }();
    return the_model;
}

// Puts the model back to its starting state member by member. A new member needs a line here, or
// its value survives into the next session.
void host_model::reset()
{
    server_application = false;
    three_d.clear();
    input = input_state{};
    ui_language.Clear();
    toolbox = default_toolbox();
    neig_types.clear();
    edit_operation.reset();
    project = project_state{};
    calling_module = InvalidResModule;
    journal.clear();
    undo.clear();
    keep_in_memory_calls = 0;
    errors.clear();
    menus.clear();
    module_data.clear();
    module_data_store_answer = NoError;
    menu_handlers.clear();
    project_handler = {};
    project_event_mask = 0;
    new_element_handlers.clear();
    element_observer = {};
    selection_handler = {};
    merge_handler = {};
    old_format_handler = {};
    registered_commands.clear();
    command_handlers.clear();
    panels.clear();
    panel_registrations.clear();
    progress = progress_state{};
    addons.clear();
    command_calls.clear();
    for (auto& list : parameter_lists)
    {
        // The list keeps raw handles, so clearing it alone would leak their memory. BMKillHandle
        // takes the address of a handle, hence the local copy; the entries left dangling are
        // cleared right after the loop.
        GSHandle handle = list.first;
        BMKillHandle(&handle);
    }
    parameter_lists.clear();
    utility_answers.clear();
    resource_lookups.clear();
    preferences.reset();
    object_sets.clear();
    current_database = host_database_info{};
    current_database.type_id = HOST_DB_FLOOR_PLAN;
    // Copied after type_id is set, so both databases start out as the floor plan.
    front_window = current_database;
    // The elements are held outside this object and have to be reset by a call of their own.
    vqhost::elements().reset();
    view_settings_on = false;
    view_options = host_view_options{};
    view_options_index = 0;
    groups_suspended = false;
    print_log.clear();
    libraries.clear();
    library = library_model{};
    selected_library = 0;
    single_library = GS::UniString();
    request_answers.clear();
    requests.clear();
    attributes.clear();
    // Must follow the clear, so that a reset model starts with one layer rather than none.
    attributes.add_layer("Default Layer");
    stories.reset();
    groups.clear();
    current_tool = host_toolbox_item{};
    tool_settings_opened.clear();
    navigator.clear();
}

// Returns the first menu with this id. The pointer leads into menus, so do not keep it across
// changes to that list.
menu_record* host_model::find_menu(std::int16_t id)
{
    for (menu_record& menu : menus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}

menu_item* host_model::find_item(std::int16_t id, std::int32_t index)
{
    menu_record* menu = find_menu(id);
    // Item indexes are 1-based. The test for index < 1 comes before the cast, which would turn a
    // negative index into a huge unsigned one.
    if (menu == nullptr || index < 1 || static_cast<std::size_t>(index) > menu->items.size())
        return nullptr;
    return &menu->items[static_cast<std::size_t>(index) - 1];
}

// The path must match exactly, while the item may be a display name or a 1-based number. On
// failure id and index keep their values.
bool host_model::locate_item(const std::string& path, const std::string& item, std::int16_t& id,
                             std::int32_t& index) const
{
    // Fewer than nine digits means at most 99999999, which stoi can hold. A longer run of digits
    // is looked up as a name.
    const bool by_number = all_digits(item) && item.size() < 9;
    std::int32_t wanted = by_number ? std::stoi(item) : 0;
    for (const menu_record& menu : menus)
    {
        if (menu.path_text() != path)
            continue;
        for (std::size_t i = 0; i < menu.items.size(); ++i)
        {
            // The countdown runs on across menus that share the path: with menus of three and two
            // items, number 4 finds item 1 of the second. Number 0 drops to -1 at once and never
            // matches.
            const bool match = by_number ? --wanted == 0 : to_utf8(menu.items[i].display_name()) == item;
            if (match)
            {
                id = menu.id;
                index = static_cast<std::int32_t>(i + 1);
                return true;
            }
        }
    }
    return false;
}

void host_model::set_module_data(const GS::UniString& name, const module_data_entry& entry)
{
    // The key is the UTF-16 text of the name. Storing under a name already present replaces the
    // entry.
    module_data[name.ToU16()] = entry;
}

const module_data_entry* host_model::get_module_data(const GS::UniString& name) const
{
    const auto it = module_data.find(name.ToU16());
    // The pointer leads into the map and is good only while that entry stays there.
    return it == module_data.end() ? nullptr : &it->second;
}

std::vector<GS::UniString> host_model::list_module_data() const
{
    std::vector<GS::UniString> names;
    for (const auto& [name, entry] : module_data)
        names.emplace_back(name);
    return names;
}

void host_model::clear_module_data()
{
    module_data.clear();
}

// Appends a copy of each stored entry, so changes a handler makes to the table do not reach the
// model. The new handles belong to the table.
void host_model::fill_module_data_table(host_module_data_table& table) const
{
    for (const auto& [name, entry] : module_data)
    {
        host_module_data record{entry.version, entry.platform, 0, nullptr};
        record.data_handle =
            BMAllocateHandle(static_cast<std::int64_t>(entry.bytes.size()), ALLOCATE_CLEAR, 0);
        // A failed allocation still yields an entry, with a null handle, and an empty entry has
        // nothing to copy.
        if (record.data_handle != nullptr && !entry.bytes.empty())
            BNCopyMemory(*record.data_handle, entry.bytes.data(),
                         static_cast<std::int64_t>(entry.bytes.size()));
        table.entries.push_back({GS::UniString(name), record});
    }
}

// Drops the callbacks and registrations made by one module, so that the fire functions cannot call
// into it afterwards. Its stored module data stays.
void host_model::forget_module(GSResModule module)
{
    std::erase_if(menus, [&](const menu_record& m) { return m.module == module; });
    std::erase_if(menu_handlers, [&](const auto& h) { return h.second.module == module; });
    if (project_handler.module == module)
    {
        project_handler = {};
        // The mask belongs to the handler: fire_project_event tests it first, so a leftover mask
        // would let events through to an empty slot.
        project_event_mask = 0;
    }
    std::erase_if(new_element_handlers, [&](const auto& h) { return h.second.module == module; });
    if (element_observer.module == module)
        element_observer = {};
    if (selection_handler.module == module)
        selection_handler = {};
    if (merge_handler.module == module)
        merge_handler = {};
    if (old_format_handler.module == module)
        old_format_handler = {};
    std::erase_if(command_handlers, [&](const auto& h) { return h.second.module == module; });
    // The create callback's module decides for the whole panel, and the destroy callback goes with
    // it.
    std::erase_if(panels, [&](const auto& p) { return p.second.create.module == module; });
    std::erase_if(registered_commands, [&](const auto& r) { return r.module == module; });
    std::erase_if(panel_registrations, [&](const auto& r) { return r.module == module; });
}

namespace
{
// Calls an installed callback with the installer's module as the calling module. The callback is
// taken by value: it may install or remove callbacks while it runs.
template <typename Fn, typename... Args>
GSErrCode call_installed(host_model& m, const char* what, installed<Fn> cb, Args... args)
{
    // An empty slot is reported as an unknown id, so the callers need not check for a handler
    // themselves.
    if (cb.fn == nullptr)
        return HOST_ERR_BADID;
    calling_module_scope scope(cb.module);
    try
    {
        return cb.fn(args...);
    }
    catch (...)
    {
        // The add-on must never let an exception reach the host.
        m.errors.push_back(std::string("an exception left the add-on's ") + what);
        return HOST_ERR_GENERAL;
    }
}
} // namespace

// Separators and missing items give HOST_ERR_BADID, disabled items HOST_ERR_REFUSED, both before a
// handler is looked up. Otherwise the result is the handler's own.
GSErrCode host_model::fire_menu_command(std::int16_t menu_id, std::int32_t item_index)
{
    const menu_item* item = find_item(menu_id, item_index);
    if (item == nullptr || item->is_separator())
        return HOST_ERR_BADID;
    if ((item->flags & HOST_MENU_DISABLED) != 0)
        return HOST_ERR_REFUSED;
    const auto it = menu_handlers.find(menu_id);
    if (it == menu_handlers.end())
        return HOST_ERR_BADID;
    // Lives on this stack frame, so the handler may use the pointer only until it returns.
    const host_menu_params params{menu_id, 0, item_index, 0};
    return call_installed(*this, "menu handler", it->second, &params);
}

GSErrCode host_model::fire_menu_command(const std::string& path, const std::string& item)
{
    std::int16_t id = 0;
    std::int32_t index = 0;
    if (!locate_item(path, item, id, index))
        return HOST_ERR_BADID;
    return fire_menu_command(id, index);
}

GSErrCode host_model::fire_project_event(std::uint32_t event_id, std::int32_t parameter)
{
    // The event must share a bit with the installed mask: mask 6 lets 2 and 4 through but not 1.
    if ((project_event_mask & event_id) == 0)
        return HOST_ERR_BADID;
    return call_installed(*this, "project event handler", project_handler, event_id, parameter);
}

// A handler for the exact variation wins wherever it stands in the list. One registered with
// variation 0 takes the remaining variations of its type, so it is only remembered until the loop
// has seen them all.
GSErrCode host_model::fire_new_element(const host_element_notify& notify)
{
    const installed<host_element_event_fn>* fallback = nullptr;
    for (const auto& [tool, cb] : new_element_handlers)
    {
        if (tool.type_id != notify.head.type_id)
            continue;
        if (tool.variation == notify.head.variation_id)
            return call_installed(*this, "new element handler", cb, &notify);
        if (tool.variation == 0 && fallback == nullptr)
            fallback = &cb;
    }
    if (fallback == nullptr)
        return HOST_ERR_BADID;
    return call_installed(*this, "new element handler", *fallback, &notify);
}

GSErrCode host_model::fire_element_observer(const host_element_notify& notify)
{
    return call_installed(*this, "element observer", element_observer, &notify);
}

GSErrCode host_model::fire_selection_change(const host_neig& selected)
{
    return call_installed(*this, "selection change handler", selection_handler, &selected);
}

GSErrCode host_model::fire_module_data_merge(std::int32_t mode, const GS::UniString& name,
                                             const host_module_data* existing,
                                             const host_module_data* to_merge, host_module_data* destination)
{
    return call_installed(*this, "module data merge handler", merge_handler, mode, &name, existing, to_merge,
                          destination);
}

GSErrCode host_model::fire_save_old_format(std::uint32_t file_type, host_module_data_table* table)
{
    return call_installed(*this, "save in older format handler", old_format_handler, file_type, table);
}

GSErrCode host_model::fire_module_command(std::uint32_t command_id, std::int32_t version, GSHandle params,
                                          GSHandle* result, bool silent)
{
    // Id and version must both match; there is no fallback to another version of the command.
    const auto it = command_handlers.find(command_key{command_id, version});
    if (it == command_handlers.end())
        return HOST_ERR_BADID;
    return call_installed(*this, "module command handler", it->second, params, result, silent);
}

GSErrCode host_model::fire_panel_create(std::int32_t ref_con, void* tab_control, void* data, void** page)
{
    const auto it = panels.find(ref_con);
    if (it == panels.end())
        return HOST_ERR_BADID;
    return call_installed(*this, "settings panel create handler", it->second.create, ref_con, tab_control,
                          data, page);
}

// Runs the callback but leaves the panel in the list, so it can be created again.
GSErrCode host_model::fire_panel_destroy(std::int32_t ref_con, void* arg)
{
    const auto it = panels.find(ref_con);
    if (it == panels.end())
        return HOST_ERR_BADID;
    return call_installed(*this, "settings panel destroy handler", it->second.destroy, ref_con, arg);
}
} // namespace vqhost
