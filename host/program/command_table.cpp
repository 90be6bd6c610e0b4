/*
 * Holds the process-wide list of session commands and tests script lines against it before they
 * are run. Static registrations fill the list and keep it sorted by name; lookups, the script
 * check and the help text then read it. For a line, find_command picks the command from the first
 * one or two words, arguments_of cuts those off, and command::check compares the rest with the
 * declared arguments. Problems travel as message texts, where an empty text means that all is
 * well.
 */
#include "command_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GS/guid.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
// A function-local static is built at the first call, so a registration in another source file can
// use it during static initialisation, whose order across files is not fixed.
std::vector<command>& table()
{
    static std::vector<command> commands;
    return commands;
}

std::vector<std::string> choices_of(const std::string& name)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t bar = name.find('|', start);
        // For the last word `bar` is npos, and substr cuts the oversized length down to the end of
        // the name: "on|off" gives "on", then "off" from position 3.
        words.push_back(name.substr(start, bar - start));
        if (bar == std::string::npos)
            return words;
        start = bar + 1;
    }
}

// The empty text when `word` is of the argument's kind, else what is wrong with it.
std::string kind_error(const argument& arg, const std::string& word)
{
    switch (arg.kind)
    {
    case arg_kind::text:
        return {};
    case arg_kind::number:
    {
        std::int64_t value = 0;
        return parse_number(word, value) ? std::string() : shown(word) + " is not a number";
    }
    case arg_kind::code:
    {
        std::uint32_t value = 0;
        return parse_code(word, value) ? std::string()
                                       : shown(word) + " is neither a number nor a four-character code";
    }
    case arg_kind::guid:
    {
        GS::Guid guid;
        // c_str() ends at the first NUL, so a word with text after a NUL would pass on its front
        // part alone; the search rejects it.
        return guid.ConvertFromString(word.c_str()) == NoError && word.find('\0') == std::string::npos
                   ? std::string()
                   : shown(word) + " is not a GUID";
    }
    case arg_kind::choice:
    {
        const std::vector<std::string> words = choices_of(arg.name);
        if (std::find(words.begin(), words.end(), word) != words.end())
            return {};
        std::string list;
        for (std::size_t i = 0; i < words.size(); ++i)
            list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
        return shown(word) + " is not " + (words.size() == 1 ? "" : "one of ") + list;
    }
    }
    return {};
}

std::string names(const std::vector<argument>& args)
{
    std::string text;
    for (const argument& a : args)
        text += (text.empty() ? "" : " ") + a.name;
    return text;
}
} // namespace

std::string command::usage() const
{
    std::string text = name;
    if (!required.empty())
    {
        const std::string group = names(required);
        // With required TYPE and VARIATION, zero_or_more gives "[TYPE VARIATION]..." and
        // one_or_more gives "TYPE VARIATION [TYPE VARIATION]..."; a single N gives "N...".
        if (repeats == repeat::zero_or_more)
            text += " [" + group + "]...";
        else if (repeats == repeat::one_or_more)
            text += " " + group + (required.size() == 1 ? "..." : " [" + group + "]...");
        else
            text += " " + group;
    }
    if (!optional.empty() && optional_in_turn)
    {
        std::string nested;
        // Built from the last argument inwards: for N and ARG, " [ARG]" comes first and is then
        // wrapped into " [N [ARG]]".
        for (auto it = optional.rbegin(); it != optional.rend(); ++it)
            nested = " [" + it->name + nested + "]";
        text += nested;
    }
    else if (!optional.empty())
        text += " [" + names(optional) + "]";
    return text;
}

std::string command::check(const arguments& args) const
{
    const std::string use = "; usage: " + usage();
    const std::size_t group = required.size();
    std::size_t fixed = args.size(); // arguments of the required group(s)
    if (repeats == repeat::once)
    {
        if (args.size() < group)
            return "missing " + required[args.size()].name + use;
        if (args.size() > group + optional.size())
            return "too many arguments (" + shown(args[group + optional.size()]) + " is one too many)" + use;
        // All-or-none rule: for "NAME MODE [VERSION FILE]", three words leave args.size() - group
        // = 1, so FILE is reported missing.
        if (args.size() > group && args.size() < group + optional.size() && !optional_in_turn)
            return "missing " + optional[args.size() - group].name + use;
        fixed = group;
    }
    else
    {
        // The remainder test below lets an empty list through, as 0 % group is 0, so "at least
        // once" needs its own test. A repeating command must declare a required argument, since
        // `group` is the divisor.
        if (repeats == repeat::one_or_more && args.empty())
            return "missing " + required.front().name + use;
        // With a group of two and three words, 3 % 2 = 1 names the second argument as the missing
        // one.
        if (args.size() % group != 0)
            return "missing " + required[args.size() % group].name + use;
    }
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // The modulo maps a word of any repetition to its place in the group. With no required
        // arguments `fixed` is 0, so the modulo is not evaluated.
        const argument& arg = i < fixed ? required[i % group] : optional[i - fixed];
        const std::string wrong = kind_error(arg, args[i]);
        if (!wrong.empty())
            return wrong + " (" + arg.name + ")" + use;
    }
    // Runs last, so the handler's own check can rely on the count and kinds of the words.
    if (extra_check)
    {
        const std::string wrong = extra_check(args);
        if (!wrong.empty())
            return wrong + use;
    }
    return {};
}

