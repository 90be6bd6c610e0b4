// The GDL extension module: its state, its binding with the host (the three exports), its
// resources (the keyword QUILLMARK_DATA and its identification) and what it does when it is loaded
// and unloaded.
#include <cstdint>
#include <cstring>
#include <string>

#include "GS/resources.h"
#include "gdl_extension/gdx_bridge.h"
#include "host/api.h"
#include "host/gdx_api.h"

#define VQ_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
constexpr const char* keyword = "QUILLMARK_DATA";

// The keyword resource ('ACNF' 32500): seven numbers, three tags, a zero and the keyword field.
struct keyword_resource
{
    unsigned char bytes[GDX_KEYWORD_RESOURCE_SIZE + 1]{}; // one extra 0, as embedded files carry
    keyword_resource()
    {
        const std::int32_t numbers[] = {72, 22, 8, 0, 3, 8, 1};
        std::size_t at = 0;
        for (std::int32_t n : numbers)
        {
            std::memcpy(bytes + at, &n, 4);
            at += 4;
        }
        for (const std::uint32_t code : {host_fourcc("date"), host_fourcc("offs"), host_fourcc("slen")})
        {
            std::memcpy(bytes + at, &code, 4);
            at += 4;
        }
        at += 4; // int32 0
        std::memcpy(bytes + at, keyword, std::strlen(keyword));
    }
};

const keyword_resource keyword_bytes;
constexpr char identification[] = "version 14.0.104.0\nrelease 104\nfile Vantrel Quillmarks.gdx\n";

const vq_embedded_file resources[] = {
    {GDX_KEYWORD_RESOURCE, keyword_bytes.bytes, GDX_KEYWORD_RESOURCE_SIZE},
    {"VERS/1", reinterpret_cast<const unsigned char*>(identification), sizeof identification - 1},
};

// ---- module state
struct module_state
{
    std::string own_location;                 // the extension's own file
    bool attached = false;                    // the own location could be built
    GSResModule resources = InvalidResModule; // registered by SetACEnvAddrs
    gdx_env_table environment{};
    std::int16_t interface_version = 0;
} state;

// Attach and detach (gdx_dll_main): the own location is built when the module is loaded, after the
// state above; unloading gives back the registration and the add-on's handle (only then: the host
// may call any of the no-op entries at any time).
struct gdx_dll_main
{
    gdx_dll_main()
    {
        try
        {
            state.own_location = gdx::gdx_module_path();
            state.attached = !state.own_location.empty();
        }
        catch (...)
        {
            state.attached = false;
        }
    }
    ~gdx_dll_main()
    {
        gdx::gdx_forget_addon();
        if (state.resources != InvalidResModule)
            RSUnregisterModule(state.resources);
        state.resources = InvalidResModule;
    }
    gdx_dll_main(const gdx_dll_main&) = delete;
    gdx_dll_main& operator=(const gdx_dll_main&) = delete;
} dll_main;

// The module's resources are registered under its own file name, the name the host loaded it by.
std::string own_file_name()
{
    const std::size_t slash = state.own_location.rfind('/');
    return slash == std::string::npos ? state.own_location : state.own_location.substr(slash + 1);
}
} // namespace

VQ_EXPORT GSErrCode GetExportedFuncAddrs(std::int32_t format, gdx_entry_table* table)
{
    // A module that could not tell its own location cannot find the add-on: its load fails.
    if (!state.attached)
        return HOST_ERR_GENERAL;
    if (format != GDX_BINDING_FORMAT || table == nullptr)
        return HOST_ERR_BADPARS;
    table->entry_0 = &gdx::gdx_no_operation;
    table->locate = &gdx::gdx_locate_addon;
    table->request = &gdx::gdx_handle_request;
    table->entry_3 = &gdx::gdx_no_operation;
    table->entry_4 = &gdx::gdx_no_operation;
    table->entry_5 = &gdx::gdx_no_operation;
    return NoError;
}

VQ_EXPORT GSErrCode SetImportedFuncAddrs(std::int32_t format, const gdx_import_record* record)
{
    if (format != GDX_BINDING_FORMAT || record == nullptr)
        return HOST_ERR_BADPARS;
    state.interface_version = record->interface_version;
    return NoError;
}

VQ_EXPORT GSErrCode SetACEnvAddrs(std::int32_t format, const gdx_env_table* env)
{
    if (format != GDX_BINDING_FORMAT || env == nullptr)
        return HOST_ERR_BADPARS;
    std::memcpy(&state.environment, env, sizeof state.environment);
    if (state.resources == InvalidResModule)
        state.resources = RSRegisterModule(own_file_name().c_str(), resources, std::size(resources));
    return NoError;
}
