#pragma once
// Reading and writing the arrays of a host memo's handles: each handle locked while it is read or
// filled, and no read beyond the bytes the handle holds.
#include <cstdint>
#include <cstring>

#include "GS/memory.h"
#include "host/api.h"

namespace Archi_frame
{
// A handle of the memo viewed as an array of T, locked for the view's lifetime.
template <typename T> class memo_array
{
  public:
    explicit memo_array(GSHandle handle) : handle(handle)
    {
        if (handle == nullptr)
            return;
        const std::int64_t size = BMGetHandleSize(handle);
        if (size < 0)
        {
            this->handle = nullptr;
            return;
        }
        held = static_cast<std::size_t>(size) / sizeof(T);
        BMModifyHandleState(handle, BM_HANDLE_LOCKED);
    }
    ~memo_array()
    {
        if (handle != nullptr)
            BMModifyHandleState(handle, BM_HANDLE_UNLOCKED);
    }
    memo_array(const memo_array&) = delete;
    memo_array& operator=(const memo_array&) = delete;

    bool present() const { return handle != nullptr; }
    // Whole elements the handle holds.
    std::size_t size() const { return held; }
    bool holds(std::int64_t count) const { return count >= 0 && static_cast<std::uint64_t>(count) <= held; }
    T get(std::size_t i) const
    {
        T value;
        std::memcpy(&value, *handle + i * sizeof(T), sizeof(T));
        return value;
    }
    void set(std::size_t i, const T& value) { std::memcpy(*handle + i * sizeof(T), &value, sizeof(T)); }

  private:
    GSHandle handle;
    std::size_t held = 0;
};

// A zero-filled handle of `count` elements of T put into the memo slot; false without memory.
template <typename T> bool allocate_memo_array(host_element_memo& memo, int slot, std::int64_t count)
{
    GSHandle handle = BMAllocateHandle(count * static_cast<std::int64_t>(sizeof(T)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    memo.handles[slot] = handle;
    return true;
}

// The host's records of the coordinate, arc and mesh-level arrays.
struct memo_coord
{
    double x, y;
};
struct memo_arc
{
    std::int32_t begin;
    std::int32_t end;
    double angle;
};
struct memo_level_coord
{
    double x, y, z;
    std::int32_t id;
    std::int32_t pad;
};
static_assert(sizeof(memo_coord) == 16);
static_assert(sizeof(memo_arc) == 16);
static_assert(sizeof(memo_level_coord) == 32);
} // namespace Archi_frame
