#pragma once
// Records of the attribute, story and layer-combination operations: the 968-byte attribute record
// with its 296-byte head and the type-specific layouts, the attribute definitions records with the
// composite skins and layer-combination entries, and the story records of 'GSTO' and 'CSTO'.
//
// Pinned sizes and offsets are held by the static_asserts below; fields the framework does not read
// are the stand-in's own and named reserved.
#include <cstddef>
#include <cstdint>

#include "GS/types.h"
#include "host/api.h"

namespace IO
{
class Location;
}

// ---- attribute types and flags
constexpr std::int32_t HOST_ATTR_PEN = 1;
constexpr std::int32_t HOST_ATTR_LAYER = 2;
constexpr std::int32_t HOST_ATTR_LINE_TYPE = 3;
constexpr std::int32_t HOST_ATTR_FILL = 4;
constexpr std::int32_t HOST_ATTR_COMPOSITE = 5;
constexpr std::int32_t HOST_ATTR_MATERIAL = 6;
constexpr std::int32_t HOST_ATTR_CITY = 7;
constexpr std::int32_t HOST_ATTR_LAYER_COMBINATION = 8;
constexpr std::int32_t HOST_ATTR_ZONE_CATEGORY = 9;
constexpr std::int32_t HOST_ATTR_FONT = 10;
constexpr std::int32_t HOST_ATTR_LAST_TYPE = 14; // types 11 to 14 exist in the host without wrappers

// Layer flags, in the head and in a layer combination's entries.
constexpr std::uint16_t HOST_LAYER_HIDDEN = 0x0001;
constexpr std::uint16_t HOST_LAYER_LOCKED = 0x0002;
constexpr std::uint16_t HOST_LAYER_NOT_IN_WORKSPACE = 0x0004;
// Skin flag: the skin belongs to the core.
constexpr std::uint16_t HOST_SKIN_CORE = 0x0002;
// Material flag (16-bit at 400): the material has a texture.
constexpr std::uint16_t HOST_MATERIAL_TEXTURED = 0x1000;

// Creating an attribute, or renaming one, with a name another attribute of its type holds.
constexpr GSErrCode HOST_ERR_NAME_USED = static_cast<GSErrCode>(0x81060301u);
// Reading an attribute whose index was deleted.
constexpr GSErrCode HOST_ERR_DELETED = static_cast<GSErrCode>(0x81060302u);

// ---- the attribute record
struct host_attribute_head
{
    std::int32_t type_id;      // 0
    std::int16_t index;        // 4: 0 = not yet in the host (a read by name)
    std::uint16_t flags;       // 6
    char name[256];            // 8: NUL-terminated
    host_guid guid;            // 264
    std::uint8_t reserved[16]; // 280: never touched
};
static_assert(sizeof(host_attribute_head) == 296);
static_assert(offsetof(host_attribute_head, index) == 4);
static_assert(offsetof(host_attribute_head, flags) == 6);
static_assert(offsetof(host_attribute_head, name) == 8);
static_assert(offsetof(host_attribute_head, guid) == 264);

// The full record: the head, then the type's own fields (viewed through the layouts below).
struct host_attribute_record
{
    host_attribute_head head;
    std::uint8_t body[968 - sizeof(host_attribute_head)];
};
static_assert(sizeof(host_attribute_record) == 968);

// Leading parts of the record that each wrapper keeps (their sizes are pinned).
constexpr std::size_t HOST_PEN_RECORD_SIZE = 456;
constexpr std::size_t HOST_LAYER_RECORD_SIZE = 304;
constexpr std::size_t HOST_LINE_TYPE_RECORD_SIZE = 328;
constexpr std::size_t HOST_FILL_RECORD_SIZE = 968;
constexpr std::size_t HOST_COMPOSITE_RECORD_SIZE = 312;
constexpr std::size_t HOST_MATERIAL_RECORD_SIZE = 968;
constexpr std::size_t HOST_CITY_RECORD_SIZE = 304;
constexpr std::size_t HOST_LAYER_COMBINATION_RECORD_SIZE = 304;
constexpr std::size_t HOST_ZONE_CATEGORY_RECORD_SIZE = 368;
constexpr std::size_t HOST_FONT_RECORD_SIZE = 312;

