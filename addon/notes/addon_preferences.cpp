#include "addon/notes/addon_preferences.h"

#include <algorithm>
#include <cstring>

#include "GS/byteorder.h"
#include "GS/memory.h"
#include "framework/core/host_binding.h"

using Archi_frame::host;

namespace
{
// The stored bytes of a version-1 block, at most the block's size, into `values` (left zero when
// there is none); true when such a block was read.
bool read_stored_block(addon_preferences::block& values)
{
    std::int32_t version = 0;
    std::int32_t size = 0;
    if (host().host_preferences_get(&version, &size, nullptr, nullptr) != NoError ||
        version != addon_preferences::stored_version || size <= 0)
        return false;
    GSPtr bytes = BMAllocatePtr(size, 0, 0);
    if (bytes == nullptr)
        return false;
    std::int32_t received = size;
    GSPlatformSign platform = GS_ACT_PLATFORM_SIGN;
    bool read = false;
    if (host().host_preferences_get(&version, &received, bytes, &platform) == NoError &&
        version == addon_preferences::stored_version)
    {
        // A block shorter than ours (never written by this add-on) fills only its own bytes.
        const std::size_t usable = std::min<std::size_t>(
            static_cast<std::size_t>(std::max<std::int32_t>(std::min(received, size), 0)),
            addon_preferences::block_size);
        std::memcpy(values.data(), bytes, usable);
        for (std::uint16_t& value : values)
            IVUShort(platform, &value);
        read = true;
    }
    BMKillPtr(&bytes);
    return read;
}
} // namespace

addon_preferences::block addon_preferences::get(std::uint8_t* buffer)
{
    if (buffer != nullptr)
        std::memset(buffer + block_offset, 0, block_size);
    block values{};
    const bool read = read_stored_block(values);
    if (buffer != nullptr)
    {
        std::memcpy(buffer + block_offset, values.data(), block_size);
        buffer[loaded_offset] = read ? 1 : 0;
    }
    return values;
}

void addon_preferences::set(std::uint8_t* buffer, const block& values)
{
    if (buffer != nullptr)
    {
        std::memcpy(buffer + block_offset, values.data(), block_size);
        buffer[loaded_offset] = 1;
    }
    host().host_preferences_set(stored_version, static_cast<std::int32_t>(block_size), values.data());
}
