#pragma once
// The notes manager's own messages (a string list of its own; add language_offset to the id): what
// an XML notes file held that the user must know, notes an add could not take, a failed release.
#include <cstdint>
#include <string>
#include <vector>

namespace manager_texts
{
constexpr std::int16_t list_id = 32446;
constexpr std::int16_t file_read_title = 1;
constexpr std::int16_t long_keys_text = 2; // %s: the keys
constexpr std::int16_t bad_guid_text = 3;  // %s: the keys
constexpr std::int16_t not_added_title = 4;
constexpr std::int16_t guid_taken_text = 5; // %s: the keys
constexpr std::int16_t not_released_title = 6;
constexpr std::int16_t not_released_text = 7;

// The keys as one text: the first ten separated by commas, then how many more there are.
std::string key_list(const std::vector<std::u16string>& keys);
// A warning with the title and text items of the list.
void tell(std::int16_t title, std::int16_t text);
// The same with the text's %s filled by the key list.
void tell_keys(std::int16_t title, std::int16_t text, const std::vector<std::u16string>& keys);
} // namespace manager_texts
