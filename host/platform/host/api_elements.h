#pragma once
// Records of the element interface: the element records of each kind (the type-specific part of
// the 2768-byte element record), the memo slots, and the records of selection, user data, editing,
// linked creation, components and element Teamwork. Later element kinds add their records here,
// each with static_asserts on every offset and size the system pins.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/api.h"
#include "host/api_views.h"
#include "host/coords.h"

// ---- element type ids and their neighbour ids ---------------------------------------------------
constexpr std::int32_t HOST_TYPE_WALL = 1;
constexpr std::int32_t HOST_TYPE_COLUMN = 2;
constexpr std::int32_t HOST_TYPE_BEAM = 3;
constexpr std::int32_t HOST_TYPE_WINDOW = 4;
constexpr std::int32_t HOST_TYPE_DOOR = 5;
constexpr std::int32_t HOST_TYPE_OBJECT = 6;
constexpr std::int32_t HOST_TYPE_LAMP = 7;
constexpr std::int32_t HOST_TYPE_SLAB = 8;
constexpr std::int32_t HOST_TYPE_ROOF = 9;
constexpr std::int32_t HOST_TYPE_MESH = 10;
constexpr std::int32_t HOST_TYPE_DIMENSION = 11;
constexpr std::int32_t HOST_TYPE_RADIAL_DIMENSION = 12;
constexpr std::int32_t HOST_TYPE_LEVEL_DIMENSION = 13;
constexpr std::int32_t HOST_TYPE_ANGLE_DIMENSION = 14;
constexpr std::int32_t HOST_TYPE_TEXT = 15;
constexpr std::int32_t HOST_TYPE_LABEL = 16;
constexpr std::int32_t HOST_TYPE_ZONE = 17;
constexpr std::int32_t HOST_TYPE_HATCH = 18;
constexpr std::int32_t HOST_TYPE_LINE = 19;
constexpr std::int32_t HOST_TYPE_POLYLINE = 20;
constexpr std::int32_t HOST_TYPE_ARC = 21;
constexpr std::int32_t HOST_TYPE_CIRCLE = 22;
constexpr std::int32_t HOST_TYPE_SPLINE = 23;
constexpr std::int32_t HOST_TYPE_HOTSPOT = 24;
constexpr std::int32_t HOST_TYPE_CUT_PLANE = 25;
constexpr std::int32_t HOST_TYPE_CAMERA = 26;
constexpr std::int32_t HOST_TYPE_GROUP = 28;
constexpr std::int32_t HOST_TYPE_SECTION_ELEMENT = 29;
constexpr std::int32_t HOST_TYPE_PLACED_DRAWING = 30;
constexpr std::int32_t HOST_TYPE_DETAIL = 32;
constexpr std::int32_t HOST_TYPE_ELEVATION = 33;
constexpr std::int32_t HOST_TYPE_WORKSHEET = 35;
constexpr std::int32_t HOST_TYPE_LAST = 42; // element types are 1 to 42

// The neighbour id of an element type's main part (0: none); 'NTOE' answers the reverse.
constexpr std::int32_t host_neig_id_of_type(std::int32_t type_id)
{
    constexpr std::int32_t ids[] = {0,  1,  5,  0,  9,  11, 13, 14, 15, 17, 20, 26, 27, 28,
                                    30, 31, 32, 35, 38, 40, 42, 44, 46, 48, 49, 51, 52};
    return type_id >= 0 && type_id < static_cast<std::int32_t>(sizeof ids / sizeof ids[0]) ? ids[type_id] : 0;
}

// ---- memo slots: the handle index of each field of the 344-byte memo (offset / 8) ---------------
constexpr int HOST_MEMO_COORDS = 0;          // 0: 2D coordinates, 16 bytes each, 1-based
constexpr int HOST_MEMO_CONTOUR_ENDS = 1;    // 8: 32-bit contour ends, 0-based
constexpr int HOST_MEMO_ARCS = 2;            // 16: arc records, 16 bytes each
constexpr int HOST_MEMO_VERTEX_IDS = 3;      // 24: 32-bit vertex ids, 1-based
constexpr int HOST_MEMO_PARAMS = 4;          // 32: library-part parameter records, 1080 bytes each
constexpr int HOST_MEMO_GABLES = 5;          // 40: gable records, 88 bytes each
constexpr int HOST_MEMO_ROOF_EDGES = 6;      // 48: roof edge records, 16 bytes each
constexpr int HOST_MEMO_Z = 7;               // 56: per-vertex z, doubles, 1-based
constexpr int HOST_MEMO_MESH_LEVEL = 8;      // 64: mesh level coordinates, 32 bytes each
constexpr int HOST_MEMO_MESH_ENDS = 9;       // 72: mesh level line ends, 32-bit
constexpr int HOST_MEMO_DIM_POINTS = 10;     // 80: dimension point records, 344 bytes each
constexpr int HOST_MEMO_CUT_COORDS = 11;     // 88: section / elevation line coordinates
constexpr int HOST_MEMO_TEXT = 12;           // 96: text bytes
constexpr int HOST_MEMO_TEXT_STYLES = 13;    // 104: text style runs
constexpr int HOST_MEMO_BEAM_HOLES = 14;     // 112: beam hole records
constexpr int HOST_MEMO_SIDE_MATERIALS = 15; // 120: per-edge side materials
constexpr int HOST_MEMO_WALL_WINDOWS = 16;   // 128: a wall's windows, GUIDs (16 bytes each); read only
constexpr int HOST_MEMO_WALL_DOORS = 17;     // 136: a wall's doors, GUIDs (16 bytes each); read only
constexpr int HOST_MEMO_SLOTS = 43;
static_assert(HOST_MEMO_SLOTS * sizeof(GSHandle) == sizeof(host_element_memo));
// The mask that reads every slot the system uses.
constexpr std::uint32_t HOST_MEMO_ALL = 0xEFFFFFFFu;
// The mask bits of a wall's opening lists; create and change never take these slots.
constexpr std::uint32_t HOST_MEMO_MASK_WINDOWS = 1u << HOST_MEMO_WALL_WINDOWS;
constexpr std::uint32_t HOST_MEMO_MASK_DOORS = 1u << HOST_MEMO_WALL_DOORS;
static_assert(HOST_MEMO_MASK_WINDOWS == 0x10000u && HOST_MEMO_MASK_DOORS == 0x20000u);

// Parameter records of the parameter slot: an array parameter (modifier 2) keeps its values in a
// handle inside the record, which the memo owns with the record.
constexpr std::size_t HOST_PARAM_RECORD_SIZE = 1080;
constexpr std::size_t HOST_PARAM_MODIFIER_OFFSET = 6;
constexpr std::size_t HOST_PARAM_VALUE_OFFSET = 568;
constexpr std::int16_t HOST_PARAM_ARRAY = 2;