struct host_layer_record
{
    host_attribute_head head;
    std::int32_t field_296; // 296: 1 in a layer made by the framework's default layer
    std::int32_t reserved;  // 300
};
static_assert(sizeof(host_layer_record) == HOST_LAYER_RECORD_SIZE);
static_assert(offsetof(host_layer_record, field_296) == 296);

struct host_layer_combination_record
{
    host_attribute_head head;
    std::int16_t entry_count; // 296: the combination's layer entries
    std::uint8_t reserved[6]; // 298
};
static_assert(sizeof(host_layer_combination_record) == HOST_LAYER_COMBINATION_RECORD_SIZE);
static_assert(offsetof(host_layer_combination_record, entry_count) == 296);

struct host_composite_record
{
    host_attribute_head head;
    double total_thickness;   // 296: kept, not read by the framework
    std::int16_t skin_count;  // 304
    std::uint8_t reserved[6]; // 306
};
static_assert(sizeof(host_composite_record) == HOST_COMPOSITE_RECORD_SIZE);
static_assert(offsetof(host_composite_record, total_thickness) == 296);
static_assert(offsetof(host_composite_record, skin_count) == 304);

struct host_fill_record
{
    host_attribute_head head;
    std::int32_t kind;          // 296: 3 is the kind without a bit pattern
    std::int32_t reserved0;     // 300
    std::uint8_t pattern[8];    // 304: the 8-byte bit pattern
    std::uint8_t reserved[656]; // 312
};
static_assert(sizeof(host_fill_record) == HOST_FILL_RECORD_SIZE);
static_assert(offsetof(host_fill_record, kind) == 296);
static_assert(offsetof(host_fill_record, pattern) == 304);

struct host_material_record
{
    host_attribute_head head;
    std::uint8_t reserved0[24]; // 296
    double colour[3];           // 320, 328, 336: red, green, blue, 0.0 to 1.0
    std::uint8_t reserved1[48]; // 344
    std::int16_t fill_index;    // 392
    std::uint8_t reserved2[6];  // 394
    std::uint16_t flags;        // 400: HOST_MATERIAL_TEXTURED
    std::uint8_t reserved3[38]; // 402
    char16_t texture_name[256]; // 440: UTF-16, NUL-terminated
    IO::Location* texture;      // 952: the texture file's location, or null; owned by the host
    std::uint8_t reserved4[8];  // 960
};
static_assert(sizeof(host_material_record) == HOST_MATERIAL_RECORD_SIZE);
static_assert(offsetof(host_material_record, colour) == 320);
static_assert(offsetof(host_material_record, fill_index) == 392);
static_assert(offsetof(host_material_record, flags) == 400);
static_assert(offsetof(host_material_record, texture_name) == 440);
static_assert(offsetof(host_material_record, texture) == 952);

// ---- definitions records
// Create and modify take the 112-byte record; host_attribute_get_definitions_ext fills the 200-byte
// one. Both keep the composite's skin handle at 88 and the layer combination's entry handle at 104;
// the other handle slots are unused by this host. Handles in a record belong to whoever holds it;
// host_attribute_defs_dispose releases every handle of a 112-byte record and zero-fills it.
struct host_attribute_defs
{
    GSHandle handles[14];
};
static_assert(sizeof(host_attribute_defs) == 112);

struct host_attribute_defs_ext
{
    GSHandle handles[25];
};
static_assert(sizeof(host_attribute_defs_ext) == 200);

