/*
 * Turns script words into transcript text and reads numbers from them. echo() and shown() both
 * quote through quoted(), which escapes byte by byte; bytes from 0x80 up pass unchanged, so UTF-8
 * stays whole. The functions keep no state between calls.
 */
#include "transcript_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GS/unistring.h"
#include "host/project.h"

namespace hostprog
{
namespace
{
constexpr std::size_t SHOWN_WORD_BYTES = 60;

void append_escaped(std::string& out, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\')
        out += {'\\', c};
    else if (c == '\n')
        out += "\\n";
    else if (c == '\t')
        out += "\\t";
    else if (c == '\r')
        out += "\\r";
    else if (byte < 0x20 || byte == 0x7F)
    {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        out += code;
    }
    else
        out += c;
}
} // namespace

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (char c : text)
        append_escaped(q, c);
    return q + "\"";
}

std::string shown(const std::string& word)
{
    if (word.size() <= SHOWN_WORD_BYTES)
        return quoted(word);
    // Byte 60 is the first one left out. When a three-byte character fills bytes 59 to 61, it is a
    // continuation byte, so the cut moves back to 59 and drops the character whole.
    std::size_t cut = SHOWN_WORD_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    std::string q = quoted(word.substr(0, cut));
    q.insert(q.size() - 1, "...");
    return q + " (" + std::to_string(word.size()) + " bytes)";
}

bool real_of(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // A rest such as the "m" of "12m" fails the first test, an overflow to infinity the second;
    // value is overwritten either way.
    return end == word.c_str() + word.size() && std::isfinite(value);
}

std::string echo(const std::vector<std::string>& words)
{
    std::string line = ">";
    for (const std::string& w : words)
    {
        bool plain = !w.empty();
        for (char c : w)
            plain = plain && static_cast<unsigned char>(c) > 0x20 && c != '"' && c != '#' && c != 0x7F;
        line += " " + (plain ? w : quoted(w));
    }
    return line;
}

std::string ansi(const std::string& text)
{
    return vqhost::to_utf8(GS::UniString(text.c_str()));
}
} // namespace hostprog
