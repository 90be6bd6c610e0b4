#include "addon/notes/notes_context.h"

#include "addon/notes/notes_object_manager.h"
#include "framework/core/addon_application.h"

notes_context::notes_context() : object_manager(std::make_unique<notes_object_manager>(this)) {}

notes_context::~notes_context()
{
    // The application lists the schedule store as a task but does not own it.
    Archi_frame::the_application().remove_task(object_manager.get());
}

void notes_context::write_for_old_format(std::uint32_t, host_module_data_table*)
{
    // The notes block is written here once the notes database is stored in module data.
}

void notes_context::merge_module_data(std::int32_t, const GS::UniString&, const host_module_data*,
                                      const host_module_data*, host_module_data*)
{
    // Merging of the notes blocks arrives with the notes database.
}

notes_context& the_notes()
{
    static notes_context holder;
    return holder;
}