constexpr std::size_t HOST_DEFS_SKINS_OFFSET = 88;
constexpr std::size_t HOST_DEFS_LAYER_ENTRIES_OFFSET = 104;
constexpr std::size_t HOST_DEFS_SKINS_SLOT = HOST_DEFS_SKINS_OFFSET / sizeof(GSHandle);
constexpr std::size_t HOST_DEFS_LAYER_ENTRIES_SLOT = HOST_DEFS_LAYER_ENTRIES_OFFSET / sizeof(GSHandle);

// One skin of a composite (24 bytes).
struct host_skin_record
{
    std::int16_t fill_index;   // 0
    std::int16_t pen;          // 2
    std::int16_t reserved0;    // 4
    std::uint16_t flags;       // 6: HOST_SKIN_CORE
    std::uint8_t reserved1[8]; // 8
    double thickness;          // 16
};
static_assert(sizeof(host_skin_record) == 24);
static_assert(offsetof(host_skin_record, flags) == 6);
static_assert(offsetof(host_skin_record, thickness) == 16);

// One layer entry of a layer combination (8 bytes).
struct host_layer_entry
{
    std::int16_t layer_index; // 0
    std::uint16_t flags;      // 2: HOST_LAYER_HIDDEN, HOST_LAYER_LOCKED
    std::int32_t reserved;    // 4
};
static_assert(sizeof(host_layer_entry) == 8);

// ---- stories
// 'GSTO' of host_environment_request: par1 host_story_info* (filled; the entry handle is new and
// belongs to the caller). Without an open project HOST_ERR_NOPLAN.
struct host_story_info
{
    std::int16_t first_index;   // 0
    std::int16_t last_index;    // 2
    std::int16_t current_index; // 4
    std::int16_t pad;           // 6
    GSHandle entries;           // 8: last - first + 1 host_story_entry records
    std::uint8_t reserved[16];  // 16
};
static_assert(offsetof(host_story_info, current_index) == 4);
static_assert(offsetof(host_story_info, entries) == 8);

struct host_story_entry
{
    std::int16_t index;  // 0
    std::uint8_t pad[6]; // 2
    double level;        // 8
    char name[48];       // 16: NUL-terminated
};
static_assert(sizeof(host_story_entry) == 64);
static_assert(offsetof(host_story_entry, level) == 8);
static_assert(offsetof(host_story_entry, name) == 16);

// 'CSTO' of host_environment_request: par1 const host_story_command*. Codes:
//   0 go to: the story becomes the current one
//   1 delete: removes the story; the stories further from story 0 move one step towards it
//   2 insert above: a new story with the command's level and name right above the story (stories
//     above it move up one index); for a story below 0, right below it (stories below move down)
//   3 change: the story takes the command's level and name
//   4 set level: the story takes the command's level
// An index outside the stories answers HOST_ERR_BADINDEX; another code HOST_ERR_BADPARS; deleting the
// only story HOST_ERR_REFUSED.
struct host_story_command
{
    std::int32_t code;        // 0
    std::int16_t index;       // 4
    std::int16_t pad;         // 6
    double level;             // 8
    std::uint8_t reserved[8]; // 16
    char name[32];            // 24: at most 31 characters and a NUL
    std::uint8_t reserved2[16];
};
static_assert(sizeof(host_story_command) == 72);
static_assert(offsetof(host_story_command, index) == 4);
static_assert(offsetof(host_story_command, level) == 8);
static_assert(offsetof(host_story_command, name) == 24);

constexpr std::int32_t HOST_STORY_GO_TO = 0;
constexpr std::int32_t HOST_STORY_DELETE = 1;
constexpr std::int32_t HOST_STORY_INSERT = 2;
constexpr std::int32_t HOST_STORY_CHANGE = 3;
constexpr std::int32_t HOST_STORY_SET_LEVEL = 4;

// ---- layer combinations
// 'GCLC' of host_environment_request: par1 std::int16_t* (filled): the current layer combination,
// 0 when none is current. 'CCLC': par1 const std::int16_t*: makes that combination current and
// applies its entries' flags to the layers; an index that is no combination answers HOST_ERR_BADINDEX.
