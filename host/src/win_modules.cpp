// Module handles over the dynamic loader. A handle is the loader's own handle of an object that
// is already loaded; looking it up never loads anything and never keeps a reference of its own.
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>

#include "win/windows.h"

namespace
{
// The handle of a loaded object; the reference that RTLD_NOLOAD adds is dropped at once, which
// leaves the object loaded by whoever loaded it.
HMODULE loaded_handle(const char* path)
{
    void* handle = dlopen(path, RTLD_NOLOAD | RTLD_LAZY);
    if (handle != nullptr)
        dlclose(handle);
    return handle;
}

int find_by_file_name(dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<std::pair<std::string, std::string>*>(data);
    const char* path = info->dlpi_name;
    if (path == nullptr)
        return 0;
    const std::size_t length = std::strlen(path);
    const std::string& suffix = search->first;
    if (length >= suffix.size() &&
        std::memcmp(path + length - suffix.size(), suffix.data(), suffix.size()) == 0)
    {
        search->second = path;
        return 1;
    }
    return 0;
}

std::string program_path()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}
} // namespace

HMODULE GetModuleHandleA(const char* name)
{
    if (name == nullptr)
    {
        HMODULE program = dlopen(nullptr, RTLD_LAZY); // the program itself is never unloaded
        if (program != nullptr)
            dlclose(program);
        return program;
    }
    if (*name == 0)
        return nullptr;
    if (HMODULE handle = loaded_handle(name))
        return handle;
    if (std::strchr(name, '/') != nullptr)
        return nullptr;
    std::pair<std::string, std::string> search{std::string("/") + name, std::string()};
    if (dl_iterate_phdr(&find_by_file_name, &search) == 0)
        return nullptr;
    return loaded_handle(search.second.c_str());
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    std::string path;
    if (module == nullptr)
        path = program_path();
    else
    {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
            return 0;
        path = map->l_name != nullptr && map->l_name[0] != 0 ? map->l_name : program_path();
    }
    if (path.empty())
        return 0;
    // Too small a buffer gets the cut path, zero-terminated, and the answer is the capacity.
    const std::size_t n = path.size() < capacity ? path.size() : capacity - 1;
    path.copy(buffer, n);
    buffer[n] = 0;
    return path.size() < capacity ? static_cast<DWORD>(n) : capacity;
}

HMODULE vq_module_of_address(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr)
        return nullptr;
    if (map->l_name == nullptr || map->l_name[0] == 0)
        return GetModuleHandleA(nullptr);
    return loaded_handle(map->l_name);
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}
