#pragma once
// Records and selectors of the requests that placing and linking notes labels sends: the tool
// requests of host_interface_request ('STOL' make a tool current, 'TSET' open a tool's settings
// dialog) and the conversion of an older element reference of host_utility_request ('RFGU').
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
