// The add-on's face towards the host: the binding, the four entry calls, the guarded callbacks and
// the export through which the GDL extension's requests arrive.
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/entry/addon_resources.h"
#include "addon/entry/addon_tasks.h"
#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_object_manager.h"
#include "addon/ui/settings_panel.h"
#include "framework/app/addon_application.h"
#include "framework/core/callback_guard.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/own_resources.h"
#include "framework/core/string_utils.h"
#include "framework/io/language_file.h"

// Connects the add-on to the host through two tables of function pointers: one is filled with the
// four entry calls, the other is checked and bound as the host's own functions. The entry calls
// share the language offset, the panel slots and the preference buffer; Initialize fills the slots
// and the buffer, FreeData empties them. In between, the host's callbacks pass through an
// exception barrier to the application object, the notes holder or a settings panel. GDL requests
// take a path of their own, with a fresh handler for each one.
#define VQ_EXPORT extern "C" __attribute__((visibility("default")))

using namespace Archi_frame;

namespace
{
constexpr std::uint32_t command_gtnt = 0x47544E54; // 'GTNT'
constexpr std::int32_t command_version = 2;
constexpr std::uint32_t project_event_mask = 0x0069006C; // with 0x80000: a window came to the front
constexpr std::uint32_t addon_identifier = 0xC281668B;
// The preference buffer: byte 0 tells whether the block was loaded, bytes 2..33 hold the 32-byte
// block (aligned for its 16-bit values).
constexpr std::size_t preference_buffer_size = 34;

// Owned here and indexed by reference number minus one; a null slot means there is no such panel.
settings_panel* panels[3] = {nullptr, nullptr, nullptr};
// Owned here, while the tasks created in Initialize receive the bare pointer, so it has to outlive
// them.
std::uint8_t* addon_preferences = nullptr;

std::u16string get_ui_language()
{
    // Without a language file the name is empty, which choose_language treats like every language
    // but German: offset 0.
    language_file* file = the_application().get_language_file();
    return file != nullptr ? file->get_ui_language() : std::u16string();
}

void choose_language()
{
    // Set back first, so that a repeated call under another language does not keep the 100 of an
    // earlier one.
    language_offset = 0;
    if (to_narrow(get_ui_language()) == "German")
        language_offset = 100;
}

std::int16_t offset_id(std::int32_t id)
{
    // Resource ids of the German set lie 100 above the base set: 32401 stays 32401 or becomes
    // 32501. Both fit a signed 16-bit id, whose largest value is 32767.
    return static_cast<std::int16_t>(id + language_offset);
}

// The steps every guarded callback shares: keep the add-on loaded, then run the call behind the
// exception barrier; a failure is reported to the user and the host gets `failure`.
template <typename Body> GSErrCode guarded(Body body)
{
    host().host_keep_in_memory(true);
    // The inner lambda fixes the result type to int, so bodies may return anything that converts
    // to it.
    return guarded_call([&]() -> int { return body(); }, 0);
}

GSErrCode menu_command_handler(const host_menu_params* params)
{
    return guarded([&] { return the_application().dispatch_menu_command(params); });
}

GSErrCode project_event_handler(std::uint32_t event_id, std::int32_t parameter)
{
    return guarded([&] { return the_application().dispatch_project_event(event_id, parameter); });
}

GSErrCode element_event_handler(const host_element_notify* notify)
{
    return guarded([&] { return the_application().dispatch_element_event(notify); });
}

GSErrCode selection_change_handler(const host_neig* selected)
{
    return guarded([&] { return the_application().dispatch_selection_change(selected); });
}

GSErrCode save_old_format_handler(std::uint32_t file_type, host_module_data_table* table)
{
    // The result of the barrier is dropped on purpose of the signature: the host gets 0 whether or
    // not the notes could be written.
    guarded(
        [&]
        {
            the_notes().write_for_old_format(file_type, table);
            return 0;
        });
    return 0;
}

GSErrCode module_data_merge_handler(std::int32_t mode, const GS::UniString* name,
                                    const host_module_data* existing, const host_module_data* to_merge,
                                    host_module_data* destination)
{
    guarded(
        [&]
        {
            // The name arrives as a pointer that may be null; the merge then works with an empty
            // name instead.
            the_notes().merge_module_data(mode, name ? *name : GS::UniString(), existing, to_merge,
                                          destination);
            return 0;
        });
    return 0;
}

GSErrCode module_command_handler(GSHandle params, GSHandle* result, bool silent)
{
    // Does by hand what guarded does, because this call needs its own failure code and a choice
    // between the loud and the quiet barrier.
    host().host_keep_in_memory(true);
    const auto body = [&]() -> int {
        // The same code and version are registered in RegisterInterface and installed in
        // Initialize; the three places have to agree.
        return the_application().dispatch_module_command(command_gtnt, command_version, params, result,
                                                         silent);
    };
    // A failed command answers an error, never "no error" with an empty answer the caller would
    // take for no notes; a silent call fails without the dialog.
    return silent ? quiet_guarded_call(body, HOST_ERR_GENERAL) : guarded_call(body, HOST_ERR_GENERAL);
}

settings_panel* panel_for(std::int32_t ref_con)
{
    // Numbers 1 to 3 map to slots 0 to 2; 0 or 4 gives null before the array is touched. A number
    // in range can still give null when its slot is empty, so callers test the result.
    if (ref_con < 1 || ref_con > 3)
        return nullptr;
    return panels[ref_con - 1];
}

GSErrCode settings_panel_create_handler(std::int32_t ref_con, void* tab_control, void* data, void** page)
{
    return guarded(
        [&]() -> GSErrCode
        {
            settings_panel* panel = panel_for(ref_con);
            // The null test has to come first, as the page is created through the panel. A missing
            // panel and a page that could not be created give the host the same error.
            if (panel == nullptr || !panel->create_page(static_cast<const DG::TabControl*>(tab_control),
                                                        static_cast<TBUI::APIToolUIData*>(data),
                                                        reinterpret_cast<DG::TabPage**>(page)))
                return HOST_ERR_GENERAL;
            return NoError;
        });
}

GSErrCode settings_panel_destroy_handler(std::int32_t ref_con, void*)
{
    guarded(
        [&]
        {
            // A number without a panel is passed over quietly, and the host gets 0 in either case.
            if (settings_panel* panel = panel_for(ref_con))
                panel->destroy_page();
            return 0;
        });
    return 0;
}

std::int32_t CheckEnvironment(host_env_record* env)
{
    try
    {
        // The offset must be set before the two strings below are read, since their list id
        // depends on it.
        choose_language();
        // Under a server application the add-on answers 0 at once and leaves the record unfilled.
        if (env->server_application != 0)
            return 0;
        env->field_a = 10;
        env->field_b = -1;
        // Named so that it lives to the end of the block and covers both string reads; an unnamed
        // temporary would be gone before the first.
        const own_resources_active own;
        host().host_resource_get_string(env->name, offset_id(32400), 1, 0);
        host().host_resource_get_string(env->description, offset_id(32400), 2, 0);
        return 2;
    }
    catch (...)
    {
        return 0; // an add-on that cannot even describe itself does not load
    }
}

GSErrCode RegisterInterface()
{
    try
    {
        // Each entry call that uses resource ids works out the offset itself and so does not rely
        // on an earlier call having done it.
        choose_language();
        const host_function_table& api = host();
        api.host_registration_call_a(0);
        api.host_menu_register(offset_id(32401), 0, 0, 0);
        api.host_menu_register(offset_id(32402), 0, 12, 0);
        api.host_menu_register(offset_id(32403), 0, 12, 0);
        api.host_menu_register(offset_id(32404), 0, 7, 0);
        api.host_command_register(command_gtnt, command_version);
        api.host_registration_call_b();

        // Only the type and the variation differ between pages. The result is handed back so that
        // the last registration can serve as the answer of the whole call.
        auto register_page = [&](std::int32_t type_id, std::int32_t variation) {
            return api.host_settings_panel_register(1, type_id, variation, 32414, offset_id(32408), 32426, 1,
                                                    0);
        };
        std::int32_t count = 0;
        GSHandle tools = nullptr;
        if (Archi_frame::host_request::toolbox_items(count, tools) == NoError && tools != nullptr)
        {
            // Never trust the count beyond the handle's size.
            const std::int64_t entries =
                BMGetHandleSize(tools) / static_cast<std::int64_t>(sizeof(host_toolbox_item));
            // With a count of 8 and a handle that holds 5 whole items, the loop below stops after
            // 5 and stays inside the block.
            if (count > entries)
                count = static_cast<std::int32_t>(entries);
            // Points into the handle's block, so the handle may be released only after the loop.
            const auto* items = reinterpret_cast<const host_toolbox_item*>(*tools);
            for (std::int32_t i = 0; i < count; ++i)
            {
                const std::int32_t type_id = items[i].type_id;
                // Lets types 1 to 10 and 17 to 22 through: 10 gets a page, 11 and 16 do not. A
                // page that fails to register does not stop the others.
                if (type_id > 0 && (type_id <= 10 || (type_id >= 17 && type_id <= 22)))
                    register_page(type_id, items[i].variation);
            }
        }
        // Tested apart from the request's result, so a handle that came with an error or with no
        // items is released too.
        if (tools != nullptr)
            BMKillHandle(&tools);
        // These two variations are registered whatever the toolbox list held. Only the result of
        // the second reaches the host.
        register_page(4, 0x43525744);        // 'CRWD'
        return register_page(6, 0x534B4C54); // 'SKLT'
    }
    catch (...)
    {
        return HOST_ERR_GENERAL;
    }
}

GSErrCode Initialize()
{
    try
    {
        choose_language();
        addon_application& app = the_application();
        // The application is started before any task is created or any handler installed, because
        // the handlers dispatch through it.
        app.start("Quillmarks", "Vantrel Quillmarks", "Vantrel Quillmarks.apx", addon_identifier,
                  addon_identifier, 143, "14.0.104.0");
        const host_function_table& api = host();
        api.host_keep_in_memory(true);

        // Has to exist before the tasks, which are given its address. One flag byte, one unused
        // byte that puts the block at an even offset, and 32 bytes of block make up the 34; the
        // parentheses clear them all.
        addon_preferences = new std::uint8_t[preference_buffer_size]();
        addon_preferences[0] = 0;

        const addon_tasks tasks = create_and_register_tasks(app, the_notes(), addon_preferences);

        // All four menus share one handler, which passes the host's parameters on; the tasks tell
        // the menus apart by id. With the German offset the ids run from 32501 to 32504.
        for (std::int32_t id = 32401; id <= 32404; ++id)
            api.host_menu_handler_install(offset_id(id), &menu_command_handler);
        const host_toolbox_item label_tool{16, 0, {0, 0}};
        const host_toolbox_item object_tool{6, 0, {0, 0}};
        // New labels (type 16), new objects (type 6) and changes to observed elements all end in
        // the same handler.
        api.host_notify_new_element_install(&label_tool, &element_event_handler);
        api.host_notify_new_element_install(&object_tool, &element_event_handler);
        api.host_notify_element_observer_install(&element_event_handler);
        api.host_notify_project_event_install(project_event_mask, &project_event_handler);
        api.host_notify_selection_change_install(&selection_change_handler);
        api.host_module_data_merge_handler_install(&module_data_merge_handler);
        api.host_command_handler_install(command_gtnt, command_version, &module_command_handler);
        api.host_module_data_old_format_handler_install(&save_old_format_handler);

        // Comes after the tasks because the panel refers to two of them. Built with number 1, it
        // belongs in slot 0, where panel_for looks for that number.
        panels[0] = new settings_panel(1, tasks.manager, tasks.attach, 0);
        return api.host_panel_handler_install(panels[0]->get_ref_con(), &settings_panel_create_handler,
                                              &settings_panel_destroy_handler);
    }
    catch (const std::bad_alloc&)
    {
        // Both kinds of allocation failure, the standard library's and the GS one, give the host
        // the same memory error; everything else falls through to the general one.
        return HOST_ERR_MEMFULL;
    }
    catch (const GS::OutOfMemoryException&)
    {
        return HOST_ERR_MEMFULL;
    }
    catch (...)
    {
        return HOST_ERR_GENERAL;
    }
}

GSErrCode FreeData()
{
    try
    {
        // The panel goes first, since it holds pointers to tasks that release_all is about to
        // destroy.
        delete panels[0];
        // From here on panel_for answers null for this panel, so a late panel callback finds
        // nothing to use.
        panels[0] = nullptr;
        addon_application& app = the_application();
        // Tasks and services hold host memory: release them while the memory manager still runs,
        // and before the preference buffer the palettes point at goes.
        app.release_all();
        // Also correct when Initialize ended before the buffer was allocated: deleting a null
        // pointer does nothing.
        delete[] addon_preferences;
        addon_preferences = nullptr;
        app.stop();
    }
    catch (...)
    {
    }
    return 0;
}

// The add-on's resources are known to the platform from the moment the module is loaded.
struct resource_registration
{
    resource_registration()
    {
        // What the registration answers is stored through the setter, and the destructor fetches
        // it from there to undo the registration when the module is unloaded.
        set_own_resource_module(
            RSRegisterModule(addon_module_file_name, vq_addon_resources, vq_addon_resources_count));
    }
    ~resource_registration() { RSUnregisterModule(get_own_resource_module()); }
} registration;
} // namespace

