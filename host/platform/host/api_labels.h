#pragma once
// Records and selectors of the requests that placing and linking notes labels sends: the tool
// requests of host_interface_request ('STOL' make a tool current, 'TSET' open a tool's settings
// dialog), the conversion of an older element reference of host_utility_request ('RFGU') and the
// navigator look-ups of host_database_request ('GNIT', 'GNVI').
#include <cstddef>
#include <cstdint>

#include "host/api.h"
#include "host/api_views.h"

// 'RFGU' (par1): an element reference of an older release, kept as one small number in an
// element's user data, converted in the database it belongs to. HOST_ERR_BADID when the database
// holds no element of that reference; the GUID is then left as it was.
struct host_reference_conversion
{
    std::int32_t reference;    // 0
    std::int32_t pad;          // 4
    host_database_id database; // 8
    host_guid guid;            // 16: filled
};
static_assert(sizeof(host_reference_conversion) == 32);

// 'GNIT' (host_database_request par1 const host_guid* view GUID, par2 host_navigator_item*): the
// navigator item of a view; HOST_ERR_BADID when the navigator holds no view of that GUID.
struct host_navigator_item
{
    host_guid view_guid;         // 0
    host_database_info database; // 16: the view's database, as 'CDAT' takes it
    std::int16_t story;          // 1616: the story the view shows (floor plans)
    std::uint8_t reserved[14];   // 1618
};
static_assert(sizeof(host_navigator_item) == 1632);
static_assert(offsetof(host_navigator_item, story) == 1616);

// 'GNVI' (par1 const host_navigator_item*, par2 host_navigator_view*): the view's settings. The
// layer handle (8-byte host_layer_entry records) is new and the caller's to free; it is null when
// the view names a layer combination or stores no layer settings.
struct host_navigator_view
{
    std::uint8_t stores_layers;  // 0: the view keeps layer settings of its own
    std::uint8_t reserved0[7];   // 1
    char layer_combination[256]; // 8: NUL-terminated; empty when the view keeps its own layer list
    GSHandle layers;             // 264
    std::uint8_t reserved1[16];  // 272
};
static_assert(sizeof(host_navigator_view) == 288);
static_assert(offsetof(host_navigator_view, layers) == 264);