// ---- element records by kind --------------------------------------------------------------------
// Polygon counts inside an element record (24 bytes).
struct host_polygon_counts
{
    std::int32_t coordinates; // counting one closing coordinate per contour
    std::int32_t contours;
    std::int32_t arcs;
    std::int32_t reserved[3];
};
static_assert(sizeof(host_polygon_counts) == 24);

// Mesh level counts (8 bytes).
struct host_mesh_level_counts
{
    std::int32_t coordinates;
    std::int32_t lines;
};
static_assert(sizeof(host_mesh_level_counts) == 8);

// The block of a wall record that the plan-polygon request 'POLY' takes (par1; par2 the memo that
// receives the outline's coordinates and contour ends): the host keeps the wall's GUID in it.
struct host_wall_polygon_block
{
    host_guid wall;
    std::uint8_t reserved[16];
};
static_assert(sizeof(host_wall_polygon_block) == 32);

// Wall: geometry kind 0 straight, 1 trapezoid, 2 polygonal. The thickness lies across the reference
// line from -offset to -offset + thickness along the side normal (the right normal for reference
// line positions 1 and 2, the left one for 0 and 3; 1 and 3 centre the wall on the line). Material 1
// is the face at the interval's start, material 2 the one at its end.
struct host_wall_record
{
    host_element_head head;
    std::int16_t pen_1;                   // 104
    std::int16_t line_type;               // 106
    std::int16_t pen_2;                   // 108
    std::int16_t pen_3;                   // 110
    std::int16_t pen_4;                   // 112
    std::int16_t fill_or_composite;       // 114
    std::int16_t material_1;              // 116
    std::int16_t material_2;              // 118
    std::int16_t material_3;              // 120
    std::int16_t profile;                 // 122: profile attribute index
    std::uint8_t reserved0[136 - 124];    // 124
    std::int32_t geometry_kind;           // 136
    std::int32_t reference_line_position; // 140
    double height;                        // 144
    double base_level;                    // 152: above the wall's story
    double thickness;                     // 160
    double end_thickness;                 // 168
    double offset;                        // 176
    double end_offset;                    // 184
    char short_text[16];                  // 192
    host_coord begin;                     // 208
    host_coord end;                       // 224
    host_polygon_counts polygon_counts;   // 240: of the polygon in the memo (polygonal walls)
    host_wall_polygon_block poly_block;   // 264: what 'POLY' takes
    double arc_angle;                     // 296: a curved wall's central angle; 0 when straight
    std::uint8_t opening_flag_1;          // 304: holds windows (memo mask HOST_MEMO_MASK_WINDOWS)
    std::uint8_t opening_flag_2;          // 305: holds doors (memo mask HOST_MEMO_MASK_DOORS)
    std::uint8_t reserved1[2768 - 306];
};
static_assert(sizeof(host_wall_record) == 2768);
static_assert(offsetof(host_wall_record, pen_1) == 104);
static_assert(offsetof(host_wall_record, fill_or_composite) == 114);
static_assert(offsetof(host_wall_record, material_3) == 120);
static_assert(offsetof(host_wall_record, profile) == 122);
static_assert(offsetof(host_wall_record, geometry_kind) == 136);
static_assert(offsetof(host_wall_record, reference_line_position) == 140);
static_assert(offsetof(host_wall_record, height) == 144);
static_assert(offsetof(host_wall_record, base_level) == 152);
static_assert(offsetof(host_wall_record, thickness) == 160);
static_assert(offsetof(host_wall_record, end_offset) == 184);
static_assert(offsetof(host_wall_record, short_text) == 192);
static_assert(offsetof(host_wall_record, begin) == 208);
static_assert(offsetof(host_wall_record, end) == 224);
static_assert(offsetof(host_wall_record, polygon_counts) == 240);
static_assert(offsetof(host_wall_record, poly_block) == 264);
static_assert(offsetof(host_wall_record, arc_angle) == 296);
static_assert(offsetof(host_wall_record, opening_flag_1) == 304);
static_assert(offsetof(host_wall_record, opening_flag_2) == 305);

// Window and door: placed in the wall of the owner GUID, centred at `wall_position` along its
// reference line from its begin point, `bottom_height` above the wall's base.
struct host_opening_record
{
    host_element_head head;
    std::int16_t pen_1;             // 104
    std::int16_t line_type;         // 106
    std::int16_t material;          // 108
    std::int16_t fill_or_composite; // 110
    std::int16_t pen_2;             // 112
    std::int16_t pen_3;             // 114
    std::int16_t pen_4;             // 116
    std::uint8_t optional_valid;    // 118
    std::uint8_t pad0;              // 119
    std::uint8_t pad1[8];           // 120
    double width;                   // 128
    double bottom_height;           // 136
    double height;                  // 144
    double extra_dimension;         // 152
    double optional[4];             // 160
    char short_text[16];            // 192
    std::int32_t library_index;     // 208
    std::int32_t pad2;              // 212
    double wall_position;           // 216
    host_guid owner_wall;           // 224
    host_guid second_guid;          // 240
    std::uint8_t first_flag;        // 256
    std::uint8_t second_flag;       // 257
    std::uint8_t reserved[2768 - 258];
};
static_assert(sizeof(host_opening_record) == 2768);
static_assert(offsetof(host_opening_record, pen_1) == 104);
static_assert(offsetof(host_opening_record, fill_or_composite) == 110);
static_assert(offsetof(host_opening_record, pen_4) == 116);
static_assert(offsetof(host_opening_record, optional_valid) == 118);
static_assert(offsetof(host_opening_record, width) == 128);
static_assert(offsetof(host_opening_record, bottom_height) == 136);
static_assert(offsetof(host_opening_record, height) == 144);
static_assert(offsetof(host_opening_record, extra_dimension) == 152);
static_assert(offsetof(host_opening_record, optional) == 160);
static_assert(offsetof(host_opening_record, short_text) == 192);
static_assert(offsetof(host_opening_record, library_index) == 208);
static_assert(offsetof(host_opening_record, wall_position) == 216);
static_assert(offsetof(host_opening_record, owner_wall) == 224);
static_assert(offsetof(host_opening_record, second_guid) == 240);
static_assert(offsetof(host_opening_record, first_flag) == 256);
static_assert(offsetof(host_opening_record, second_flag) == 257);

// Arc: the axis ratio (1.0: circular, else elliptic). An elliptic arc's second half axis is the
// radius divided by the ratio.
struct host_arc_record
{
    host_element_head head;
    std::int16_t pen;                  // 104
    std::int16_t line_type;            // 106
    std::int16_t pen_2;                // 108
    std::uint8_t reserved0[128 - 110]; // 110
    double extra_value;                // 128
    char short_text[16];               // 136
    std::uint8_t reserved1[184 - 152]; // 152
    host_coord centre;                 // 184
    double radius;                     // 200
    double axis;                       // 208
    double ratio;                      // 216
    double begin_angle;                // 224
    double end_angle;                  // 232
    std::uint8_t direction;            // 240
    std::uint8_t flag;                 // 241
    std::uint8_t reserved2[2768 - 242];
};
static_assert(sizeof(host_arc_record) == 2768);
static_assert(offsetof(host_arc_record, ratio) == 216);

