#pragma once
// Fields of one kind's part of a full host element record, read and written by their offset: a
// full record is only as aligned as its head, so it is never bound to the kind's record itself.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "host/api.h"

namespace Archi_frame
{
template <class T> T element_field(const host_element& full, std::size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&full) + offset, sizeof value);
    return value;
}

template <class T> void set_element_field(host_element& full, std::size_t offset, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(reinterpret_cast<unsigned char*>(&full) + offset, &value, sizeof value);
}
} // namespace Archi_frame
