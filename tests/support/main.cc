#include <gtest/gtest.h>

#include "win/windows.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests run as the host would: processor faults reach the installed translator.
    vqhost::install_fault_handlers();
    return RUN_ALL_TESTS();
}
