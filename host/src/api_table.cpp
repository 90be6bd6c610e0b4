// The host's table of interface functions, answered from the in-memory model (host/project.h).
#include <algorithm>
#include <cstdio>
#include <string>

#include "GS/memory.h"
#include "GS/resources.h"
#include "IO/sandbox.h"
#include "api_attributes.h"
#include "api_drawings.h"
#include "api_elements.h"
#include "api_geometry.h"
#include "api_labels.h"
#include "api_library.h"
#include "api_lines.h"
#include "api_navigator.h"
#include "api_services.h"
#include "host/api_dialogs.h"
#include "host/api_teamwork.h"
#include "host/elements.h"
#include "host/project.h"

namespace
{
using vqhost::model;

// The callers journal a call even when they go on to refuse it, so the journal shows attempts and
// not only successes.
void note(const std::string& line)
{
    model().journal.push_back(line);
}

std::string mask_text(std::uint32_t mask)
{
    // The text takes ten characters and a terminating zero; a mask of 5 gives 0x00000005.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", mask);
    return text;
}

// ---- registration and keeping the add-on loaded

GSErrCode registration_call_a(std::int32_t value)
{
    note("registration_call_a " + std::to_string(value));
    return NoError;
}

GSErrCode registration_call_b()
{
    note("registration_call_b");
    return NoError;
}

// The argument is ignored: calls are counted whether they pass true or false.
GSErrCode keep_in_memory(bool)
{
    ++model().keep_in_memory_calls;
    return NoError;
}

// True when one of the item's control codes (the parts after each '^') is `code`.
bool has_control_code(const std::u16string& text, const std::u16string& code)
{
    std::size_t pos = text.find(u'^');
    while (pos != std::u16string::npos)
    {
        const std::size_t next = text.find(u'^', pos + 1);
        // The whole part between two '^' must match. "Text^M^5" has the parts "M" and "5", so "M"
        // is found, while in "Text^Mx" it is not. Text before the first '^' is never compared.
        if (text.compare(pos + 1, next == std::u16string::npos ? std::u16string::npos : next - pos - 1,
                         code) == 0)
            return true;
        pos = next;
    }
    return false;
}

// Always returns at least one name: "A/B" gives "A" and "B", an empty path gives one empty name,
// and a trailing slash adds an empty name at the end.
std::vector<std::string> split_path(const std::string& path)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return names;
        start = slash + 1;
    }
}

// The menu's texts come from the resources of the add-on that registers it, not from the active module.
GSErrCode menu_register(std::int16_t string_list_id, std::int16_t prompt_id, std::int32_t position_code,
                        std::int32_t flags)
{
    vqhost::host_model& m = model();
    note("menu_register " + std::to_string(string_list_id) + " " + std::to_string(prompt_id) + " " +
         std::to_string(position_code) + " " + std::to_string(flags));
    // A string list can be registered as a menu only once; the id is what menu_handler_install
    // later looks up.
    if (m.find_menu(string_list_id) != nullptr)
        return HOST_ERR_GENERAL;
    const GSResModule module = m.calling_module;
    const std::int32_t count = RSGetStringListCount(string_list_id, module);
    if (count < 0)
        return HOST_ERR_BADID;
    std::vector<std::u16string> texts;
    // String indices in the resource start at 1, while `texts` starts at 0. One unreadable string
    // refuses the whole menu.
    for (std::int32_t i = 1; i <= count; ++i)
    {
        std::u16string text;
        if (!RSGetIndUniString(text, string_list_id, static_cast<std::int16_t>(i), module))
            return HOST_ERR_BADID;
        texts.push_back(text);
    }
    vqhost::menu_record menu;
    menu.id = string_list_id;
    menu.position_code = position_code;
    menu.module = module;
    std::size_t first_item = 0;
    // With position code 0 the first two strings name the menu's path and only the rest are items:
    // four strings give a two-part path and two items. With any other code the path comes from the
    // code and every string is an item.
    if (position_code == 0)
    {
        if (texts.size() < 2)
            return HOST_ERR_BADPARS; // no menu path
        menu.path = {vqhost::to_utf8(GS::UniString(texts[0])), vqhost::to_utf8(GS::UniString(texts[1]))};
        first_item = 2;
    }
    else
        menu.path = split_path(vqhost::menu_path_for_position(position_code));
    for (std::size_t i = first_item; i < texts.size(); ++i)
    {
        vqhost::menu_item item;
        item.text = GS::UniString(texts[i]);
        // Only the flag is derived here; the stored text keeps its control codes.
        if (has_control_code(texts[i], u"M"))
            item.flags |= HOST_MENU_CHECKED;
        menu.items.push_back(item);
    }
    // Stored as the last step, so a registration that fails on the way leaves no partly built menu
    // in the model.
    m.menus.push_back(menu);
    return NoError;
}

