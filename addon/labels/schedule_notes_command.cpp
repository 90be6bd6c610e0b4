// The schedule task's answer to the module command 'GTNT'.
#include "addon/labels/note_query.h"
#include "addon/labels/schedule_notes.h"
#include "framework/core/task_event.h"

bool schedule_notes::on_module_command(Archi_frame::command_event& event)
{
    Archi_frame::command_parameter_list list = event.get_parameter_list();
    event.set_result(note_query::answer(list, event.silent));
    return true;
}