// Circle: the axis ratio (1.0: a circle, else an ellipse).
struct host_circle_record
{
    host_element_head head;
    std::int16_t pen;                  // 104
    std::int16_t line_type;            // 106
    std::uint8_t reserved0[144 - 108]; // 108
    char short_text[16];               // 144
    std::uint8_t reserved1[168 - 160]; // 160
    host_coord centre;                 // 168
    double radius;                     // 184
    double axis;                       // 192
    double ratio;                      // 200
    std::uint8_t reserved2[2768 - 208];
};
static_assert(sizeof(host_circle_record) == 2768);
static_assert(offsetof(host_circle_record, ratio) == 200);

// Object (and lamp): the fields of the first 328 bytes that the framework reads and writes.
struct host_object_record
{
    host_element_head head;     // 0
    std::int16_t pen;           // 104
    std::int16_t line_type;     // 106
    std::int16_t material;      // 108
    std::int16_t fill;          // 110: a fill index, or a composite's index negated
    std::int16_t pen_2;         // 112
    std::int16_t pen_3;         // 114
    std::int16_t pen_4;         // 116
    std::uint8_t reserved0[5];  // 118
    std::uint8_t mirrored;      // 123
    std::uint8_t reserved1[4];  // 124
    double angle;               // 128: radians, counter-clockwise
    double elevation;           // 136: from the element's story
    double x_scale;             // 144
    double y_scale;             // 152
    std::uint8_t reserved2[16]; // 160
    char short_text[16];        // 176
    std::uint8_t reserved3[72]; // 192
    std::int32_t library_index; // 264
    std::int32_t pad;           // 268
    double position[2];         // 272: placement x, y
    std::uint8_t reserved4[2768 - 288];
};
static_assert(sizeof(host_object_record) == 2768);
static_assert(offsetof(host_object_record, pen) == 104);
static_assert(offsetof(host_object_record, fill) == 110);
static_assert(offsetof(host_object_record, pen_4) == 116);
static_assert(offsetof(host_object_record, mirrored) == 123);
static_assert(offsetof(host_object_record, angle) == 128);
static_assert(offsetof(host_object_record, elevation) == 136);
static_assert(offsetof(host_object_record, x_scale) == 144);
static_assert(offsetof(host_object_record, y_scale) == 152);
static_assert(offsetof(host_object_record, short_text) == 176);
static_assert(offsetof(host_object_record, library_index) == 264);
static_assert(offsetof(host_object_record, position) == 272);
constexpr std::size_t HOST_OBJECT_RECORD_PART = 328; // what an object wrapper keeps of its record

// Label (544 bytes, the head included).
constexpr std::uint32_t HOST_LABEL_SYMBOL = 0x53594D42u; // 'SYMB'
constexpr std::uint32_t HOST_LABEL_TEXT = 0x54455854u;   // 'TEXT'
struct host_label_record
{
    host_element_head head;      // 0
    std::int16_t pen_1;          // 104
    std::int16_t pad0;           // 106
    std::int16_t font;           // 108: the font of the attribute operations
    std::uint8_t reserved0[13];  // 110
    std::uint8_t symbol_option;  // 123
    std::uint8_t reserved1[4];   // 124
    double symbol_angle;         // 128
    std::uint8_t reserved2[128]; // 136
    std::int32_t library_index;  // 264
    std::uint8_t reserved3[60];  // 268
    std::uint32_t kind;          // 328: 'SYMB' or 'TEXT'
    std::int32_t pad1;           // 332
    std::int32_t style_336;      // 336
    std::int32_t text_source;    // 340: 0 when the text lives in the memo
    std::uint8_t reserved4[18];  // 344
    std::int16_t text_font;      // 362
    std::int16_t style_364;      // 364
    std::int16_t pad2;           // 366
    double style_368;            // 368
    std::uint8_t reserved5[8];   // 376
    std::int16_t pen_2;          // 384
    std::int16_t style_386;      // 386
    std::uint8_t style_388;      // 388
    std::uint8_t style_389;      // 389
    std::uint8_t style_390;      // 390
    std::uint8_t pad3;           // 391
    std::int32_t style_392;      // 392
    std::int16_t pad4;           // 396
    std::int16_t pen_3;          // 398
    double style_400;            // 400
    std::uint8_t reserved6[32];  // 408
    std::int32_t parent_type;    // 440
    std::int32_t pad5;           // 444
    host_guid parent_guid;       // 448
    double pointer_begin[2];     // 464
    double pointer_middle[2];    // 480
    double pointer_end[2];       // 496
    std::uint8_t reserved7[32];  // 512
};
static_assert(sizeof(host_label_record) == 544);
static_assert(offsetof(host_label_record, pen_1) == 104);
static_assert(offsetof(host_label_record, font) == 108);
static_assert(offsetof(host_label_record, symbol_option) == 123);
static_assert(offsetof(host_label_record, symbol_angle) == 128);
static_assert(offsetof(host_label_record, library_index) == 264);
static_assert(offsetof(host_label_record, kind) == 328);
static_assert(offsetof(host_label_record, style_336) == 336);
static_assert(offsetof(host_label_record, text_source) == 340);
static_assert(offsetof(host_label_record, text_font) == 362);
static_assert(offsetof(host_label_record, style_364) == 364);
static_assert(offsetof(host_label_record, style_368) == 368);
static_assert(offsetof(host_label_record, pen_2) == 384);
static_assert(offsetof(host_label_record, style_386) == 386);
static_assert(offsetof(host_label_record, style_388) == 388);
static_assert(offsetof(host_label_record, style_389) == 389);
static_assert(offsetof(host_label_record, style_390) == 390);
static_assert(offsetof(host_label_record, style_392) == 392);
static_assert(offsetof(host_label_record, pen_3) == 398);
static_assert(offsetof(host_label_record, style_400) == 400);
static_assert(offsetof(host_label_record, parent_type) == 440);
static_assert(offsetof(host_label_record, parent_guid) == 448);
static_assert(offsetof(host_label_record, pointer_begin) == 464);
static_assert(offsetof(host_label_record, pointer_middle) == 480);
static_assert(offsetof(host_label_record, pointer_end) == 496);

