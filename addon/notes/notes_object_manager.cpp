/*
 * Keeps a project's notes as rows in the parameters of a library object placed in a separate
 * worksheet database, and looks after that database and object. Loading, saving, reserving and
 * releasing first open a database_switch, because the store lookup works on whichever database is
 * current; the notes then pass between notes_list and notes_store_rows on their way out of or into
 * the store. The shared state is notes_database_record, where type_id 0 means no database is
 * known, and saved_window_record, which holds the way back. Element events in the notes database's
 * window keep it to one store, and the module-data merge decides which project's database record
 * survives.
 */
#include "addon/notes/notes_object_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_database_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_store_object.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/string_utils.h"
#include "framework/core/task_event.h"
#include "framework/library/archi_library.h"

using Archi_frame::host;
namespace host_request = Archi_frame::host_request;

namespace
{
// A module-data record's handle fetched from the host, freed with the record.
struct fetched_record
{
    host_module_data record{};
    fetched_record() = default;
    // Copying is barred because two records holding the same handle would each kill it.
    fetched_record(const fetched_record&) = delete;
    fetched_record& operator=(const fetched_record&) = delete;
    ~fetched_record()
    {
        if (record.data_handle != nullptr)
            BMKillHandle(&record.data_handle);
    }
};

// Each language has its own string list at a fixed distance from the base list. The sum has to fit
// 16 bits: from 32430 there is room for an offset of up to 337 before 32767 is passed.
std::int16_t alert_list_id()
{
    return static_cast<std::int16_t>(notes_object_manager::alert_list + language_offset);
}

// Both arguments are item numbers in the same localised list, so a new message needs its title and
// text in every language's list.
void inform(std::int16_t title_item, std::int16_t text_item)
{
    const std::int16_t list = alert_list_id();
    Archi_frame::the_application().alert(-3, load_localised_string(list, title_item),
                                         load_localised_string(list, text_item), "OK", "", "");
}
} // namespace

notes_object_manager::notes_object_manager(current_notes_reader current_notes)
    : current_notes(std::move(current_notes))
{
}

std::u16string notes_object_manager::schedule_part_wide()
{
    return Archi_frame::convert_to_wide(schedule_part_name);
}

std::unique_ptr<notes_store_object> notes_object_manager::find_notes_object()
{
    return notes_store_object::find(schedule_part_wide(),
                                    Archi_frame::convert_to_wide(older_schedule_part_name));
}

std::string notes_object_manager::database_name() const
{
    return load_localised_string(alert_list_id(), database_name_item);
}

// Also clears the saved window, so a database_switch alive at this moment would find type_id 0 in
// its destructor and not switch back. Call it outside such a scope.
void notes_object_manager::forget_database()
{
    std::memset(&notes_database_record, 0, sizeof notes_database_record);
    std::memset(&saved_window_record, 0, sizeof saved_window_record);
    record_valid = false;
}

void notes_object_manager::load_database_record()
{
    const GS::UniString& name = notes_database_record::schedule_block_name();
    fetched_record block;
    bool parsed = false;
    // The first call fetches the description, so that a block with a negative version or one newer
    // than this code knows is turned away before its data are requested.
    if (host().host_module_data_get_info(&block.record, &name) == NoError && block.record.data_version >= 0 &&
        block.record.data_version <= notes_database_record::newest_schedule_block_version)
    {
        // From here on the destructor sees a handle only if the second call stored one.
        block.record.data_handle = nullptr;
        if (host().host_module_data_get(&block.record, &name) == NoError)
            parsed = notes_database_record::parse_database_record(&block.record, notes_database_record);
    }
    // The assignment replaces the whole record, so nothing a failed parse may have left in it
    // survives.
    if (!parsed)
        notes_database_record = find_database_by_name();
    // While no worksheet is found the flag stays false, and the next use repeats the whole lookup.
    record_valid = notes_database_record.type_id == notes_database_record::worksheet_type;
}

// The name compared is the localised one, so the result depends on the language in use. Databases
// whose details cannot be read are passed over, and with duplicate names the first in the host's
// list wins.
host_database_info notes_object_manager::find_database_by_name() const
{
    host_database_info found{};
    GSPtr ids = nullptr;
    if (host_request::list_databases("GWDI", ids) != NoError || ids == nullptr)
        return found;
    const std::string wanted = database_name();
    // The host returns a bare memory block, so the number of entries comes from its size in bytes:
    // a block three IDs long gives 3.
    const auto count = static_cast<std::size_t>(BMGetPtrSize(ids)) / sizeof(host_database_id);
    const auto* list = reinterpret_cast<const host_database_id*>(ids);
    for (std::size_t i = 0; i < count; ++i)
    {
        host_database_info info{};
        info.database_id = list[i];
        if (host_request::database_info(info) == NoError &&
            Archi_frame::convert_to_narrow(notes_database_record::get_name(info)) == wanted)
        {
            found = info;
            break;
        }
    }
    BMKillPtr(&ids);
    return found;
}

