#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/entry/addon_tasks.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_object_manager.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_binding.h"

using namespace Archi_frame;

TEST(addon_tasks, are_offered_events_from_the_schedule_store_to_schedule_notes)
{
    bind_host(vqhost_function_table());
    notes_context notes;
    std::uint8_t preferences[34] = {};
    {
        addon_application app;
        create_and_register_tasks(app, notes, preferences);
        std::vector<std::string> names;
        for (Archi_task* task : app.get_tasks())
            names.push_back(task->get_name());
        const std::vector<std::string> expected = {
            "Project Notes Manager",       // notes_object_manager
            "Update Labels Dialog",        // update_labels_dlg
            "Export Spec Refs",            // export_spec_refs
            "Attribute Notes Dialog",      // attribute_notes_dlg
            "Select Key",                  // select_key
            "Quillmark Favorites Palette", // favorites_palette
            "Quillmarks Palette",          // insert_notes_dlg
            "Find and Replace Dialog",     // find_and_replace_dlg
            "Attach Notes",                // attach_notes
            "Note Manager",                // note_manager
            "Brenmoor Manager Dialog",     // notes_manager_dlg
            "Schedule Notes",              // schedule_notes
        };
        EXPECT_EQ(names, expected);
        EXPECT_EQ(app.get_exclusive_task(), nullptr);

        // An event nobody handles reaches every task; the last one asked is schedule_notes.
        host_menu_params params{32401, 0, 2, 0}; // the separator after "Notes Manager..."
        app.dispatch_menu_command(&params);
        EXPECT_EQ(app.get_current_task_name(), "Schedule Notes");

        // The schedule store belongs to the notes holder, not to the application.
        app.remove_task(notes.get_object_manager());
    }
}
