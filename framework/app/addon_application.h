#pragma once
// The framework's single application object: the list of listening tasks, the dispatch of every
// host notification to them, and the add-on's names and per-project services.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "GS/guid.h"

#include "framework/app/file_events.h"
#include "framework/core/application_services.h"
#include "framework/core/archi_task.h"
#include "framework/core/task_event.h"

namespace IO
{
class Location;
}

namespace Archi_frame
{
class project_context;
class project_data_provider;
class language_file;
class progress_window;
class Archi_point;
class Archi_polygon;
class Archi_segment;

class addon_application : public application_services
{
  public:
    addon_application();
    ~addon_application() override;
    addon_application(const addon_application&) = delete;
    addon_application& operator=(const addon_application&) = delete;

    void start(const std::string& short_name, const std::string& product_name, const std::string& file_name,
               std::uint32_t first_id, std::uint32_t second_id, std::uint32_t release_id,
               const std::string& version);
    void stop();
    void init_host_services();

    // Tasks are asked in the reverse order of their registration. The application owns a task
    // added here until it is removed or everything is released.
    void add_task(std::unique_ptr<Archi_task> task);
    // A task someone else owns and keeps alive while it is listed (a dialog run as a task for a
    // while, a holder's own task); `exclusive` makes it the only task asked until it is removed.
    void add_borrowed_task(Archi_task* task, bool exclusive) override;
    // Takes the task off the list; an owned one is handed back (null for a borrowed or unknown one).
    std::unique_ptr<Archi_task> remove_task(Archi_task* task) override;

    // Dispatchers: build the event record, offer it, answer its result word.
    std::int32_t dispatch_file_event(const void* record);
    std::int32_t dispatch_io_event(const io_event::host_io_record* record);
    std::int32_t dispatch_menu_command(const host_menu_params* params);
    std::int32_t dispatch_module_command(std::uint32_t command_id, std::int32_t version, GSHandle params,
                                         GSHandle* result, bool silent);
    std::int32_t dispatch_command_call(std::uint32_t command_id, std::int32_t version, GSHandle params,
                                       bool flag, void* pointer);
    std::int32_t dispatch_record_event(const void* record);
    std::int32_t dispatch_project_event(std::uint32_t event_id, std::int32_t parameter);
    std::int32_t dispatch_toolbox_event(const host_toolbox_item* item);
    std::int32_t dispatch_element_event(const host_element_notify* notify);
    std::int32_t dispatch_selection_change(const host_neig* neig);
    std::int32_t dispatch_toolbox_event_2(const host_toolbox_item* item);
    std::int32_t dispatch_dialog_event(std::int16_t message, std::int16_t dialog_id, std::int16_t item,
                                       std::intptr_t user_data, std::intptr_t message_data) override;
    std::int32_t dispatch_record_event_2(const void* record);

    project_context* get_project(std::uint32_t value);
    project_services* get_current_project() override;
    void drop_project();
    language_file* get_language_file();
    progress_window* get_progress_window();

    void set_current_task_name(const std::string& name) { current_task_name = name; }
    std::string get_current_task_name() const override { return current_task_name; }

    // A host alert; empty (after trimming) captions give no button. Answers the pressed button.
    std::int16_t alert(std::int16_t kind, const std::string& title, const std::string& text,
                       const std::string& button1, const std::string& button2,
                       const std::string& button3) override;
    // The internal-error dialog, run modally.
    void report_internal_error(const std::string& message) override;

    // Teamwork questions: the current user's id (0 when the query fails), a user's name and login
    // (user id 0: the current user; empty when unknown), and the number of users with the flag set.
    std::int16_t get_user_id() const;
    std::string get_user_name(std::int16_t user_id) const;
    std::string get_user_login(std::int16_t user_id) const;
    std::int32_t count_users_with_flag() const;
    // The project file's path ("C:\\Untitled" for a project never saved) and its name without the
    // extension ("Untitled"); both empty when the host cannot tell.
    std::string get_project_path() const;
    std::string get_project_name() const;

    // Item 1 of the add-on's string list 32000; empty when there is none.
    std::string get_addon_name() const override;

    // The module's global names (the per-user folders, the settings files) are application_services'.

    // ---- start-up and settings files
    // Writes the add-on's entry (names, identifiers, version, release) into the shared tools
    // settings file; a file that cannot be read is left alone.
    void register_product();
    // Copies the older INI settings beside the add-ons into the tools settings file, once: not when
    // the per-user settings file exists. Nothing calls it yet; start-up does not.
    void migrate_ini_settings();

    // ---- locations and versions. The add-on file lies in "VantrelTools" inside the add-on folder.
    // The add-on folder: two levels above the add-on file; empty when the host cannot tell.
    std::string get_addon_folder() const override;
    // add-on folder\VantrelTools\<file name>.
    std::string get_module_path() const;
    // The module path's file version as "a.b.c.d"; empty when it cannot be read.
    std::string get_file_version() const;
    // The version of the product version file beside the add-on, else the file version.
    std::string get_product_version() const;

    // ---- identifiers: a new lower-case 36-character GUID text; false (text untouched) on failure.
    [[nodiscard]] bool new_guid_text(std::string& text) const;

