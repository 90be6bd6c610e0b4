#pragma once
// Texts of the host program's transcript and messages: quoting, hexadecimal numbers, the echo of a
// command line, and words shown in messages (cut when long, control characters escaped).
#include <cstdint>
#include <string>
#include <vector>

namespace hostprog
{
std::string hex(std::uint32_t value); // "0x1F"
// In double quotes, with " and \ escaped and control characters as \n, \t, \r or \xNN.
std::string quoted(const std::string& text);
// A word of the script as a message shows it: quoted, and cut after a few dozen bytes with the
// full length said, so that a huge or binary word cannot flood the terminal.
std::string shown(const std::string& word);
// A word of the script read whole as a finite decimal number.
bool real_of(const std::string& word, double& value);
// The echo of a command line in the transcript: "> menu \"Vantrel/Quillmarks\" 3".
std::string echo(const std::vector<std::string>& words);
// The dialog manager's narrow ANSI texts, as the UTF-8 of the transcript.
std::string ansi(const std::string& text);
} // namespace hostprog
