#pragma once
// The base library's time values and their text forms.
#include <cstdint>

#include "GS/types.h"

// Flags of TIGetTimeString.
constexpr std::uint32_t TI_LONG_DATE_FORMAT = 0x01;  // "21 December 2026"
constexpr std::uint32_t TI_SHORT_DATE_FORMAT = 0x02; // "2026-12-21"
constexpr std::uint32_t TI_SHORT_TIME_FORMAT = 0x04; // "20:08"
constexpr std::uint32_t TI_LONG_TIME_FORMAT = 0x08;  // "20:08:10"

// Writes the text of a time (UTC) into `buffer`; date before time, one blank between.
// Flags 0 mean short date and long time. Answers NoError, or an error for a null buffer.
VQHOST_API GSErrCode TIGetTimeString(GSTime time, char* buffer, std::uint32_t flags);
VQHOST_API GSTime TIGetTime(); // the current time (fixed by vqhost::set_fixed_time in tests)

namespace vqhost
{
VQHOST_API void set_fixed_time(GSTime time); // 0 turns the fixed clock off
}
