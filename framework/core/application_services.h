#pragma once
// What the folders below the application reach of the application object and of the current
// project. The object itself (framework/app) ties every folder together, so it lives above them
// all; it installs itself here at load time, and the lower folders see it only through these two
// interfaces. The types they hand out belong to higher folders and are only named here: a caller
// includes the header of what it uses.
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{
class Archi_task;
class Archi_plan;
class Archi_library;
class Archi_lib_cache;
class Archi_specification;
class Archi_spec_cache;
class story_list;
class project_data_query;

// The per-project services, created on first use and dropped when the project closes.
class project_services
{
  public:
    virtual ~project_services() = default;

    // The plan, created on first use from the first caller's arguments; later calls ignore them.
    virtual Archi_plan* get_plan(std::uint32_t value, bool flag) = 0;
    // The project's library and its cache, created on first use and kept for the project.
    virtual Archi_library* get_library() = 0;
    virtual Archi_lib_cache* get_library_cache() = 0;
    // The project's attributes and their cache, created on first use and kept for the project.
    virtual Archi_specification* get_specification() = 0;
    virtual Archi_spec_cache* get_spec_cache() = 0;
    // Makes the plan drop the element list it holds (creating the plan when missing).
    virtual void refresh_plan() = 0;
    // The project's stories, loaded once on first use and kept for the project.
    virtual story_list* get_story_list() = 0;
    // Answers the query from the project's data: 0 after answering; -1 when there is nothing to ask.
    virtual std::int32_t query_project_data(project_data_query* query) = 0;
};

class application_services
{
  public:
    virtual ~application_services() = default;

    // ---- the module's global names: the per-user folders "Graphisoft" / "VantrelTools" /
    // "ArchiCAD 14", the tools settings file "VntTools.xml" and its older INI form "VntTools.ini".
    static std::string get_host_folder_name() { return "Graphisoft"; }
    static std::string get_tools_folder_name() { return "VantrelTools"; }
    static std::string get_version_folder_name() { return "ArchiCAD 14"; }
    static std::string get_settings_file_name() { return "VntTools.xml"; }
    static std::string get_ini_file_name() { return "VntTools.ini"; }

    // The current project's services (value 0), created on first use.
    virtual project_services* get_current_project() = 0;

    // A host alert; empty (after trimming) captions give no button. Answers the pressed button.
    virtual std::int16_t alert(std::int16_t kind, const std::string& title, const std::string& text,
                               const std::string& button1, const std::string& button2,
                               const std::string& button3) = 0;
    // Shows a failure in the internal-error dialog.
    virtual void report_internal_error(const std::string& message) = 0;

    // Item 1 of the add-on's string list 32000; empty when there is none.
    virtual std::string get_addon_name() const = 0;
    // The add-on folder: two levels above the add-on file; empty when the host cannot tell.
    virtual std::string get_addon_folder() const = 0;
    virtual std::string get_current_task_name() const = 0;
    virtual bool groups_suspended() const = 0;

    // A task someone else owns and keeps alive while it is listed; `exclusive` makes it the only
    // task asked until it is removed.
    virtual void add_borrowed_task(Archi_task* task, bool exclusive) = 0;
    // Takes the task off the list; an owned one is handed back (null for a borrowed or unknown one).
    virtual std::unique_ptr<Archi_task> remove_task(Archi_task* task) = 0;
    virtual std::int32_t dispatch_dialog_event(std::int16_t message, std::int16_t dialog_id,
                                               std::int16_t item, std::intptr_t user_data,
                                               std::intptr_t message_data) = 0;
};

// The application object, as installed by framework/app when the module is loaded.
application_services& application();
// The current project's services: application().get_current_project().
project_services* current_project();

// Installs the function that answers the application object; called once, from above, at load time.
void install_application(application_services& (*source)());
} // namespace Archi_frame
