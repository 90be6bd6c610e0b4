/*
 * Receives the host's notifications, hands them to the registered tasks and looks after the
 * services those tasks share. A dispatch method wraps the raw arguments in an event on the stack;
 * offer() then asks either the exclusive task alone or the listed tasks, newest first, until one
 * answers true, and the event's result word goes back to the caller. One container gives the order
 * of asking and another holds the owned tasks, so adding and removing must keep the two in step.
 * The project, language file and progress window are built on first request and kept until
 * released.
 */
#include "framework/app/addon_application.h"
#include "framework/core/host_requests.h"

#include <algorithm>
#include <memory>

#include "DG/dg.h"
#include "GS/memory.h"
#include "Geometry/polygon2d.h"
#include "framework/app/archi_exception_dlg.h"
#include "framework/app/progress_window.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_handle.h"
#include "framework/core/own_resources.h"
#include "framework/core/string_utils.h"
#include "framework/io/language_file.h"
#include "host/api_teamwork.h"

namespace Archi_frame
{
namespace
{
// Blanks, tabs, carriage returns and line feeds around a button caption do not make a button.
bool is_blank(const std::string& text)
{
    // An empty caption has nothing to loop over and so counts as blank. "OK " does not, and
    // alert() passes it on with its trailing space.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

void keep_loaded()
{
    // The task list and the project object live in the module's own memory and would be lost if
    // the module were unloaded between two notifications.
    host().host_keep_in_memory(true);
}
} // namespace

addon_application& the_application()
{
    static addon_application application;
    return application;
}

addon_application::addon_application() = default;

addon_application::~addon_application()
{
    release_all();
}

// Can run more than once, as when it is called by hand and again by the destructor: the second
// pass finds empty containers and null pointers.
void addon_application::release_all()
{
    // The exclusive task is never in the list; its owner (a modal run) removes it. Borrowed tasks
    // stay with their owners; the owned ones go, the one asked first first.
    tasks.clear();
    // The list is already empty here, so an event dispatched from a task's destructor reaches no
    // half-destroyed neighbour through it.
    while (!owned_tasks.empty())
        owned_tasks.pop_back();
    drop_project();
    languages.reset();
    progress.reset();
}

void addon_application::start(const std::string& short_name_, const std::string& product_name_,
                              const std::string& file_name_, std::uint32_t first_id, std::uint32_t second_id,
                              std::uint32_t release_id_, const std::string& version_)
{
    BMInit(nullptr, 64);
    short_name = short_name_;
    product_name = product_name_;
    file_name = file_name_;
    identifier_text = ulong_to_string(first_id);
    base_identifier_text = ulong_to_string(second_id);
    release_id = release_id_;
    version = version_;
    // Comes last because the entry it writes is made of the values stored above.
    register_product();
}

void addon_application::stop()
{
    // Takes down what init_host_services() set up, in reverse order: geometry ends while the
    // memory manager is still running.
    Geometry::Free();
    BMExit();
}

void addon_application::init_host_services()
{
    BMInit(nullptr, 64);
    (void)Geometry::Init();
}

void addon_application::add_task(std::unique_ptr<Archi_task> task)
{
    if (task == nullptr)
        return;
    // The bare pointer has to be taken before the move below, which leaves the parameter null.
    add_borrowed_task(task.get(), false);
    owned_tasks.push_back(std::move(task));
}

void addon_application::add_borrowed_task(Archi_task* task, bool exclusive)
{
    // With an exclusive task already in place, a second exclusive request falls through and is
    // listed like an ordinary one.
    if (exclusive && exclusive_task == nullptr)
    {
        for (Archi_task* listed : tasks)
            listed->deactivate();
        exclusive_task = task;
        return;
    }
    // Registering A and then B gives the list B, A, so B is asked first and can keep an event from
    // A by answering true.
    tasks.push_front(task);
}

// Ownership of an owned task passes to the caller, so ignoring the return value destroys the task
// at once.
std::unique_ptr<Archi_task> addon_application::remove_task(Archi_task* task)
{
    if (task != nullptr && task == exclusive_task)
    {
        // Cleared before the listed tasks are woken, so that an event dispatched from activate()
        // is offered to the list again.
        exclusive_task = nullptr;
        for (Archi_task* listed : tasks)
            listed->activate();
        return nullptr;
    }
    const auto listed = std::find(tasks.begin(), tasks.end(), task);
    if (listed == tasks.end())
        return nullptr;
    tasks.erase(listed);
    const auto owned = std::find_if(owned_tasks.begin(), owned_tasks.end(),
                                    [task](const std::unique_ptr<Archi_task>& t) { return t.get() == task; });
    if (owned == owned_tasks.end())
        return nullptr;
    // Moved out before the erase; erasing the slot while it still held the task would delete it.
    std::unique_ptr<Archi_task> handed_back = std::move(*owned);
    owned_tasks.erase(owned);
    return handed_back;
}

// The handler's true or false only decides whether the walk goes on. The caller gets the event's
// result word, which is also the answer when no task takes the event.
template <typename Event, typename Handler>
std::int32_t addon_application::offer(Event& event, Handler handler)
{
    // The handler's answer is ignored here because no other task would follow, and the current
    // task name keeps its earlier value.
    if (exclusive_task != nullptr)
    {
        (exclusive_task->*handler)(event);
        return event.get_result();
    }
    // A handler may register or remove tasks; walk a snapshot so the walk stays valid.
    const std::list<Archi_task*> snapshot = tasks;
    for (Archi_task* task : snapshot)
    {
        // Set before the handler runs, so that code called from it can ask which task is at work.
        // The name stays after the walk ends.
        current_task_name = task->get_name();
        if ((task->*handler)(event))
            break;
    }
    return event.get_result();
}

std::int32_t addon_application::dispatch_file_event(const void* record)
{
    keep_loaded();
    file_event event(record);
    return offer(event, &Archi_task::on_file_event);
}

std::int32_t addon_application::dispatch_io_event(const io_event::host_io_record* record)
{
    keep_loaded();
    io_event event(record);
    return offer(event, &Archi_task::on_io_event);
}

std::int32_t addon_application::dispatch_menu_command(const host_menu_params* params)
{
    keep_loaded();
    menu_event event(params);
    return offer(event, &Archi_task::on_menu_command);
}

std::int32_t addon_application::dispatch_module_command(std::uint32_t command_id, std::int32_t version_,
                                                        GSHandle params, GSHandle* result, bool silent)
{
    keep_loaded();
    command_event event(command_id, version_, params, result, silent);
    return offer(event, &Archi_task::on_module_command);
}

std::int32_t addon_application::dispatch_command_call(std::uint32_t command_id, std::int32_t version_,
                                                      GSHandle params, bool flag, void* pointer)
{
    keep_loaded();
    command_call_event event(command_id, version_, params, flag, pointer);
    return offer(event, &Archi_task::on_command_call);
}

std::int32_t addon_application::dispatch_record_event(const void* record)
{
    keep_loaded();
    record_event event(record);
    return offer(event, &Archi_task::on_record_event);
}

std::int32_t addon_application::dispatch_project_event(std::uint32_t event_id, std::int32_t parameter)
{
    keep_loaded();
    // The project closes on 0x20 even when a task fails on it: the next project must start clean.
    struct drop_on_exit
    {
        addon_application* application;
        bool armed;
        ~drop_on_exit()
        {
            // The guard is declared before the event and so destroyed after it: the tasks run, the
            // plan is refreshed, then the project goes, whether the function returns or throws.
            if (armed)
                application->drop_project();
        }
    } guard{this, event_id == 0x20};
    project_event event(event_id, parameter);
    const std::int32_t result = offer(event, &Archi_task::on_project_event);
    // For any other event the project object is created here if there is none yet. On 0x20 the
    // refresh still runs, since the guard drops the project only on the way out.
    if (event_id != 0x40)
        get_project(0)->refresh_plan();
    return result;
}

std::int32_t addon_application::dispatch_toolbox_event(const host_toolbox_item* item)
{
    keep_loaded();
    toolbox_event event(item);
    return offer(event, &Archi_task::on_toolbox_event);
}

std::int32_t addon_application::dispatch_element_event(const host_element_notify* notify)
{
    keep_loaded();
    element_event event(notify);
    return offer(event, &Archi_task::on_element_event);
}

std::int32_t addon_application::dispatch_selection_change(const host_neig* neig)
{
    keep_loaded();
    selection_event event(neig);
    return offer(event, &Archi_task::on_selection_change);
}

std::int32_t addon_application::dispatch_toolbox_event_2(const host_toolbox_item* item)
{
    keep_loaded();
    toolbox_event_2 event(item);
    return offer(event, &Archi_task::on_toolbox_event_2);
}

std::int32_t addon_application::dispatch_dialog_event(std::int16_t message, std::int16_t dialog_id,
                                                      std::int16_t item, std::intptr_t user_data,
                                                      std::intptr_t message_data)
{
    dialog_item_event event(message, dialog_id, item, user_data, message_data);
    return offer(event, &Archi_task::on_dialog_event);
}

std::int32_t addon_application::dispatch_record_event_2(const void* record)
{
    keep_loaded();
    record_event_2 event(record);
    return offer(event, &Archi_task::on_record_event_2);
}

namespace
{
// One user record of the sharing information, or false.
template <typename Pick> bool find_user(std::int16_t user_id, Pick pick)
{
    std::int32_t count = 0;
    host_handle users;
    if (host_request::sharing_users(count, users.receive()) != NoError || !users)
        return false;
    // The handle's size limits the walk as well as the reported count: with a count of 5 and room
    // for 3 whole records, 3 are read. The division drops a partial record at the end.
    const std::int64_t entries =
        BMGetHandleSize(users.get()) / static_cast<std::int64_t>(sizeof(host_user_record));
    const auto* records = reinterpret_cast<const host_user_record*>(*users.get());
    bool found = false;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(count, entries) && !found; ++i)
    {
        // A negative id matches any record, and pick decides whether the search ends there. It is
        // given a reference into the handle's memory, so it must copy what it wants to keep.
        if (user_id < 0 || records[i].user_id == user_id)
            found = pick(records[i]);
    }
    return found;
}

std::string bounded_text(const char16_t (&text)[256])
{
    std::size_t n = 0;
    // A text that fills all 256 units has no closing zero, so the bound is tested before the unit
    // is read.
    while (n < 256 && text[n] != 0)
        ++n;
    return to_narrow(std::u16string(text, n));
}

// One text of the user's record (its name or its login); empty for user 0 and users not listed.
std::string user_text(std::int16_t user_id, const char16_t (host_user_record::*field)[256])
{
    std::string text;
    // get_user_id() answers 0 when its query fails; that failure ends here as an empty text
    // instead of a search.
    if (user_id == 0)
        return text;
    find_user(user_id,
              [&](const host_user_record& r)
              {
                  text = bounded_text(r.*field);
                  return true;
              });
    return text;
}
} // namespace

std::int16_t addon_application::get_user_id() const
{
    host_project_info info{};
    if (host_request::project_info(info) != NoError)
        return 0;
    return info.user_id;
}

std::string addon_application::get_user_name(std::int16_t user_id) const
{
    return user_text(user_id != 0 ? user_id : get_user_id(), &host_user_record::name);
}

std::string addon_application::get_user_login(std::int16_t user_id) const
{
    return user_text(user_id != 0 ? user_id : get_user_id(), &host_user_record::login);
}

std::int32_t addon_application::count_users_with_flag() const
{
    std::int32_t flagged = 0;
    find_user(-1,
              [&](const host_user_record& r)
              {
                  if (r.flag != 0)
                      ++flagged;
                  // Answering false keeps find_user() going to the last record: flags 1, 0 and 3
                  // give 2. When the user list cannot be fetched the count stays 0.
                  return false;
              });
    return flagged;
}

std::string addon_application::get_addon_name() const
{
    char buffer[256] = {};
    GSErrCode err = NoError;
    {
        const own_resources_active own;
        err = host().host_resource_get_string(buffer, 32000, 1, 0);
    }
    if (err != NoError)
        return std::string();
    // Limits the name to 255 characters and a closing zero, whatever the call left in the last
    // byte.
    buffer[sizeof(buffer) - 1] = 0;
    return std::string(buffer);
}

project_context* addon_application::get_project(std::uint32_t value)
{
    // The value and the provider count only when the object is built: after get_project(0),
    // get_project(5) returns the object made with 0. The pointer is borrowed and ends with
    // drop_project(), so it must not be kept past event 0x20.
    if (project == nullptr)
        project = std::make_unique<project_context>(value, provider);
    return project.get();
}

project_services* addon_application::get_current_project()
{
    return get_project(0);
}

void addon_application::drop_project()
{
    project.reset();
}

language_file* addon_application::get_language_file()
{
    if (languages == nullptr)
        languages = std::make_unique<language_file>(); // loads itself; a second load would repeat its alert
    return languages.get();
}

progress_window* addon_application::get_progress_window()
{
    if (progress == nullptr)
        progress = std::make_unique<progress_window>();
    return progress.get();
}

void addon_application::report_internal_error(const std::string& message)
{
    Archi_exception_dlg dialog(message);
    dialog.run_modal();
}

std::int16_t addon_application::alert(std::int16_t kind, const std::string& title, const std::string& text,
                                      const std::string& button1, const std::string& button2,
                                      const std::string& button3)
{
    const std::string title_copy = title;
    const std::string text_copy = text;
    // Takes the caption by reference so that the returned pointer refers to the caller's string,
    // which lives through the alert; a copy would be gone before DGAlert reads it.
    auto caption = [](const std::string& b) { return is_blank(b) ? nullptr : b.c_str(); };
    return static_cast<std::int16_t>(DGAlert(kind, title_copy.c_str(), text_copy.c_str(), nullptr,
                                             caption(button1), caption(button2), caption(button3)));
}
} // namespace Archi_frame
