#pragma once
// Windows services the system uses, over the Linux equivalents.
#include <cstdint>

#include "host/export.h"

using HMODULE = void*;
using FARPROC = void (*)();
using DWORD = std::uint32_t;
using BOOL = int;
using RPC_STATUS = std::int32_t;
constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_OUT_OF_MEMORY = 14;
constexpr RPC_STATUS RPC_S_INVALID_ARG = 87;

// A module already loaded into the process, found by its file name (the last path component)
// or its full path; null when not loaded. Never loads anything (dlopen with RTLD_NOLOAD).
VQHOST_API HMODULE GetModuleHandleA(const char* name);
// The full path of a loaded module (null: the program) into `buffer`; answers its length, 0 on failure.
VQHOST_API DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD capacity);
// The module that holds the given address (the calling module: pass a function of its own).
VQHOST_API HMODULE vq_module_of_address(const void* address);
VQHOST_API FARPROC GetProcAddress(HMODULE module, const char* name);

struct UUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(UUID) == 16);
VQHOST_API RPC_STATUS UuidCreate(UUID* uuid);
// Lower-case 36-character text; free it with RpcStringFreeA.
VQHOST_API RPC_STATUS UuidToStringA(const UUID* uuid, unsigned char** text);
VQHOST_API RPC_STATUS RpcStringFreeA(unsigned char** text);

// File version information. The stand-in keeps a registry of path -> four version words
// (set by the host program for the modules it loads, and by tests).
VQHOST_API DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle);
VQHOST_API BOOL GetFileVersionInfoA(const char* path, DWORD handle, DWORD size, void* data);
// Only the root block "\\" is known; it answers a VS_FIXEDFILEINFO.
VQHOST_API BOOL VerQueryValueA(const void* block, const char* sub_block, void** buffer, unsigned* length);
struct VS_FIXEDFILEINFO
{
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// Structured exceptions: processor faults (SIGSEGV, SIGFPE, SIGILL, SIGBUS) arrive as Windows
// exception codes at the translator installed for the current thread, from inside the signal
// handler; a translator that throws unwinds out of the faulting code (which must be built with
// -fnon-call-exceptions). A translator that returns, or no translator, lets the fault continue
// as a vq_structured_exception.
struct EXCEPTION_POINTERS;
using _se_translator_function = void (*)(unsigned int code, EXCEPTION_POINTERS* info);
VQHOST_API _se_translator_function _set_se_translator(_se_translator_function translator);
// Raises a structured exception with the given code through the same path as a fault.
VQHOST_API void RaiseException(DWORD code, DWORD flags, DWORD argc, const std::uintptr_t* argv);

struct VQHOST_API vq_structured_exception
{
    unsigned int code;
};

namespace vqhost
{
// Makes UuidCreate and GS::Guid::Generate deterministic from the seed (0: back to libuuid).
VQHOST_API void seed_uuids(std::uint64_t seed);
VQHOST_API void set_file_version(const char* path, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                 std::uint16_t d);
// Installs the fault signal handlers (idempotent); the host program does it at start.
VQHOST_API void install_fault_handlers();
} // namespace vqhost
