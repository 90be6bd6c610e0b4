// The loader's failures come back as texts; nothing is left loaded after them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/addon_loader.h"
#include "host/project.h"

namespace
{
namespace fs = std::filesystem;

// Drives the add-on loader into its failures with a temporary folder that is filled step by step.
// Each test writes just enough files to get past one check and meet the next, then compares the
// error text. The order of the writes therefore matters, as the files stay until TearDown removes
// the folder.
class addon_loader_errors : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder,
        // and the blanks in the name put a path with spaces through the loader.
        folder = fs::temp_directory_path() / ("vq loader test " + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& content)
    {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before a load looks at it.
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    // Expects a failed load whose message holds `part`, with nothing left loaded.
    void expect_failure(const std::string& part)
    {
        // A new loader for each expectation, so that no error text or state from an earlier
        // attempt can satisfy the checks.
        vqhost::addon_loader loader;
        EXPECT_EQ(loader.load(folder.string()), vqhost::addon_loader::outcome::failed);
        EXPECT_NE(loader.error().find(part), std::string::npos) << loader.error();
        EXPECT_FALSE(loader.is_loaded());
        EXPECT_FALSE(loader.unload());
    }

    fs::path folder;
};

TEST_F(addon_loader_errors, missing_folder_and_files)
{
    vqhost::addon_loader loader;
    EXPECT_EQ(loader.load((folder / "nowhere").string()), vqhost::addon_loader::outcome::failed);
    EXPECT_EQ(loader.error(), "library folder not found: " + (folder / "nowhere").string());

    expect_failure("missing file: " + (folder / "Vantrel Quillmarks.apx").string());
    // An empty file is enough to pass the existence check, so the message moves on from the first
    // file to the second.
    write("Vantrel Quillmarks.apx", "");
    expect_failure("missing file: " + (folder / "Vantrel Quillmarks.gdx").string());
}

TEST_F(addon_loader_errors, a_file_that_is_no_module_or_lacks_the_exports)
{
    write("Vantrel Quillmarks.apx", "not a shared object");
    write("Vantrel Quillmarks.gdx", "not a shared object");
    // The expected part ends at the colon because the reason after it is not pinned down here.
    expect_failure("cannot load " + (folder / "Vantrel Quillmarks.apx").string() + ": ");

    // A real shared object without the binding calls.
    const fs::path plain_library = "/lib/x86_64-linux-gnu/libuuid.so.1";
    if (!fs::exists(plain_library))
        GTEST_SKIP() << "no plain shared object at " << plain_library;
    // Replaces the first file alone. The second is still plain text, so the missing export has to
    // be reported before any complaint about that one.
    fs::copy_file(plain_library, folder / "Vantrel Quillmarks.apx", fs::copy_options::overwrite_existing);
    expect_failure("missing export GetExportedFuncAddrs in " + (folder / "Vantrel Quillmarks.apx").string());
}
} // namespace
