// The owner of a host memory handle frees it exactly once, on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/core/host_handle.h"

namespace
{
using Archi_frame::host_handle;

TEST(host_handle, frees_its_handle_once_whichever_way_the_owner_goes)
{
    const std::int64_t before = vqhost::live_handle_count();
    {
        host_handle owner(BMAllocateHandle(8, 0, 0));
        EXPECT_TRUE(owner);
        EXPECT_EQ(vqhost::live_handle_count(), before + 1);
        host_handle moved = std::move(owner);
        EXPECT_FALSE(owner);
        moved.reset(BMAllocateHandle(4, 0, 0)); // the first one goes here
        EXPECT_EQ(vqhost::live_handle_count(), before + 1);
        *moved.receive() = BMAllocateHandle(2, 0, 0); // as a host call fills it
        EXPECT_EQ(BMGetHandleSize(moved.get()), 2);
        EXPECT_EQ(vqhost::live_handle_count(), before + 1);
    }
    EXPECT_EQ(vqhost::live_handle_count(), before);

    try
    {
        host_handle owner(BMAllocateHandle(8, 0, 0));
        throw std::runtime_error("a host call failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(vqhost::live_handle_count(), before);

    host_handle owner(BMAllocateHandle(8, 0, 0));
    GSHandle given_up = owner.release();
    EXPECT_FALSE(owner);
    EXPECT_EQ(vqhost::live_handle_count(), before + 1);
    BMKillHandle(&given_up);
    EXPECT_EQ(vqhost::live_handle_count(), before);
}
} // namespace