bool notes_object_manager::create_notes_database()
{
    std::memset(&notes_database_record, 0, sizeof notes_database_record);
    notes_database_record.type_id = notes_database_record::worksheet_type;
    notes_database_record::set_name(notes_database_record, Archi_frame::convert_to_wide(database_name()));
    if (host_request::new_database(notes_database_record) != NoError)
    {
        // A refused request must leave type_id 0 behind, since callers take any other value to
        // mean that a database exists.
        std::memset(&notes_database_record, 0, sizeof notes_database_record);
        record_valid = false;
        return false;
    }
    record_valid = true;
    inform(65, 66);
    return true;
}

// Switches must not be nested: the saved window belongs to the manager, and the inner destructor
// would switch back while the outer scope still expects the notes database to be current.
notes_object_manager::database_switch::database_switch(notes_object_manager& manager) : manager(manager)
{
    if (!manager.record_valid)
        manager.load_database_record();
    std::memset(&manager.saved_window_record, 0, sizeof manager.saved_window_record);
    // Without a known front window there would be no way back, so the switch is not attempted.
    if (host_request::current_window(manager.saved_window_record) != NoError)
    {
        std::memset(&manager.saved_window_record, 0, sizeof manager.saved_window_record);
        return;
    }
    // The saved window is kept although nothing was switched. The caller may now create the
    // database and change the current one, and the destructor then still leads back.
    if (manager.notes_database_record.type_id == 0)
        return;
    switched = host_request::set_current_database(manager.notes_database_record) == NoError;
}

notes_object_manager::database_switch::~database_switch()
{
    // A destructor cannot report: switching back is best effort.
    if (manager.saved_window_record.type_id != 0)
        (void)host_request::set_current_database(manager.saved_window_record);
}

std::unique_ptr<notes_list> notes_object_manager::load_notes()
{
    // Lowered before any early return, so that after a null result store_was_damaged() tells
    // damage met by this load from a store that was not reached.
    store_damaged = false;
    database_switch in_notes_database(*this);
    if (!in_notes_database.succeeded())
        return nullptr;
    // Declared after the switch, so the store object is destroyed first, while the notes database
    // is still current.
    std::unique_ptr<notes_store_object> store = find_notes_object();
    if (store == nullptr || refused_as_damaged(*store, false))
        return nullptr;
    return store->read_rows().to_notes();
}

// An empty parameter name from the check means the store can be used. The flag raised here stays
// up until the next load_notes lowers it.
bool notes_object_manager::refused_as_damaged(notes_store_object& store, bool for_writing)
{
    const std::string parameter = store.damaged_parameter(for_writing);
    if (parameter.empty())
        return false;
    store_damaged = true;
    Archi_frame::the_application().alert(
        -1, load_localised_string(alert_list_id(), alert_texts::store_damaged_title),
        load_localised_string(alert_list_id(), alert_texts::store_damaged,
                              Archi_frame::convert_to_narrow(store.part_name()), parameter),
        "OK", "", "");
    return true;
}

void notes_object_manager::report_write_failure() const
{
    Archi_frame::the_application().alert(-1, load_localised_string(alert_list_id(), 72),
                                         load_localised_string(alert_list_id(), 73), "OK", "", "");
}

// Expects the notes database to be current already, as the object is made wherever the host
// stands. A missing library part is announced here, but a refusal by store() returns false without
// a message, which leaves the telling to the caller.
bool notes_object_manager::create_store_here(notes_list* list)
{
    // Index 0 means that the search found no such part.
    const std::int32_t index =
        Archi_frame::the_application().get_project(0)->get_library()->search_libpart(schedule_part_wide(), 0);
    std::unique_ptr<notes_store_object> store = index != 0 ? notes_store_object::make(index) : nullptr;
    if (store == nullptr)
    {
        Archi_frame::the_application().alert(-2, load_localised_string(alert_list_id(), 22),
                                             load_localised_string(alert_list_id(), 23, schedule_part_name),
                                             "OK", "", "");
        return false;
    }
    store->write_rows(notes_store_rows::from_notes(list));
    store->set_layer(1);
    return store->store();
}

