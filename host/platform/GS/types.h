#pragma once
// Basic types of the platform's base library.
#include <cstdint>

#include "host/export.h"

using GSErrCode = std::int32_t;
using GSPtr = char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;
using GSPlatformSign = std::uint16_t;
using GSCharCode = std::int32_t; // 0 is the system's default ANSI code page (Windows-1252 here)
using GSResModule = std::int32_t;
using GSTime = std::uint32_t; // seconds since 1970-01-01 00:00:00 UTC

constexpr GSErrCode NoError = 0;
constexpr GSErrCode ErrParam = static_cast<GSErrCode>(0x80000010u); // a null or malformed argument
constexpr GSPlatformSign GS_WIN_PLATFORM_SIGN = 0x5757;             // "WW": the platform this system runs on
constexpr GSPlatformSign GS_MAC_PLATFORM_SIGN = 0x4D4D;             // "MM": the other byte order
constexpr GSPlatformSign GS_ACT_PLATFORM_SIGN = GS_WIN_PLATFORM_SIGN;
constexpr GSCharCode CC_Default = 0;
