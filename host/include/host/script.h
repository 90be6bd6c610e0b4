#pragma once
// The host program's session scripts: one command per line, words separated by blanks, double
// quotes around words with blanks (inside them \" and \\ stand for " and \), '#' starting a
// comment at the start of a word. The commands are listed in host/program/README.md.
#include <cstdint>
#include <string>
#include <vector>

#include "host/export.h"

namespace vqhost
{
struct script_line
{
    int number = 0; // 1-based line of the script
    std::vector<std::string> words;
};

struct script_error
{
    int line = 0;
    std::string message;
};

// Splits the text into its non-empty lines of words; false with `error` set at the first malformed line.
VQHOST_API bool parse_script(const std::string& text, std::vector<script_line>& lines, script_error& error);
// Checks each line's command and its arguments; false with `error` set at the first bad line.
VQHOST_API bool check_script(const std::vector<script_line>& lines, script_error& error);

// A decimal or 0x-hexadecimal integer, optionally negative.
VQHOST_API bool parse_number(const std::string& word, std::int64_t& value);
// A number as above, or exactly four characters taken as a four-character code ("CRWD").
VQHOST_API bool parse_code(const std::string& word, std::uint32_t& value);
} // namespace vqhost
