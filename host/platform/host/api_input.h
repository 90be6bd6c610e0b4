#pragma once
// Records of the host's interactive input requests: a point, a line, an arc and a polygon clicked
// in the current view, each with a prompt (a zero-terminated narrow text) shown while the user
// clicks. Points are three doubles; cursor forms are host cursor codes, one per situation.
#include <cstddef>
#include <cstdint>

#include "GS/types.h"
#include "host/api.h"
#include "host/coords.h"

struct host_input_point_record // 'IPOI'
{
    char prompt[256];             // 0
    std::uint8_t pad_a;           // 256
    std::uint8_t flag;            // 257
    std::uint8_t pad_b[22];       // 258
    std::int32_t cursor_forms[8]; // 280
    std::uint8_t pad_c[48];       // 312
    host_coord_3d point;          // 360: the clicked point
    host_neig neig;               // 384: what was clicked there
    std::uint8_t pad_d[32];       // 416
};
static_assert(sizeof(host_input_point_record) == 448);
static_assert(offsetof(host_input_point_record, flag) == 257);
static_assert(offsetof(host_input_point_record, cursor_forms) == 280);
static_assert(offsetof(host_input_point_record, point) == 360);
static_assert(offsetof(host_input_point_record, neig) == 384);

struct host_input_line_record // 'ILIN'
{
    char prompt[256];             // 0
    std::uint8_t pad_a;           // 256
    std::uint8_t flag;            // 257
    std::uint8_t pad_b[22];       // 258
    std::int32_t cursor_forms[8]; // 280
    std::uint8_t pad_c[24];       // 312
    host_coord_3d start;          // 336: given, and answered again
    host_coord_3d end;            // 360
    std::uint8_t pad_d[32];       // 384
};
static_assert(sizeof(host_input_line_record) == 416);
static_assert(offsetof(host_input_line_record, start) == 336);
static_assert(offsetof(host_input_line_record, end) == 360);

struct host_input_arc_record // 'IARC'
{
    char prompt[256];             // 0
    std::uint8_t flag_a;          // 256
    std::uint8_t reversed;        // 257: answered not 0 when the arc runs the other way
    std::uint8_t flag_b;          // 258
    std::uint8_t pad_a[5];        // 259
    std::int32_t cursor_forms[8]; // 264
    host_coord_3d centre;         // 296
    host_coord_3d start;          // 320
    host_coord_3d end;            // 344
    std::uint8_t pad_b[32];       // 368
};
static_assert(sizeof(host_input_arc_record) == 400);
static_assert(offsetof(host_input_arc_record, cursor_forms) == 264);
static_assert(offsetof(host_input_arc_record, centre) == 296);
static_assert(offsetof(host_input_arc_record, end) == 344);

struct host_input_polygon_record // 'IPOL'
{
    char prompt[256];       // 0
    std::uint8_t pad_a[4];  // 256
    std::int32_t value;     // 260
    std::uint8_t pad_b[56]; // 264
    host_coord_3d first;    // 320
    GSHandle coords;        // 344: host_coord entries numbered from 1, the last repeating the first
    std::uint8_t pad_c[8];  // 352
    std::int32_t count;     // 360
    std::uint8_t pad_d[60]; // 364
};
static_assert(sizeof(host_input_polygon_record) == 424);
static_assert(offsetof(host_input_polygon_record, value) == 260);
static_assert(offsetof(host_input_polygon_record, first) == 320);
static_assert(offsetof(host_input_polygon_record, coords) == 344);
static_assert(offsetof(host_input_polygon_record, count) == 360);
