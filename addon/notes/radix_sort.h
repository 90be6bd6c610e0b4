#pragma once
// A stable sort of many items by a 64-bit key, one byte at a time from the lowest: a run through
// the items for each byte in which their keys differ (bytes all keys share are skipped), where a
// comparison sort would jump about memory again and again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T, typename Key_of> void radix_sort(std::vector<T>& items, const Key_of& key_of)
{
    const std::size_t count = items.size();
    if (count < 2)
        return;
    constexpr int bytes = 8;
    std::vector<std::array<std::size_t, 256>> counts(bytes);
    for (const T& item : items)
    {
        const std::uint64_t key = key_of(item);
        for (int b = 0; b < bytes; ++b)
            ++counts[b][(key >> (8 * b)) & 255];
    }
    std::vector<T> moved(count);
    for (int b = 0; b < bytes; ++b)
    {
        const unsigned shift = 8 * static_cast<unsigned>(b);
        if (counts[b][(key_of(items[0]) >> shift) & 255] == count)
            continue;
        std::array<std::size_t, 256> starts;
        std::size_t start = 0;
        for (std::size_t digit = 0; digit < 256; ++digit)
        {
            starts[digit] = start;
            start += counts[b][digit];
        }
        for (const T& item : items)
            moved[starts[(key_of(item) >> shift) & 255]++] = item;
        items.swap(moved);
    }
}