GSErrCode menu_handler_install(std::int16_t string_list_id, host_menu_handler_fn handler)
{
    vqhost::host_model& m = model();
    note("menu_handler_install " + std::to_string(string_list_id));
    if (handler == nullptr)
        return HOST_ERR_BADPARS;
    if (m.find_menu(string_list_id) == nullptr)
        return HOST_ERR_BADID; // only registered menus get a handler
    // The module is kept beside the handler, taken from the add-on making this call. Installing
    // again for the same id replaces the earlier handler.
    m.menu_handlers[string_list_id] = {handler, m.calling_module};
    return NoError;
}

GSErrCode command_register(std::uint32_t command_id, std::int32_t version)
{
    vqhost::host_model& m = model();
    note("command_register " + vqhost::fourcc_text(command_id) + " " + std::to_string(version));
    // Id and version together form the key, so the same id may be registered again under another
    // version, but an equal pair is refused.
    for (const auto& r : m.registered_commands)
        if (r.key == vqhost::host_model::command_key{command_id, version})
            return HOST_ERR_GENERAL;
    m.registered_commands.push_back({{command_id, version}, m.calling_module});
    return NoError;
}

GSErrCode command_handler_install(std::uint32_t command_id, std::int32_t version,
                                  host_module_command_fn handler)
{
    vqhost::host_model& m = model();
    note("command_handler_install " + vqhost::fourcc_text(command_id) + " " + std::to_string(version));
    if (handler == nullptr)
        return HOST_ERR_BADPARS;
    // The key must equal the registered pair in both parts; a handler for version 2 is refused
    // when only version 1 was registered.
    const vqhost::host_model::command_key key{command_id, version};
    bool registered = false;
    for (const auto& r : m.registered_commands)
        registered = registered || r.key == key;
    if (!registered)
        return HOST_ERR_BADID; // a command is declared in RegisterInterface before it gets a handler
    // A second installation for the same key replaces the first.
    m.command_handlers[key] = {handler, m.calling_module};
    return NoError;
}

// Appends a record on every call, without comparing it to earlier ones, so registering the same
// panel twice leaves two records. The variation is journalled as four characters, the other values
// as numbers.
GSErrCode settings_panel_register(std::int32_t ref_con, std::int32_t type_id, std::int32_t variation,
                                  std::int16_t icon_id, std::int16_t name_id, std::int16_t page_id,
                                  std::int32_t value_a, std::int32_t value_b)
{
    vqhost::host_model& m = model();
    note("settings_panel_register " + std::to_string(ref_con) + " " + std::to_string(type_id) + " " +
         vqhost::fourcc_text(static_cast<std::uint32_t>(variation)) + " " + std::to_string(icon_id) + " " +
         std::to_string(name_id) + " " + std::to_string(page_id) + " " + std::to_string(value_a) + " " +
         std::to_string(value_b));
    m.panel_registrations.push_back(
        {ref_con, type_id, variation, icon_id, name_id, page_id, value_a, value_b, m.calling_module});
    return NoError;
}

GSErrCode panel_handler_install(std::int32_t ref_con, host_panel_create_fn create,
                                host_panel_destroy_fn destroy)
{
    vqhost::host_model& m = model();
    note("panel_handler_install " + std::to_string(ref_con));
    // The two functions are accepted only as a pair, so a stored panel has both a create and a
    // destroy function.
    if (create == nullptr || destroy == nullptr)
        return HOST_ERR_BADPARS;
    // Both functions carry the installing add-on's module. Installing again for the same ref_con
    // replaces the pair, and no earlier settings_panel_register is required.
    m.panels[ref_con] = {{create, m.calling_module}, {destroy, m.calling_module}};
    return NoError;
}

