// Memory manager: relocatable handles (a master pointer to a block) and pointer blocks.
//
// Every live handle and pointer block is kept in a registry, so that a stale, foreign or doubly
// killed handle is answered with ErrNilHandle instead of touching freed memory.
#include "GS/memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "GS/exceptions.h"

namespace
{
// The master pointer comes first, so the handle (its address) is the record's address.
struct handle_record
{
    // A GSHandle points at this field, so a realloc that moves the block changes the field and
    // leaves the handle itself valid.
    char* data;
    std::int64_t size;
    std::int32_t state;
};
static_assert(std::is_standard_layout_v<handle_record>);

struct memory_registry
{
    // Guards both containers, not the contents of the records.
    std::mutex lock;
    std::unordered_set<handle_record*> handles;
    std::unordered_map<const void*, std::int64_t> pointers; // block -> size
};

// Never destroyed: modules may release memory while the process exits.
memory_registry& registry()
{
    static memory_registry* r = new memory_registry;
    return *r;
}

// Kept per thread, so BMError reports the outcome of calls made on the calling thread.
thread_local GSErrCode last_error = NoError;
// Negative means the failure switch is off; 0 means allocations fail until it is set again.
std::atomic<std::int64_t> failure_countdown{-1};
std::atomic<std::int32_t> init_count{0};

// Consumes one allocation of the failure switch; false when this allocation must fail.
bool allocation_allowed()
{
    std::int64_t left = failure_countdown.load();
    while (left >= 0)
    {
        if (left == 0)
            return false;
        // A failed exchange reloads left, so the loop judges the fresh value. Starting at 2, two
        // calls succeed (2 to 1, 1 to 0) and the third fails, as do later ones, because 0 is not
        // counted down further.
        if (failure_countdown.compare_exchange_weak(left, left - 1))
            return true;
    }
    return true;
}

// Blocks are never of size 0, so that a zero-size handle still has a valid master pointer.
char* raw_allocate(std::int64_t size, bool clear)
{
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    void* p = clear ? std::calloc(bytes, 1) : std::malloc(bytes);
    return static_cast<char*>(p);
}

// Looks the address up without reading through it, so a handle whose record is already freed can
// still be tested. The lock is released before the record is returned.
handle_record* find_handle(GSConstHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    auto* record = reinterpret_cast<handle_record*>(const_cast<GSHandle>(handle));
    memory_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.handles.count(record) != 0 ? record : nullptr;
}

GSHandle new_handle(std::int64_t size, bool clear)
{
    // A negative size is refused before the switch is asked, so it uses up none of the countdown.
    // The block and its record count as one allocation.
    if (size < 0 || !allocation_allowed())
    {
        last_error = ErrMemoryFull;
        return nullptr;
    }
    char* data = raw_allocate(size, clear);
    auto* record =
        data != nullptr ? new (std::nothrow) handle_record{data, size, BM_HANDLE_UNLOCKED} : nullptr;
    if (record == nullptr)
    {
        // Either there is no block, and free does nothing, or the block exists but its record
        // could not be allocated.
        std::free(data);
        last_error = ErrMemoryFull;
        return nullptr;
    }
    {
        memory_registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.handles.insert(record);
    }
    last_error = NoError;
    return &record->data;
}
} // namespace

GSErrCode BMInit(void (*)(GSErrCode), std::int32_t)
{
    ++init_count;
    return last_error = NoError;
}

void BMExit()
{
    std::int32_t n = init_count.load();
    // Lowers the count but stops at 0, so a surplus BMExit does not make it negative. Live handles
    // and blocks are left alone.
    while (n > 0 && !init_count.compare_exchange_weak(n, n - 1))
    {
    }
    last_error = NoError;
}

GSHandle BMAllocateHandle(std::int64_t size, std::int32_t flags, std::int32_t)
{
    return new_handle(size, (flags & ALLOCATE_CLEAR) != 0);
}

GSHandle BMReallocHandle(GSHandle handle, std::int64_t size, std::int32_t flags, std::int32_t)
{
    handle_record* record = find_handle(handle);
    if (record == nullptr)
    {
        last_error = ErrNilHandle;
        return nullptr;
    }
    if (size < 0 || !allocation_allowed())
    {
        last_error = ErrMemoryFull;
        return nullptr;
    }
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    // When realloc fails it leaves the old block in place and the record still describes it, so
    // the handle stays usable at its old size.
    char* data = static_cast<char*>(std::realloc(record->data, bytes));
    if (data == nullptr)
    {
        last_error = ErrMemoryFull;
        return nullptr;
    }
    // This needs the old size, so it must run before the record is updated: growing from 10 to 16
    // clears bytes 10 to 15. Without the flag the added bytes are indeterminate.
    if ((flags & REALLOC_FULLCLEAR) != 0 && size > record->size)
        std::memset(data + record->size, 0, static_cast<std::size_t>(size - record->size));
    record->data = data;
    record->size = size;
    last_error = NoError;
    return handle;
}

// A result of 0 means either an empty handle or an unknown one; BMError tells the two apart.
std::int64_t BMGetHandleSize(GSConstHandle handle)
{
    handle_record* record = find_handle(handle);
    if (record == nullptr)
    {
        last_error = ErrNilHandle;
        return 0;
    }
    last_error = NoError;
    return record->size;
}

GSErrCode BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr)
        return last_error = ErrNilHandle;
    handle_record* record = reinterpret_cast<handle_record*>(*handle);
    {
        memory_registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // Lookup and removal share one lock, so of two threads killing the same handle just one
        // goes on to free it. Removal comes before the frees because the allocator may give the
        // same address to a new handle as soon as it is free.
        if (record == nullptr || r.handles.erase(record) == 0)
            return last_error = ErrNilHandle;
    }
    std::free(record->data);
    delete record;
    *handle = nullptr;
    return last_error = NoError;
}

