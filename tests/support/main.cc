#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "win/windows.h"

int main(int argc, char** argv)
{
    // Every test process gets a scratch folder of its own: tests of one program run in parallel
    // processes, and several builds may run the same tests at once.
    std::string scratch =
        (std::filesystem::temp_directory_path() / ("vq-tests-" + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    const bool own_scratch = ::mkdtemp(scratch.data()) != nullptr;
    if (own_scratch)
        ::setenv("TEST_TMPDIR", (scratch + "/").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Tests run as the host would: processor faults reach the installed translator.
    vqhost::install_fault_handlers();
    const int result = RUN_ALL_TESTS();
    if (own_scratch)
    {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return result;
}
