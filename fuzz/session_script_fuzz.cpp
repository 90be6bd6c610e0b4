// Arbitrary bytes as a session script of the host program: split into lines of words and checked
// against the command table; every message names a line of the script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_table.h"
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<hostprog::script_line> lines;
    hostprog::script_error error;
    if (hostprog::parse_script(text, lines, error) && hostprog::check_script(lines, error))
        return 0;
    if (error.line < 1 || error.message.empty() || error.message.size() > 2000)
        std::abort();
    return 0;
}