// Returns the previous state, which lets a caller put it back afterwards. An unknown handle gives
// 0 with ErrNilHandle.
std::int32_t BMModifyHandleState(GSHandle handle, std::int32_t new_state)
{
    handle_record* record = find_handle(handle);
    if (record == nullptr)
    {
        last_error = ErrNilHandle;
        return 0;
    }
    const std::int32_t old_state = record->state;
    record->state = new_state;
    last_error = NoError;
    return old_state;
}

std::int32_t BMGetHandleState(GSConstHandle handle)
{
    handle_record* record = find_handle(handle);
    if (record == nullptr)
    {
        last_error = ErrNilHandle;
        return 0;
    }
    last_error = NoError;
    return record->state;
}

GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy)
{
    if (copy == nullptr)
        return last_error = ErrNilHandle;
    *copy = nullptr;
    handle_record* record = find_handle(source);
    if (record == nullptr)
        return last_error = ErrNilHandle;
    // The copy gets its own block and starts unlocked, whatever state the source is in. Clearing
    // is not asked for because the copy below overwrites the whole block.
    GSHandle result = new_handle(record->size, false);
    if (result == nullptr)
        return last_error;
    if (record->size > 0)
        std::memcpy(*result, record->data, static_cast<std::size_t>(record->size));
    *copy = result;
    return last_error = NoError;
}

GSPtr BMAllocatePtr(std::int64_t size, std::int32_t flags, std::int32_t)
{
    if (size < 0 || !allocation_allowed())
    {
        last_error = ErrMemoryFull;
        return nullptr;
    }
    // The registry records the size asked for, so a block of size 0 reports 0 although one byte
    // was allocated.
    char* block = raw_allocate(size, (flags & ALLOCATE_CLEAR) != 0);
    if (block == nullptr)
    {
        last_error = ErrMemoryFull;
        return nullptr;
    }
    {
        memory_registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        r.pointers.emplace(block, size);
    }
    last_error = NoError;
    return block;
}

std::int64_t BMGetPtrSize(const void* ptr)
{
    memory_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = ptr != nullptr ? r.pointers.find(ptr) : r.pointers.end();
    if (it == r.pointers.end())
    {
        last_error = ErrNilHandle;
        return 0;
    }
    last_error = NoError;
    return it->second;
}

void BMKillPtr(GSPtr* ptr)
{
    if (ptr == nullptr || *ptr == nullptr)
    {
        last_error = ErrNilHandle;
        return;
    }
    {
        memory_registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        // Only the exact start address of a registered block is a key, so a pointer into the
        // middle of one is refused before free sees it.
        if (r.pointers.erase(*ptr) == 0)
        {
            last_error = ErrNilHandle;
            return;
        }
    }
    std::free(*ptr);
    *ptr = nullptr;
    last_error = NoError;
}

GSErrCode BMError()
{
    return last_error;
}

void BNCopyMemory(void* dst, const void* src, std::int64_t size)
{
    // memmove permits the two ranges to overlap. A null pointer or a size of 0 or less makes the
    // call do nothing, and last_error stays as it was.
    if (dst != nullptr && src != nullptr && size > 0)
        std::memmove(dst, src, static_cast<std::size_t>(size));
}

void BNFillMemory(void* dst, std::int64_t size, std::uint8_t value)
{
    if (dst != nullptr && size > 0)
        std::memset(dst, value, static_cast<std::size_t>(size));
}

void BNZeroMemory(void* dst, std::int64_t size)
{
    BNFillMemory(dst, size, 0);
}

void* GS_malloc(std::size_t size)
{
    // These blocks are not entered in the registry, so BMGetPtrSize and BMKillPtr answer
    // ErrNilHandle for them and live_pointer_count leaves them out. They are released with
    // GS_free.
    void* p = allocation_allowed() ? std::malloc(size > 0 ? size : 1) : nullptr;
    last_error = p != nullptr ? NoError : ErrMemoryFull;
    return p;
}

void* GS_realloc(void* ptr, std::size_t size)
{
    // Size 0 is raised to 1 because realloc with 0 may free the block. After a null result the old
    // block still belongs to the caller.
    void* p = allocation_allowed() ? std::realloc(ptr, size > 0 ? size : 1) : nullptr;
    last_error = p != nullptr ? NoError : ErrMemoryFull;
    return p;
}

void GS_free(void* ptr)
{
    std::free(ptr);
}

namespace GS
{
// Reports failure by exception as well as through last_error; unlike GS_malloc, success leaves
// last_error unchanged.
void* NewOperator(std::size_t size)
{
    void* p = allocation_allowed() ? std::malloc(size > 0 ? size : 1) : nullptr;
    if (p == nullptr)
    {
        last_error = ErrMemoryFull;
        throw OutOfMemoryException();
    }
    return p;
}

void DeleteOperator(void* ptr) noexcept
{
    std::free(ptr);
}
} // namespace GS

namespace vqhost
{
std::int64_t live_handle_count()
{
    memory_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return static_cast<std::int64_t>(r.handles.size());
}

std::int64_t live_pointer_count()
{
    memory_registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return static_cast<std::int64_t>(r.pointers.size());
}

void set_allocation_failure_after(std::int64_t allocations)
{
    // Any negative count is stored as -1, the off state; 0 makes the very next allocation fail.
    failure_countdown = allocations < 0 ? -1 : allocations;
}
} // namespace vqhost
