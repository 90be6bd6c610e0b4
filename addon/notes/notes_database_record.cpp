/*
 * Compares the host's database records, gets and sets their names, and turns the 8-byte
 * module-data block into such a record. A parsed record carries only type, family and number,
 * which are just the fields same_database compares, so it can be matched against the host's own
 * records without a name.
 */
#include "addon/notes/notes_database_record.h"

#include <algorithm>
#include <cstring>

#include "GS/memory.h"
#include "framework/core/memory_stream.h"

namespace notes_database_record
{
const GS::UniString& schedule_block_name()
{
    static const GS::UniString name(u"ScheduleDatabase");
    return name;
}

bool same_database(const host_database_info& a, const host_database_info& b)
{
    return a.type_id == b.type_id && a.database_id.family == b.database_id.family &&
           a.database_id.number == b.database_id.number;
}

std::u16string get_name(const host_database_info& record)
{
    // The bound is tested before the unit is read, so a name without a NUL ends after 255 units.
    std::size_t length = 0;
    while (length < longest_name && record.name[length] != 0)
        ++length;
    return std::u16string(record.name, length);
}

void set_name(host_database_info& record, const std::u16string& name)
{
    // Clearing the whole array leaves nothing of a longer old name behind a shorter new one.
    std::memset(record.name, 0, sizeof record.name);
    std::copy_n(name.begin(), std::min(name.size(), longest_name), record.name);
}

bool parse_database_record(const host_module_data* block, host_database_info& record)
{
    std::memset(&record, 0, sizeof record);
    if (block == nullptr || block->data_handle == nullptr || block->data_version < 0 ||
        block->data_version > newest_schedule_block_version ||
        BMGetHandleSize(block->data_handle) < schedule_block_size)
        return false;
    Archi_frame::memory_stream stream;
    stream.load_handle(block->data_handle, block->platform, 0);
    std::int16_t type = 0, family = 0;
    std::uint32_t number = 0;
    stream.read_short(type).read_short(family).read_uint(number);
    if (stream.has_failed())
        return false;
    // Set only once the whole read has succeeded, so a failed read leaves the record zeroed.
    record.type_id = type;
    record.database_id.family = family;
    record.database_id.number = static_cast<std::int32_t>(number);
    return true;
}
} // namespace notes_database_record
