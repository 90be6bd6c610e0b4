#pragma once
// Records of the database, view-option, printing and library requests: host_database_request
// ('GDAT', 'GWIN'), host_environment_request ('GDOP', 'CDOP'), host_automation_request ('PRNT') and
// host_environment_get_libraries ('GLIB').
#include <cstddef>
#include <cstdint>
#include <new>

#include "GS/types.h"
#include "IO/location.h"

// Database id (8 bytes): two ids name the same database when `family` and `number` agree.
struct host_database_id
{
    std::int16_t reserved; // 0
    std::int16_t family;   // 2
    std::int32_t number;   // 4
};
static_assert(sizeof(host_database_id) == 8);

// Database types of this host.
constexpr std::int32_t HOST_DB_FLOOR_PLAN = 1;
constexpr std::int32_t HOST_DB_SECTION = 2;
constexpr std::int32_t HOST_DB_DETAIL = 3;
constexpr std::int32_t HOST_DB_LAYOUT = 5;
constexpr std::int32_t HOST_DB_MASTER_LAYOUT = 9;
constexpr std::int32_t HOST_DB_ELEVATION = 10;
constexpr std::int32_t HOST_DB_INTERIOR_ELEVATION = 11;
constexpr std::int32_t HOST_DB_WORKSHEET = 12;
constexpr std::int32_t HOST_DB_3D_DOCUMENT = 14;

// Database info record (1600 bytes) of a database or of the window that shows it.
struct host_database_info
{
    std::int32_t type_id;              // 0
    std::int32_t pad;                  // 4
    host_database_id database_id;      // 8
    host_database_id master_layout_id; // 16: for a layout, the id of its master layout
    std::uint8_t reserved[536 - 24];
    char16_t name[256]; // 536: UTF-16, NUL-terminated; filled by 'GDBI', read by 'NDAT'
    std::uint8_t reserved2[1600 - 536 - 512];
};
static_assert(sizeof(host_database_info) == 1600);
static_assert(offsetof(host_database_info, name) == 536);
static_assert(offsetof(host_database_info, database_id) == 8);

// View options of 'GDOP' / 'CDOP' (the stand-in's 64-byte record). The framework reads and writes
// only `option_35`, a one-byte option that takes the values 1 and 2.
struct host_view_options
{
    std::uint8_t reserved0[35];
    std::uint8_t option_35; // 35
    std::uint8_t reserved1[28];
};
static_assert(sizeof(host_view_options) == 64);
static_assert(offsetof(host_view_options, option_35) == 35);

// Print request of 'PRNT' (400 bytes).
struct host_print_record
{
    std::int16_t value;  // 0
    std::uint8_t flag_a; // 2
    std::uint8_t flag_b; // 3
    std::uint8_t flag_c; // 4
    std::uint8_t reserved[395];
};
static_assert(sizeof(host_print_record) == 400);
static_assert(offsetof(host_print_record, flag_c) == 4);

// One library of 'GLIB' (120 bytes): the library folder's location, built in place by the host;
// the receiver destroys it (IO::Location::~Location) before it frees the handle.
struct host_library_entry
{
    alignas(IO::Location) std::uint8_t location_bytes[sizeof(IO::Location)];
    std::uint8_t reserved[120 - sizeof(IO::Location)];

    IO::Location& location() { return *std::launder(reinterpret_cast<IO::Location*>(location_bytes)); }
};
static_assert(sizeof(host_library_entry) == 120);

// Library list of 'GLIB' (40 bytes, cleared by the caller). When the project's libraries are
// loaded from one location (`single` set), that location is given at 24 as well.
struct host_library_list
{
    std::int32_t count;            // 0: entries in `libraries`
    std::int32_t pad;              // 4
    GSHandle libraries;            // 8: `count` host_library_entry records; the caller frees it
    std::uint8_t reserved[7];      // 16
    std::uint8_t single;           // 23: the libraries are loaded from the one location at 24
    IO::Location* single_location; // 24: with `single`, a new object the receiver deletes; else null
    std::int32_t selected_index;   // 32: the library that receives new folders (0-based)
    std::int32_t pad2;             // 36
};
static_assert(sizeof(host_library_list) == 40);
static_assert(offsetof(host_library_list, libraries) == 8);
static_assert(offsetof(host_library_list, single) == 23);
static_assert(offsetof(host_library_list, single_location) == 24);
static_assert(offsetof(host_library_list, selected_index) == 32);