// ---- columns and beams (building elements) ------------------------------------------------------
// Column: its origin in plan, its sizes and its attribute fields. A fill field holds a fill's index
// or a composite's index negated.
struct host_column_record
{
    host_element_head head;    // 0
    std::int16_t pen_1;        // 104
    std::int16_t fill_side_0;  // 106
    std::int16_t pen_2;        // 108
    std::int16_t pen_3;        // 110
    std::int16_t pen_4;        // 112
    std::int16_t fill_side_1;  // 114
    std::int16_t pen_5;        // 116
    std::int16_t pen_6;        // 118
    std::int16_t line_type;    // 120
    std::int16_t material;     // 122
    std::int16_t profile;      // 124: profile attribute index
    std::uint8_t reserved0[2]; // 126
    double width;              // 128
    double length;             // 136
    double height;             // 144
    char short_text[16];       // 152
    host_coord origin;         // 168
    std::uint8_t reserved1[2768 - 184];
};
static_assert(sizeof(host_column_record) == 2768);
static_assert(offsetof(host_column_record, profile) == 124);
static_assert(offsetof(host_column_record, pen_1) == 104);
static_assert(offsetof(host_column_record, fill_side_0) == 106);
static_assert(offsetof(host_column_record, pen_2) == 108);
static_assert(offsetof(host_column_record, pen_3) == 110);
static_assert(offsetof(host_column_record, pen_4) == 112);
static_assert(offsetof(host_column_record, fill_side_1) == 114);
static_assert(offsetof(host_column_record, pen_5) == 116);
static_assert(offsetof(host_column_record, pen_6) == 118);
static_assert(offsetof(host_column_record, line_type) == 120);
static_assert(offsetof(host_column_record, material) == 122);
static_assert(offsetof(host_column_record, width) == 128);
static_assert(offsetof(host_column_record, length) == 136);
static_assert(offsetof(host_column_record, height) == 144);
static_assert(offsetof(host_column_record, short_text) == 152);
static_assert(offsetof(host_column_record, origin) == 168);

// Beam: its reference line from `begin` to `end` in plan, its sizes and its attribute fields.
struct host_beam_record
{
    host_element_head head;    // 0
    std::int16_t pen_1;        // 104
    std::int16_t line_type_1;  // 106
    std::int16_t pen_2;        // 108
    std::int16_t line_type_2;  // 110
    std::int16_t pen_3;        // 112
    std::int16_t pen_4;        // 114
    std::int16_t pen_5;        // 116
    std::int16_t fill;         // 118
    std::int16_t material_1;   // 120
    std::int16_t material_2;   // 122
    std::int16_t material_3;   // 124
    std::int16_t material_4;   // 126
    std::int16_t material_5;   // 128
    std::int16_t line_type_3;  // 130
    std::int16_t profile;      // 132: profile attribute index
    std::uint8_t reserved0[2]; // 134
    double height;             // 136
    double width;              // 144
    char short_text[16];       // 152
    host_coord begin;          // 168
    host_coord end;            // 184
    std::uint8_t reserved1[2768 - 200];
};
static_assert(sizeof(host_beam_record) == 2768);
static_assert(offsetof(host_beam_record, profile) == 132);
static_assert(offsetof(host_beam_record, pen_1) == 104);
static_assert(offsetof(host_beam_record, line_type_1) == 106);
static_assert(offsetof(host_beam_record, pen_2) == 108);
static_assert(offsetof(host_beam_record, line_type_2) == 110);
static_assert(offsetof(host_beam_record, pen_3) == 112);
static_assert(offsetof(host_beam_record, pen_4) == 114);
static_assert(offsetof(host_beam_record, pen_5) == 116);
static_assert(offsetof(host_beam_record, fill) == 118);
static_assert(offsetof(host_beam_record, material_1) == 120);
static_assert(offsetof(host_beam_record, material_5) == 128);
static_assert(offsetof(host_beam_record, line_type_3) == 130);
static_assert(offsetof(host_beam_record, height) == 136);
static_assert(offsetof(host_beam_record, width) == 144);
static_assert(offsetof(host_beam_record, short_text) == 152);
static_assert(offsetof(host_beam_record, begin) == 168);
static_assert(offsetof(host_beam_record, end) == 184);

// ---- zones, lamps and hotspots ------------------------------------------------------------------
// Zone: an instance of its stamp's library part; its outline is the polygon of the memo, whose
// counts the record holds. A lamp is an object (host_object_record).
struct host_zone_record
{
    host_element_head head;      // 0
    std::int16_t pen;            // 104
    std::int16_t zone_category;  // 106
    char short_text[16];         // 108
    std::int32_t pad0;           // 124
    std::int32_t library_index;  // 128
    std::int32_t pad1;           // 132
    host_polygon_counts polygon; // 136
    std::uint8_t reserved[2768 - 160];
};
static_assert(sizeof(host_zone_record) == 2768);
static_assert(offsetof(host_zone_record, pen) == 104);
static_assert(offsetof(host_zone_record, zone_category) == 106);
static_assert(offsetof(host_zone_record, short_text) == 108);
static_assert(offsetof(host_zone_record, library_index) == 128);
static_assert(offsetof(host_zone_record, polygon) == 136);

// Hotspot: a single point on the plan.
struct host_hotspot_record
{
    host_element_head head; // 0
    std::int16_t pen;       // 104
    std::uint8_t pad[6];    // 106
    host_coord position;    // 112
    std::uint8_t reserved[2768 - 128];
};
static_assert(sizeof(host_hotspot_record) == 2768);
static_assert(offsetof(host_hotspot_record, pen) == 104);
static_assert(offsetof(host_hotspot_record, position) == 112);

// ---- slabs, roofs and meshes --------------------------------------------------------------------
// Slab: a plate of the given height over its polygon (the polygon memo with its counts here).
// The direction pair, when the flag is set, gives the direction of the slab's pattern.
struct host_slab_record
{
    host_element_head head;
    std::int16_t pen_1;             // 104
    std::int16_t line_type;         // 106
    std::int16_t fill_or_composite; // 108: a fill index, or a composite's index negated
    std::int16_t pen_2;             // 110
    std::int16_t pen_3;             // 112
    std::int16_t pen_4;             // 114
    std::int16_t material_1;        // 116
    std::int16_t material_2;        // 118
    std::int16_t material_3;        // 120
    std::int16_t pad0[3];           // 122
    double height;                  // 128
    char short_text[16];            // 136
    std::uint8_t direction_flag;    // 152
    std::uint8_t pad1[7];           // 153
    host_polygon_counts polygon;    // 160
    double direction[2];            // 184: the first value, then the second
    std::uint8_t reserved[2768 - 200];
};
static_assert(sizeof(host_slab_record) == 2768);
static_assert(offsetof(host_slab_record, pen_1) == 104);
static_assert(offsetof(host_slab_record, line_type) == 106);
static_assert(offsetof(host_slab_record, fill_or_composite) == 108);
static_assert(offsetof(host_slab_record, pen_2) == 110);
static_assert(offsetof(host_slab_record, pen_4) == 114);
static_assert(offsetof(host_slab_record, material_1) == 116);
static_assert(offsetof(host_slab_record, material_3) == 120);
static_assert(offsetof(host_slab_record, height) == 128);
static_assert(offsetof(host_slab_record, short_text) == 136);
static_assert(offsetof(host_slab_record, direction_flag) == 152);
static_assert(offsetof(host_slab_record, polygon) == 160);
static_assert(offsetof(host_slab_record, direction) == 184);