bool notes_object_manager::create_notes_store(notes_list* list)
{
    if (!create_notes_database() || notes_database_record.type_id == 0)
        return false;
    // If this fails, the database already exists and stays on record. The next update_notes
    // therefore switches into it and makes the store there instead of adding a second database.
    if (host_request::set_current_window(notes_database_record) != NoError)
        return false;
    return create_store_here(list);
}

bool notes_object_manager::update_notes(notes_list* list)
{
    bool written = false;
    {
        // The inner block ends the switch before the failure message below, so the alert appears
        // with the earlier database current again. The early return for a damaged store skips that
        // message because the user has already had one.
        database_switch in_notes_database(*this);
        if (in_notes_database.succeeded())
        {
            std::unique_ptr<notes_store_object> store = find_notes_object();
            if (store != nullptr)
            {
                // A damaged store keeps what it holds: the user has been told, nothing goes over it.
                if (refused_as_damaged(*store, true))
                    return false;
                store->write_rows(notes_store_rows::from_notes(list));
                written = store->store();
            }
            else
                written = create_store_here(list);
        }
        // Only a project without a notes database gets a new one: a database that is there but
        // cannot be reached must not be joined by a second one that splits the notes.
        else if (notes_database_record.type_id == 0)
            written = create_notes_store(list);
    }
    if (!written)
        report_write_failure();
    return written;
}

bool notes_object_manager::reserve_notes()
{
    database_switch in_notes_database(*this);
    if (!in_notes_database.succeeded())
    {
        // A known type_id means the database is there but could not be entered, so no second one
        // is made.
        if (notes_database_record.type_id != 0)
            return false;
        // The store begins with the notes the holder has now, so nothing is lost when the working
        // notes are reloaded from it.
        std::unique_ptr<notes_list> current = current_notes ? current_notes() : nullptr;
        // True on this path means that the store was created; reserve() is not called on it.
        return create_notes_store(current.get());
    }
    std::unique_ptr<notes_store_object> store = find_notes_object();
    return store != nullptr && store->reserve();
}

// Unlike update_notes this creates nothing: an unreachable database or a missing store gives false
// without a message.
bool notes_object_manager::release_notes(notes_list* list)
{
    database_switch in_notes_database(*this);
    if (!in_notes_database.succeeded())
        return false;
    std::unique_ptr<notes_store_object> store = find_notes_object();
    if (store == nullptr || refused_as_damaged(*store, true))
        return false;
    store->write_rows(notes_store_rows::from_notes(list));
    if (!store->store())
    {
        report_write_failure();
        return false;
    }
    return store->release();
}

// The connection is tested before the online state, and both before any database is touched.
// `user_name` is written just for reserved_by_other and otherwise keeps what the caller put in.
std::int32_t notes_object_manager::check_reservation(std::string& user_name)
{
    Archi_frame::addon_application& application = Archi_frame::the_application();
    if (!application.has_teamwork_connection())
        return no_teamwork;
    if (!application.is_teamwork_online())
        return offline;
    database_switch in_notes_database(*this);
    // No notes database that can be entered means no store whose owner could be read, so the
    // answer is that nobody holds it.
    if (!in_notes_database.succeeded())
        return free_for_reservation;
    std::unique_ptr<notes_store_object> store = find_notes_object();
    if (store == nullptr)
        return no_store;
    const std::int16_t owner = store->head().owner_user;
    if (owner == 0)
        return free_for_reservation;
    // The sign of the IDs is ignored: an owner of -3 matches user 3.
    if (std::abs(owner) == std::abs(application.get_user_id()))
        return reserved_by_user;
    user_name = application.get_user_name(owner);
    return reserved_by_other;
}

bool notes_object_manager::on_element_event(Archi_frame::element_event& event)
{
    // The handlers below list and create stores in the current database without a switch of their
    // own, so events are let through only when the front window is the notes database.
    host_database_info front{};
    const bool front_read = host_request::current_window(front) == NoError;
    if (!record_valid)
        load_database_record();
    if (!front_read || !record_valid || !notes_database_record::same_database(front, notes_database_record) ||
        event.get_type_id() != 6)
        return false;
    switch (event.get_event_id())
    {
    case 1:  // created
    case 2:  // copied
    case 13: // its deletion undone
    case 14: // its creation redone
        remove_extra_store(event);
        break;
    case 5:  // deleted
    case 11: // its creation undone
    case 16: // its deletion redone
        restore_deleted_store(event);
        break;
    default:
        break;
    }
    return false;
}

