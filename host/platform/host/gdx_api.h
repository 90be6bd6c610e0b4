#pragma once
// The host's binding of a GDL extension module: the three exported calls, the six entries the
// extension hands back, its keyword resource, and the value records a data request appends to.
#include <cstdint>
#include <vector>

#include "GS/types.h"
#include "GS/unistring.h"

constexpr std::int32_t GDX_BINDING_FORMAT = 1;

// What the host hands to SetImportedFuncAddrs: only the first 16-bit word (the interface version)
// is fixed.
struct gdx_import_record
{
    std::int16_t interface_version;
    std::int16_t pad;
    std::uint32_t size;
};

// The host environment table of SetACEnvAddrs (120 bytes): the application, its version and the
// folder of the loaded modules.
struct gdx_env_table
{
    std::uint32_t size;               // 0
    std::int32_t application_version; // 4
    const char* application_name;     // 8
    const char* addon_folder;         // 16
    std::uint8_t reserved[120 - 24];
};
static_assert(sizeof(gdx_env_table) == 120);

// One value a data request gives back to the script (24 bytes): a number (kind 1) holds the number
// itself, a string (kind 2) the index of its text in the request's string array.
struct gdx_value
{
    std::int32_t value;     // 0
    std::int32_t zero;      // 4
    std::int32_t kind;      // 8
    std::int32_t is_number; // 12: 1 for a number, 0 for a string
    std::uint8_t flag;      // 16: 0
    std::uint8_t pad[7];
};
static_assert(sizeof(gdx_value) == 24);
constexpr std::int32_t GDX_VALUE_NUMBER = 1;
constexpr std::int32_t GDX_VALUE_STRING = 2;

using gdx_value_array = std::vector<gdx_value>;
using gdx_string_array = std::vector<GS::UniString>;

using gdx_entry_fn = GSErrCode (*)();
// A data request of the script: (not used, request name, parameter, not used, returned count,
// values, strings). The extension appends to both arrays and writes the count.
using gdx_request_fn = GSErrCode (*)(void* reserved_1, const GS::UniString* name,
                                     const GS::UniString* parameter, void* reserved_2, std::int32_t* count,
                                     gdx_value_array* values, gdx_string_array* strings);

// What the extension's GetExportedFuncAddrs fills: six entries. The host calls entry 0 once the
// extension is bound, entry 1 once the add-on beside it is initialised, entry 2 for every data
// request of a script, entry 3 before it unloads the modules; 4 and 5 are not called here.
struct gdx_entry_table
{
    gdx_entry_fn entry_0;
    gdx_entry_fn locate;
    gdx_request_fn request;
    gdx_entry_fn entry_3;
    gdx_entry_fn entry_4;
    gdx_entry_fn entry_5;
};

// The keyword resource: embedded file "ACNF/32500" of the extension's resource module, 76 bytes,
// the keyword's name in the 32 bytes from offset 44, padded with NUL bytes.
constexpr const char* GDX_KEYWORD_RESOURCE = "ACNF/32500";
constexpr std::size_t GDX_KEYWORD_RESOURCE_SIZE = 76;
constexpr std::size_t GDX_KEYWORD_OFFSET = 44;
constexpr std::size_t GDX_KEYWORD_LENGTH = 32;

// Exported by the extension module (extern "C"):
using GdxGetExportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, gdx_entry_table* table);
using GdxSetImportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, const gdx_import_record* record);
using GdxSetACEnvAddrs_fn = GSErrCode (*)(std::int32_t format, const gdx_env_table* env);