// Roof: one plane over its polygon, tilted about the pivot line by the slope angle; the side flag
// tells on which side of the pivot line the roof falls. Heights are relative to the story.
struct host_roof_record
{
    host_element_head head;
    std::int16_t pen_1;             // 104
    std::int16_t line_type;         // 106
    std::int16_t fill_or_composite; // 108: a fill index, or a composite's index negated
    std::int16_t pen_2;             // 110
    std::int16_t pen_3;             // 112
    std::int16_t pen_4;             // 114
    std::int16_t material_1;        // 116
    std::int16_t material_2;        // 118
    std::int16_t material_3;        // 120
    std::int16_t pad0[3];           // 122
    double pivot_height;            // 128
    double height_offset;           // 136
    double slope_angle;             // 144: radians
    char short_text[16];            // 152
    host_polygon_counts polygon;    // 168
    host_coord pivot_begin;         // 192
    host_coord pivot_end;           // 208
    std::uint8_t side_flag;         // 224
    std::uint8_t reserved[2768 - 225];
};
static_assert(sizeof(host_roof_record) == 2768);
static_assert(offsetof(host_roof_record, pen_1) == 104);
static_assert(offsetof(host_roof_record, line_type) == 106);
static_assert(offsetof(host_roof_record, fill_or_composite) == 108);
static_assert(offsetof(host_roof_record, pen_2) == 110);
static_assert(offsetof(host_roof_record, pen_4) == 114);
static_assert(offsetof(host_roof_record, material_1) == 116);
static_assert(offsetof(host_roof_record, material_3) == 120);
static_assert(offsetof(host_roof_record, pivot_height) == 128);
static_assert(offsetof(host_roof_record, height_offset) == 136);
static_assert(offsetof(host_roof_record, slope_angle) == 144);
static_assert(offsetof(host_roof_record, short_text) == 152);
static_assert(offsetof(host_roof_record, polygon) == 168);
static_assert(offsetof(host_roof_record, pivot_begin) == 192);
static_assert(offsetof(host_roof_record, pivot_end) == 208);
static_assert(offsetof(host_roof_record, side_flag) == 224);

// Mesh: a surface over its contour, whose vertices carry the heights (the polygon memo with z and
// vertex ids), and level lines inside it (the level slots of the memo, counted here).
struct host_mesh_record
{
    host_element_head head;
    std::int16_t pen_1;            // 104
    std::int16_t pen_2;            // 106
    std::int16_t line_type;        // 108
    std::int16_t fill;             // 110
    std::int16_t pen_3;            // 112
    std::int16_t pen_4;            // 114
    std::int16_t pen_5;            // 116
    std::int16_t material_1;       // 118
    std::int16_t material_2;       // 120
    std::int16_t material_3;       // 122
    std::int16_t pad0[2];          // 124
    char short_text[16];           // 128
    host_polygon_counts polygon;   // 144
    host_mesh_level_counts levels; // 168
    std::uint8_t reserved[2768 - 176];
};
static_assert(sizeof(host_mesh_record) == 2768);
static_assert(offsetof(host_mesh_record, pen_1) == 104);
static_assert(offsetof(host_mesh_record, pen_2) == 106);
static_assert(offsetof(host_mesh_record, line_type) == 108);
static_assert(offsetof(host_mesh_record, fill) == 110);
static_assert(offsetof(host_mesh_record, pen_3) == 112);
static_assert(offsetof(host_mesh_record, pen_5) == 116);
static_assert(offsetof(host_mesh_record, material_1) == 118);
static_assert(offsetof(host_mesh_record, material_3) == 122);
static_assert(offsetof(host_mesh_record, short_text) == 128);
static_assert(offsetof(host_mesh_record, polygon) == 144);
static_assert(offsetof(host_mesh_record, levels) == 168);

// ---- placed drawings, hatches, texts, splines and polylines (drafting elements) -----------------
// The neighbour id of a hatch vertex, which 'NTOC' turns into a plan coordinate.
constexpr std::int32_t HOST_NEIG_HATCH_VERTEX = 37; // in_index: the hatch's vertex, 1-based

// Placed drawing on a layout: a source (a view, or a file) shown through a drawing link, turned by
// `angle` about its placement point and scaled by both factors (source lengths times both give
// sheet lengths). The boundary polygon, in sheet coordinates, is in the memo when `has_boundary`.
constexpr std::int32_t HOST_DRAWING_OWN_TEXT = 2; // a text source: the record's own text
struct host_placed_drawing_record
{
    host_element_head head;              // 0
    char first_text[256];                // 104
    std::int32_t first_text_source;      // 360
    std::int32_t second_text_source;     // 364
    char second_text[256];               // 368
    double angle;                        // 624: radians, counter-clockwise
    double first_scale;                  // 632
    double second_scale;                 // 640
    std::uint8_t has_boundary;           // 648
    std::uint8_t pad0;                   // 649
    std::int16_t line_type;              // 650
    std::int16_t pen;                    // 652
    std::int16_t pad1;                   // 654
    std::int32_t linked_object_index;    // 656: an object (type 6); below 1 none
    host_guid record_guid;               // 660
    std::int32_t pad2;                   // 676
    host_coord placement;                // 680: where the source's origin lies on the sheet
    host_polygon_counts boundary_counts; // 696
    std::uint8_t reserved[2768 - 720];
};
static_assert(sizeof(host_placed_drawing_record) == 2768);
static_assert(offsetof(host_placed_drawing_record, first_text) == 104);
static_assert(offsetof(host_placed_drawing_record, first_text_source) == 360);
static_assert(offsetof(host_placed_drawing_record, second_text_source) == 364);
static_assert(offsetof(host_placed_drawing_record, second_text) == 368);
static_assert(offsetof(host_placed_drawing_record, angle) == 624);
static_assert(offsetof(host_placed_drawing_record, first_scale) == 632);
static_assert(offsetof(host_placed_drawing_record, second_scale) == 640);
static_assert(offsetof(host_placed_drawing_record, has_boundary) == 648);
static_assert(offsetof(host_placed_drawing_record, line_type) == 650);
static_assert(offsetof(host_placed_drawing_record, pen) == 652);
static_assert(offsetof(host_placed_drawing_record, linked_object_index) == 656);
static_assert(offsetof(host_placed_drawing_record, record_guid) == 660);
static_assert(offsetof(host_placed_drawing_record, placement) == 680);
static_assert(offsetof(host_placed_drawing_record, boundary_counts) == 696);