command_registration::command_registration(std::vector<command> commands)
{
    std::vector<command>& all = table();
    for (command& c : commands)
    {
        const std::string first = c.name.substr(0, c.name.find(' '));
        for (const command& other : all)
        {
            const std::string other_first = other.name.substr(0, other.name.find(' '));
            // "event" and "event project" cannot both be commands: the sub-command would be an argument.
            const bool clash = other.name == c.name ||
                               (first == other_first && (c.name == first || other.name == other_first));
            // "event project" may stand beside another "event ..." command, because neither of
            // them is the bare word "event".
            if (clash)
            {
                std::fprintf(stderr, "quillmarks-host: the command \"%s\" is registered twice\n",
                             c.name.c_str());
                std::abort();
            }
        }
        // Appended only after the inner loop, because growing the vector would invalidate its
        // iterators. Later entries of the same list are thus compared with this one too.
        all.push_back(std::move(c));
    }
    // Sorting after each registration makes the order independent of which file registers first.
    // It also moves entries, so pointers from find_command hold only until the next registration.
    std::sort(all.begin(), all.end(), [](const command& a, const command& b) { return a.name < b.name; });
}

const std::vector<command>& all_commands()
{
    return table();
}

const command* find_command(const std::vector<std::string>& words, std::size_t& name_words,
                            std::string& message)
{
    // `words` must not be empty. `message` is written only on failure and `name_words` only on
    // success.
    const std::string& first = words.front();
    std::vector<const command*> family; // the commands "first SUB"
    for (const command& c : table())
    {
        if (c.name == first)
        {
            name_words = 1;
            return &c;
        }
        // The space test keeps "event" from matching a longer first word such as "eventual".
        if (c.name.size() > first.size() && c.name.compare(0, first.size(), first) == 0 &&
            c.name[first.size()] == ' ')
        {
            if (words.size() > 1 && c.name.compare(first.size() + 1, std::string::npos, words[1]) == 0)
            {
                name_words = 2;
                return &c;
            }
            family.push_back(&c);
        }
    }
    if (family.empty())
    {
        message = "unknown command " + shown(first) + " (quillmarks-host --help lists the commands)";
        return nullptr;
    }
    std::string usages;
    for (const command* c : family)
        usages += (usages.empty() ? "" : " | ") + c->usage();
    message = words.size() > 1 ? first + ": unknown sub-command " + shown(words[1])
                               : first + ": missing sub-command";
    message += "; usage: " + usages;
    return nullptr;
}

arguments arguments_of(const std::vector<std::string>& words, std::size_t name_words)
{
    return arguments(words.begin() + static_cast<std::ptrdiff_t>(name_words), words.end());
}

bool check_script(const std::vector<script_line>& lines, script_error& error)
{
    for (const script_line& line : lines)
    {
        std::size_t name_words = 0;
        std::string message;
        const command* c = find_command(line.words, name_words, message);
        if (c != nullptr)
        {
            message = c->check(arguments_of(line.words, name_words));
            if (!message.empty())
                message = c->name + ": " + message;
        }
        // Filled either by find_command or by the argument check, so one test covers both
        // failures.
        if (!message.empty())
        {
            error = {line.number, message};
            return false;
        }
    }
    return true;
}

std::string commands_help()
{
    std::size_t width = 0;
    for (const command& c : table())
        width = std::max(width, c.usage().size());
    // The cap keeps one long usage from pushing every help text far to the right.
    width = std::min<std::size_t>(width, 40);
    std::string text;
    for (const command& c : table())
    {
        std::string use = c.usage();
        // Both forms start the help in column width + 4: at width 40, a usage of 10 characters
        // takes 2 + 10 + 32 = 44, the same as the indent after a long usage.
        if (use.size() > width)
            text += "  " + use + "\n" + std::string(width + 4, ' ') + c.help + "\n";
        else
            text += "  " + use + std::string(width - use.size() + 2, ' ') + c.help + "\n";
    }
    return text;
}
} // namespace hostprog
