#pragma once
// The host program's one table of session commands: each command's name, arguments, one-line help
// and handler. The script check, the dispatch, --help and the README test all read it.
//
// A source file of host/program adds its commands with a static registration:
//
//     const hostprog::command_registration commands({
//         {"seed", {{"N", hostprog::arg_kind::number}}, {}, hostprog::repeat::once,
//          "makes the host's GUIDs repeatable from the seed N (0: random again)", &seed},
//     });
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "script.h"

namespace hostprog
{
class session;

// The words after the command's name.
using arguments = std::vector<std::string>;

enum class arg_kind
{
    text,   // any word
    number, // decimal or 0x hexadecimal 32-bit integer
    code,   // a number or a four-character code
    guid,   // 8-4-4-4-12 hexadecimal digits, optionally in braces
    choice  // one of the words of `name` separated by '|' ("on|off")
};

struct argument
{
    std::string name; // as the usage shows it: "ID", "on|off"
    arg_kind kind = arg_kind::text;
};

enum class repeat
{
    once,         // the arguments stand once
    zero_or_more, // the arguments form a group given any number of times ("[TYPE VARIATION]...")
    one_or_more   // ... at least once ("N...")
};

struct command
{
    std::string name;               // a word, or a word and its sub-command: "event project"
    std::vector<argument> required; // in order
    std::vector<argument> optional; // after them, all given or none: "[VERSION FILE]"
    repeat repeats = repeat::once;  // for the required group
    std::string help;               // one line, for --help
    std::function<bool(session&, const arguments&)> run; // false after a runtime error (reported)
    // A check beyond the argument kinds: the empty text when good, else the message.
    std::function<std::string(const arguments&)> extra_check = {};
    // The optional arguments may stop after any of them ("[N [ARG]]"), not only all or none.
    bool optional_in_turn = false;

    std::string usage() const; // "merge NAME MODE [VERSION FILE]"
    // The empty text when the arguments fit, else the message (naming the bad word, with the usage).
    std::string check(const arguments& args) const;
};

// Adds commands to the table (a name given twice stops the program at start-up).
class command_registration
{
  public:
    explicit command_registration(std::vector<command> commands);
};

// Every command, ordered by name.
const std::vector<command>& all_commands();

// The command a line's words start with; `name_words` is set to the words its name takes.
// nullptr with `message` set when there is none.
const command* find_command(const std::vector<std::string>& words, std::size_t& name_words,
                            std::string& message);
// The words after the command's name.
arguments arguments_of(const std::vector<std::string>& words, std::size_t name_words);

// Checks every line's command and arguments; false with `error` set at the first bad line.
[[nodiscard]] bool check_script(const std::vector<script_line>& lines, script_error& error);

// The command list of --help: one line per command, its usage and help.
std::string commands_help();

// Checks an element reference of the script: TYPE:INDEX ("16:2") or a GUID. The empty text when it
// is one, else what is wrong (naming `also`, a further word the caller takes, when given).
std::string check_element_ref(const std::string& word, const char* also = nullptr);
} // namespace hostprog
