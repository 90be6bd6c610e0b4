#pragma once
// Byte-order conversion keyed by the platform sign of stored data: data whose sign differs from
// this platform's (0x5757) is swapped in place; matching data is left as it is.
#include <cstdint>

#include "GS/types.h"

VQHOST_API void IVShort(GSPlatformSign sign, std::int16_t* value);
VQHOST_API void IVUShort(GSPlatformSign sign, std::uint16_t* value);
VQHOST_API void IVLong(GSPlatformSign sign, std::int32_t* value);
VQHOST_API void IVULong(GSPlatformSign sign, std::uint32_t* value);
VQHOST_API void IVInt64(GSPlatformSign sign, std::int64_t* value);
VQHOST_API void IVDouble(GSPlatformSign sign, double* value);
VQHOST_API void IVBool(GSPlatformSign sign, bool* value); // one byte: never changed
