/*
 * Exercises the handle and pointer allocators, the byte helpers and simulated memory shortage. A
 * handle points to a master pointer, so a resize can keep the handle while the tests reach the
 * data through *h. BMError is read straight after the call it belongs to, before another call can
 * change it. Live counts are compared with a value taken at the start of the test, so blocks held
 * elsewhere do not disturb them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GS/exceptions.h"
#include "GS/memory.h"

namespace
{
// Turns the allocation failure switch off again whatever the test did.
struct failure_switch_guard
{
    ~failure_switch_guard() { vqhost::set_allocation_failure_after(-1); }
};

// Covers the half-open range from..to, so an empty range passes. Without the cast, 0xAB would read
// as negative where char is signed and would not match.
bool all_bytes(const char* p, std::int64_t from, std::int64_t to, unsigned char value)
{
    for (std::int64_t i = from; i < to; ++i)
        if (static_cast<unsigned char>(p[i]) != value)
            return false;
    return true;
}
} // namespace

TEST(MemoryHandles, AllocateClearedResizeAndKill)
{
    const std::int64_t live = vqhost::live_handle_count();
    GSHandle h = BMAllocateHandle(16, ALLOCATE_CLEAR, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(BMError(), NoError);
    EXPECT_EQ(BMGetHandleSize(h), 16);
    EXPECT_TRUE(all_bytes(*h, 0, 16, 0));
    EXPECT_EQ(vqhost::live_handle_count(), live + 1);

    std::memset(*h, 0xAB, 16);
    // Shrink then grow with the clear flag: the bytes that come back must be zeros, not the old ones.
    ASSERT_EQ(BMReallocHandle(h, 4, 0, 0), h);
    // Only the first 4 bytes belong to the handle after the shrink, so clearing must start at 4
    // and not at the earlier size of 16.
    ASSERT_EQ(BMReallocHandle(h, 4000, REALLOC_FULLCLEAR, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 4000);
    EXPECT_TRUE(all_bytes(*h, 0, 4, 0xAB));
    EXPECT_TRUE(all_bytes(*h, 4, 4000, 0));

    EXPECT_EQ(BMKillHandle(&h), NoError);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(vqhost::live_handle_count(), live);
}

TEST(MemoryHandles, ZeroSizeHandleIsUsable)
{
    GSHandle h = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    ASSERT_NE(h, nullptr);
    // Even at size 0 the master pointer is set, so callers can pass *h on without a special case.
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    ASSERT_EQ(BMReallocHandle(h, 3, REALLOC_FULLCLEAR, 0), h);
    EXPECT_TRUE(all_bytes(*h, 0, 3, 0));
    ASSERT_EQ(BMReallocHandle(h, 0, 0, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    EXPECT_EQ(BMKillHandle(&h), NoError);
}

TEST(MemoryHandles, StateAnswersTheOldState)
{
    GSHandle h = BMAllocateHandle(8, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleState(h), BM_HANDLE_UNLOCKED);
    // The call answers the state before the change, so it takes the next call, which answers
    // BM_HANDLE_LOCKED, to show that the lock took effect.
    EXPECT_EQ(BMModifyHandleState(h, BM_HANDLE_LOCKED), BM_HANDLE_UNLOCKED);
    EXPECT_EQ(BMModifyHandleState(h, BM_HANDLE_UNLOCKED), BM_HANDLE_LOCKED);
    EXPECT_EQ(BMGetHandleState(h), BM_HANDLE_UNLOCKED);
    BMKillHandle(&h);
}

TEST(MemoryHandles, CopyIsIndependentOfItsSource)
{
    GSHandle source = BMAllocateHandle(5, 0, 0);
    ASSERT_NE(source, nullptr);
    std::memcpy(*source, "abcde", 5);
    GSHandle copy = nullptr;
    ASSERT_EQ(BMHandleToHandle(source, &copy), NoError);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(BMGetHandleSize(copy), 5);
    EXPECT_EQ(std::memcmp(*copy, "abcde", 5), 0);
    (*source)[0] = 'X';
    EXPECT_EQ((*copy)[0], 'a');
    BMKillHandle(&source);
    BMKillHandle(&copy);
}

TEST(MemoryHandles, StaleAndForeignHandlesAreRefused)
{
    GSHandle h = BMAllocateHandle(4, 0, 0);
    // The kill nulls only the variable it is given, so stale keeps the old address for the calls
    // below.
    GSHandle stale = h;
    ASSERT_EQ(BMKillHandle(&h), NoError);
    // A second kill through a kept copy must not free again.
    EXPECT_EQ(BMKillHandle(&stale), ErrNilHandle);
    // 0 is also the size of a valid empty handle, so BMError is needed to tell the two apart.
    EXPECT_EQ(BMGetHandleSize(stale), 0);
    EXPECT_EQ(BMError(), ErrNilHandle);
    EXPECT_EQ(BMReallocHandle(stale, 10, 0, 0), nullptr);

    char buffer[8];
    // The address of a local pointer has the type of a handle but did not come from the allocator,
    // so it must be refused.
    char* master = buffer;
    EXPECT_EQ(BMGetHandleSize(&master), 0);
    EXPECT_EQ(BMError(), ErrNilHandle);
    GSHandle null_handle = nullptr;
    EXPECT_EQ(BMKillHandle(&null_handle), ErrNilHandle);
    // Starting from a non-null value shows that a failed copy sets its output to null.
    GSHandle copy = reinterpret_cast<GSHandle>(1);
    EXPECT_EQ(BMHandleToHandle(nullptr, &copy), ErrNilHandle);
    EXPECT_EQ(copy, nullptr);
}

TEST(MemoryPointers, AllocateSizeKillAndCount)
{
    const std::int64_t live = vqhost::live_pointer_count();
    GSPtr p = BMAllocatePtr(12, ALLOCATE_CLEAR, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_bytes(p, 0, 12, 0));
    EXPECT_EQ(BMGetPtrSize(p), 12);
    EXPECT_EQ(vqhost::live_pointer_count(), live + 1);
    GSPtr zero = BMAllocatePtr(0, 0, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(BMGetPtrSize(zero), 0);
    BMKillPtr(&p);
    BMKillPtr(&zero);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(vqhost::live_pointer_count(), live);
}

TEST(MemoryFailure, AllocationsFailAfterTheCountdown)
{
    failure_switch_guard guard;
    // The 1 lets one allocation through; the requests after it fail, be they for handles,
    // pointers, a larger size or NewOperator, until the switch is set again.
    vqhost::set_allocation_failure_after(1);
    GSHandle first = BMAllocateHandle(4, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BMAllocateHandle(4, 0, 0), nullptr);
    EXPECT_EQ(BMError(), ErrMemoryFull);
    EXPECT_EQ(BMAllocatePtr(4, 0, 0), nullptr);
    EXPECT_EQ(BMError(), ErrMemoryFull);
    // A failed enlargement leaves the handle as it was.
    EXPECT_EQ(BMReallocHandle(first, 64, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(first), 4);
    GSHandle copy = nullptr;
    EXPECT_EQ(BMHandleToHandle(first, &copy), ErrMemoryFull);
    EXPECT_EQ(copy, nullptr);
    EXPECT_THROW(GS::NewOperator(8), GS::OutOfMemoryException);

    // Turned off here and not just by the guard, because the next allocation has to succeed.
    vqhost::set_allocation_failure_after(-1);
    void* block = GS::NewOperator(8);
    EXPECT_NE(block, nullptr);
    GS::DeleteOperator(block);
    BMKillHandle(&first);
}

TEST(MemoryHelpers, CopyFillAndCounters)
{
    char text[] = "abcdef";
    // The source is bytes 0 to 3 and the target 1 to 4. A bytewise forward copy would spread the
    // first letter and give aaaaaf instead of aabcdf.
    BNCopyMemory(text + 1, text, 4); // overlapping ranges
    EXPECT_STREQ(text, "aabcdf");
    BNFillMemory(text, 2, 'z');
    EXPECT_STREQ(text, "zzbcdf");
    BNZeroMemory(text + 3, 3);
    EXPECT_STREQ(text, "zzb");

    // BMExit only counts: live handles survive it.
    GSHandle h = BMAllocateHandle(2, 0, 0);
    EXPECT_EQ(BMInit(nullptr, 0), NoError);
    BMExit();
    EXPECT_EQ(BMGetHandleSize(h), 2);
    BMKillHandle(&h);
}
