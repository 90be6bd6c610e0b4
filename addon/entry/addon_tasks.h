#pragma once
// The add-on's tasks, created and registered with the application object at initialisation.
#include <cstdint>

namespace Archi_frame
{
class addon_application;
}
class notes_context;
class select_key;
class attach_notes;
class update_labels_dlg;
class insert_notes_dlg;
class notes_manager_dlg;
class schedule_notes;

// The tasks that other tasks refer to; the application owns them.
struct addon_tasks
{
    select_key* selector = nullptr;
    attach_notes* attach = nullptr;
    update_labels_dlg* update_labels = nullptr;
    insert_notes_dlg* palette = nullptr;
    notes_manager_dlg* manager = nullptr;
    schedule_notes* schedules = nullptr;
};

// Creates every task bound to the notes holder and registers them in the order that makes the
// notes holder's schedule store the first and schedule_notes the last to be asked.
addon_tasks create_and_register_tasks(Archi_frame::addon_application& app, notes_context& notes,
                                      std::uint8_t* preferences);