// Drawing link of 'GDLN' (host_database_request: par1 const host_guid* of the drawing, par2 this
// record, cleared by the caller). Whatever the answer, the receiver deletes `location` and frees
// `block` (BMKillPtr) when they are set.
struct host_drawing_link
{
    std::int32_t link_type;  // 0: 1 a view of the project (link_guid: its navigator item), 2 a file ...
    host_guid link_guid;     // 4
    std::int32_t pad0;       // 20
    IO::Location* location;  // 24: set for links to files; a new object the receiver deletes
    char first_text[256];    // 32
    char second_text[256];   // 288
    std::int32_t link_value; // 544
    std::uint8_t link_flag;  // 548
    std::uint8_t pad1[3];    // 549
    GSPtr block;             // 552: a new pointer block the receiver frees
};
static_assert(sizeof(host_drawing_link) == 560);
static_assert(offsetof(host_drawing_link, link_guid) == 4);
static_assert(offsetof(host_drawing_link, location) == 24);
static_assert(offsetof(host_drawing_link, first_text) == 32);
static_assert(offsetof(host_drawing_link, second_text) == 288);
static_assert(offsetof(host_drawing_link, link_value) == 544);
static_assert(offsetof(host_drawing_link, link_flag) == 548);
static_assert(offsetof(host_drawing_link, block) == 552);

// Hatch: the fill is a fill index, or a composite's index negated. The direction is the hatch's
// own when `own_direction` is not 0. The outline is the memo's polygon.
struct host_hatch_record
{
    host_element_head head;             // 0
    std::int16_t pen_1;                 // 104
    std::int16_t pen_2;                 // 106
    std::int16_t pen_3;                 // 108
    std::int16_t fill;                  // 110
    std::int16_t line_type;             // 112
    std::int16_t pad0;                  // 114
    char short_text[16];                // 116
    std::int16_t pen_4;                 // 132
    std::int16_t pad1;                  // 134
    std::int32_t own_direction;         // 136
    std::int32_t pad2;                  // 140
    host_coord direction;               // 144
    host_polygon_counts polygon_counts; // 160
    std::uint8_t reserved[2768 - 184];
};
static_assert(sizeof(host_hatch_record) == 2768);
static_assert(offsetof(host_hatch_record, pen_1) == 104);
static_assert(offsetof(host_hatch_record, pen_2) == 106);
static_assert(offsetof(host_hatch_record, pen_3) == 108);
static_assert(offsetof(host_hatch_record, fill) == 110);
static_assert(offsetof(host_hatch_record, line_type) == 112);
static_assert(offsetof(host_hatch_record, short_text) == 116);
static_assert(offsetof(host_hatch_record, pen_4) == 132);
static_assert(offsetof(host_hatch_record, own_direction) == 136);
static_assert(offsetof(host_hatch_record, direction) == 144);
static_assert(offsetof(host_hatch_record, polygon_counts) == 160);

// Text: a box of `width` x `height` paper units (times the drawing scale / 1000: model units)
// whose anchor point (0-8: rows top, middle, bottom; each left to right) lies at the origin,
// turned counter-clockwise by `angle` about it. The characters are the memo's text slot.
struct host_text_record
{
    host_element_head head; // 0
    std::int16_t pen;       // 104
    std::int16_t second;    // 106
    std::int16_t font;      // 108
    std::int16_t pad0;      // 110
    std::int32_t anchor;    // 112
    std::int32_t third;     // 116
    double size;            // 120
    double angle;           // 128
    host_coord origin;      // 136
    double width;           // 152
    double height;          // 160
    std::uint8_t flag;      // 168
    std::uint8_t pad1[3];   // 169
    std::int32_t mode;      // 172
    std::uint8_t reserved[2768 - 176];
};
static_assert(sizeof(host_text_record) == 2768);
static_assert(offsetof(host_text_record, pen) == 104);
static_assert(offsetof(host_text_record, second) == 106);
static_assert(offsetof(host_text_record, font) == 108);
static_assert(offsetof(host_text_record, anchor) == 112);
static_assert(offsetof(host_text_record, third) == 116);
static_assert(offsetof(host_text_record, size) == 120);
static_assert(offsetof(host_text_record, angle) == 128);
static_assert(offsetof(host_text_record, origin) == 136);
static_assert(offsetof(host_text_record, width) == 152);
static_assert(offsetof(host_text_record, height) == 160);
static_assert(offsetof(host_text_record, flag) == 168);
static_assert(offsetof(host_text_record, mode) == 172);

// Spline: its curve is the host's own memo content, which the framework passes on unread.
struct host_spline_record
{
    host_element_head head; // 0
    std::int16_t pen_1;     // 104
    std::int16_t line_type; // 106
    std::int16_t pen_2;     // 108
    std::int16_t pad0;      // 110
    char short_text[16];    // 112
    std::uint8_t reserved[2768 - 128];
};
static_assert(sizeof(host_spline_record) == 2768);
static_assert(offsetof(host_spline_record, pen_1) == 104);
static_assert(offsetof(host_spline_record, line_type) == 106);
static_assert(offsetof(host_spline_record, pen_2) == 108);
static_assert(offsetof(host_spline_record, short_text) == 112);

// Polyline: an open chain of straight and curved segments, the memo's coordinates, ends and arcs.
struct host_polyline_record
{
    host_element_head head;          // 0
    std::int16_t line_type;          // 104
    std::int16_t pad0;               // 106
    char short_text[16];             // 108
    std::int32_t pad1;               // 124
    host_polygon_counts path_counts; // 128
    std::uint8_t reserved[2768 - 152];
};
static_assert(sizeof(host_polyline_record) == 2768);
static_assert(offsetof(host_polyline_record, line_type) == 104);
static_assert(offsetof(host_polyline_record, short_text) == 108);
static_assert(offsetof(host_polyline_record, path_counts) == 128);

// ---- cut planes, elevations, section elements, dimensions and groups ----------------------------
// Cut plane (type 25) and elevation (type 33): the section or elevation line of the floor plan and
// the database it makes. The line's points live in the memo: the host hands them out in the
// cut-line slot (HOST_MEMO_CUT_COORDS) and takes them in the coordinate slot, both `cut_point_count`
// x 16 bytes (x, y doubles), from offset 0.
struct host_cut_plane_record
{
    host_element_head head;       // 0
    std::int16_t pen_3;           // 104
    std::int16_t pen_4;           // 106
    std::int16_t line_type;       // 108
    std::int16_t pen_1;           // 110
    std::int16_t pen_2;           // 112
    std::uint8_t range_limited;   // 114: 0 = the vertical range is not limited
    std::uint8_t pad0[5];         // 115
    double lower_limit;           // 120
    double upper_limit;           // 128
    char16_t text_1[256];         // 136: UTF-16, zero-terminated
    char16_t text_2[256];         // 648
    std::int16_t fill;            // 1160
    std::int16_t pad1;            // 1162
    std::int32_t marker_1;        // 1164: host indexes of object elements
    std::int32_t marker_2;        // 1168
    std::int32_t marker_3;        // 1172
    std::int16_t cut_point_count; // 1176
    std::uint8_t keeps_direction; // 1178
    std::uint8_t pad2;            // 1179
    host_database_id database_id; // 1180: the section or elevation database of the line
    std::uint8_t reserved[1496 - 1188];
};
static_assert(sizeof(host_cut_plane_record) == 1496);
static_assert(offsetof(host_cut_plane_record, pen_3) == 104);
static_assert(offsetof(host_cut_plane_record, pen_2) == 112);
static_assert(offsetof(host_cut_plane_record, range_limited) == 114);
static_assert(offsetof(host_cut_plane_record, lower_limit) == 120);
static_assert(offsetof(host_cut_plane_record, upper_limit) == 128);
static_assert(offsetof(host_cut_plane_record, text_1) == 136);
static_assert(offsetof(host_cut_plane_record, text_2) == 648);
static_assert(offsetof(host_cut_plane_record, fill) == 1160);
static_assert(offsetof(host_cut_plane_record, marker_1) == 1164);
static_assert(offsetof(host_cut_plane_record, cut_point_count) == 1176);
static_assert(offsetof(host_cut_plane_record, keeps_direction) == 1178);
static_assert(offsetof(host_cut_plane_record, database_id) == 1180);

