#include "addon/notes/note_manager.h"

#include "addon/notes/notes_context.h"

note_manager::~note_manager()
{
    first_list.clear();
    second_list.clear();
    third_list.clear();
}

bool note_manager::on_project_event(Archi_frame::project_event& event)
{
    switch (event.get_event_id())
    {
    case 0x4:
        notes->set_project_open(true);
        notes->load_notes();
        break;
    case 0x20:
        notes->drop();
        break;
    default:
        break;
    }
    return false;
}
