// Loading, binding and unloading the add-on and its GDL extension.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "GS/resources.h"
#include "host/addon_loader.h"
#include "host/gdl_extensions.h"
#include "host/project.h"
#include "host/second_project.h"

namespace vqhost
{
namespace
{
std::string dl_error_text()
{
    // dlerror hands out a pending message once and then null, so the text is fetched a single time
    // and null is replaced before it becomes a std::string.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

bool is_folder(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that does not
    // exist, the empty one included, gives false.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <typename Fn>
Fn find_export(void* handle, const char* name, const std::string& path, std::string& error)
{
    // Drops any message left by an earlier call, so the text reported below belongs to this dlsym.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
    {
        if (error.empty()) // the first missing export is the one to report
            error = "missing export " + std::string(name) + " in " + path + ": " + dl_error_text();
        return nullptr;
    }
    return reinterpret_cast<Fn>(symbol);
}

// Runs one entry call of a module; an exception out of it is a failure of the module, not a crash.
template <typename Call> bool run_entry(const char* what, std::string& error, Call call)
{
    // Success here means only that the call returned. Its result code travels through a variable
    // the lambda captures, so callers test the two separately; error is written only when an
    // exception came out.
    try
    {
        call();
        return true;
    }
    catch (const std::exception& e)
    {
        error = std::string(what) + " raised an exception: " + e.what();
    }
    catch (...)
    {
        error = std::string(what) + " raised an exception";
    }
    return false;
}
} // namespace

// Enters the add-on in model().addons under its own id, with the commands it has registered so
// far. The list is a copy made now, so this has to run after the entry calls in which the add-on
// registers its commands. Without a readable id resource nothing is entered and loading still goes
// on.
void addon_loader::register_addon_identity()
{
    // The module-id resource names the add-on's developer id and local id.
    const vq_embedded_file* resource = RSGetEmbeddedFile(ADDON_MODULE_ID_RESOURCE, module);
    if (resource == nullptr)
        return;
    unsigned developer = 0, local = 0;
    // The resource comes as bytes with a size, so it is copied into a string to give sscanf a
    // terminated text. The numbers are read as hex: "1A 2" gives developer 26 and local 2.
    const std::string text(reinterpret_cast<const char*>(resource->data), resource->size);
    if (std::sscanf(text.c_str(), "%x %x", &developer, &local) != 2)
        return;
    addon_registration own;
    own.id = host_module_id{developer, local};
    for (const host_model::command_registration& r : model().registered_commands)
        if (r.module == module)
            own.commands.push_back({r.key.id, r.key.version,
                                    [](const addon_command_call& call, GSHandle parameters, GSHandle* result)
                                    {
                                        // model() is asked when the command is called, not when
                                        // the entry is made. Nothing of the loader is captured, so
                                        // the entry does not depend on the loader's address.
                                        auto run = [&] {
                                            return model().fire_module_command(call.command_id, call.version,
                                                                               parameters, result,
                                                                               call.silent);
                                        };
                                        // A call in another project file runs there, in a second project in
                                        // memory.
                                        return call.later ? run_in_project_file(call.location, run) : run();
                                    }});
    model().addons.push_back(std::move(own));
    own_id = host_module_id{developer, local};
    // Tells close_modules that there is an entry to take out again, found by own_id.
    identity_registered = true;
}

// Ties the keyword to the extension's request entry, so gdx_entries must be filled before. On
// failure the modules are already closed through fail, and the caller only has to return.
bool addon_loader::bind_extension_keyword(const std::string& extension_path)
{
    // The keyword the extension answers stands in its keyword resource.
    const vq_embedded_file* resource =
        RSGetEmbeddedFile(GDX_KEYWORD_RESOURCE, RSGetModule(EXTENSION_FILE_NAME));
    // The exact size is required before the field at GDX_KEYWORD_OFFSET is read.
    if (resource == nullptr || resource->size != GDX_KEYWORD_RESOURCE_SIZE)
        return fail(extension_path + " has no keyword resource " + GDX_KEYWORD_RESOURCE);
    const char* field = reinterpret_cast<const char*>(resource->data) + GDX_KEYWORD_OFFSET;
    // The keyword ends at the first zero byte or at the full field width, since a keyword that
    // fills the field has no terminator. "ABC" followed by a zero gives length 3.
    std::size_t length = 0;
    while (length < GDX_KEYWORD_LENGTH && field[length] != 0)
        ++length;
    if (length == 0 || gdx_entries.request == nullptr)
        return fail(extension_path + " declares no keyword or no request entry");
    bind_gdl_keyword(std::string(field, length), gdx_entries.request);
    return true;
}

addon_loader::~addon_loader()
{
    // Goes through unload, not straight to close_modules, so that FreeData still runs.
    if (is_loaded())
        unload();
}

bool addon_loader::fail(const std::string& message)
{
    // Stored before closing, and the fixed false lets callers return the call directly.
    last_error = message;
    close_modules();
    return false;
}

void addon_loader::close_modules()
{
    // Undoes a load in reverse: the extension goes first, then the add-on it was loaded after.
    // Each step tests its own handle or flag, so this can run after a load that stopped anywhere,
    // and a second run finds nothing to do.
    if (extension_handle != nullptr)
    {
        // The bound keywords lead to a function inside the extension, so they have to go before
        // dlclose.
        forget_gdl_keywords();
        if (extension_initialized && gdx_entries.entry_3 != nullptr)
        {
            // Closing goes on even if entry 3 throws, and the text is dropped so that it does not
            // replace the error already recorded.
            std::string ignored;
            run_entry("the extension's entry 3", ignored, [&] { gdx_entries.entry_3(); });
        }
        dlclose(extension_handle);
        extension_handle = nullptr;
    }
    extension_initialized = false;
    if (identity_registered)
    {
        std::vector<addon_registration>& addons = model().addons;
        for (auto it = addons.begin(); it != addons.end(); ++it)
            if (it->id.developer_id == own_id.developer_id && it->id.local_id == own_id.local_id)
            {
                addons.erase(it);
                // erase invalidates the iterator, so the loop must stop here.
                break;
            }
        identity_registered = false;
    }
    if (addon_handle != nullptr)
    {
        // Callbacks and menus of the add-on point into the module that goes now.
        model().forget_module(module);
        dlclose(addon_handle);
        addon_handle = nullptr;
    }
    // The tables hold addresses inside the closed modules; clearing them keeps a later load from
    // starting with stale entries.
    module = InvalidResModule;
    entries = {};
    gdx_entries = {};
}

addon_loader::outcome addon_loader::load(const std::string& folder)
{
    last_error.clear();
    if (is_loaded())
    {
        last_error = "the add-on is already loaded from " + loaded_folder;
        return outcome::failed;
    }
    if (!is_folder(folder))
    {
        last_error = "library folder not found: " + folder;
        return outcome::failed;
    }
    // is_folder has refused the empty string, so back() has a character to read. Both "/a/b" and
    // "/a/b/" give "/a/b/".
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    const std::string addon_path = base + ADDON_FILE_NAME;
    const std::string extension_path = base + EXTENSION_FILE_NAME;
    // Both files are checked before either is opened, so a missing extension leaves nothing to
    // undo and last_error is set without fail.
    for (const std::string& path : {addon_path, extension_path})
        if (!is_file(path))
        {
            last_error = "missing file: " + path;
            return outcome::failed;
        }

    // ---- the add-on: open, find its resources, bind
    addon_handle = dlopen(addon_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes an unresolved symbol show up here instead of in a later call. RTLD_LOCAL
    // keeps the two modules' exports apart, as both have a GetExportedFuncAddrs.
    if (addon_handle == nullptr)
    {
        fail("cannot load " + addon_path + ": " + dl_error_text());
        return outcome::failed;
    }
    loaded_folder = folder;
    module = RSGetModule(ADDON_FILE_NAME);
    std::string error;
    auto get_exports =
        find_export<GetExportedFuncAddrs_fn>(addon_handle, "GetExportedFuncAddrs", addon_path, error);
    auto set_imports =
        find_export<SetImportedFuncAddrs_fn>(addon_handle, "SetImportedFuncAddrs", addon_path, error);
    if (get_exports == nullptr || set_imports == nullptr)
    {
        fail(error);
        return outcome::failed;
    }
    GSErrCode result = NoError;
    {
        calling_module_scope scope(module);
        // An exception ends the chain at once, while a failure code stays in result. If the first
        // call answers 5, the second leaves it alone and the test after the block reports 5.
        if (!run_entry("GetExportedFuncAddrs", error,
                       [&] { result = get_exports(HOST_BINDING_FORMAT, &entries); }) ||
            !run_entry("SetImportedFuncAddrs", error,
                       [&]
                       {
                           if (result == NoError)
                               result = set_imports(HOST_BINDING_FORMAT, vqhost_function_table());
                       }))
        {
            fail(error);
            return outcome::failed;
        }
    }
    if (result != NoError)
    {
        fail("binding " + addon_path + " failed with code " + std::to_string(result));
        return outcome::failed;
    }
    // These four are later called without a further null check.
    if (entries.check_environment == nullptr || entries.register_interface == nullptr ||
        entries.initialize == nullptr || entries.free_data == nullptr)
    {
        fail(addon_path + " left an entry call of its table empty");
        return outcome::failed;
    }

    // ---- the extension: it finds the add-on already loaded
    extension_handle = dlopen(extension_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (extension_handle == nullptr)
    {
        fail("cannot load " + extension_path + ": " + dl_error_text());
        return outcome::failed;
    }
    auto gdx_get = find_export<GdxGetExportedFuncAddrs_fn>(extension_handle, "GetExportedFuncAddrs",
                                                           extension_path, error);
    auto gdx_set = find_export<GdxSetImportedFuncAddrs_fn>(extension_handle, "SetImportedFuncAddrs",
                                                           extension_path, error);
    auto gdx_env_set =
        find_export<GdxSetACEnvAddrs_fn>(extension_handle, "SetACEnvAddrs", extension_path, error);
    if (gdx_get == nullptr || gdx_set == nullptr || gdx_env_set == nullptr)
    {
        fail(error);
        return outcome::failed;
    }
    gdx_imports = gdx_import_record{1, 0, sizeof(gdx_import_record)};
    gdx_env = gdx_env_table{};
    gdx_env.size = sizeof(gdx_env_table);
    gdx_env.application_version = 14;
    gdx_env.application_name = "quillmarks-host";
    // Points into the loaded_folder string, which must therefore stay unchanged while the
    // extension may read the table.
    gdx_env.addon_folder = loaded_folder.c_str();
    // Each step runs only while result is NoError, so the first failing code is the one reported.
    if (!run_entry("the extension's binding", error,
                   [&]
                   {
                       result = gdx_get(GDX_BINDING_FORMAT, &gdx_entries);
                       if (result == NoError)
                           result = gdx_set(GDX_BINDING_FORMAT, &gdx_imports);
                       if (result == NoError)
                           result = gdx_env_set(GDX_BINDING_FORMAT, &gdx_env);
                       if (result == NoError && gdx_entries.entry_0 != nullptr)
                       {
                           result = gdx_entries.entry_0();
                           // Set whatever code entry_0 returned, so entry 3 is called on closing
                           // even after a refusal; an exception out of entry_0 skips this line and
                           // with it entry 3.
                           extension_initialized = true;
                       }
                   }))
    {
        fail(error);
        return outcome::failed;
    }
    if (result != NoError)
    {
        fail("binding " + extension_path + " failed with code " + std::to_string(result));
        return outcome::failed;
    }
    if (!bind_extension_keyword(extension_path))
        return outcome::failed;

    // ---- the add-on's entry calls, in the host's order
    env = host_env_record{};
    env.server_application = model().server_application ? 1 : 0;
    check_result = 0;
    {
        calling_module_scope scope(module);
        if (!run_entry("CheckEnvironment", error, [&] { check_result = entries.check_environment(&env); }))
        {
            fail(error);
            return outcome::failed;
        }
    }
    // Zero is the add-on's refusal, not an error: the modules are closed, last_error stays empty
    // and the outcome is declined.
    if (check_result == 0)
    {
        close_modules();
        return outcome::declined;
    }
    {
        calling_module_scope scope(module);
        if (!run_entry("RegisterInterface", error, [&] { result = entries.register_interface(); }))
        {
            fail(error);
            return outcome::failed;
        }
    }
    if (result != NoError)
    {
        fail("RegisterInterface answered " + std::to_string(result));
        return outcome::failed;
    }
    {
        calling_module_scope scope(module);
        // From here on a failure goes through unload, so FreeData is called; the earlier failures
        // only close the modules. An exception becomes HOST_ERR_GENERAL, and its text in error is
        // preferred below to the bare code.
        if (!run_entry("Initialize", error, [&] { result = entries.initialize(); }))
            result = HOST_ERR_GENERAL;
    }
    if (result != NoError)
    {
        if (error.empty())
            error = "Initialize answered " + std::to_string(result);
        unload();
        // Written after unload, which may put a FreeData message of its own into last_error.
        last_error = error;
        return outcome::failed;
    }
    // Comes after Initialize so that commands registered there are in the copy, and before the
    // extension's locate call, which looks for the add-on.
    register_addon_identity();
    // The extension finds the add-on once it is in place.
    if (gdx_entries.locate != nullptr &&
        !run_entry("the extension's entry 1", error, [&] { gdx_entries.locate(); }))
    {
        unload();
        last_error = error;
        return outcome::failed;
    }
    return outcome::loaded;
}

bool addon_loader::unload()
{
    if (!is_loaded())
    {
        last_error = "the add-on is not loaded";
        return false;
    }
    // FreeData lives in the add-on, so it runs before close_modules. The modules are closed
    // whatever it answers: false from this point means that FreeData failed, not that the add-on
    // is still loaded.
    GSErrCode result = NoError;
    std::string error;
    {
        calling_module_scope scope(module);
        if (!run_entry("FreeData", error, [&] { result = entries.free_data(); }))
            result = HOST_ERR_GENERAL;
    }
    close_modules();
    if (result != NoError)
    {
        last_error = error.empty() ? "FreeData answered " + std::to_string(result) : error;
        return false;
    }
    return true;
}
} // namespace vqhost
