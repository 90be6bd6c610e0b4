// The GDL extension module's binding with the host. The bridge to the add-on (finding the loaded
// add-on and forwarding each request to its GDXEntryPoint) builds on this.
#include <cstdint>

#include "host/api.h"
#include "host/gdx_api.h"

#define VQ_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
const gdx_function_table* host_services = nullptr;
const gdx_env_table* host_environment = nullptr;

const char* const keywords[] = {"QUILLMARK_DATA"};

GSErrCode initialize()
{
    return NoError;
}
GSErrCode free_data()
{
    host_services = nullptr;
    host_environment = nullptr;
    return NoError;
}
} // namespace

VQ_EXPORT GSErrCode GetExportedFuncAddrs(std::int32_t format, gdx_entry_table* table)
{
    if (format != GDX_BINDING_FORMAT || table == nullptr)
        return HOST_ERR_BADPARS;
    table->size = sizeof(gdx_entry_table);
    table->keyword_count = 1;
    table->keywords = keywords;
    table->initialize = &initialize;
    table->free_data = &free_data;
    return NoError;
}

VQ_EXPORT GSErrCode SetImportedFuncAddrs(std::int32_t format, const gdx_function_table* table)
{
    if (format != GDX_BINDING_FORMAT || table == nullptr)
        return HOST_ERR_BADPARS;
    host_services = table;
    return NoError;
}

VQ_EXPORT GSErrCode SetACEnvAddrs(std::int32_t format, const gdx_env_table* env)
{
    if (format != GDX_BINDING_FORMAT || env == nullptr)
        return HOST_ERR_BADPARS;
    host_environment = env;
    return NoError;
}
