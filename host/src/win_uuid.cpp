// UUIDs: random (version 4) from libuuid, or from a seeded generator when tests ask for
// repeatable identifiers. Either way the version and variant bits are those of RFC 4122.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <uuid/uuid.h>

#include "win/windows.h"

namespace
{
// Guards both variables below, which must change together.
std::mutex seed_lock;
bool seeded = false;
std::uint64_t seed_state = 0;

// Each call advances the caller's state by a fixed odd step and mixes the result, so equal
// starting states give equal sequences.
std::uint64_t splitmix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void next_bytes(unsigned char (&bytes)[16])
{
    {
        // The lock covers the seeded path alone; the library call below runs after its release.
        std::lock_guard<std::mutex> guard(seed_lock);
        if (seeded)
        {
            const std::uint64_t a = splitmix64(seed_state);
            const std::uint64_t b = splitmix64(seed_state);
            for (int i = 0; i < 8; ++i)
            {
                // Lowest byte first whatever the machine's byte order: if a is 0x0102030405060708,
                // bytes[0] is 0x08 and bytes[7] is 0x01.
                bytes[i] = static_cast<unsigned char>(a >> (8 * i));
                bytes[8 + i] = static_cast<unsigned char>(b >> (8 * i));
            }
            // The high four bits become version 4, so 0xAB turns into 0x4B; in byte 8 the top two
            // bits become binary 10, so 0xFF turns into 0xBF.
            bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
            bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
            return;
        }
    }
    uuid_generate_random(bytes);
}
} // namespace

RPC_STATUS UuidCreate(UUID* uuid)
{
    if (uuid == nullptr)
        return RPC_S_INVALID_ARG;
    unsigned char b[16];
    next_bytes(b);
    // Text order: the first three fields are read most significant byte first.
    uuid->Data1 =
        (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    uuid->Data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
    uuid->Data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
    std::memcpy(uuid->Data4, b + 8, 8);
    return RPC_S_OK;
}

RPC_STATUS UuidToStringA(const UUID* uuid, unsigned char** text)
{
    if (uuid == nullptr || text == nullptr)
        return RPC_S_INVALID_ARG;
    // 36 characters and the terminator. The caller owns the text and gives it back through
    // RpcStringFreeA, whose free matches this malloc.
    char* s = static_cast<char*>(std::malloc(37));
    if (s == nullptr)
    {
        *text = nullptr;
        return RPC_S_OUT_OF_MEMORY;
    }
    std::snprintf(s, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", uuid->Data1, uuid->Data2,
                  uuid->Data3, uuid->Data4[0], uuid->Data4[1], uuid->Data4[2], uuid->Data4[3], uuid->Data4[4],
                  uuid->Data4[5], uuid->Data4[6], uuid->Data4[7]);
    *text = reinterpret_cast<unsigned char*>(s);
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(unsigned char** text)
{
    // A null string inside is accepted, and the pointer is reset, so a second call frees nothing.
    if (text == nullptr)
        return RPC_S_INVALID_ARG;
    std::free(*text);
    *text = nullptr;
    return RPC_S_OK;
}

namespace vqhost
{
// A seed of 0 switches back to random identifiers; setting the same other seed again restarts its
// sequence.
void seed_uuids(std::uint64_t seed)
{
    std::lock_guard<std::mutex> guard(seed_lock);
    seeded = seed != 0;
    seed_state = seed;
}
} // namespace vqhost
