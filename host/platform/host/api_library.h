#pragma once
// Records of the library-part operations: the parameter record, the library-part record and its
// details, section records, the object settings record of 'OBJS', and the answers of the
// unique-identifier comparison.
#include <cstddef>
#include <cstdint>

#include "GS/types.h"
#include "host/api.h"
#include "host/api_elements.h"

namespace IO
{
class Location;
}

// Parameter type codes.
constexpr std::int32_t HOST_PARAM_TYPE_INTEGER = 1;
constexpr std::int32_t HOST_PARAM_TYPE_LENGTH = 2;
constexpr std::int32_t HOST_PARAM_TYPE_ANGLE = 3;
constexpr std::int32_t HOST_PARAM_TYPE_REAL = 4;
constexpr std::int32_t HOST_PARAM_TYPE_SWITCH = 5;
constexpr std::int32_t HOST_PARAM_TYPE_COLOUR = 6;
constexpr std::int32_t HOST_PARAM_TYPE_INTENSITY = 7;
constexpr std::int32_t HOST_PARAM_TYPE_LINETYPE = 8;
constexpr std::int32_t HOST_PARAM_TYPE_MATERIAL = 9;
constexpr std::int32_t HOST_PARAM_TYPE_PATTERN = 10;
constexpr std::int32_t HOST_PARAM_TYPE_PEN = 11;
constexpr std::int32_t HOST_PARAM_TYPE_STRING = 12;
constexpr std::int32_t HOST_PARAM_TYPE_BOOLEAN = 13;
constexpr std::int32_t HOST_PARAM_TYPE_SEPARATOR = 14;
constexpr std::int32_t HOST_PARAM_TYPE_TITLE = 15;

// Modifiers of a parameter record.
constexpr std::int16_t HOST_PARAM_SINGLE = 0;
// HOST_PARAM_ARRAY (2) is in host/api_elements.h.

// One library-part parameter (1080 bytes). The value of a single number is a double, of a single
// string 256 UTF-16 units ending in a zero; an array's value is a handle: dim1 x dim2 doubles, or
// dim1 x dim2 zero-terminated strings back to back, row-major. The handle belongs to whoever holds
// the record; host_memo_dispose_handle_array frees the array handles of a whole parameter handle.
struct host_libpart_param
{
    std::int32_t type_id;        // 0
    std::uint8_t reserved0[2];   // 4
    std::int16_t modifier;       // 6: HOST_PARAM_SINGLE or HOST_PARAM_ARRAY, else no value
    char name[32];               // 8
    std::uint8_t reserved1[512]; // 40
    std::int32_t dim1;           // 552: rows
    std::int32_t dim2;           // 556: columns
    std::uint8_t reserved2[8];   // 560
    union
    {
        double real;
        char16_t text[256];
        GSHandle array;
        std::uint8_t bytes[512];
    } value; // 568
};
static_assert(sizeof(host_libpart_param) == 1080);
static_assert(offsetof(host_libpart_param, modifier) == 6);
static_assert(offsetof(host_libpart_param, name) == 8);
static_assert(offsetof(host_libpart_param, dim1) == 552);
static_assert(offsetof(host_libpart_param, dim2) == 556);
static_assert(offsetof(host_libpart_param, value) == 568);

// Library-part type codes.
constexpr std::int32_t HOST_LIBPART_WINDOW = 2;
constexpr std::int32_t HOST_LIBPART_DOOR = 3;
constexpr std::int32_t HOST_LIBPART_OBJECT = 4;
constexpr std::int32_t HOST_LIBPART_LAMP = 5;
constexpr std::int32_t HOST_LIBPART_ROOM = 6;
constexpr std::int32_t HOST_LIBPART_PROPERTY = 7;
constexpr std::int32_t HOST_LIBPART_PLAN_SIGN = 8;
constexpr std::int32_t HOST_LIBPART_LABEL = 9;
constexpr std::int32_t HOST_LIBPART_MACRO = 10;
constexpr std::int32_t HOST_LIBPART_TYPE_11 = 11;

// The library-part record (1344 bytes). Unique identifiers have the form "{main GUID}-{revision GUID}".
// The location is the file the part was loaded from (a picture-file part's picture); it belongs to
// the host and stays valid while the part is loaded. Null for a part without a file of its own.
struct host_libpart
{
    std::int32_t type_id;         // 0
    std::int32_t index;           // 4: 1 to the count
    char16_t doc_name[256];       // 8
    char16_t file_name[256];      // 520
    std::uint8_t missing_def;     // 1032
    std::uint8_t reserved0[7];    // 1033
    const IO::Location* location; // 1040
    std::uint8_t reserved0b[36];  // 1048
    char own_unique_id[128];      // 1084
    char parent_unique_id[128];   // 1212
    std::uint8_t reserved1[4];    // 1340
};
static_assert(sizeof(host_libpart) == 1344);
static_assert(offsetof(host_libpart, index) == 4);
static_assert(offsetof(host_libpart, doc_name) == 8);
static_assert(offsetof(host_libpart, file_name) == 520);
static_assert(offsetof(host_libpart, missing_def) == 1032);
static_assert(offsetof(host_libpart, location) == 1040);
static_assert(offsetof(host_libpart, own_unique_id) == 1084);
static_assert(offsetof(host_libpart, parent_unique_id) == 1212);

// Details of a library part (3200 bytes); the first byte is the detail flag of object parts.
struct host_libpart_details
{
    std::uint8_t detail_flag;
    std::uint8_t reserved[3199];
};
static_assert(sizeof(host_libpart_details) == 3200);

// A section of a library part (12 bytes): a four-character type and a sub-identifier.
struct host_libpart_section
{
    std::uint32_t type;    // 0
    std::int16_t sub_id;   // 4
    std::int16_t pad;      // 6
    std::int32_t reserved; // 8
};
static_assert(sizeof(host_libpart_section) == 12);

// Answers of host_utility_libpart_compare: the same part in another revision still counts as a match.
constexpr GSErrCode HOST_LIBPART_OTHER_REVISION = static_cast<GSErrCode>(0x810600D2u);
constexpr GSErrCode HOST_LIBPART_DIFFERENT = static_cast<GSErrCode>(0x810600D3u);

// The object settings record of 'OBJS' (5808 bytes): the element defaults first, the handle of the
// chosen parameters (1080-byte records; the caller frees it with host_memo_dispose_handle_array).
struct host_object_settings
{
    host_element element;               // 0: type 0, variation 4, layer 74, library index 264
    std::uint8_t reserved[5536 - 2768]; // 2768
    GSHandle parameters;                // 5536
    std::uint8_t reserved2[5808 - 5544];
};
static_assert(sizeof(host_object_settings) == 5808);
static_assert(offsetof(host_object_settings, parameters) == 5536);
