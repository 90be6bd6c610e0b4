#pragma once
// The stand-in host's in-memory model: everything the interface table answers from, once per
// process. One current project; the host program and tests drive it through the C++ API below
// (settings, firing functions, journals). Later model content (elements, attributes, libraries,
// databases) is added here beside what exists.
//
// Registration journal: every registration or installation call of an add-on appends one line,
// the operation's name without the "host_" prefix followed by its arguments, separated by one blank:
//   registration_call_a 0
//   registration_call_b
//   menu_register 32401 0 0 0                         (string-list id, prompt id, position code, flags)
//   menu_handler_install 32401
//   command_register GTNT 2                           (command id, version)
//   command_handler_install GTNT 2
//   settings_panel_register 1 4 CRWD 32414 32408 32426 1 0
//                                   (ref con, type id, variation, icon, name list, page, two values)
//   panel_handler_install 1
//   notify_new_element_install 16 0                   (type id, variation)
//   notify_element_observer_install
//   notify_project_event_install 0x0061006C           (event mask)
//   notify_selection_change_install
//   module_data_merge_handler_install
//   module_data_old_format_handler_install
// Four-character codes (command ids, variations) print as their four characters when all four
// bytes are printable ASCII, else as decimal numbers; masks print as 0x and eight upper-case hex
// digits. A call is journaled whether or not it succeeds.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GS/resources.h"
#include "GS/types.h"
#include "GS/unistring.h"
#include "host/api.h"
#include "host/api_views.h"
#include "host/library_parts.h"
#include "host/model_3d.h"
#include "host/model_input.h"
#include "host/navigator_settings.h"
#include "host/project_attributes.h"

