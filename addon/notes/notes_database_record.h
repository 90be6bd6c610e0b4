#pragma once
// The notes database as the host's database records describe it: recognising it, its name, and
// the 8-byte "ScheduleDatabase" block of module data that may name it.
#include <cstdint>
#include <string>

#include "host/api.h"
#include "host/api_views.h"

namespace notes_database_record
{
constexpr std::int32_t worksheet_type = 12;
constexpr std::size_t longest_name = 255;
constexpr std::int32_t schedule_block_size = 8;
constexpr std::int32_t newest_schedule_block_version = 1;

// "ScheduleDatabase"
const GS::UniString& schedule_block_name();

// Both records denote the same database: type, family and number equal.
bool same_database(const host_database_info& a, const host_database_info& b);

// The record's name (up to its NUL, at most 255 units).
std::u16string get_name(const host_database_info& record);
// Sets the name, cut to 255 units.
void set_name(host_database_info& record, const std::u16string& name);

// A zeroed record that receives the block's type (sign-extended), family and number, read with
// the block's sign. False (and the record zeroed) for a missing block, a version above 1 or data
// shorter than the block.
bool parse_database_record(const host_module_data* block, host_database_info& record);
} // namespace notes_database_record
