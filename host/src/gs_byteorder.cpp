/*
 * Converts numbers in place between byte orders: the numeric functions share one template that
 * reverses a value's bytes when its sign differs from GS_ACT_PLATFORM_SIGN, and IVBool leaves its
 * value untouched.
 */
#include "GS/byteorder.h"

#include <algorithm>
#include <cstring>

namespace
{
// Reversing twice restores the value, so one call serves both directions: bytes 12 34 become 34 12
// and back.
template <typename T> void swap_if_foreign(GSPlatformSign sign, T* value)
{
    if (value == nullptr || sign == GS_ACT_PLATFORM_SIGN)
        return;
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(value, bytes, sizeof(T));
}
} // namespace

void IVShort(GSPlatformSign sign, std::int16_t* value)
{
    swap_if_foreign(sign, value);
}
void IVUShort(GSPlatformSign sign, std::uint16_t* value)
{
    swap_if_foreign(sign, value);
}
void IVLong(GSPlatformSign sign, std::int32_t* value)
{
    swap_if_foreign(sign, value);
}
void IVULong(GSPlatformSign sign, std::uint32_t* value)
{
    swap_if_foreign(sign, value);
}
void IVInt64(GSPlatformSign sign, std::int64_t* value)
{
    swap_if_foreign(sign, value);
}
void IVDouble(GSPlatformSign sign, double* value)
{
    swap_if_foreign(sign, value);
}
void IVBool(GSPlatformSign, bool*) {}
