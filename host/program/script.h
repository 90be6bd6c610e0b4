#pragma once
// The host program's session scripts as lines of words: one command per line, words separated by
// blanks, double quotes around words with blanks (inside them \" and \\ stand for " and \), '#'
// starting a comment at the start of a word; numbers and four-character codes in words.
#include <cstdint>
#include <string>
#include <vector>

namespace hostprog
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
[[nodiscard]] bool parse_script(const std::string& text, std::vector<script_line>& lines,
                                script_error& error);

// A decimal or 0x-hexadecimal 32-bit integer, optionally negative.
[[nodiscard]] bool parse_number(const std::string& word, std::int64_t& value);
// A number as above, or exactly four characters taken as a four-character code ("CRWD").
[[nodiscard]] bool parse_code(const std::string& word, std::uint32_t& value);
// The value of a word the script check accepted as a number (0 otherwise).
std::int64_t number_of(const std::string& word);
std::uint32_t code_of(const std::string& word);
} // namespace hostprog