VQ_EXPORT GSErrCode GetExportedFuncAddrs(std::int32_t format, addon_entry_table* table)
{
    // With another format or no table the call ends before anything is written.
    if (format != HOST_BINDING_FORMAT || table == nullptr)
        return HOST_ERR_BADPARS;
    table->size = sizeof(addon_entry_table);
    table->check_environment = &CheckEnvironment;
    table->register_interface = &RegisterInterface;
    table->initialize = &Initialize;
    table->free_data = &FreeData;
    return NoError;
}

VQ_EXPORT GSErrCode SetImportedFuncAddrs(std::int32_t format, const host_function_table* table)
{
    // The null test guards the read of the size. A table shorter than the one compiled in here
    // would lack its last functions, so it is refused rather than bound.
    if (format != HOST_BINDING_FORMAT || table == nullptr || table->size < sizeof(host_function_table))
        return HOST_ERR_BADPARS;
    bind_host(table);
    return NoError;
}

// Every GDL request of a label or schedule object arrives here through the extension.
VQ_EXPORT std::int16_t GDXEntryPoint(const char* name, const gdl_request* request, gdl_result_table* result)
{
    try
    {
        // Nothing before this test can throw, so the catch block below may rely on a result table
        // that is not null.
        if (name == nullptr || request == nullptr || result == nullptr)
            return gdl_protocol::failed;
        // Made anew for each request, so the handler object itself carries nothing over from one
        // request to the next; what lasts is in the notes holder.
        gdl_request_handler handler(&the_notes());
        return handler.dispatch(name, *request, result);
    }
    catch (...)
    {
        // Nothing may unwind into the extension or the host; what was answered so far is dropped.
        result->clear();
        return gdl_protocol::failed;
    }
}
