/*
 * Checks that growing a block keeps its text and that, once the failure switch refuses
 * allocations, the caller still holds the old block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GS/memory.h"

namespace
{
struct failure_switch_guard
{
    // Runs on a failed ASSERT too, so later tests in the process can allocate again.
    ~failure_switch_guard() { vqhost::set_allocation_failure_after(-1); }
};
} // namespace

TEST(GeneralAllocator, ReallocKeepsTheContentsAndFailsWithoutLosingThem)
{
    failure_switch_guard guard;
    auto* block = static_cast<char*>(GS_malloc(4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(GS_realloc(block, 1 << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");

    vqhost::set_allocation_failure_after(0);
    EXPECT_EQ(GS_malloc(8), nullptr);
    EXPECT_EQ(BMError(), ErrMemoryFull);
    // The old block stays valid and owned by the caller.
    EXPECT_EQ(GS_realloc(block, 1 << 21), nullptr);
    EXPECT_STREQ(block, "abc");
    GS_free(block);
    GS_free(nullptr);
}