// ---- notifications (a null handler removes the installed one)

// The handler with the module of the add-on installing it; nothing at all for a null handler.
template <typename Fn> vqhost::installed<Fn> installing(Fn handler)
{
    // A null handler is paired with InvalidResModule, so a removed handler does not keep the
    // module of the add-on that removed it.
    return {handler, handler != nullptr ? model().calling_module : InvalidResModule};
}

GSErrCode notify_new_element_install(const host_toolbox_item* tool, host_element_event_fn handler)
{
    vqhost::host_model& m = model();
    // Checked before the journal line is built, because that line reads the tool's type and
    // variation.
    if (tool == nullptr)
    {
        note("notify_new_element_install");
        return HOST_ERR_BADPARS;
    }
    note("notify_new_element_install " + std::to_string(tool->type_id) + " " +
         vqhost::fourcc_text(static_cast<std::uint32_t>(tool->variation)));
    auto& handlers = m.new_element_handlers;
    // Removing any entry for the same type and variation first keeps at most one handler per tool.
    // A null handler then stops here, which makes it a plain removal; an entry with a different
    // variation is left alone.
    std::erase_if(handlers, [&](const auto& h)
                  { return h.first.type_id == tool->type_id && h.first.variation == tool->variation; });
    if (handler != nullptr)
        handlers.push_back({*tool, {handler, m.calling_module}});
    return NoError;
}

GSErrCode notify_element_observer_install(host_element_event_fn handler)
{
    note("notify_element_observer_install");
    model().element_observer = installing(handler);
    return NoError;
}

GSErrCode notify_project_event_install(std::uint32_t event_mask, host_project_event_fn handler)
{
    vqhost::host_model& m = model();
    note("notify_project_event_install " + mask_text(event_mask));
    m.project_handler = installing(handler);
    // The mask is cleared together with the handler, whatever mask the caller passed, so a removal
    // leaves no events selected.
    m.project_event_mask = handler ? event_mask : 0;
    return NoError;
}

GSErrCode notify_selection_change_install(host_selection_fn handler)
{
    note("notify_selection_change_install");
    model().selection_handler = installing(handler);
    return NoError;
}

GSErrCode notify_get_transformation(host_edit_operation* operation)
{
    if (operation == nullptr)
        return HOST_ERR_BADPARS;
    // The operation is available only while the model holds one; otherwise the caller's structure
    // is left untouched.
    if (!model().edit_operation)
        return HOST_ERR_GENERAL; // no edit operation in progress
    *operation = *model().edit_operation;
    return NoError;
}

GSErrCode module_data_merge_handler_install(host_merge_fn handler)
{
    note("module_data_merge_handler_install");
    model().merge_handler = installing(handler);
    return NoError;
}

GSErrCode module_data_old_format_handler_install(host_save_old_format_fn handler)
{
    note("module_data_old_format_handler_install");
    model().old_format_handler = installing(handler);
    return NoError;
}

// ---- requests by selector

