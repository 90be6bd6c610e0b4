#pragma once
// Memory manager of the base library: relocatable handles and pointer blocks.
#include <cstddef>
#include <cstdint>

#include "GS/types.h"

constexpr std::int32_t ALLOCATE_CLEAR = 2;    // fill new memory with zeros
constexpr std::int32_t REALLOC_FULLCLEAR = 2; // on realloc: clear the grown part

// Handle states for BMModifyHandleState.
constexpr std::int32_t BM_HANDLE_LOCKED = 1;
constexpr std::int32_t BM_HANDLE_UNLOCKED = 3;

constexpr GSErrCode ErrMemoryFull = static_cast<GSErrCode>(0x80010001u);
constexpr GSErrCode ErrNilHandle = static_cast<GSErrCode>(0x80010002u);

VQHOST_API GSErrCode BMInit(void (*error_proc)(GSErrCode), std::int32_t reserve);
VQHOST_API void BMExit();
VQHOST_API GSHandle BMAllocateHandle(std::int64_t size, std::int32_t flags, std::int32_t reserved);
VQHOST_API GSHandle BMReallocHandle(GSHandle handle, std::int64_t size, std::int32_t flags,
                                    std::int32_t reserved);
VQHOST_API std::int64_t BMGetHandleSize(GSConstHandle handle);
VQHOST_API GSErrCode BMKillHandle(GSHandle* handle);
VQHOST_API std::int32_t BMModifyHandleState(GSHandle handle, std::int32_t new_state); // answers the old state
VQHOST_API std::int32_t BMGetHandleState(GSConstHandle handle);
VQHOST_API GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy);
VQHOST_API GSPtr BMAllocatePtr(std::int64_t size, std::int32_t flags, std::int32_t reserved);
VQHOST_API std::int64_t BMGetPtrSize(const void* ptr);
VQHOST_API void BMKillPtr(GSPtr* ptr);
VQHOST_API GSErrCode BMError(); // result of the last memory manager call
VQHOST_API void BNCopyMemory(void* dst, const void* src, std::int64_t size);
VQHOST_API void BNFillMemory(void* dst, std::int64_t size, std::uint8_t value);
VQHOST_API void BNZeroMemory(void* dst, std::int64_t size);

// General allocator of the base library: plain blocks outside the handle registry. Nothing raises;
// a failed allocation answers null, and a failed GS_realloc leaves the old block as it was.
VQHOST_API void* GS_malloc(std::size_t size);
VQHOST_API void* GS_realloc(void* ptr, std::size_t size);
VQHOST_API void GS_free(void* ptr);

namespace GS
{
// Array allocation through the memory manager (raises OutOfMemoryException on failure).
VQHOST_API void* NewOperator(std::size_t size);
VQHOST_API void DeleteOperator(void* ptr) noexcept;
} // namespace GS

// Test and diagnostics hooks of the stand-in (not part of the platform's surface).
namespace vqhost
{
VQHOST_API std::int64_t live_handle_count();  // handles allocated and not yet killed
VQHOST_API std::int64_t live_pointer_count(); // pointer blocks not yet killed
// After `allocations` more successful allocations, every allocation fails
// (handles/pointers answer null with ErrMemoryFull, NewOperator raises). -1 turns it off.
VQHOST_API void set_allocation_failure_after(std::int64_t allocations);
} // namespace vqhost
