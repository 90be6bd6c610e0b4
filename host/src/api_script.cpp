// Reading and checking the host program's session scripts.
#include <cstdlib>
#include <functional>
#include <map>

#include "GS/guid.h"
#include "host/script.h"

namespace vqhost
{
// Reads a decimal or 0x-prefixed hexadecimal number with an optional leading minus. The magnitude
// may reach 0xFFFFFFFF, so results run from -4294967295 to 4294967295. The value is written only
// on success.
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
    // For an empty word or a lone "-" pos equals the size, which compare allows. The length test
    // below then rejects both, and a bare "0x" as well.
    if (word.compare(pos, 2, "0x") == 0 || word.compare(pos, 2, "0X") == 0)
    {
        base = 16;
        pos += 2;
    }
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
        // Cannot overflow: the previous result was at most 0xFFFFFFFF, and one more digit in base
        // 16 still fits easily into 64 bits.
        result = result * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (result > 0xFFFFFFFFull)
            return false; // every number of a script is a 32-bit value
    }
    // The sign is applied after widening to 64 bits, so "-4294967295" keeps its full magnitude.
    value = negative ? -static_cast<std::int64_t>(result) : static_cast<std::int64_t>(result);
    return true;
}

// Accepts a number or a four-character code.
bool parse_code(const std::string& word, std::uint32_t& value)
{
    std::int64_t number = 0;
    // Numbers are tried first, so "1234" means the value 1234 and not four characters. A negative
    // number wraps: "-1" gives 0xFFFFFFFF.
    if (parse_number(word, number))
    {
        value = static_cast<std::uint32_t>(number);
        return true;
    }
    if (word.size() != 4)
        return false;
    // The first character lands in the highest byte: "abcd" gives 0x61626364. The cast to an
    // unsigned byte keeps a character above 0x7F from spreading its sign over the other bytes.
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
        // A # starts a comment only where a word could start, so "a#b" stays one word.
        if (i >= n || line[i] == '#')
            return true;
        std::string word;
        if (line[i] == '"')
        {
            const std::size_t start = i++;
            bool closed = false;
            while (i < n)
            {
                // A backslash escapes only a quote or another backslash. Before other characters
                // it stays as text, so "C:\temp" keeps it without doubling.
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
                // start counts from 0 and columns from 1, hence the + 1 in this and the other
                // messages.
                message = "unbalanced quote (the text opened at column " + std::to_string(start + 1) +
                          " is not closed)";
                return false;
            }
            // Refuses text glued to a closing quote, such as "a"b, rather than guessing whether
            // one word or two was meant.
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
        // A quoted empty text is pushed too, which is how a script passes an empty argument.
        words.push_back(word);
    }
}

// Accepts what parse_number accepts, so negative and hexadecimal numbers pass too.
bool is_count(const std::string& w)
{
    std::int64_t v = 0;
    return parse_number(w, v);
}

bool is_code(const std::string& w)
{
    std::uint32_t v = 0;
    return parse_code(w, v);
}

// The length is tested before the text goes to GS::Guid, and the null GUID is refused.
bool is_guid(const std::string& w)
{
    return w.size() >= 36 && !GS::Guid(w.c_str()).IsNull();
}

// Checks the arguments of one command (the words after the command's name); the empty text
// means they are good, else it is the message.
using checker = std::function<std::string(const std::vector<std::string>&)>;

std::string expect(bool good, const char* usage)
{
    return good ? std::string() : std::string("usage: ") + usage;
}

