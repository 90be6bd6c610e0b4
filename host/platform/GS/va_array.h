#pragma once
// The base library's array indexed from 1: element 1 is the first, an index outside 1 to the size
// raises VAIllegalIndexException. Elements are plain records copied by value.
#include <cstdint>
#include <vector>

#include "GS/exceptions.h"

namespace GS
{
template <typename T> class VAArray
{
  public:
    // An empty array with room for `capacity` elements.
    explicit VAArray(std::int32_t capacity = 0)
    {
        if (capacity > 0)
            items.reserve(static_cast<std::size_t>(capacity));
    }

    std::int32_t GetSize() const { return static_cast<std::int32_t>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    T& operator[](std::int32_t index) { return items[checked(index)]; }
    const T& operator[](std::int32_t index) const { return items[checked(index)]; }

    void Push(const T& item) { items.push_back(item); }
    void Clear() { items.clear(); }

  private:
    std::size_t checked(std::int32_t index) const
    {
        if (index < 1 || index > GetSize())
            throw VAIllegalIndexException();
        return static_cast<std::size_t>(index - 1);
    }

    std::vector<T> items;
};
} // namespace GS
