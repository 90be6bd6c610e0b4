#include "addon/notes/notes_context.h"

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_object_manager.h"
#include "framework/app/addon_application.h"

void notes_context::copy_record(const host_module_data* source, host_module_data* destination)
{
    *destination = host_module_data{};
    if (source == nullptr)
        return;
    destination->data_version = source->data_version;
    destination->platform = source->platform;
    if (source->data_handle != nullptr &&
        BMHandleToHandle(source->data_handle, &destination->data_handle) == ErrMemoryFull)
        throw GS::OutOfMemoryException();
}

notes_context::notes_context()
    : object_manager(std::make_unique<notes_object_manager>([this] { return get_notes(1); }))
{
}

notes_context::~notes_context()
{
    // The application lists the schedule store as a task but does not own it.
    Archi_frame::the_application().remove_task(object_manager.get());
}

std::unique_ptr<notes_list> notes_context::get_notes(std::int32_t sort_flag)
{
    if (!loaded && project_open)
        load();
    if (notes == nullptr)
        return nullptr;
    return std::make_unique<notes_list>(*notes, sort_flag);
}

bool notes_context::load_notes()
{
    if (loaded)
        return true;
    return load();
}

bool notes_context::load()
{
    changed();
    notes.reset();
    unreadable = false;
    // A load is the first use in a newly opened project: its notes database is looked up afresh.
    object_manager->forget_database();
    // A store whose reading raises leaves the notes unread, not absent: the flag stays set when
    // the exception passes.
    unreadable = true;
    std::unique_ptr<notes_list> stored = load_from_schedule_store();
    unreadable = false;
    if (object_manager->store_was_damaged())
    {
        // The store is there but damaged: its notes are not replaced by an older block's.
        unreadable = true;
        loaded = true;
        return false;
    }
    if (stored != nullptr)
    {
        notes = std::move(stored);
        loaded = true;
        return true;
    }
    return load_from_module_data();
}

std::unique_ptr<notes_list> notes_context::load_from_schedule_store()
{
    return object_manager->load_notes();
}

void notes_context::replace_notes(notes_list* list)
{
    // The copy is made before the held list goes, so running out of memory leaves it as it was.
    std::unique_ptr<notes_list> copy = list != nullptr ? std::make_unique<notes_list>(*list, 1) : nullptr;
    notes = std::move(copy);
    changed();
    // The user's own notes now: what could not be read before is no longer the project's notes.
    unreadable = false;
}

void notes_context::take_notes(std::unique_ptr<notes_list> list)
{
    if (list != nullptr && list->get_sort_flag() != 1)
    {
        replace_notes(list.get());
        return;
    }
    notes = std::move(list);
    changed();
    unreadable = false;
}

void notes_context::drop()
{
    changed();
    retired.reset();
    notes.reset();
    recent.clear();
    favourite_list.clear();
    loaded = false;
    project_open = false;
    unreadable = false;
    object_manager->forget_database();
}

void notes_context::merge_module_data(std::int32_t mode, const GS::UniString& name,
                                      const host_module_data* own, const host_module_data* incoming,
                                      host_module_data* destination)
{
    if (destination == nullptr)
        return;
    if (name == favourites_block_name())
    {
        merge_favourites_data(own, incoming, destination);
        return;
    }
    if (name == recent_block_name())
    {
        // The project keeps its own recent list; the incoming one is ignored.
        copy_record(own, destination);
        return;
    }
    merge_through_schedule_store(mode, name, own, incoming, destination);
}

bool notes_context::merge_through_schedule_store(std::int32_t mode, const GS::UniString& name,
                                                 const host_module_data* own,
                                                 const host_module_data* incoming,
                                                 host_module_data* destination)
{
    return object_manager->merge_module_data(mode, name, own, incoming, destination);
}

void notes_context::changed()
{
    revision = next_notes_revision();
    // The outdated view is kept for its memory; an older one still kept goes now, with the change.
    if (view != nullptr)
        retired = std::move(view);
}

std::uint64_t next_notes_revision()
{
    static std::uint64_t last = 0;
    return ++last;
}

notes_context& the_notes()
{
    static notes_context holder;
    return holder;
}
