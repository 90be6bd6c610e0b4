#pragma once
// 0 for English, 100 for German: added to every string-list and dialog resource id of the add-on.
// Fixed at start-up by the entry calls.
#include <cstdint>

extern std::uint16_t language_offset;