GSErrCode environment_request(std::uint32_t selector, void* par1, void* par2)
{
    vqhost::host_model& m = model();
    // The order of the tests decides who answers. A scripted answer comes before everything else,
    // then the view, attribute and navigator services get their selectors, and only what they
    // decline reaches the selectors handled below. A selector nobody claims ends in
    // HOST_ERR_BADID.
    GSErrCode scripted = NoError;
    if (vqhost::services::intercept(selector, scripted))
        return scripted;
    if (vqhost::services::is_view_selector(selector))
        return vqhost::services::view_request(selector, par1, par2);
    if (vqhost::attribute_services::is_environment_selector(selector))
        return vqhost::attribute_services::environment_request(selector, par1, par2);
    if (vqhost::navigator_views::is_selector(selector))
        return vqhost::navigator_views::request(selector, par1, par2);
    if (selector == host_fourcc("GTBI"))
    {
        auto* count = static_cast<std::int32_t*>(par1);
        auto* handle = static_cast<GSHandle*>(par2);
        // Both results are required, and they are written only after the allocation succeeded, so
        // a failing call leaves the caller's variables as they were.
        if (count == nullptr || handle == nullptr)
            return HOST_ERR_BADPARS;
        const std::int64_t size = static_cast<std::int64_t>(m.toolbox.size() * sizeof(host_toolbox_item));
        GSHandle tools = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
        if (tools == nullptr)
            return HOST_ERR_MEMFULL;
        // An empty toolbox still answers with a handle and a count of 0; only the copy is skipped.
        if (size > 0)
            BNCopyMemory(*tools, m.toolbox.data(), size);
        *count = static_cast<std::int32_t>(m.toolbox.size());
        *handle = tools;
        return NoError;
    }
    if (selector == host_fourcc("PROJ"))
    {
        auto* info = static_cast<host_project_info*>(par1);
        if (info == nullptr)
            return HOST_ERR_BADPARS;
        if (!m.project.open)
            return HOST_ERR_NOPLAN;
        *info = host_project_info{};
        info->untitled = m.project.untitled ? 1 : 0;
        info->teamwork = m.project.teamwork ? 1 : 0;
        // The user id and the teamwork location are filled in for teamwork projects only, and an
        // untitled project has no file location, so callers must be ready for 0 and null here.
        info->user_id = m.project.teamwork ? m.project.user_id : 0;
        info->file_location = m.project.untitled ? nullptr : m.project.path.ToUStr();
        info->teamwork_location = m.project.teamwork ? m.project.teamwork_path.ToUStr() : nullptr;
        return NoError;
    }
    if (selector == host_fourcc("SHAR"))
    {
        auto* count = static_cast<std::int32_t*>(par1);
        auto* handle = static_cast<GSHandle*>(par2);
        if (count == nullptr || handle == nullptr)
            return HOST_ERR_BADPARS;
        // A closed project and one without teamwork give the same answer, unlike 'PROJ', which
        // reports a closed project as HOST_ERR_NOPLAN.
        if (!m.project.open || !m.project.teamwork)
            return HOST_ERR_NOTSUPPORTED;
        const auto& users = m.project.users;
        GSHandle records = BMAllocateHandle(
            static_cast<std::int64_t>(users.size() * sizeof(host_user_record)), ALLOCATE_CLEAR, 0);
        if (records == nullptr)
            return HOST_ERR_MEMFULL;
        auto* out = reinterpret_cast<host_user_record*>(*records);
        for (std::size_t i = 0; i < users.size(); ++i)
        {
            // Texts longer than a record holds are cut, always leaving the terminating zero.
            const std::u16string login = users[i].login.ToU16().substr(0, 255);
            const std::u16string name = users[i].name.ToU16().substr(0, 255);
            // std::copy writes no terminating zero; the cleared handle already provides it after
            // at most 255 characters.
            std::copy(login.begin(), login.end(), out[i].login);
            std::copy(name.begin(), name.end(), out[i].name);
            out[i].user_id = users[i].id;
            out[i].flag = users[i].flag ? 1 : 0;
        }
        *count = static_cast<std::int32_t>(users.size());
        *handle = records;
        return NoError;
    }
    if (selector == host_fourcc("ULNG"))
    {
        auto* text = static_cast<GS::UniString*>(par1);
        if (text == nullptr)
            return HOST_ERR_BADPARS;
        *text = m.ui_language;
        return NoError;
    }
    return HOST_ERR_BADID;
}

