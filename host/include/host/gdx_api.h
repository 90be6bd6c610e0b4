#pragma once
// The host's binding of a GDL extension module: the three exported calls and their tables.
#include <cstdint>

#include "GS/types.h"

constexpr std::int32_t GDX_BINDING_FORMAT = 1;

// The host's services for GDL extensions (filled by the host, read by the extension).
struct gdx_function_table
{
    std::uint32_t size;
    std::uint32_t version;
};

// The host environment the extension runs in (application name, its version, the add-on folder).
struct gdx_env_table
{
    std::uint32_t size;
    const char* application_name;
    std::int32_t application_version;
    const char* addon_folder; // folder of the loaded modules
};

// What the extension's GetExportedFuncAddrs fills.
struct gdx_entry_table
{
    std::uint32_t size;
    std::uint32_t keyword_count; // keywords the extension answers
    const char* const* keywords; // their names
    GSErrCode (*initialize)();
    GSErrCode (*free_data)();
};

// Exported by the extension module (extern "C"):
using GdxGetExportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, gdx_entry_table* table);
using GdxSetImportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, const gdx_function_table* table);
using GdxSetACEnvAddrs_fn = GSErrCode (*)(std::int32_t format, const gdx_env_table* env);
