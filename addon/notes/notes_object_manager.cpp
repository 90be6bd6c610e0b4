#include "addon/notes/notes_object_manager.h"

#include <cstring>

#include "GS/exceptions.h"
#include "GS/memory.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_database_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"

using Archi_frame::host;

namespace
{
GSErrCode database_request(const char (&code)[5], void* par1)
{
    return host().host_database_request(host_fourcc(code), par1, nullptr, nullptr);
}

// A module-data record's handle fetched from the host, freed with the record.
struct fetched_record
{
    host_module_data record{};
    fetched_record() = default;
    fetched_record(const fetched_record&) = delete;
    fetched_record& operator=(const fetched_record&) = delete;
    ~fetched_record()
    {
        if (record.data_handle != nullptr)
            BMKillHandle(&record.data_handle);
    }
};

std::int16_t alert_list_id()
{
    return static_cast<std::int16_t>(notes_object_manager::alert_list + language_offset);
}

void inform(std::int16_t title_item, std::int16_t text_item)
{
    const std::int16_t list = alert_list_id();
    Archi_frame::the_application().alert(-3, load_localised_string(list, title_item),
                                         load_localised_string(list, text_item), "OK", "", "");
}
} // namespace

notes_object_manager::notes_object_manager(notes_context* notes) : notes(notes) {}

std::string notes_object_manager::database_name() const
{
    return load_localised_string(alert_list_id(), database_name_item);
}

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
    if (host().host_module_data_get_info(&block.record, &name) == NoError && block.record.data_version >= 0 &&
        block.record.data_version <= notes_database_record::newest_schedule_block_version)
    {
        block.record.data_handle = nullptr;
        if (host().host_module_data_get(&block.record, &name) == NoError)
            parsed = notes_database_record::parse_schedule_block(&block.record, notes_database_record);
    }
    if (!parsed)
        notes_database_record = find_database_by_name();
    record_valid = notes_database_record.type_id == notes_database_record::worksheet_type;
}

host_database_info notes_object_manager::find_database_by_name() const
{
    host_database_info found{};
    GSPtr ids = nullptr;
    if (database_request("GWDI", &ids) != NoError || ids == nullptr)
        return found;
    const std::string wanted = database_name();
    const auto count = static_cast<std::size_t>(BMGetPtrSize(ids)) / sizeof(host_database_id);
    const auto* list = reinterpret_cast<const host_database_id*>(ids);
    for (std::size_t i = 0; i < count; ++i)
    {
        host_database_info info{};
        info.database_id = list[i];
        if (database_request("GDBI", &info) == NoError &&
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
    if (database_request("NDAT", &notes_database_record) != NoError)
    {
        std::memset(&notes_database_record, 0, sizeof notes_database_record);
        record_valid = false;
        return false;
    }
    record_valid = true;
    inform(65, 66);
    return true;
}

notes_object_manager::database_switch::database_switch(notes_object_manager& manager) : manager(manager)
{
    if (!manager.record_valid)
        manager.load_database_record();
    std::memset(&manager.saved_window_record, 0, sizeof manager.saved_window_record);
    if (database_request("GWIN", &manager.saved_window_record) != NoError)
    {
        std::memset(&manager.saved_window_record, 0, sizeof manager.saved_window_record);
        return;
    }
    if (manager.notes_database_record.type_id == 0)
        return;
    switched = database_request("CDAT", &manager.notes_database_record) == NoError;
}

notes_object_manager::database_switch::~database_switch()
{
    if (manager.saved_window_record.type_id != 0)
        database_request("CDAT", &manager.saved_window_record);
}

std::unique_ptr<notes_list> notes_object_manager::load_notes()
{
    database_switch in_notes_database(*this);
    if (!in_notes_database.succeeded())
        return nullptr;
    // Reading the store object's parameters arrives with the library parts.
    return nullptr;
}

bool notes_object_manager::merge_module_data(std::int32_t mode, const GS::UniString& name,
                                             const host_module_data* own, const host_module_data* incoming,
                                             host_module_data* destination)
{
    if (destination == nullptr)
        return false;
    const host_module_data* source = own;
    if (name == notes_database_record::schedule_block_name())
    {
        if (!record_valid)
            load_database_record();
        host_database_info own_database{};
        host_database_info incoming_database{};
        notes_database_record::parse_schedule_block(own, own_database);
        notes_database_record::parse_schedule_block(incoming, incoming_database);
        constexpr std::int32_t replace_mode = 11;
        if (mode == replace_mode && own_database.type_id != 0 && incoming != nullptr)
        {
            if (notes_database_record::same_database(own_database, notes_database_record))
            {
                if (notes_database_record.type_id != 0)
                    database_request("DDAT", &notes_database_record);
                forget_database();
                source = incoming;
            }
        }
    }
    if (source == nullptr || source->data_handle == nullptr)
        return false;
    *destination = host_module_data{};
    destination->data_version = source->data_version;
    destination->platform = source->platform;
    if (BMHandleToHandle(source->data_handle, &destination->data_handle) == ErrMemoryFull)
        throw GS::OutOfMemoryException();
    return true;
}
