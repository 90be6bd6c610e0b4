#pragma once
// Base of every object that reacts to host events.
#include <cstdint>
#include <string>

#include "framework/core/task_event.h"

namespace Archi_frame
{
// Carry file locations, so they are the application's (framework/app/file_events.h).
class file_event;
class io_event;

class Archi_task
{
  public:
    Archi_task() = default;
    virtual ~Archi_task() = default;

    // Event handlers: true means handled, which ends the offer.
    virtual bool on_reserved(task_event&) { return false; }
    virtual bool on_record_event_2(record_event_2&) { return false; }
    virtual bool on_dialog_event(dialog_item_event&) { return false; }
    virtual bool on_toolbox_event_2(toolbox_event_2&) { return false; }
    virtual bool on_selection_change(selection_event&) { return false; }
    virtual bool on_element_event(element_event&) { return false; }
    virtual bool on_toolbox_event(toolbox_event&) { return false; }
    virtual bool on_project_event(project_event&) { return false; }
    virtual bool on_record_event(record_event&) { return false; }
    virtual bool on_command_call(command_call_event&) { return false; }
    virtual bool on_module_command(command_event&) { return false; }
    virtual bool on_menu_command(menu_event&) { return false; }
    virtual bool on_io_event(io_event&) { return false; }
    virtual bool on_file_event(file_event&) { return false; }
    virtual bool deactivate()
    {
        active = false;
        return true;
    }
    virtual bool activate()
    {
        active = true;
        return true;
    }
    virtual std::string get_name() = 0;

    bool is_active() const { return active; }

  protected:
    // Nothing in the system reads it before a deactivate or activate; it starts active.
    bool active = true;
};

// Empty second base of dialogs and message tasks.
class Archi_pane
{
};
} // namespace Archi_frame