namespace vqhost
{
// Project event ids of this host.
constexpr std::uint32_t PROJECT_EVENT_NEW = 0x00000001;
constexpr std::uint32_t PROJECT_EVENT_OPEN = 0x00000004;
constexpr std::uint32_t PROJECT_EVENT_CLOSE = 0x00000020;
constexpr std::uint32_t PROJECT_EVENT_QUIT = 0x00000040;
constexpr std::uint32_t PROJECT_EVENT_FRONT_WINDOW_CHANGED = 0x00080000;
constexpr std::uint32_t PROJECT_EVENT_ALL_INPUT_FINISHED = 0x00400000;

// "GTNT" for printable codes, else the decimal number.
VQHOST_API std::string fourcc_text(std::uint32_t code);
// UTF-8 form of a host string (for transcripts and test messages).
VQHOST_API std::string to_utf8(const GS::UniString& text);
VQHOST_API GS::UniString from_utf8(const std::string& text);

struct menu_item
{
    GS::UniString text;     // as registered (or set by 'SMIT'), the host's control codes included
    std::int32_t flags = 0; // HOST_MENU_DISABLED, HOST_MENU_CHECKED
    bool is_separator() const;
    GS::UniString display_name() const; // the text before the first '^'
};

struct menu_record
{
    std::int16_t id = 0; // string-list id
    std::int32_t position_code = 0;
    std::vector<std::string> path; // UTF-8 names: {"Vantrel", "Quillmarks"}, {"Window", "Palettes"} ...
    std::vector<menu_item> items;  // item 1 is items[0]
    GSResModule module = InvalidResModule;
    std::string path_text() const; // the names joined by '/'
};

// Host menu that a position code puts items into ("Window/Palettes", "Options", "Add-Ons/<code>").
VQHOST_API std::string menu_path_for_position(std::int32_t position_code);

struct module_data_entry
{
    std::int32_t version = 0;
    GSPlatformSign platform = GS_ACT_PLATFORM_SIGN;
    std::string bytes;
};

// One undo step. An operation begun while a step is open runs inside it: its title is kept with
// the step, and it ends before the step does.
struct undo_record
{
    GS::UniString title;
    bool closed = false;
    std::vector<GS::UniString> nested;
    std::int32_t open_nested = 0;
};

struct teamwork_user
{
    GS::UniString login; // first text of the host's user record
    GS::UniString name;  // second text
    std::int16_t id = 0;
    bool flag = false;
};

// One reservation or release on the Teamwork server, by the add-on's calls or by a member's own
// host (another member, or the user working in the host itself): the elements or the object set it
// named, the answer, and the elements it could not have because another member holds them.
struct teamwork_journal_entry
{
    std::int16_t member = 0; // who asked: the user's id for the add-on's calls
    bool by_addon = false;
    bool reserve = true;             // false: a release
    std::vector<host_guid> elements; // empty for an object set
    std::string object_set;          // the set's GUID text; empty for elements
    GSErrCode answer = 0;
    std::vector<std::pair<host_guid, std::int16_t>> refused; // element, its holder
};

// What the host knows of the current project (answered by 'PROJ' and 'SHAR').
struct project_state
{
    bool open = false;
    bool untitled = true;
    bool teamwork = false;
    std::int16_t user_id = 0;
    GS::UniString name;          // as the host program names it
    GS::UniString path;          // project file location
    GS::UniString teamwork_path; // Teamwork project location
    std::vector<teamwork_user> users;
    bool teamwork_connected = false;
    bool teamwork_online = false;
    std::vector<teamwork_journal_entry> teamwork_journal; // in order
};

// One parameter of a command parameter list held by the host.
struct command_parameter_entry
{
    std::string name;         // narrow ANSI
    std::int32_t type = 0;    // HOST_PARAM_TEXT, _INTEGER or _REAL
    std::int32_t integer = 0; // the value of type 2, else 0
    double real = 0;          // the value of type 3, else 0
    std::string text;         // the value of type 1, else empty
    bool operator==(const command_parameter_entry&) const = default;
};

// One call of another add-on's command, as the host saw it.
struct addon_command_call
{
    bool later = false;     // host_addon_command_call_later
    GS::UniString location; // the project file of a later call; empty for an immediate one
    host_module_id addon{};
    std::uint32_t command_id = 0;
    std::int32_t version = 0;
    bool had_parameters = false;                     // a list handle was given
    std::vector<command_parameter_entry> parameters; // the list as it was handed over
    bool silent = false;
    bool had_callback = false;
    GSErrCode answer = 0;
};

// The command of another add-on: runs one call. `parameters` is the call's list (null when none),
// `result` the result handle the caller asked for (null for a later call).
using addon_command_fn =
    std::function<GSErrCode(const addon_command_call& call, GSHandle parameters, GSHandle* result)>;

// Another add-on, known to the host by its identifiers.
struct addon_registration
{
    host_module_id id{};
    // When set, every test of this add-on answers it (whatever the command and version).
    std::optional<GSErrCode> test_answer;
    struct command
    {
        std::uint32_t id;
        std::int32_t version;
        addon_command_fn run; // empty: the command answers NoError and changes nothing
    };
    std::vector<command> commands;
};

// One phase of the process window.
struct progress_phase
{
    GS::UniString text;
    std::int32_t maximum = 0;
    std::int32_t value = 0;
};

// The host's process window.
struct progress_state
{
    bool open = false;
    GS::UniString title;
    std::int16_t phase_count = 0;
    std::vector<progress_phase> phases; // since the last opening, in order
    GSErrCode cancel_answer = 0;        // what 'CANC' answers (HOST_ERR_CANCEL: the user cancelled)
    std::int32_t open_calls = 0;
    std::int32_t close_calls = 0;       // 'CPWD' of an open window
    std::int32_t stray_close_calls = 0; // 'CPWD' when no window was open
    std::int32_t cancel_tests = 0;
};

// One string-resource look-up of the add-on.
struct resource_lookup
{
    bool converted = false; // host_resource_get_string_converted
    std::int16_t id = 0;
    std::int16_t index = 0;
    std::int32_t flags = 0;
    bool found = false;
};

// A Teamwork object set as the host knows it (host_teamwork_* object-set calls).
struct teamwork_object_set
{
    bool create_right = false; // the current user's rights on the set
    bool modify_right = false;
    std::int16_t holder = 0;      // Teamwork id of the member who holds it; 0: free
    GSErrCode reserve_answer = 0; // when not 0, a reservation answers it and changes nothing
    GSErrCode release_answer = 0; // the same for a release
};

// A callback with the resource module of the add-on that installed it.
template <typename Fn> struct installed
{
    Fn fn = nullptr;
    GSResModule module = InvalidResModule;
};

class VQHOST_API host_model
{
  public:
    // Forgets everything and returns to the defaults. Not while an add-on is loaded.
    void reset();

