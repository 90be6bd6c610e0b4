#pragma once
// The framework's single application object: the list of listening tasks, the dispatch of every
// host notification to them, and the add-on's names and per-project services.
#include <cstdint>
#include <list>
#include <string>

#include "framework/core/archi_task.h"
#include "framework/core/task_event.h"

namespace Archi_frame
{
class project_context;
class project_data_provider;
class language_file;
class progress_window;

class addon_application
{
  public:
    addon_application() = default;
    ~addon_application();
    addon_application(const addon_application&) = delete;
    addon_application& operator=(const addon_application&) = delete;

    void start(const std::string& short_name, const std::string& product_name, const std::string& file_name,
               std::uint32_t first_id, std::uint32_t second_id, std::uint32_t release_id,
               const std::string& version);
    void stop();
    void init_host_services();

    void add_task(Archi_task* task, bool exclusive);
    void remove_task(Archi_task* task);

    // Dispatchers: build the event record, offer it, answer its result word.
    std::int32_t dispatch_file_event(const void* record);
    std::int32_t dispatch_io_event(const io_event::host_io_record* record);
    std::int32_t dispatch_menu_command(const host_menu_params* params);
    std::int32_t dispatch_module_command(std::uint32_t command_id, std::int32_t version, GSHandle params,
                                         GSHandle* result, bool silent);
    std::int32_t dispatch_command_call(std::uint32_t command_id, std::int32_t version, GSHandle params, bool flag,
                                       void* pointer);
    std::int32_t dispatch_record_event(const void* record);
    std::int32_t dispatch_project_event(std::uint32_t event_id, std::int32_t parameter);
    std::int32_t dispatch_toolbox_event(const host_toolbox_item* item);
    std::int32_t dispatch_element_event(const host_element_notify* notify);
    std::int32_t dispatch_selection_change(const host_neig* neig);
    std::int32_t dispatch_toolbox_event_2(const host_toolbox_item* item);
    std::int32_t dispatch_dialog_event(std::int16_t message, std::int16_t dialog_id, std::int16_t item,
                                       std::intptr_t user_data, std::intptr_t message_data);
    std::int32_t dispatch_record_event_2(const void* record);

    project_context* get_project(std::uint32_t value);
    void drop_project();
    language_file* get_language_file();
    progress_window* get_progress_window();

    void set_current_task_name(const std::string& name) { current_task_name = name; }
    std::string get_current_task_name() const { return current_task_name; }

    // A host alert; empty (after trimming) captions give no button. Answers the pressed button.
    std::int16_t alert(std::int16_t kind, const std::string& title, const std::string& text,
                       const std::string& button1, const std::string& button2, const std::string& button3);

    // Teamwork questions: the current user's id (0 when the query fails), a user's name and login
    // (user id 0: the current user; empty when unknown), and the number of users with the flag set.
    std::int16_t get_user_id() const;
    std::string get_user_name(std::int16_t user_id) const;
    std::string get_user_login(std::int16_t user_id) const;
    std::int32_t count_users_with_flag() const;

    // Item 1 of the add-on's string list 32000; empty when there is none.
    std::string get_addon_name() const;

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

    // Releases what the application holds of the host (tasks, project, services) while the host's
    // services still run; the destructor would otherwise do it after they have ended.
    void release_all();

  private:
    template <typename Event, typename Handler> std::int32_t offer(Event& event, Handler handler);

    std::list<Archi_task*> tasks;
    project_data_provider* provider = nullptr;
    Archi_task* exclusive_task = nullptr;
    project_context* project = nullptr;
    language_file* languages = nullptr;
    std::string current_task_name;
    progress_window* progress = nullptr;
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
} // namespace Archi_frame