// Maps each command name to the check of its arguments. The table is built on the first call and
// shared from then on; a new command needs an entry here or check_script rejects it. The checks
// look at the form of the words only and carry nothing out.
const std::map<std::string, checker>& commands()
{
    static const std::map<std::string, checker> table = {
        {"file",
         [](const auto& a) { return expect(a.size() == 3 && a[0] == "put", "file put VIRTUAL-PATH FILE"); }},
        {"server", [](const auto& a)
         { return expect(a.size() == 1 && (a[0] == "on" || a[0] == "off"), "server on|off"); }},
        {"toolbox",
         [](const auto& a)
         {
             // An even count is required first, since the loop reads a[i + 1]. No arguments at all
             // also pass.
             bool good = a.size() % 2 == 0;
             for (std::size_t i = 0; good && i < a.size(); i += 2)
                 good = is_count(a[i]) && is_code(a[i + 1]);
             return expect(good, "toolbox [TYPE VARIATION]...");
         }},
        {"load", [](const auto& a) { return expect(a.size() <= 1, "load [DIR]"); }},
        {"unload", [](const auto& a) { return expect(a.empty(), "unload"); }},
        {"project",
         [](const auto& a)
         {
             const bool good =
                 (a.size() == 2 && (a[0] == "new" || a[0] == "open")) || (a.size() == 1 && a[0] == "close");
             return expect(good, "project new NAME | project open NAME | project close");
         }},
        {"menu", [](const auto& a) { return expect(a.size() == 2, "menu PATH|ID ITEM"); }},
        {"event",
         [](const auto& a)
         {
             // The size tests stand before the reads, and a[2] is touched only when there are
             // three words. The two forms differ in a[1]: a number for project, a GUID for
             // selection.
             const bool project = !a.empty() && a[0] == "project" && (a.size() == 2 || a.size() == 3) &&
                                  is_count(a[1]) && (a.size() == 2 || is_count(a[2]));
             const bool selection = !a.empty() && a[0] == "selection" && (a.size() == 2 || a.size() == 3) &&
                                    is_guid(a[1]) && (a.size() == 2 || is_count(a[2]));
             return expect(project || selection, "event project ID [PARAM] | event selection GUID [NEIG_ID]");
         }},
        {"neig-type", [](const auto& a)
         { return expect(a.size() == 2 && is_count(a[0]) && is_count(a[1]), "neig-type NEIG TYPE"); }},
        {"alert-answer",
         [](const auto& a)
         {
             // Starts from the emptiness test because the loop alone would accept an empty list.
             bool good = !a.empty();
             for (const std::string& w : a)
                 good = good && (w == "1" || w == "2" || w == "3");
             return expect(good, "alert-answer N... (each 1, 2 or 3)");
         }},
        {"dialog",
         [](const auto& a)
         {
             // Without arguments this is the empty text, which matches no branch, so good stays
             // false and the usage is returned.
             const std::string what = a.empty() ? "" : a[0];
             bool good = false;
             if (what == "click" || what == "double-click")
                 good = a.size() == 2 && is_count(a[1]);
             else if (what == "text")
                 good = a.size() == 3 && is_count(a[1]);
             else if (what == "value")
                 good = a.size() == 3 && is_count(a[1]) && is_count(a[2]);
             else if (what == "resize")
                 good = a.size() == 3 && is_count(a[1]) && is_count(a[2]);
             else if (what == "close")
                 good = a.size() == 1;
             return expect(good,
                           "dialog click N | dialog double-click N | dialog text N TEXT | dialog value N V | "
                           "dialog resize DX DY | dialog close");
         }},
        {"show",
         [](const auto& a)
         {
             const bool good = a.size() == 1 && (a[0] == "menus" || a[0] == "journal" || a[0] == "undo" ||
                                                 a[0] == "module-data" || a[0] == "toolbox");
             return expect(good, "show menus|journal|undo|module-data|toolbox");
         }},
        {"save-old-format",
         [](const auto& a) { return expect(a.size() == 1 && is_count(a[0]), "save-old-format TYPE"); }},
        {"module-data",
         [](const auto& a) {
             return expect(a.size() == 4 && a[0] == "put" && is_count(a[2]),
                           "module-data put NAME VERSION FILE");
         }},
        {"merge",
         [](const auto& a)
         {
             // Two words or four, never three: a version makes sense only together with its file.
             const bool good =
                 (a.size() == 2 || a.size() == 4) && is_count(a[1]) && (a.size() == 2 || is_count(a[2]));
             return expect(good, "merge NAME MODE [VERSION FILE]");
         }},
        {"expect-alert", [](const auto& a) { return expect(a.size() == 1, "expect-alert TITLE"); }},
    };
    return table;
}
} // namespace

// Splits the text into numbered lines of words and stops at the first malformed one. The lines
// before it are then already in the output, so use them only when the result is true.
bool parse_script(const std::string& text, std::vector<script_line>& lines, script_error& error)
{
    lines.clear();
    int number = 0;
    std::size_t start = 0;
    // The <= lets an empty text, or the empty rest after a final newline, pass through as one
    // blank line; the break at the end of the loop stops it there.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Removes the carriage return of CRLF files, which would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Counts blank and comment lines too, so the numbers in messages match the file.
        ++number;
        script_line parsed;
        parsed.number = number;
        std::string message;
        if (!split_line(line, parsed.words, message))
        {
            error = {number, message};
            return false;
        }
        // Lines without words are dropped here, and check_script depends on it when it takes the
        // first word.
        if (!parsed.words.empty())
            lines.push_back(std::move(parsed));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return true;
}

// Checks the whole script without running a command and reports the first error only. It expects
// lines from parse_script.
bool check_script(const std::vector<script_line>& lines, script_error& error)
{
    for (const script_line& line : lines)
    {
        const auto it = commands().find(line.words.front());
        if (it == commands().end())
        {
            error = {line.number, "unknown command \"" + line.words.front() + "\""};
            return false;
        }
        // The command name is left out, so a[0] in the checks is the first argument.
        const std::string message =
            it->second(std::vector<std::string>(line.words.begin() + 1, line.words.end()));
        if (!message.empty())
        {
            error = {line.number, message};
            return false;
        }
    }
    return true;
}
} // namespace vqhost
