/*
 * Exercises Windows-style calls on a system whose libraries are shared objects: module look-up,
 * UUIDs, file version blocks and structured exceptions. The module tests compare handles with
 * those of dlopen and need libvqhost.so and libuuid.so.1 already in the process. The other tests
 * lean on state that the host keeps between calls, so a seed or a registered version is set before
 * the calls that depend on it. Translators are installed through a scope object that puts the
 * former one back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "GS/guid.h"
#include "GS/memory.h"
#include "win/windows.h"

namespace
{
// The string is built from the returned length, not from a terminator. A null module asks for the
// program's own path.
std::string module_path(HMODULE module)
{
    char buffer[4096];
    const DWORD n = GetModuleFileNameA(module, buffer, sizeof buffer);
    return std::string(buffer, n);
}

// A copy of a small library already in the process, under a name with a space, in a folder of
// its own: the loader sees it as a different object that nobody has loaded yet.
class library_copy
{
  public:
    // Needs libuuid.so.1 to be loaded already, because its path is the source of the copy. The
    // copy is only written to disk here; the test decides when to load it.
    library_copy()
    {
        const std::string original = module_path(GetModuleHandleA("libuuid.so.1"));
        // Next to the test programs: a temporary folder may be mounted without execution rights.
#ifdef VQ_BIN_DIR
        const std::filesystem::path base = VQ_BIN_DIR;
#else
        const std::filesystem::path base = std::filesystem::temp_directory_path();
#endif
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Two live objects in one process would share it, and the first one destroyed would delete
        // the other's file.
        folder = base / ("vq modules " + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "Vantrel Module Copy.so").string();
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
    }
    ~library_copy()
    {
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string path;
};

// A type of its own, so that a catch clause can tell a fault thrown by the translator from
// vq_structured_exception.
struct test_fault
{
    unsigned int code;
};

void throwing_translator(unsigned int code, EXCEPTION_POINTERS*)
{
    throw test_fault{code};
}
unsigned int seen_code = 0;
void returning_translator(unsigned int code, EXCEPTION_POINTERS*)
{
    seen_code = code;
}

// The destructor restores the former translator even when an exception leaves the block.
struct translator_scope
{
    explicit translator_scope(_se_translator_function t) : previous(_set_se_translator(t)) {}
    ~translator_scope() { _set_se_translator(previous); }
    _se_translator_function previous;
};
} // namespace

TEST(ModuleHandles, FindsLoadedLibrariesByFileNameOrPath)
{
    const HMODULE platform = GetModuleHandleA("libvqhost.so");
    ASSERT_NE(platform, nullptr);
    const std::string path = module_path(platform);
    EXPECT_GT(path.size(), std::strlen("/libvqhost.so"));
    // The suffix is 13 characters long, slash included, so a longer path also has a directory in
    // front of it.
    EXPECT_EQ(path.substr(path.size() - 13), "/libvqhost.so");
    EXPECT_EQ(GetModuleHandleA(path.c_str()), platform);
    EXPECT_EQ(vq_module_of_address(reinterpret_cast<const void*>(&BMError)), platform);
    // The export is looked up by its mangled C++ name: 7 is the length of "BMError" and the v
    // stands for an empty parameter list.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "_Z7BMErrorv")),
              reinterpret_cast<void*>(&BMError));
    EXPECT_EQ(GetProcAddress(platform, "no_such_export"), nullptr);

    EXPECT_EQ(GetModuleHandleA("libvqhost_missing.so"), nullptr);
    EXPECT_EQ(GetModuleHandleA("vqhost.so"), nullptr); // only whole file names match
    EXPECT_EQ(GetModuleHandleA(""), nullptr);

    // The program itself.
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    char self[4096];
    // readlink writes no terminator, so its result is the only record of the length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(module_path(nullptr), std::string(self, static_cast<std::size_t>(n)));
}

TEST(ModuleHandles, NeverLoadsAndKeepsNoReference)
{
    library_copy copy;
    const std::string file_name = "Vantrel Module Copy.so";
    EXPECT_EQ(GetModuleHandleA(file_name.c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA(copy.path.c_str()), nullptr);
    // RTLD_NOLOAD yields a handle only for an object already in the process, and a null result
    // adds no reference that would upset the count below.
    EXPECT_EQ(dlopen(copy.path.c_str(), RTLD_NOLOAD | RTLD_LAZY), nullptr)
        << "the look-up loaded the library";

    void* loaded = dlopen(copy.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();
    EXPECT_EQ(GetModuleHandleA(file_name.c_str()), loaded);
    EXPECT_EQ(GetModuleHandleA(copy.path.c_str()), loaded);
    EXPECT_EQ(module_path(loaded), copy.path);
    // The original libuuid exports the same name, so an address inside the copy shows that the
    // search stayed in the given module.
    const FARPROC generate = GetProcAddress(loaded, "uuid_generate_random");
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(vq_module_of_address(reinterpret_cast<const void*>(generate)), loaded);

    // One close undoes the one load: the look-ups above left no references behind.
    dlclose(loaded);
    EXPECT_EQ(dlopen(copy.path.c_str(), RTLD_NOLOAD | RTLD_LAZY), nullptr);
    EXPECT_EQ(GetModuleHandleA(file_name.c_str()), nullptr);
}

TEST(ModuleHandles, FileNameIntoASmallBuffer)
{
    const HMODULE platform = GetModuleHandleA("libvqhost.so");
    const std::string path = module_path(platform);
    char small[6];
    // Six bytes hold five characters and the terminator; a result equal to the buffer size marks
    // the path as cut short.
    EXPECT_EQ(GetModuleFileNameA(platform, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), path.substr(0, 5));
    EXPECT_EQ(GetModuleFileNameA(platform, nullptr, 10), 0u);
}

TEST(Uuids, RandomVersion4TextsAndSeededRepeats)
{
    UUID a{};
    UUID b{};
    ASSERT_EQ(UuidCreate(&a), RPC_S_OK);
    ASSERT_EQ(UuidCreate(&b), RPC_S_OK);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
    for (const UUID& u : {a, b})
    {
        // The version is the top four bits of Data3 and the variant the top two bits of Data4[0].
        // In the known value below, 0x4567 >> 12 is 4 and 0x89 & 0xC0 is 0x80.
        EXPECT_EQ(u.Data3 >> 12, 4);
        EXPECT_EQ(u.Data4[0] & 0xC0, 0x80);
    }

    unsigned char* text = nullptr;
    const UUID known{0x0123ABCDu, 0xEF01, 0x4567, {0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67}};
    ASSERT_EQ(UuidToStringA(&known, &text), RPC_S_OK);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "0123abcd-ef01-4567-89ab-cdef01234567");
    EXPECT_EQ(RpcStringFreeA(&text), RPC_S_OK);
    // The pointer is cleared by the free, so text can be used again for the seeded value.
    EXPECT_EQ(text, nullptr);
    EXPECT_NE(UuidCreate(nullptr), RPC_S_OK);
    EXPECT_NE(UuidToStringA(&known, nullptr), RPC_S_OK);

    // The seeded source serves UuidCreate and GS::Guid alike.
    vqhost::seed_uuids(7);
    UUID seeded{};
    UuidCreate(&seeded);
    // Seeding again with 7 restarts the sequence, so the Guid draws the same first value that
    // UuidCreate got.
    vqhost::seed_uuids(7);
    GS::Guid guid;
    guid.Generate();
    vqhost::seed_uuids(0);
    ASSERT_EQ(UuidToStringA(&seeded, &text), RPC_S_OK);
    std::string upper(reinterpret_cast<char*>(text));
    RpcStringFreeA(&text);
    // UuidToStringA writes lower case and ConvertToString upper case, so one side is converted
    // before comparing.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    char guid_text[40];
    guid.ConvertToString(guid_text);
    EXPECT_EQ(upper, guid_text);
    EXPECT_EQ(seeded.Data3 >> 12, 4);
    EXPECT_EQ(seeded.Data4[0] & 0xC0, 0x80);
}

TEST(FileVersion, RegisteredPathsAnswerAFixedFileInfo)
{
    const char* path = "/opt/host/Add-Ons/Vantrel Quillmarks.apx";
    vqhost::set_file_version(path, 14, 0, 104, 7);
    // A non-zero start shows that the call itself wrote the zero.
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::string block(size, '\0');
    EXPECT_EQ(GetFileVersionInfoA(path, 0, size - 1, block.data()), 0); // too small
    ASSERT_NE(GetFileVersionInfoA(path, 0, size, block.data()), 0);
    void* value = nullptr;
    unsigned length = 0;
    ASSERT_NE(VerQueryValueA(block.data(), "\\", &value, &length), 0);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    // Each half packs two parts, 16 bits each: 14 and 0 give 0x000E0000, 104 and 7 give
    // 0x00680007.
    EXPECT_EQ(info->dwFileVersionMS, 0x000E0000u);
    EXPECT_EQ(info->dwFileVersionLS, 0x00680007u);
    EXPECT_EQ(VerQueryValueA(block.data(), "\\StringFileInfo", &value, &length), 0);

    EXPECT_EQ(GetFileVersionInfoSizeA("/opt/host/other.apx", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoA("/opt/host/other.apx", 0, size, block.data()), 0);
    // As large as a real block but with other content, so size alone must not satisfy the query.
    const std::string foreign(size, 'x');
    EXPECT_EQ(VerQueryValueA(foreign.data(), "\\", &value, &length), 0);
}

TEST(StructuredExceptions, RaiseGoesThroughTheThreadsTranslator)
{
    {
        translator_scope scope(&throwing_translator);
        // Setting the same translator again changes nothing, but the returned former value proves
        // that the scope installed it.
        EXPECT_EQ(_set_se_translator(&throwing_translator), &throwing_translator);
        try
        {
            RaiseException(0xC0000092u, 0, 0, nullptr);
            ADD_FAILURE() << "nothing raised";
        }
        catch (const test_fault& fault)
        {
            EXPECT_EQ(fault.code, 0xC0000092u);
        }
        // Other threads have no translator of their own.
        std::thread(
            []
            {
                EXPECT_EQ(_set_se_translator(nullptr), nullptr);
                // The exception has to be caught inside the thread, since one that escapes a
                // thread function ends the program.
                try
                {
                    RaiseException(0x80000003u, 0, 0, nullptr);
                }
                catch (const vq_structured_exception& e)
                {
                    EXPECT_EQ(e.code, 0x80000003u);
                }
            })
            .join();
    }
    {
        // A translator that returns lets the exception continue as a structured one.
        translator_scope scope(&returning_translator);
        // Cleared first, so that the check after the catch proves the translator ran for this
        // exception.
        seen_code = 0;
        try
        {
            RaiseException(0x80000003u, 0, 0, nullptr);
            ADD_FAILURE() << "nothing raised";
        }
        catch (const vq_structured_exception& e)
        {
            EXPECT_EQ(e.code, 0x80000003u);
        }
        EXPECT_EQ(seen_code, 0x80000003u);
    }
}