    // ---- Teamwork
    bool is_teamwork_project() const;
    bool has_teamwork_connection() const;
    bool is_teamwork_online() const;
    bool is_working_offline() const;
    // The object set a right id names (the null GUID for ids outside the right table).
    void permission_object_guid(GS::Guid& guid, std::int32_t right_id) const;
    bool has_permission(std::int32_t right_id) const;
    // The host's status of the id's object set (1 free, 2 reserved by this user); `conflicts`
    // receives the Teamwork ids of the members who hold it.
    std::int32_t get_reservation_state(std::int32_t right_id, std::vector<std::int16_t>& conflicts) const;
    // True when the object set ends up reserved by this user / free.
    [[nodiscard]] bool reserve_permission_object(std::int32_t right_id) const;
    [[nodiscard]] bool release_permission_object(std::int32_t right_id) const;

    // ---- menu items (resource id with the language offset, 1-based item index). enable and check
    // answer true when the flags were written; a failed read leaves the item as it was.
    bool enable_menu_item(std::int16_t menu_id, std::int32_t item_index, bool enable) const;
    bool check_menu_item(std::int16_t menu_id, std::int32_t item_index, bool check) const;
    bool is_menu_item_enabled(std::int16_t menu_id, std::int32_t item_index) const;
    bool is_menu_item_marked(std::int16_t menu_id, std::int32_t item_index) const;
    // These two answer true when a host call failed.
    bool try_enable_menu_item(std::int16_t menu_id, std::int32_t item_index) const;
    bool try_disable_menu_item(std::int16_t menu_id, std::int32_t item_index) const;
    std::string get_menu_item_text(std::int16_t menu_id, std::int32_t item_index) const;
    [[nodiscard]] bool set_menu_item_text(std::int16_t menu_id, std::int32_t item_index,
                                          const std::string& text) const;

    // ---- views, databases, groups, printing
    bool is_current_database(std::int32_t database_type) const;
    bool is_front_window(std::int32_t window_type) const;
    bool is_floor_plan_current() const;
    std::int32_t current_database_number() const; // -1 when the host cannot tell
    bool view_settings_on() const;
    bool view_settings_off() const;
    // Sets the view option to 1 or 2 (other values do nothing and answer false); answers true when
    // a host call failed.
    bool set_view_option(std::uint8_t value) const;
    // Answers true when the read failed; otherwise `value` holds the option.
    bool get_view_option(std::uint8_t& value) const;
    bool groups_suspended() const override;
    bool set_groups_suspended(bool wanted) const;
    bool print(std::int16_t value, std::uint8_t first, std::uint8_t second) const;
    // Creates the folders of `path` (names separated by ':') inside the host's selected library
    // folder, accepting folders that exist; the innermost folder's location, or null.
    std::unique_ptr<IO::Location> create_library_folder(const std::string& path) const;

    const std::string& get_short_name() const { return short_name; }
    const std::string& get_product_name() const { return product_name; }
    const std::string& get_file_name() const { return file_name; }
    const std::string& get_identifier_text() const { return identifier_text; }
    const std::string& get_base_identifier_text() const { return base_identifier_text; }
    std::uint32_t get_release_id() const { return release_id; }
    const std::string& get_version() const { return version; }

    const std::list<Archi_task*>& get_tasks() const { return tasks; }
    Archi_task* get_exclusive_task() const { return exclusive_task; }
    bool has_project() const { return project != nullptr; }

    // The application's project-data provider; given on to the project object when it exists.
    void set_data_provider(project_data_provider* data_provider);
    project_data_provider* get_data_provider() const { return provider; }

    // ---- interactive input: the user clicks in the host's current view while the prompt (its first
    // 255 characters) is shown. Each raises User_abort_err when the host answers an error, as when
    // the user abandons the input. `neig`, when given, receives the 32-byte neighbour record of
    // what was clicked.
    Archi_point input_point(std::string prompt, std::uint8_t* neig = nullptr) const;
    // The start point (with the first prompt), then the end point.
    Archi_segment input_line(const std::string& start_prompt, const std::string& end_prompt) const;
    Archi_segment input_line_from(const Archi_point& start, const std::string& end_prompt) const;
    // The centre, the start point and the end point: the arc's angle in radians from the start to
    // the end, in [0, 2 pi), negative when the host reports the arc running the other way.
    // Bad_line escapes when the start or end point lies on the centre.
    double input_arc(const std::string& centre_prompt, const std::string& start_prompt,
                     const std::string& end_prompt) const;
    // The first corner, then the rest of the polygon; its corners with z = 0, the closing repeat
    // left out.
    Archi_polygon input_polygon(const std::string& first_prompt, const std::string& polygon_prompt) const;

    // Releases what the application holds of the host (tasks, project, services) while the host's
    // services still run; the destructor would otherwise do it after they have ended.
    void release_all();

  private:
    template <typename Event, typename Handler> std::int32_t offer(Event& event, Handler handler);

    std::list<Archi_task*> tasks;                         // every listed task, asked first to last
    std::vector<std::unique_ptr<Archi_task>> owned_tasks; // the listed tasks the application owns
    project_data_provider* provider = nullptr;            // borrowed
    Archi_task* exclusive_task = nullptr;                 // borrowed, never in `tasks`
    std::unique_ptr<project_context> project;
    std::unique_ptr<language_file> languages;
    std::string current_task_name;
    std::unique_ptr<progress_window> progress;
    std::string short_name;
    std::string product_name;
    std::string identifier_text;
    std::string base_identifier_text;
    std::string file_name;
    std::uint32_t release_id = 0;
    std::string version;
};

// The one application object of the module.
addon_application& the_application();

// A new host memory handle of `size` zero bytes (null when the memory manager fails; see BMError).
GSHandle allocate_clear_handle(std::int64_t size);
// True when `text` ends with `suffix`; with `ignore_case` both are lower-cased first.
bool string_ends_with(const std::string& text, const std::string& suffix, bool ignore_case);
} // namespace Archi_frame