    // ---- settings of the host program and tests
    bool server_application = false;
    GS::UniString ui_language; // answered by 'ULNG'; default empty
    // The toolbox list of 'GTBI'; by default the types 1 to 22, each with variation 0.
    std::vector<host_toolbox_item> toolbox;
    std::map<std::int32_t, std::int32_t> neig_types;   // 'NTOE': neig id -> element type id
    std::optional<host_edit_operation> edit_operation; // host_notify_get_transformation
    project_state project;

    // The module of the add-on the host is calling into (the loader and the firing functions set it).
    GSResModule calling_module = InvalidResModule;

    // ---- journals
    std::vector<std::string> journal;
    std::vector<undo_record> undo;
    std::int64_t keep_in_memory_calls = 0;
    // Failures of the host side noticed while calling the add-on (an exception out of a callback ...).
    std::vector<std::string> errors;

    // ---- menus
    std::vector<menu_record> menus;
    menu_record* find_menu(std::int16_t id);
    menu_item* find_item(std::int16_t id, std::int32_t index);
    // Item of the menus under `path` ('/'-separated) by its display name (UTF-8) or its 1-based
    // number; menus sharing a host menu count on one after the other. False when not found.
    bool locate_item(const std::string& path, const std::string& item, std::int16_t& id,
                     std::int32_t& index) const;

    // ---- module data of the current project
    void set_module_data(const GS::UniString& name, const module_data_entry& entry);
    const module_data_entry* get_module_data(const GS::UniString& name) const;
    std::vector<GS::UniString> list_module_data() const; // in name order
    void clear_module_data();
    // When not 0, host_module_data_store answers it and stores nothing (a project that cannot be
    // written).
    GSErrCode module_data_store_answer = 0;

    // ---- installed callbacks
    std::map<std::int16_t, installed<host_menu_handler_fn>> menu_handlers;
    installed<host_project_event_fn> project_handler;
    std::uint32_t project_event_mask = 0;
    std::vector<std::pair<host_toolbox_item, installed<host_element_event_fn>>> new_element_handlers;
    installed<host_element_event_fn> element_observer;
    installed<host_selection_fn> selection_handler;
    installed<host_merge_fn> merge_handler;
    installed<host_save_old_format_fn> old_format_handler;
    struct command_key
    {
        std::uint32_t id;
        std::int32_t version;
        auto operator<=>(const command_key&) const = default;
    };
    struct command_registration
    {
        command_key key;
        GSResModule module;
    };
    std::vector<command_registration> registered_commands;
    std::map<command_key, installed<host_module_command_fn>> command_handlers;
    struct panel_handlers
    {
        installed<host_panel_create_fn> create;
        installed<host_panel_destroy_fn> destroy;
    };
    std::map<std::int32_t, panel_handlers> panels;
    struct panel_registration
    {
        std::int32_t ref_con, type_id, variation;
        std::int16_t icon_id, name_id, page_id;
        std::int32_t value_a, value_b;
        GSResModule module;
    };
    std::vector<panel_registration> panel_registrations;

    // Drops the menus, registrations and callbacks of a module that is being unloaded.
    void forget_module(GSResModule module);

    // ---- firing: each answers the callback's result, or HOST_ERR_BADID when no callback is
    // installed for it. The installing add-on's module is the calling module during the call.
    // A menu command for a separator answers HOST_ERR_BADID, for a disabled item HOST_ERR_REFUSED
    // (the host never sends those).
    GSErrCode fire_menu_command(std::int16_t menu_id, std::int32_t item_index);
    GSErrCode fire_menu_command(const std::string& path, const std::string& item);
    // Only events in the installed mask reach the handler; others answer HOST_ERR_BADID.
    GSErrCode fire_project_event(std::uint32_t event_id, std::int32_t parameter = 0);
    // To the handler installed for the head's (type id, variation), else (type id, 0).
    GSErrCode fire_new_element(const host_element_notify& notify);
    GSErrCode fire_element_observer(const host_element_notify& notify);
    GSErrCode fire_selection_change(const host_neig& selected);
    GSErrCode fire_module_data_merge(std::int32_t mode, const GS::UniString& name,
                                     const host_module_data* existing, const host_module_data* to_merge,
                                     host_module_data* destination);
    GSErrCode fire_save_old_format(std::uint32_t file_type, host_module_data_table* table);
    GSErrCode fire_module_command(std::uint32_t command_id, std::int32_t version, GSHandle params,
                                  GSHandle* result, bool silent);
    GSErrCode fire_panel_create(std::int32_t ref_con, void* tab_control, void* data, void** page);
    GSErrCode fire_panel_destroy(std::int32_t ref_con, void* arg);