GSErrCode interface_request(std::uint32_t selector, void* par1, void* par2)
{
    // As in environment_request, a scripted answer wins over the real one, and the service groups
    // are asked before the menu item selectors below.
    GSErrCode scripted = NoError;
    if (vqhost::services::intercept(selector, scripted))
        return scripted;
    if (vqhost::services::is_progress_selector(selector))
        return vqhost::services::progress_request(selector, par1, par2);
    if (vqhost::label_services::is_tool_selector(selector)) // labels: tools and their settings
        return vqhost::label_services::tool_request(selector, par1, par2);
    if (selector == host_fourcc("SUCC")) // dialogs: attribute pickers
        return vqhost::services::set_user_control(par1);
    // The four menu item selectors differ in what par2 points to: a 32-bit integer for the flags,
    // a GS::UniString for the text. Passing the wrong kind is not detectable here, since both
    // arrive as void*.
    const bool flags = selector == host_fourcc("GMIF") || selector == host_fourcc("SMIF");
    const bool text = selector == host_fourcc("GMIT") || selector == host_fourcc("SMIT");
    if (!flags && !text)
        return HOST_ERR_BADID;
    const auto* ref = static_cast<const host_menu_item_ref*>(par1);
    if (ref == nullptr || par2 == nullptr)
        return HOST_ERR_BADPARS;
    // The item comes from the menus stored by menu_register, so a menu that was never registered
    // gives HOST_ERR_BADID. The pointer refers to the model's own item, which is why the setters
    // below take effect directly.
    vqhost::menu_item* item = model().find_item(ref->menu_res_id, ref->item_index);
    if (item == nullptr)
        return HOST_ERR_BADID;
    // The final else can only be 'SMIT', because other selectors were turned away above.
    if (selector == host_fourcc("GMIF"))
        *static_cast<std::int32_t*>(par2) = item->flags;
    else if (selector == host_fourcc("SMIF"))
        item->flags = *static_cast<const std::int32_t*>(par2);
    else if (selector == host_fourcc("GMIT"))
        *static_cast<GS::UniString*>(par2) = item->text;
    else
        item->text = *static_cast<const GS::UniString*>(par2);
    return NoError;
}

GSErrCode utility_request(std::uint32_t selector, void* par1, void* par2)
{
    // This function asks for no scripted answer through intercept; the only scripting here is the
    // table of neighbour types used for 'NTOE'.
    if (vqhost::services::is_parameter_list_selector(selector))
        return vqhost::services::parameter_list_request(selector, par1, par2);
    if (selector == host_fourcc("CPIC")) // dialogs: pictures
        return vqhost::services::convert_picture(par1, par2);
    if (vqhost::element_api::is_parameter_selector(selector))
        return vqhost::element_api::parameter_request(selector, par1, par2);
    // 'NTOC' has two handlers. Line points must be tested first, because the next test takes every
    // remaining 'NTOC' regardless of what par1 holds.
    if (selector == host_fourcc("NTOC") && vqhost::line_api::is_line_point(par1))
        return vqhost::line_api::line_point(par1, par2);
    if (selector == host_fourcc("NTOC"))
        return vqhost::drawing_api::neig_to_coordinate(par1, par2);
    if (vqhost::label_services::is_reference_selector(selector)) // labels: older element references
        return vqhost::label_services::reference_request(par1);
    // From here on the selector is 'NTOE', which turns a neighbour id into an element type.
    if (selector != host_fourcc("NTOE"))
        return HOST_ERR_BADID;
    const auto* neig = static_cast<const host_neig*>(par1);
    auto* type_id = static_cast<std::int32_t*>(par2);
    if (neig == nullptr || type_id == nullptr)
        return HOST_ERR_BADPARS;
    // A scripted answer first, then the host's own table of neighbour ids.
    const auto it = model().neig_types.find(neig->neig_id);
    // An entry in neig_types wins even when it holds 0, so scripting 0 for an id makes the request
    // fail with HOST_ERR_BADID although the built-in table may know it.
    const std::int32_t type =
        it != model().neig_types.end() ? it->second : vqhost::element_type_of_neig(neig->neig_id);
    if (type == 0)
        return HOST_ERR_BADID;
    *type_id = type;
    return NoError;
}

// ---- resources: the active module's string lists

