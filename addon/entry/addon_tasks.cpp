#include "addon/entry/addon_tasks.h"

#include "addon/labels/attach_notes.h"
#include "addon/labels/export_spec_refs.h"
#include "addon/labels/schedule_notes.h"
#include "addon/labels/select_key.h"
#include "addon/notes/note_manager.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_object_manager.h"
#include "addon/ui/attribute_notes_dlg.h"
#include "addon/ui/favorites_palette.h"
#include "addon/ui/find_and_replace_dlg.h"
#include "addon/ui/insert_notes_dlg.h"
#include "addon/ui/notes_manager_dlg.h"
#include "addon/ui/update_labels_dlg.h"
#include "framework/core/addon_application.h"

addon_tasks create_and_register_tasks(Archi_frame::addon_application& app, notes_context& notes,
                                      std::uint8_t* preferences)
{
    addon_tasks t;
    t.selector = new select_key(&notes, true);
    t.attach = new attach_notes(&notes, 1, true);
    t.update_labels = new update_labels_dlg(&notes);
    t.palette = new insert_notes_dlg(&notes, t.selector, preferences);
    t.manager = new notes_manager_dlg(&notes, t.palette, t.update_labels);
    t.palette->set_notes_manager(t.manager);
    t.schedules = new schedule_notes(&notes);

    // Each registration goes to the front: the last one registered is asked first.
    app.add_task(t.schedules, false);
    app.add_task(t.manager, false);
    app.add_task(new note_manager(&notes, t.attach, true), false);
    app.add_task(t.attach, false);
    app.add_task(new find_and_replace_dlg(&notes), false);
    app.add_task(t.palette, false);
    app.add_task(new favorites_palette(&notes, t.selector, preferences), false);
    app.add_task(t.selector, false);
    app.add_task(new attribute_notes_dlg(&notes, t.manager), false);
    app.add_task(new export_spec_refs(t.schedules), false);
    app.add_task(t.update_labels, false);
    app.add_task(notes.get_object_manager(), false);
    return t;
}
