#pragma once
// The owner of one host memory handle: the handle is freed with the host's memory manager when the
// owner goes, however its scope ends.
#include <utility>

#include "GS/memory.h"

namespace Archi_frame
{
class host_handle
{
  public:
    host_handle() = default;
    explicit host_handle(GSHandle handle) : handle(handle) {}
    host_handle(host_handle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    host_handle& operator=(host_handle&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.handle, nullptr));
        return *this;
    }
    host_handle(const host_handle&) = delete;
    host_handle& operator=(const host_handle&) = delete;
    ~host_handle() { reset(); }

    GSHandle get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    // For a host call that hands out a new handle: the one held is freed first.
    GSHandle* receive()
    {
        reset();
        return &handle;
    }
    // Gives the handle up to a new owner.
    [[nodiscard]] GSHandle release() { return std::exchange(handle, nullptr); }
    void reset(GSHandle replacement = nullptr)
    {
        if (handle != nullptr && handle != replacement)
            BMKillHandle(&handle);
        handle = replacement;
    }

  private:
    GSHandle handle = nullptr;
};
} // namespace Archi_frame