GSErrCode look_up_string(bool converted, char* buffer, std::int16_t id, std::int16_t index,
                         std::int32_t flags)
{
    // The buffer must have room for 256 bytes, the limit passed to RSGetIndString, as no size
    // comes with the call. Only the two listed flag values are accepted.
    if (buffer == nullptr || (flags != HOST_STRING_LOCALISED && flags != HOST_STRING_FIXED))
        return HOST_ERR_BADPARS;
    const bool found = RSGetIndString(buffer, 256, id, index, RSGetActiveModule());
    // Failed look-ups are recorded as well, with `found` false; calls refused for their arguments
    // are not.
    model().resource_lookups.push_back({converted, id, index, flags, found});
    return found ? NoError : HOST_ERR_BADID;
}

// Shares its look-up with resource_get_string_converted; the two differ only in the `converted`
// value recorded in the log.
GSErrCode resource_get_string(char* buffer, std::int16_t id, std::int16_t index, std::int32_t flags)
{
    return look_up_string(false, buffer, id, index, flags);
}

GSErrCode resource_get_string_converted(char* buffer, std::int16_t id, std::int16_t index, std::int32_t flags)
{
    return look_up_string(true, buffer, id, index, flags);
}

// ---- undoable operations

GSErrCode undo_begin(const GS::UniString* title)
{
    if (title == nullptr)
        return HOST_ERR_BADPARS;
    std::vector<vqhost::undo_record>& undo = model().undo;
    // Only the last record can be open, since a new one is added only once that is closed.
    // Beginning A and then B puts B in A's nested list with open_nested 1; the first undo_end
    // brings it back to 0, the second closes A.
    if (!undo.empty() && !undo.back().closed)
    {
        // Within an open step: part of that step, undone with it.
        undo.back().nested.push_back(*title);
        ++undo.back().open_nested;
        return NoError;
    }
    // Starts open, with no nested titles and a nested count of 0.
    undo.push_back({*title, false, {}, 0});
    return NoError;
}

GSErrCode undo_end()
{
    std::vector<vqhost::undo_record>& undo = model().undo;
    if (undo.empty() || undo.back().closed)
        return HOST_ERR_GENERAL;
    // Ends the innermost step first. The nested titles stay in the record; only the count of those
    // still open goes down.
    if (undo.back().open_nested > 0)
        --undo.back().open_nested;
    else
        undo.back().closed = true;
    return NoError;
}

// ---- module data

GSErrCode module_data_get_info(host_module_data* record, const GS::UniString* name)
{
    if (record == nullptr || name == nullptr)
        return HOST_ERR_BADPARS;
    const vqhost::module_data_entry* entry = model().get_module_data(*name);
    if (entry == nullptr)
        return HOST_ERR_BADNAME;
    record->data_version = entry->version;
    record->platform = entry->platform;
    return NoError;
}

GSErrCode module_data_get(host_module_data* record, const GS::UniString* name)
{
    if (record == nullptr || name == nullptr)
        return HOST_ERR_BADPARS;
    const vqhost::module_data_entry* entry = model().get_module_data(*name);
    if (entry == nullptr)
        return HOST_ERR_BADNAME;
    const auto size = static_cast<std::int64_t>(entry->bytes.size());
    // A handle already in the record is resized and reused, so data_handle must be null or a valid
    // handle on entry, never an uninitialised value.
    GSHandle handle = record->data_handle != nullptr ? BMReallocHandle(record->data_handle, size, 0, 0)
                                                     : BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    // The record is changed only after this check, so when memory runs out its fields keep their
    // earlier values.
    if (handle == nullptr)
        return HOST_ERR_MEMFULL;
    if (size > 0)
        BNCopyMemory(*handle, entry->bytes.data(), size);
    record->data_handle = handle;
    record->data_version = entry->version;
    record->platform = entry->platform;
    return NoError;
}

GSErrCode module_data_store(const host_module_data* record, const GS::UniString* name)
{
    if (record == nullptr || name == nullptr)
        return HOST_ERR_BADPARS;
    // A scripted failure returns before anything is stored, so an existing entry under the same
    // name survives unchanged.
    if (model().module_data_store_answer != NoError)
        return model().module_data_store_answer;
    vqhost::module_data_entry entry;
    entry.version = record->data_version;
    entry.platform = record->platform;
    // The bytes are copied into the entry, so the caller's handle is not tied to it afterwards. A
    // null or empty handle is accepted and stores an entry with version and platform but no bytes.
    if (record->data_handle != nullptr)
    {
        const std::int64_t size = BMGetHandleSize(record->data_handle);
        if (size > 0)
            entry.bytes.assign(*record->data_handle, static_cast<std::size_t>(size));
    }
    model().set_module_data(*name, entry);
    return NoError;
}

