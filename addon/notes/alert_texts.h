#pragma once
// The add-on's string list of alert, undo and progress texts (English id; add language_offset) and
// the numbers of its items that the notes code shows.
#include <cstdint>

namespace alert_texts
{
constexpr std::int16_t list_id = 32430;
constexpr std::int16_t block_damaged = 80;        // the project's notes block cannot be read
constexpr std::int16_t block_too_large = 68;      // ... is larger than the limit (%i)
constexpr std::int16_t merged_block_damaged = 69; // the merged project's notes block cannot be read
constexpr std::int16_t merged_block_too_large = 70;
constexpr std::int16_t export_not_written = 71; // the XML export file (%s) cannot be written
constexpr std::int16_t store_damaged_title = 76;
constexpr std::int16_t store_damaged = 77;        // the notes store (part %s) lacks or mistypes %s
constexpr std::int16_t old_format_too_large = 78; // the block for the older format (%i) is over %i
constexpr std::int16_t old_format_not_saved_title = 79;
} // namespace alert_texts
