#pragma once
// The add-on's block of per-user settings in the host's add-on preferences: sixteen 16-bit values
// that the palettes use to remember whether they were open. The block lives in the shared buffer
// made at start-up; get and set copy it between that buffer and the host.
#include <array>
#include <cstddef>
#include <cstdint>

class addon_preferences
{
  public:
    using block = std::array<std::uint16_t, 16>;

    // Layout of the shared buffer: byte 0 is 1 once a block was read from or stored to the host,
    // byte 1 is padding, bytes 2..33 hold the block (so its 16-bit values are aligned).
    static constexpr std::size_t buffer_size = 34;
    static constexpr std::size_t loaded_offset = 0;
    static constexpr std::size_t block_offset = 2;
    static constexpr std::size_t block_size = 32;
    static constexpr std::int32_t stored_version = 1;

    // Value numbers of the palettes.
    static constexpr std::size_t notes_palette_open = 0;
    static constexpr std::size_t notes_palette_state = 1;
    static constexpr std::size_t notes_palette_flag = 2;
    static constexpr std::size_t favorites_palette_open = 8;

    // Reads the block afresh from the host into the buffer and answers a copy. Nothing stored, a
    // block of another version or a failed read give all zeros; a block stored on a machine of the
    // other byte order comes back in this machine's order. A null buffer only skips the caching.
    static block get(std::uint8_t* buffer);
    // Keeps the block in the buffer and stores it in the host as version 1, 32 bytes. A failed
    // store is not reported.
    static void set(std::uint8_t* buffer, const block& values);
};

static_assert(sizeof(addon_preferences::block) == addon_preferences::block_size);
static_assert(addon_preferences::block_offset + addon_preferences::block_size ==
              addon_preferences::buffer_size);
