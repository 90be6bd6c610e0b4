#include "framework/core/memory_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "GS/byteorder.h"
#include "GS/exceptions.h"
#include "GS/memory.h"

namespace Archi_frame
{
namespace
{
constexpr std::int32_t initial_capacity = 10000;
constexpr std::int32_t growth_step = 5000;
constexpr std::int64_t max_size = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t load_piece = 256 * 1024;
} // namespace

memory_stream::memory_stream()
{
    buffer = static_cast<char*>(GS_malloc(initial_capacity));
    if (buffer == nullptr)
        throw GS::OutOfMemoryException();
    capacity = initial_capacity;
    free_space = initial_capacity;
}

memory_stream::~memory_stream()
{
    if (owns_buffer)
        GS_free(buffer);
}

void memory_stream::take_own_copy(std::int64_t new_capacity)
{
    new_capacity = std::max<std::int64_t>({new_capacity, write_position, 1});
    auto* own = static_cast<char*>(GS_malloc(static_cast<std::size_t>(new_capacity)));
    if (own == nullptr)
        throw GS::OutOfMemoryException();
    if (write_position > 0)
        std::memcpy(own, buffer, static_cast<std::size_t>(write_position));
    buffer = own;
    owns_buffer = true;
    capacity = static_cast<std::int32_t>(new_capacity);
    free_space = capacity - write_position;
}

// Grows the buffer in whole steps until `needed` bytes fit, with one reallocation however many
// steps that takes. The stream is unchanged when memory runs out.
void memory_stream::reserve(std::int64_t needed)
{
    if (needed <= capacity)
        return;
    if (needed > max_size)
        throw GS::OutOfMemoryException();
    const std::int64_t steps = (needed - capacity + growth_step - 1) / growth_step;
    std::int64_t new_capacity = capacity + steps * growth_step;
    if (new_capacity > max_size)
        new_capacity = max_size;
    if (!owns_buffer)
    {
        take_own_copy(new_capacity);
        return;
    }
    auto* grown = static_cast<char*>(GS_realloc(buffer, static_cast<std::size_t>(new_capacity)));
    if (grown == nullptr)
        throw GS::OutOfMemoryException();
    buffer = grown;
    free_space += static_cast<std::int32_t>(new_capacity) - capacity;
    capacity = static_cast<std::int32_t>(new_capacity);
}

void memory_stream::make_room(std::int64_t bytes)
{
    if (free_space < bytes)
        reserve(write_position + bytes);
}

memory_stream& memory_stream::write_bytes(const void* data, std::int64_t bytes)
{
    make_room(bytes);
    std::memcpy(buffer + write_position, data, static_cast<std::size_t>(bytes));
    write_position += static_cast<std::int32_t>(bytes);
    free_space -= static_cast<std::int32_t>(bytes);
    return *this;
}

memory_stream& memory_stream::write_int(std::int32_t value)
{
    return write_bytes(&value, sizeof value);
}

memory_stream& memory_stream::write_uint(std::uint32_t value)
{
    return write_bytes(&value, sizeof value);
}

memory_stream& memory_stream::write_short(std::int16_t value)
{
    return write_bytes(&value, sizeof value);
}

memory_stream& memory_stream::write_ushort(std::uint16_t value)
{
    return write_bytes(&value, sizeof value);
}

memory_stream& memory_stream::write_real(double value)
{
    return write_bytes(&value, sizeof value);
}

memory_stream& memory_stream::write_bool(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return write_bytes(&byte, 1);
}

memory_stream& memory_stream::write_byte(std::uint8_t value)
{
    return write_bytes(&value, 1);
}

memory_stream& memory_stream::write_string(const std::string& text)
{
    const auto length = static_cast<std::int64_t>(text.size());
    make_room(length + 1);
    write_bytes(text.data(), length);
    return write_byte(0);
}

memory_stream& memory_stream::write_wide_string(const std::u16string& text)
{
    return write_wide_text(text);
}

memory_stream& memory_stream::write_wide_text(std::u16string_view text)
{
    const auto bytes = static_cast<std::int64_t>(text.size()) * 2;
    make_room(bytes + 2);
    if (bytes > 0) // an empty view may have no data at all
        write_bytes(text.data(), bytes);
    return write_ushort(0);
}

void memory_stream::fail()
{
    failed = true;
    read_position = write_position;
}

bool memory_stream::take(void* out, std::int32_t bytes)
{
    if (bytes > bytes_left())
    {
        fail();
        std::memset(out, 0, static_cast<std::size_t>(bytes));
        return false;
    }
    std::memcpy(out, buffer + read_position, static_cast<std::size_t>(bytes));
    read_position += bytes;
    return true;
}

memory_stream& memory_stream::read_int(std::int32_t& value)
{
    std::int32_t v;
    if (take(&v, sizeof v))
        IVLong(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

memory_stream& memory_stream::read_uint(std::uint32_t& value)
{
    std::uint32_t v;
    if (take(&v, sizeof v))
        IVULong(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

memory_stream& memory_stream::read_short(std::int16_t& value)
{
    std::int16_t v;
    if (take(&v, sizeof v))
        IVShort(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

memory_stream& memory_stream::read_ushort(std::uint16_t& value)
{
    std::uint16_t v;
    if (take(&v, sizeof v))
        IVUShort(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

memory_stream& memory_stream::read_real(double& value)
{
    double v;
    if (take(&v, sizeof v))
        IVDouble(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

// Any byte but 0 is true: copying a stored byte straight into a bool would give it a value a bool
// cannot hold.
memory_stream& memory_stream::read_bool(bool& value)
{
    std::uint8_t byte;
    take(&byte, 1);
    bool v = byte != 0;
    IVBool(static_cast<GSPlatformSign>(platform_sign), &v);
    value = v;
    return *this;
}

memory_stream& memory_stream::read_byte(std::uint8_t& value)
{
    std::uint8_t byte;
    take(&byte, 1);
    value = byte;
    return *this;
}

memory_stream& memory_stream::read_string(std::string& text)
{
    const char* start = buffer + read_position;
    const void* end = std::memchr(start, 0, static_cast<std::size_t>(bytes_left()));
    if (end == nullptr)
    {
        text.clear();
        fail();
        return *this;
    }
    const auto length = static_cast<const char*>(end) - start;
    text.assign(start, static_cast<std::size_t>(length));
    read_position += static_cast<std::int32_t>(length) + 1;
    return *this;
}

namespace
{
// The number of code units before the first 0 among the `units` at `start`, or `units` when there
// is none. Eight units are compared at a time where the processor can; code units are stored
// unaligned, so nothing here reads them as char16_t. Inlined into both text readers: a block holds
// hundreds of thousands of short texts, and a call per text showed in their profiles.
[[gnu::always_inline]] inline std::int32_t wide_text_length(const char* start, std::int32_t units)
{
    std::int32_t length = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Sixteen units a step while they last: one test for both halves.
    for (; length + 16 <= units; length += 16)
    {
        const auto* at = reinterpret_cast<const __m128i*>(start + 2 * length);
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(at), zero);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), zero);
        const int mask = _mm_movemask_epi8(_mm_or_si128(low, high));
        if (mask != 0)
        {
            const int low_mask = _mm_movemask_epi8(low);
            if (low_mask != 0)
                return length + __builtin_ctz(static_cast<unsigned>(low_mask)) / 2;
            return length + 8 + __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(high))) / 2;
        }
    }
    for (; length + 8 <= units; length += 8)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + 2 * length));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero));
        if (mask != 0)
            return length + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (char16_t unit = 1; length < units; ++length)
    {
        std::memcpy(&unit, start + 2 * length, 2);
        if (unit == 0)
            break;
    }
    return length;
}
} // namespace

memory_stream& memory_stream::read_wide_string(std::u16string& text)
{
    const char* start = buffer + read_position;
    const std::int32_t units = bytes_left() / 2;
    const std::int32_t length = wide_text_length(start, units);
    if (length == units)
    {
        text.clear();
        fail();
        return *this;
    }
    const auto count = static_cast<std::size_t>(length);
    if (reinterpret_cast<std::uintptr_t>(start) % alignof(char16_t) == 0)
        text.assign(reinterpret_cast<const char16_t*>(start), count);
    else
    {
        // Only a block written with an odd number of narrow bytes before a wide text gets here.
        text.resize(count);
        std::memcpy(text.data(), start, count * 2);
    }
    read_position += (length + 1) * 2;
    return *this;
}

bool memory_stream::read_wide_in_place(std::u16string_view& text)
{
    const char* start = buffer + read_position;
    if (reinterpret_cast<std::uintptr_t>(start) % alignof(char16_t) != 0)
        return false;
    const std::int32_t units = bytes_left() / 2;
    const std::int32_t length = wide_text_length(start, units);
    if (length == units)
    {
        text = std::u16string_view();
        fail();
        return true;
    }
    text = std::u16string_view(reinterpret_cast<const char16_t*>(start), static_cast<std::size_t>(length));
    read_position += (length + 1) * 2;
    return true;
}

std::int64_t memory_stream::accepted_size(GSConstHandle handle, std::int32_t size_limit)
{
    const std::int64_t size = handle != nullptr ? BMGetHandleSize(handle) : 0;
    // A block the stream's 32-bit positions cannot address is refused like one over the limit.
    if (size < 0 || (size_limit > 0 && size > size_limit) || size > max_size)
        return 0;
    return size;
}

memory_stream& memory_stream::view_handle(GSConstHandle handle, std::int32_t sign, std::int32_t size_limit)
{
    const std::int64_t size = accepted_size(handle, size_limit);
    if (size == 0)
        return load_handle(nullptr, sign, size_limit);
    if (owns_buffer)
        GS_free(buffer);
    buffer = const_cast<char*>(*handle);
    owns_buffer = false;
    capacity = static_cast<std::int32_t>(size);
    write_position = capacity;
    free_space = 0;
    read_position = 0;
    failed = false;
    platform_sign = sign;
    return *this;
}

memory_stream& memory_stream::load_handle(GSConstHandle handle, std::int32_t sign, std::int32_t size_limit)
{
    const std::int64_t size = accepted_size(handle, size_limit);
    if (!owns_buffer)
    {
        // The viewed bytes are not kept: a buffer of the stream's own replaces them.
        write_position = 0;
        take_own_copy(std::max<std::int64_t>(size, initial_capacity));
    }
    reserve(size);
    // In pieces: a single copy of a large block is made with stores that pass the caches by, and
    // the reads that follow would fetch every byte from memory once more.
    for (std::int64_t at = 0; at < size; at += load_piece)
        std::memcpy(buffer + at, *handle + at, static_cast<std::size_t>(std::min(load_piece, size - at)));
    write_position = static_cast<std::int32_t>(size);
    free_space = capacity - write_position;
    read_position = 0;
    failed = false;
    platform_sign = sign;
    return *this;
}
} // namespace Archi_frame
