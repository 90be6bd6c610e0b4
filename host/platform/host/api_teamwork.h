#pragma once
// Records of the project and sharing information requests of host_environment_request.
#include <cstdint>

#include "GS/types.h"

// 'PROJ': par1 host_project_info* (64 bytes, cleared by the caller).
struct host_project_info
{
    std::int8_t untitled;              // 0: the project has no file yet
    std::int8_t teamwork;              // 1: a Teamwork project
    std::int16_t user_id;              // 2: the current user's Teamwork id (0 outside Teamwork)
    std::int32_t pad;                  // 4
    const char16_t* file_location;     // 8: path of the project file (zero-terminated), null when untitled
    const char16_t* teamwork_location; // 16: path of the Teamwork project, null outside Teamwork
    std::uint8_t reserved[40];         // 24
};
static_assert(sizeof(host_project_info) == 64);

// 'SHAR': par1 std::int32_t* count, par2 GSHandle* of host_user_record entries (the caller frees it).
struct host_user_record
{
    char16_t login[256]; // first text
    char16_t name[256];  // second text
    std::int16_t user_id;
    std::int8_t flag; // non-zero: the user is connected
    std::int8_t pad;
};
static_assert(sizeof(host_user_record) == 1028);

// Conflict list of the Teamwork object-set calls: the members who hold the set. The host frees a
// handle already in the record and puts a new one of `count` 16-bit member ids there (null when
// none); the caller frees it.
struct host_teamwork_conflicts
{
    std::int32_t count;
    std::int32_t pad;
    GSHandle members;
};

// Object-set states answered by host_teamwork_get_object_set_status.
constexpr std::int32_t HOST_TW_UNKNOWN = 0;           // no such set, or no Teamwork connection
constexpr std::int32_t HOST_TW_FREE = 1;              // free to reserve
constexpr std::int32_t HOST_TW_RESERVED_BY_ME = 2;    // reserved by this user
constexpr std::int32_t HOST_TW_RESERVED_BY_OTHER = 3; // reserved by another member (in the conflicts)