// ---- add-on preferences

GSErrCode preferences_get(std::int32_t* version, std::int32_t* size, void* buffer, GSPlatformSign* platform)
{
    if (version == nullptr || size == nullptr || (buffer != nullptr && *size < 0))
        return HOST_ERR_BADPARS;
    const std::optional<vqhost::module_data_entry>& stored = model().preferences;
    // Without stored preferences the version and the size are both 0 and the call still succeeds,
    // so callers recognise a first run by these values and not by an error.
    const std::int32_t stored_size = stored ? static_cast<std::int32_t>(stored->bytes.size()) : 0;
    *version = stored ? stored->version : 0;
    if (buffer == nullptr)
    {
        *size = stored_size;
        return NoError;
    }
    // A smaller buffer gets the beginning of the data: with 10 bytes stored and a capacity of 4, 4
    // bytes are copied and *size stays 4. A larger one is filled only up to the stored size.
    const std::int32_t copied = std::min(*size, stored_size);
    if (copied > 0)
        BNCopyMemory(buffer, stored->bytes.data(), copied);
    *size = copied;
    // The platform is optional and is set only when a buffer was given, not by the size query.
    // Without stored preferences it is the sign of the running platform.
    if (platform != nullptr)
        *platform = stored ? stored->platform : GS_ACT_PLATFORM_SIGN;
    return NoError;
}

