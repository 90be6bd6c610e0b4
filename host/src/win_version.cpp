// File version information from a registry of path -> version words that the host program and
// tests fill; the blocks handed out are this stand-in's own layout around a VS_FIXEDFILEINFO.
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win/windows.h"

namespace
{
struct version_words
{
    std::uint16_t a, b, c, d;
};

struct version_registry
{
    std::mutex lock;
    std::map<std::string, version_words> versions;
};

// The registry is never destroyed, so calls made while static objects are being torn down still
// find it.
version_registry& registry()
{
    static version_registry* r = new version_registry;
    return *r;
}

// Marks a block as filled by GetFileVersionInfoA; VerQueryValueA turns away anything that does not
// start with it.
constexpr char block_tag[8] = {'V', 'Q', 'V', 'E', 'R', 'S', '1', 0};

struct version_block
{
    char tag[8];
    VS_FIXEDFILEINFO info;
};

// The words are copied out under the lock, so callers can use them after its release. Paths match
// by exact text; another spelling of the same file is not found.
bool lookup(const char* path, version_words& words)
{
    if (path == nullptr)
        return false;
    version_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.versions.find(path);
    if (it == r.versions.end())
        return false;
    words = it->second;
    return true;
}
} // namespace

// Gives the buffer size to pass to GetFileVersionInfoA, or 0 for a path that is not registered.
DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle)
{
    if (handle != nullptr)
        *handle = 0;
    version_words words{};
    return lookup(path, words) ? static_cast<DWORD>(sizeof(version_block)) : 0;
}

BOOL GetFileVersionInfoA(const char* path, DWORD, DWORD size, void* data)
{
    version_words words{};
    if (data == nullptr || size < sizeof(version_block) || !lookup(path, words))
        return 0;
    // Built in a local and copied as bytes, so the caller's buffer needs no particular alignment.
    version_block block{};
    std::memcpy(block.tag, block_tag, sizeof block_tag);
    VS_FIXEDFILEINFO& info = block.info;
    info.dwSignature = 0xFEEF04BDu;
    info.dwStrucVersion = 0x00010000u;
    // Two words share each field, the first in the high half: 5, 1, 2, 300 become 0x00050001 and
    // 0x0002012C.
    info.dwFileVersionMS = (DWORD(words.a) << 16) | words.b;
    info.dwFileVersionLS = (DWORD(words.c) << 16) | words.d;
    info.dwProductVersionMS = info.dwFileVersionMS;
    info.dwProductVersionLS = info.dwFileVersionLS;
    info.dwFileFlagsMask = 0x3Fu;
    info.dwFileOS = 0x00040004u; // NT, 32-bit Windows
    info.dwFileType = 2u;        // a DLL
    std::memcpy(data, &block, sizeof block);
    return 1;
}

// Answers the root query "\" alone. The result points into the caller's block and lasts as long as
// that does; the length is optional.
BOOL VerQueryValueA(const void* block, const char* sub_block, void** buffer, unsigned* length)
{
    if (block == nullptr || sub_block == nullptr || buffer == nullptr || std::strcmp(sub_block, "\\") != 0 ||
        std::memcmp(block, block_tag, sizeof block_tag) != 0)
        return 0;
    auto* bytes = static_cast<const unsigned char*>(block);
    *buffer = const_cast<unsigned char*>(bytes + offsetof(version_block, info));
    if (length != nullptr)
        *length = sizeof(VS_FIXEDFILEINFO);
    return 1;
}

namespace vqhost
{
void set_file_version(const char* path, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    if (path == nullptr)
        return;
    version_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Registering a path again replaces its earlier words.
    r.versions[path] = version_words{a, b, c, d};
}
} // namespace vqhost
