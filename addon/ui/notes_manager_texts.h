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
constexpr std::int16_t file_not_read_title = 8;
constexpr std::int16_t file_not_read_text = 9; // %s: the file's path, %s: why (one of the reasons below)
constexpr std::int16_t no_such_file = 10;
constexpr std::int16_t is_a_folder = 11;
constexpr std::int16_t cannot_be_read = 12;
constexpr std::int16_t not_well_formed = 13; // %s: the parser's message and line
constexpr std::int16_t wrong_root = 14;      // %s: the root element's name

// The keys as one text: the first ten separated by commas, then how many more there are.
std::string key_list(const std::vector<std::u16string>& keys);
// A warning with the title and text items of the list.
void tell(std::int16_t title, std::int16_t text);
// The notes file at `path` could not be read, for the reason item `reason` (with its %s filled by
// `detail`): an error naming the file.
void tell_file_not_read(const std::string& path, std::int16_t reason, const std::string& detail);
// The same with the text's %s filled by the key list.
void tell_keys(std::int16_t title, std::int16_t text, const std::vector<std::u16string>& keys);
} // namespace manager_texts