// Section element (type 29): the drawn copy, in a section or elevation window, of a floor-plan
// element that the line cuts or sees.
struct host_section_element_record
{
    host_element_head head;   // 0
    std::int32_t parent_type; // 104
    std::int32_t pad;         // 108
    host_guid parent_guid;    // 112
    std::uint8_t reserved[168 - 128];
};
static_assert(sizeof(host_section_element_record) == 168);
static_assert(offsetof(host_section_element_record, parent_type) == 104);
static_assert(offsetof(host_section_element_record, parent_guid) == 112);

// Linear dimension (type 11); its dimension points are the memo's dimension-point records.
struct host_dimension_record
{
    host_element_head head;            // 0
    std::int16_t pen_1;                // 104
    std::int16_t pad0;                 // 106
    std::int32_t new_point_setting;    // 108: given to every new dimension point
    double new_point_value;            // 112: given to every new dimension point
    std::int16_t pen_3;                // 120
    std::int16_t font;                 // 122
    std::uint8_t reserved0[400 - 124]; // 124
    std::int16_t pen_2;                // 400
    std::int16_t pad1;                 // 402
    std::int32_t point_count;          // 404
    std::uint8_t reserved1[584 - 408]; // 408
};
static_assert(sizeof(host_dimension_record) == 584);
static_assert(offsetof(host_dimension_record, pen_1) == 104);
static_assert(offsetof(host_dimension_record, new_point_setting) == 108);
static_assert(offsetof(host_dimension_record, new_point_value) == 112);
static_assert(offsetof(host_dimension_record, pen_3) == 120);
static_assert(offsetof(host_dimension_record, font) == 122);
static_assert(offsetof(host_dimension_record, pen_2) == 400);
static_assert(offsetof(host_dimension_record, point_count) == 404);

// Radial (type 12), level (13) and angle (14) dimensions: their pens follow the head.
struct host_radial_dimension_record
{
    host_element_head head; // 0
    std::int16_t pen_1;     // 104
    std::int16_t pen_2;     // 106
    std::int16_t pen_3;     // 108
    std::uint8_t reserved[488 - 110];
};
static_assert(sizeof(host_radial_dimension_record) == 488);
static_assert(offsetof(host_radial_dimension_record, pen_3) == 108);

struct host_level_dimension_record
{
    host_element_head head; // 0
    std::int16_t pen_1;     // 104
    std::int16_t pen_2;     // 106
    std::uint8_t reserved[576 - 108];
};
static_assert(sizeof(host_level_dimension_record) == 576);
static_assert(offsetof(host_level_dimension_record, pen_2) == 106);

struct host_angle_dimension_record
{
    host_element_head head; // 0
    std::int16_t pen_1;     // 104
    std::int16_t pen_2;     // 106
    std::int16_t pen_3;     // 108
    std::uint8_t reserved[752 - 110];
};
static_assert(sizeof(host_angle_dimension_record) == 752);
static_assert(offsetof(host_angle_dimension_record, pen_3) == 108);

// Group (type 28): kept and written back whole.
struct host_group_record
{
    host_element_head head; // 0
    std::uint8_t reserved[232 - 104];
};
static_assert(sizeof(host_group_record) == 232);

// ---- lines, arcs, circles, worksheets, details and cameras --------------------------------------

// Line: two points and three attribute fields.
struct host_line_record
{
    host_element_head head;
    std::int16_t pen;                  // 104
    std::int16_t line_type;            // 106
    std::int16_t pen_2;                // 108
    std::uint8_t reserved0[112 - 110]; // 110
    host_coord begin;                  // 112
    host_coord end;                    // 128
    std::uint8_t reserved1[2768 - 144];
};
static_assert(sizeof(host_line_record) == 2768);
static_assert(offsetof(host_line_record, pen) == 104);
static_assert(offsetof(host_line_record, line_type) == 106);
static_assert(offsetof(host_line_record, pen_2) == 108);
static_assert(offsetof(host_line_record, begin) == 112);
static_assert(offsetof(host_line_record, end) == 128);

// The neighbour id of one special point of a line ('NTOC': point 1 the begin, 2 the end).
constexpr std::int32_t HOST_NEIG_LINE_POINT = 39;

// One arc as the host describes it outside an element record (72 bytes).
struct host_arc_description
{
    std::int16_t line_type; // 0
    std::uint8_t direction; // 2
    std::uint8_t flag;      // 3: the arc record's flag byte
    std::int32_t pad;       // 4
    double extra_value;     // 8
    host_coord centre;      // 16
    double radius;          // 32
    double begin_angle;     // 40
    double end_angle;       // 48
    double axis;            // 56
    double ratio;           // 64
};
static_assert(sizeof(host_arc_description) == 72);
static_assert(offsetof(host_arc_description, flag) == 3);
static_assert(offsetof(host_arc_description, extra_value) == 8);
static_assert(offsetof(host_arc_description, centre) == 16);
static_assert(offsetof(host_arc_description, ratio) == 64);

// Worksheet and detail (one layout): the id of the drawing database the element owns, and the
// counts of its polygon in the memo.
struct host_worksheet_record
{
    host_element_head head;
    std::int16_t pen;                  // 104
    std::int16_t line_type;            // 106
    std::uint8_t reserved0[112 - 108]; // 108
    host_database_id own_database;     // 112
    host_polygon_counts polygon;       // 120
    std::uint8_t reserved1[2768 - 144];
};
using host_detail_record = host_worksheet_record;
static_assert(sizeof(host_worksheet_record) == 2768);
static_assert(offsetof(host_worksheet_record, pen) == 104);
static_assert(offsetof(host_worksheet_record, line_type) == 106);
static_assert(offsetof(host_worksheet_record, own_database) == 112);
static_assert(offsetof(host_worksheet_record, polygon) == 120);
static_assert(sizeof(host_database_id) == 8);

// Camera: carried whole; nothing of it is read.
struct host_camera_record
{
    host_element_head head;
    std::uint8_t body[2768 - sizeof(host_element_head)];
};
static_assert(sizeof(host_camera_record) == 2768);