    // The project's module data as a table for the save-in-older-format handler.
    void fill_module_data_table(host_module_data_table& table) const;

    // ---- the process window
    progress_state progress;

    // ---- other add-ons and their commands
    std::vector<addon_registration> addons;
    addon_registration* find_addon(const host_module_id& id);
    // Answers of the command test for that add-on, command and version (see host_addon_command_test).
    GSErrCode test_addon_command(const host_module_id& id, std::uint32_t command_id, std::int32_t version);
    std::vector<addon_command_call> command_calls; // immediate and later calls, in order

    // ---- command parameter lists, by their handles (real handles of the memory manager)
    std::map<GSHandle, std::vector<command_parameter_entry>> parameter_lists;
    // The list of a handle; null when the handle is no list.
    std::vector<command_parameter_entry>* parameter_list(GSHandle handle);
    // A selector of host_utility_request listed here answers its code and does nothing else.
    std::map<std::uint32_t, GSErrCode> utility_answers;

    // ---- string-resource look-ups, in order
    std::vector<resource_lookup> resource_lookups;

    // ---- the add-on preferences kept by the host (host_preferences_get/_set): version, the sign of
    // the machine that stored them and the bytes; none until an add-on stores some. The stand-in
    // keeps one block: it hosts a single add-on that stores preferences.
    std::optional<module_data_entry> preferences;

    // ---- application services: Teamwork object sets, databases and views, groups, printing, libraries
    // Object sets by GUID; a set the add-on asks about is made (no rights, free) on first use. They
    // are kept by GUID text, as GS::Guid writes it.
    teamwork_object_set& object_set(const GS::Guid& guid);
    std::map<std::string, teamwork_object_set> object_sets;

    host_database_info current_database{};    // 'GDAT'; type 1 (floor plan) after reset
    host_database_info front_window{};        // 'GWIN'; type 1 after reset
    bool view_settings_on = false;            // 'STVS'
    host_view_options view_options{};         // 'GDOP' / 'CDOP'
    std::int32_t view_options_index = 0;      // the attribute the view options belong to
    bool groups_suspended = false;            // 'ISSG', switched by 'SUSP'
    std::vector<host_print_record> print_log; // 'PRNT', in order
    std::vector<GS::UniString> libraries;     // 'GLIB': library folder paths, in order
    std::int32_t selected_library = 0;        // 'GLIB': the library that receives new folders
    GS::UniString single_library;             // 'GLIB': when set, the one location the libraries load from
    // A selector of the environment, interface, database or automation requests, or an element tool
    // command, listed here answers its code and does nothing else.
    std::map<std::uint32_t, GSErrCode> request_answers;
    // Selectors and commands of those requests (and of the Teamwork object-set calls: 'TWST' status,
    // 'TWRS' reserve, 'TWRL' release) in the order the host received them.
    std::vector<std::uint32_t> requests;

    // ---- attributes, stories and element groups (host/project_attributes.h); after reset one layer
    // "Default Layer", one story 0 "Ground Floor" and no group
    attribute_store attributes;
    story_table stories;
    group_store groups;

    // ---- geometry and 3D model, interactive input
    model_3d three_d;
    input_state input;

    // ---- library parts and the object settings dialog (host/library_parts.h)
    library_model library;

    // ---- tools for labels (host/api_labels.h): the tool made current by 'STOL' (type 0 after
    // reset) and the tools whose settings dialog 'TSET' opened, in order
    host_toolbox_item current_tool{};
    std::vector<host_toolbox_item> tool_settings_opened;
    // The navigator's views, by view GUID ('GNIT', 'GNVI'); none after reset.
    std::vector<navigator_entry> navigator;

  private:
    std::map<std::u16string, module_data_entry> module_data;
};

// The process's model.
VQHOST_API host_model& model();

// Sets the calling module for the scope's lifetime.
class calling_module_scope
{
  public:
    explicit calling_module_scope(GSResModule module) : previous(model().calling_module)
    {
        model().calling_module = module;
    }
    ~calling_module_scope() { model().calling_module = previous; }
    calling_module_scope(const calling_module_scope&) = delete;
    calling_module_scope& operator=(const calling_module_scope&) = delete;

  private:
    GSResModule previous;
};
} // namespace vqhost
