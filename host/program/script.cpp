// Reading the host program's session scripts into lines of words.
#include "script.h"

#include "host/project.h"

namespace hostprog
{
// Accepts an optional minus sign, then decimal digits, or hexadecimal ones after 0x; "-0x10" gives
// -16. A plus sign, a blank or any other stray character refuses the word, and value is written
// only on success.
bool parse_number(const std::string& word, std::int64_t& value)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < word.size() && word[pos] == '-')
    {
        negative = true;
        ++pos;
    }
    int base = 10;
    if (word.compare(pos, 2, "0x") == 0 || word.compare(pos, 2, "0X") == 0)
    {
        base = 16;
        pos += 2;
    }
    // Catches the empty word, a lone "-" and a bare "0x", which have no digits left. Leading zeros
    // count towards the 16 digits.
    if (pos >= word.size() || word.size() - pos > 16)
        return false;
    std::uint64_t result = 0;
    for (; pos < word.size(); ++pos)
    {
        const char c = word[pos];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        // Cannot overflow 64 bits: the check below keeps the previous result within 32 bits before
        // it is multiplied by at most 16.
        result = result * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (result > 0xFFFFFFFFull)
            return false; // every number of a script is a 32-bit value
    }
    // The limit applies to the magnitude, so values run from -4294967295 to 4294967295.
    value = negative ? -static_cast<std::int64_t>(result) : static_cast<std::int64_t>(result);
    return true;
}

bool parse_code(const std::string& word, std::uint32_t& value)
{
    std::int64_t number = 0;
    // The number reading goes first, so "1234" is the number 1234, while "12AB", which is no
    // decimal number, becomes a character code. A negative number wraps to 32 bits: -1 gives
    // 0xFFFFFFFF.
    if (parse_number(word, number))
    {
        value = static_cast<std::uint32_t>(number);
        return true;
    }
    if (word.size() != 4)
        return false;
    // The first character ends up in the highest byte: "CRWD" gives 0x43525744. The size test
    // counts bytes, so four characters outside ASCII do not pass.
    value = 0;
    for (char c : word)
        value = (value << 8) | static_cast<std::uint8_t>(c);
    return true;
}

namespace
{
// Splits one line into words; false with the message set when it is malformed.
bool split_line(const std::string& line, std::vector<std::string>& words, std::string& message)
{
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (true)
    {
        while (i < n && blank(line[i]))
            ++i;
        // Tested only where a word would start, so a '#' inside a word such as a#b stays part of
        // it.
        if (i >= n || line[i] == '#')
            return true;
        std::string word;
        if (line[i] == '"')
        {
            const std::size_t start = i++;
            bool closed = false;
            while (i < n)
            {
                // A backslash before any other character is kept as it stands, so "C:\temp" needs
                // no doubling.
                if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\'))
                {
                    word += line[i + 1];
                    i += 2;
                }
                else if (line[i] == '"')
                {
                    closed = true;
                    ++i;
                    break;
                }
                else
                    word += line[i++];
            }
            if (!closed)
            {
                message = "unbalanced quote (the text opened at column " + std::to_string(start + 1) +
                          " is not closed)";
                return false;
            }
            // Without this, "a"b would silently become two words.
            if (i < n && !blank(line[i]))
            {
                message =
                    "a closing quote must be followed by a blank (column " + std::to_string(i + 1) + ")";
                return false;
            }
        }
        else
        {
            while (i < n && !blank(line[i]))
            {
                if (line[i] == '"')
                {
                    message = "a quote inside a word (column " + std::to_string(i + 1) + ")";
                    return false;
                }
                word += line[i++];
            }
        }
        // An empty pair of quotes arrives here too and adds an empty word, so a command can be
        // given an empty argument.
        words.push_back(word);
    }
}

} // namespace

// Stops at the first bad line; the lines before it stay in the list, so the result counts only
// when true is returned.
bool parse_script(const std::string& text, std::vector<script_line>& lines, script_error& error)
{
    lines.clear();
    int number = 0;
    // Editors that save "UTF-8 with BOM" put the mark first; it is no part of the first command.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and comment lines are counted too, so messages match the line numbers an editor
        // shows.
        ++number;
        // A NUL or a broken sequence would reach the host's names and texts unseen.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
        {
            error = {number, "the line holds a NUL byte (column " + std::to_string(nul + 1) + ")"};
            return false;
        }
        // Tests validity by a round trip: text that does not come back byte for byte from the
        // conversion is refused.
        if (vqhost::to_utf8(vqhost::from_utf8(line)) != line)
        {
            error = {number, "the line is not valid UTF-8"};
            return false;
        }
        script_line parsed;
        parsed.number = number;
        std::string message;
        if (!split_line(line, parsed.words, message))
        {
            error = {number, message};
            return false;
        }
        if (!parsed.words.empty())
            lines.push_back(std::move(parsed));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return true;
}

// Gives 0 both for the word "0" and for one that is no number, so callers that must tell them
// apart use parse_number.
std::int64_t number_of(const std::string& word)
{
    std::int64_t value = 0;
    return parse_number(word, value) ? value : 0;
}

std::uint32_t code_of(const std::string& word)
{
    std::uint32_t value = 0;
    return parse_code(word, value) ? value : 0;
}
} // namespace hostprog