// Dimension point record of the dimension slot (344 bytes): the reference (which element and which
// of its points) in the first 40 bytes, the location, the setting and value taken from the
// dimension, a flag and a second coordinate.
struct host_dimension_point
{
    std::uint8_t reference[40]; // 0
    double location[2];         // 40: x, y
    std::int32_t setting;       // 56
    std::int32_t pad0;          // 60
    double value;               // 64
    std::uint8_t reserved0[268 - 72];
    std::uint8_t flag;    // 268
    std::uint8_t pad1[3]; // 269
    double second[2];     // 272: x, y (an object's hotspot position)
    std::uint8_t reserved1[344 - 288];
};
static_assert(sizeof(host_dimension_point) == 344);
static_assert(offsetof(host_dimension_point, location) == 40);
static_assert(offsetof(host_dimension_point, setting) == 56);
static_assert(offsetof(host_dimension_point, value) == 64);
static_assert(offsetof(host_dimension_point, flag) == 268);
static_assert(offsetof(host_dimension_point, second) == 272);

// ---- selection, user data, editing --------------------------------------------------------------
// Selection info (96 bytes): non-zero type when something is selected; the marquee handle is the
// reader's to free.
struct host_selection_info
{
    std::int32_t type_id; // 0: nothing selected; 1: elements
    std::int32_t count;   // 4: the number of selected elements
    std::uint8_t reserved0[32];
    GSHandle marquee; // 40
    std::uint8_t reserved1[48];
};
static_assert(sizeof(host_selection_info) == 96);
static_assert(offsetof(host_selection_info, marquee) == 40);

// User data of an element (24 bytes).
struct host_user_data
{
    std::int16_t version;        // 0
    std::uint16_t platform_sign; // 2
    std::int32_t flags;          // 4
    std::int32_t reserved;       // 8
    std::int32_t pad;            // 12
    GSHandle data;               // 16
};
static_assert(sizeof(host_user_data) == 24);
static_assert(offsetof(host_user_data, data) == 16);

// Active transformation of an element notification: host_edit_operation (api.h) is the same record,
// read as displacement at 8, axis at 24, origin at 40, rotation at 56, vertical displacement at 72
// and the resize ratio at 80.
static_assert(offsetof(host_edit_operation, displacement) == 8);
static_assert(offsetof(host_edit_operation, axis) == 24);
static_assert(offsetof(host_edit_operation, origin) == 40);
static_assert(offsetof(host_edit_operation, rotation) == 56);
static_assert(offsetof(host_edit_operation, final_value) == 72);

// Edit parameters (160 bytes).
struct host_edit_params
{
    std::uint32_t edit_type;  // 0: 'DRAG', 'ROTZ' ...
    std::uint8_t with_delete; // 4
    std::uint8_t pad[3];
    double origin[2]; // 8
    double begin[3];  // 24
    double end[3];    // 48
    double third[2];  // 72
    std::uint8_t reserved[160 - 88];
};
static_assert(sizeof(host_edit_params) == 160);
static_assert(offsetof(host_edit_params, with_delete) == 4);
static_assert(offsetof(host_edit_params, origin) == 8);
static_assert(offsetof(host_edit_params, begin) == 24);
static_assert(offsetof(host_edit_params, end) == 48);
static_assert(offsetof(host_edit_params, third) == 72);

// One marker sub-element of host_element_create_linked (5904 bytes).
struct host_sub_element
{
    host_element element;
    host_element mask;
    host_element_memo memo;
    std::int32_t kind;  // 1 first, 2 second marker
    std::int32_t field; // 0 in the first entry, 1 in the second
    std::uint8_t reserved[16];
};
static_assert(sizeof(host_sub_element) == 5904);

// ---- components ---------------------------------------------------------------------------------
struct host_component_ref
{
    std::int32_t library_index; // 0
    std::int32_t field_4;       // 4
    std::int32_t field_8;       // 8
    std::int32_t kind;          // 12: 0 normal, 1 deleted, 2 local
    double quantity;            // 16
    std::uint8_t reserved[32];
};
static_assert(sizeof(host_component_ref) == 56);
static_assert(offsetof(host_component_ref, quantity) == 16);

struct host_listing_record
{
    std::int32_t listing_type; // 0
    std::int32_t field_4;      // 4
    std::int32_t field_8;      // 8
    std::int32_t pad;          // 12
    char text_1[32];           // 16
    char text_2[32];           // 48
    char text_3[128];          // 80
    char text_4[32];           // 208
    char text_5[72];           // 240
};
static_assert(sizeof(host_listing_record) == 312);
static_assert(offsetof(host_listing_record, text_2) == 48);
static_assert(offsetof(host_listing_record, text_3) == 80);
static_assert(offsetof(host_listing_record, text_4) == 208);
static_assert(offsetof(host_listing_record, text_5) == 240);

// ---- parameters of a placed element or a library part ('OPAR', 'GPAR', 'CHGP', 'CPAR') -----------
// Owner of the parameters (32 bytes): an element by type id and index, or, with index 0, the
// default settings of the tool of that type when they are of the library part `library_index`
// (closing hands their changed list back to no one: the caller stores it as the defaults), else
// the default parameters of the library part.
struct host_param_owner
{
    std::int32_t library_index; // 0
    std::int32_t type_id;       // 4
    std::int32_t pad;           // 8
    std::int32_t index;         // 12
    std::uint8_t reserved[16];
};
static_assert(sizeof(host_param_owner) == 32);
static_assert(offsetof(host_param_owner, type_id) == 4);
static_assert(offsetof(host_param_owner, index) == 12);

// 'GPAR' (32 bytes): a new handle of the open parameters' records (the caller frees it, array
// handles included, with host_memo_dispose_handle_array) and their count.
struct host_get_params
{
    std::int32_t count;
    std::int32_t pad;
    GSHandle params; // 8
    std::uint8_t reserved[16];
};
static_assert(sizeof(host_get_params) == 32);
static_assert(offsetof(host_get_params, params) == 8);

// 'CHGP': one parameter by name, to a number or a text.
struct host_change_param
{
    char name[32];
    std::int32_t is_text;
    std::int32_t pad;
    double real;
    char16_t text[256];
};

// ---- element Teamwork and lists ------------------------------------------------------------------
// A list of element GUIDs.
struct host_guid_list
{
    std::vector<host_guid> guids;
};

// Elements held by other members: GUID and the holder's member id.
struct host_element_conflicts
{
    std::vector<std::pair<host_guid, std::int16_t>> entries;
};

// Filter flags of host_element_filter.
constexpr std::uint32_t HOST_FILTER_EDITABLE = 0x0001;      // not locked, on an unlocked layer
constexpr std::uint32_t HOST_FILTER_VISIBLE = 0x0002;       // on a shown layer
constexpr std::uint32_t HOST_FILTER_CURRENT_STORY = 0x0004; // on the current story

// ---- tool defaults' user data (the tool settings page) ------------------------------------------
// The element user-data calls address a tool's default settings with a head of null GUID, this
// index, and the tool's type id and variation.
constexpr std::int32_t HOST_TOOL_DEFAULTS_INDEX = -1;
