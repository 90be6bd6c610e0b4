#pragma once
// Loads the add-on and its GDL extension from one folder as the host does, binds both to the host,
// runs the add-on's entry calls and, at the end, unloads them again. Failures come back as texts,
// never as crashes.
#include <cstdint>
#include <string>

#include "GS/resources.h"
#include "host/api.h"
#include "host/export.h"
#include "host/gdx_api.h"

namespace vqhost
{
constexpr const char* ADDON_FILE_NAME = "Vantrel Quillmarks.apx";
constexpr const char* EXTENSION_FILE_NAME = "Vantrel Quillmarks.gdx";
// The add-on's module-id resource (an embedded file of its resources).
constexpr const char* ADDON_MODULE_ID_RESOURCE = "common/MDID_32500.txt";

class VQHOST_API addon_loader
{
  public:
    enum class outcome
    {
        loaded,   // bound, checked, registered and initialised
        declined, // CheckEnvironment answered 0: both modules were unloaded again
        failed    // see error()
    };

    addon_loader() = default;
    addon_loader(const addon_loader&) = delete;
    addon_loader& operator=(const addon_loader&) = delete;
    ~addon_loader(); // unloads when still loaded

    // Opens both modules of `folder` (dlopen, RTLD_NOW | RTLD_LOCAL), binds them, then calls
    // CheckEnvironment with the model's environment record, RegisterInterface and Initialize.
    // A failing step unloads what was loaded (FreeData only after Initialize was called).
    outcome load(const std::string& folder);
    // FreeData of the add-on, then the extension is unloaded, then the add-on. False with error()
    // set when FreeData answered non-zero or raised; the modules are unloaded all the same.
    bool unload();

    bool is_loaded() const { return addon_handle != nullptr; }
    const std::string& error() const { return last_error; }
    const std::string& folder() const { return loaded_folder; }
    GSResModule resource_module() const { return module; }
    // The environment record after CheckEnvironment (name and description as the add-on wrote them).
    const host_env_record& environment() const { return env; }
    std::int32_t check_environment_result() const { return check_result; }
    const gdx_entry_table& extension_entries() const { return gdx_entries; }

  private:
    bool fail(const std::string& message);
    // Binds the keyword of the extension's keyword resource to its request entry.
    bool bind_extension_keyword(const std::string& extension_path);
    // Makes the loaded add-on known to the host by its module identifiers, with the commands it
    // registered, so that command calls naming it reach its handler.
    void register_addon_identity();
    void close_modules();

    void* addon_handle = nullptr;
    void* extension_handle = nullptr;
    addon_entry_table entries{};
    gdx_entry_table gdx_entries{};
    gdx_import_record gdx_imports{};
    gdx_env_table gdx_env{};
    host_env_record env{};
    std::int32_t check_result = 0;
    GSResModule module = InvalidResModule;
    std::string loaded_folder;
    std::string last_error;
    bool extension_initialized = false;
    bool identity_registered = false;
    host_module_id own_id{};
};
} // namespace vqhost