GSErrCode preferences_set(std::int32_t version, std::int32_t size, const void* buffer)
{
    // A null buffer is allowed only with size 0.
    if (size < 0 || (buffer == nullptr && size > 0))
        return HOST_ERR_BADPARS;
    vqhost::module_data_entry entry;
    entry.version = version;
    entry.platform = GS_ACT_PLATFORM_SIGN;
    if (size > 0)
        entry.bytes.assign(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    // Replaces the earlier preferences as a whole. Size 0 does not remove them: it stores a record
    // without bytes, whose version preferences_get still returns.
    model().preferences = entry;
    return NoError;
}

// Stands in the table where the host offers no answer. Its address fits only entries taking four
// pointers, so an entry given real parameters needs a function of its own.
GSErrCode not_supported(void*, void*, void*, void*)
{
    return HOST_ERR_NOTSUPPORTED;
}

host_function_table make_table()
{
    // Value-initialised, so an entry that nothing sets stays null instead of holding a random
    // address.
    host_function_table t{};
    // Size and version describe the table to its users; the size follows the structure when
    // entries are added, the version has to be changed by hand.
    t.size = sizeof(host_function_table);
    t.version = 1;
    t.host_registration_call_a = &registration_call_a;
    t.host_registration_call_b = &registration_call_b;
    t.host_keep_in_memory = &keep_in_memory;
    t.host_menu_register = &menu_register;
    t.host_menu_handler_install = &menu_handler_install;
    t.host_command_register = &command_register;
    t.host_command_handler_install = &command_handler_install;
    t.host_settings_panel_register = &settings_panel_register;
    t.host_panel_handler_install = &panel_handler_install;
    t.host_notify_new_element_install = &notify_new_element_install;
    t.host_notify_element_observer_install = &notify_element_observer_install;
    t.host_notify_project_event_install = &notify_project_event_install;
    t.host_notify_selection_change_install = &notify_selection_change_install;
    t.host_notify_get_transformation = &notify_get_transformation;
    t.host_module_data_merge_handler_install = &module_data_merge_handler_install;
    t.host_module_data_old_format_handler_install = &module_data_old_format_handler_install;
    t.host_environment_request = &environment_request;
    t.host_interface_request = &interface_request;
    t.host_utility_request = &utility_request;
    t.host_resource_get_string = &resource_get_string;
    t.host_resource_get_string_converted = &resource_get_string_converted;
    t.host_undo_begin = &undo_begin;
    t.host_undo_end = &undo_end;
    t.host_module_data_get_info = &module_data_get_info;
    t.host_module_data_get = &module_data_get;
    t.host_module_data_store = &module_data_store;
    t.host_addon_command_test = &vqhost::services::command_test;
    t.host_addon_command_call = &vqhost::services::command_call;
    t.host_addon_command_call_later = &vqhost::services::command_call_later;
    t.host_automation_change_window = &not_supported;
    t.host_automation_request = &vqhost::services::automation_request;
    t.host_database_change_current = &not_supported;
    t.host_database_delete = &not_supported;
    t.host_database_get_current = &not_supported;
    t.host_database_get_drawing_link = &not_supported;
    t.host_database_get_front_window = &not_supported;
    t.host_database_get_info = &not_supported;
    t.host_database_new = &not_supported;
    t.host_database_request = &vqhost::services::database_request;
    t.host_element_tool = &vqhost::services::element_tool;
    t.host_environment_change_layer_combination = &not_supported;
    t.host_environment_change_story = &not_supported;
    t.host_environment_get_layer_combination = &not_supported;
    t.host_environment_get_libraries = &vqhost::services::environment_get_libraries;
    t.host_environment_get_stories = &not_supported;
    t.host_get_own_location = &vqhost::get_own_location;
    t.host_interface_place_object = &vqhost::library_api::place_object;
    // This entry refuses, but set_user_control is still reachable through interface_request with
    // 'SUCC'.
    t.host_interface_set_user_control_callback = &not_supported;
    t.host_libpart_build_param_section = &vqhost::library_api::build_param_section;
    t.host_libpart_get = &vqhost::library_api::get;
    t.host_libpart_get_count = &vqhost::library_api::get_count;
    t.host_libpart_get_details = &vqhost::library_api::get_details;
    t.host_libpart_get_params = &vqhost::library_api::get_params;
    t.host_libpart_get_section = &vqhost::library_api::get_section;
    t.host_libpart_get_section_list = &vqhost::library_api::get_section_list;
    t.host_libpart_search = &vqhost::library_api::search;
    t.host_libpart_update_section = &vqhost::library_api::update_section;
    t.host_memo_dispose_handle_array = &vqhost::library_api::dispose_handle_array;
    t.host_notify_get_parent_element = &vqhost::label_services::get_parent_element;
    t.host_preferences_get = &preferences_get;
    t.host_preferences_set = &preferences_set;
    t.host_teamwork_has_connection = &vqhost::services::teamwork_has_connection;
    t.host_teamwork_has_create_right = &vqhost::services::teamwork_has_create_right;
    t.host_teamwork_has_modify_right = &vqhost::services::teamwork_has_modify_right;
    t.host_teamwork_is_online = &vqhost::services::teamwork_is_online;
    t.host_teamwork_get_object_set_status = &vqhost::services::teamwork_get_object_set_status;
    t.host_teamwork_reserve_object_set = &vqhost::services::teamwork_reserve_object_set;
    t.host_teamwork_release_object_set = &vqhost::services::teamwork_release_object_set;
    // Refused as a direct entry, while utility_request still converts pictures under 'CPIC'. The
    // two neighbour entries below are likewise served there under 'NTOC' and 'NTOE'.
    t.host_utility_convert_picture = &not_supported;
    t.host_utility_libpart_compare = &vqhost::library_api::compare;
    t.host_utility_libpart_is_subtype = &vqhost::library_api::is_subtype;
    t.host_utility_neig_to_coordinate = &not_supported;
    t.host_utility_neig_to_element_type = &not_supported;
    // These three receive the table by reference and run after the assignments above, so an entry
    // set in both places keeps the value written here.
    vqhost::bind_geometry_services(t);
    vqhost::element_api::bind(t);
    vqhost::attribute_services::bind(t);
    return t;
}
} // namespace

const host_function_table* vqhost_function_table()
{
    // Built on the first call and then kept for the life of the program, so callers may hold on to
    // the pointer and always get the same one. C++ guarantees that the initialisation runs once
    // even when threads call this together.
    static const host_function_table table = make_table();
    return &table;
}