void notes_object_manager::restore_deleted_store(const Archi_frame::element_event& event)
{
    host_element previous{};
    previous.head.guid = event.get_head().guid;
    // The host fills the memo with memory of its own, and the wrapper hands it back on each way
    // out, including the early returns.
    struct disposed_memo
    {
        host_element_memo memo{};
        ~disposed_memo() { host().host_element_memo_dispose(&memo); }
    } memo;
    // Just the parameters are requested, as they carry the notes.
    constexpr std::uint32_t parameters_mask = 1u << HOST_MEMO_PARAMS;
    if (host().host_notify_get_parent_element(&previous, &memo.memo, parameters_mask) != NoError ||
        event.get_type_id() != 6)
        return;
    // The event also arrives for other objects, so the part name decides. The comparison is with
    // the current name alone: a deleted store under the older name is not brought back.
    std::unique_ptr<notes_store_object> copy = notes_store_object::copy_of(previous, memo.memo);
    if (copy == nullptr || copy->part_name() != schedule_part_wide())
        return;
    // The store comes back with the notes it held; storing a copy creates it and observes it.
    if (copy->store())
        inform(61, 62);
}

// Example: with store A present and B reported as added, the list {A, B} holds an element other
// than B, so B is removed. If B is the sole store, the list is {B} and it stays.
void notes_object_manager::remove_extra_store(const Archi_frame::element_event& event)
{
    const host_element_head head = event.get_head();
    const auto same = [&](const host_guid& g) { return std::memcmp(&g, &head.guid, sizeof g) == 0; };
    // This first list leaves out the older part name, so an added object of the older part is not
    // removed, though it counts as another store below.
    const std::vector<host_guid> named = notes_store_object::list_all(schedule_part_wide());
    if (std::none_of(named.begin(), named.end(), same))
        return; // not an object of the schedule part: an ordinary edit
    // The element the host reports as added is the extra one whenever another store is there, in
    // whatever order the database keeps them (an undone deletion brings the original back ahead of
    // its restored copy). A store under the older part name counts as a store.
    const std::vector<host_guid> stores = notes_store_object::list_all(
        schedule_part_wide(), Archi_frame::convert_to_wide(older_schedule_part_name));
    if (std::all_of(stores.begin(), stores.end(), same))
        return;
    // The host does not report the add-on's own creations and deletions back to it, so removing
    // here starts no further event.
    if (notes_store_object::remove(head))
        inform(63, 64);
}

bool notes_object_manager::merge_module_data(std::int32_t mode, const GS::UniString& name,
                                             const host_module_data* own, const host_module_data* incoming,
                                             host_module_data* destination)
{
    if (destination == nullptr)
        return false;
    // The project's own block is the default, and one single path below turns to the incoming one.
    const host_module_data* source = own;
    if (name == notes_database_record::schedule_block_name())
    {
        // The record must be loaded before the comparison below, which tells whether the project's
        // block describes the database in use.
        if (!record_valid)
            load_database_record();
        host_database_info own_database{};
        host_database_info incoming_database{};
        notes_database_record::parse_database_record(own, own_database);
        notes_database_record::parse_database_record(incoming, incoming_database);
        constexpr std::int32_t replace_mode = 11;
        if (mode == replace_mode && own_database.type_id != 0 && incoming != nullptr)
        {
            // When the block names a different database from the one on record, nothing is deleted
            // and the project's own block is kept.
            if (notes_database_record::same_database(own_database, notes_database_record))
            {
                // The merged-in database replaces ours whether or not the host removes the old one.
                if (notes_database_record.type_id != 0)
                    (void)host_request::delete_database(notes_database_record);
                // Has to follow the deletion, which still needs the record. Clearing it makes the
                // next use look the database up again instead of addressing the deleted one.
                forget_database();
                source = incoming;
            }
        }
    }
    // With no data to pass on, the destination is left exactly as the caller gave it.
    if (source == nullptr || source->data_handle == nullptr)
        return false;
    *destination = host_module_data{};
    destination->data_version = source->data_version;
    destination->platform = source->platform;
    // The destination gets a handle of its own, so the source blocks stay with whoever passed them
    // in. Running out of memory is raised as an exception rather than answered with false, which
    // would read as nothing to merge.
    if (BMHandleToHandle(source->data_handle, &destination->data_handle) == ErrMemoryFull)
        throw GS::OutOfMemoryException();
    return true;
}
