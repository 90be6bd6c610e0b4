/*
 * Builds the add-on's tasks, ties them to each other and hands them to the application, which owns
 * them from then on. Tasks that others need are made first, so that their addresses can go into
 * the constructors. Those addresses are kept in a struct of plain pointers, which is also what the
 * caller gets back. All tasks work on the same notes holder, and two of them share the preference
 * buffer.
 */
#include "addon/entry/addon_tasks.h"

#include <memory>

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
#include "framework/app/addon_application.h"

addon_tasks create_and_register_tasks(Archi_frame::addon_application& app, notes_context& notes,
                                      std::uint8_t* preferences)
{
    // The application owns every task; the struct keeps pointers to those the others refer to.
    auto selector = std::make_unique<select_key>(&notes, true);
    // Starts in mode 1, a label per note, and asks about labels that already exist.
    auto attach = std::make_unique<attach_notes>(&notes, 1, true);
    auto update_labels = std::make_unique<update_labels_dlg>(&notes);
    auto palette = std::make_unique<insert_notes_dlg>(&notes, selector.get(), preferences);
    auto manager = std::make_unique<notes_manager_dlg>(&notes, palette.get(), update_labels.get());
    // The palette and the manager refer to each other; the manager takes the palette in its
    // constructor, so the palette learns of the manager only here.
    palette->set_notes_manager(manager.get(), [shown = manager.get()] { return shown->run(); });
    auto schedules = std::make_unique<schedule_notes>(&notes);
    // Taken before the moves below, after which the local owners are null and get() would answer
    // null.
    const addon_tasks t{selector.get(), attach.get(),  update_labels.get(),
                        palette.get(),  manager.get(), schedules.get()};

    // Each registration goes to the front: the last one registered is asked first.
    app.add_task(std::move(schedules));
    app.add_task(std::move(manager));
    app.add_task(std::make_unique<note_manager>(&notes, t.attach, true));
    app.add_task(std::move(attach));
    app.add_task(std::make_unique<find_and_replace_dlg>(&notes));
    app.add_task(std::move(palette));
    app.add_task(std::make_unique<favorites_palette>(&notes, t.selector, preferences));
    app.add_task(std::move(selector));
    app.add_task(std::make_unique<attribute_notes_dlg>(&notes, t.manager));
    app.add_task(std::make_unique<export_spec_refs>(t.schedules));
    app.add_task(std::move(update_labels));
    // The schedule store belongs to the notes holder.
    app.add_borrowed_task(notes.get_object_manager(), false);
    // The pointers stay valid until the application releases its tasks.
    return t;
}
