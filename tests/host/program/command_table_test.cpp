// The host program's command table: what --help and the host README show comes from it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "command_table.h"
#include "support/host_program.h"

namespace
{
// Reads the README from the source tree and undoes the table escaping, so that a usage holding a
// bar can be looked up exactly as usage() spells it. A file that cannot be opened gives an empty
// string, which the caller asserts against first.
std::string host_readme()
{
    std::ifstream in(std::string(VQ_SOURCE_DIR) + "/host/program/README.md");
    std::ostringstream text;
    text << in.rdbuf();
    // Erasing takes only the backslash and leaves the bar at the found index, so searching again
    // from that same index still moves forward.
    std::string readme = text.str();
    // A bar inside a table cell is written \|.
    for (std::size_t at = readme.find("\\|"); at != std::string::npos; at = readme.find("\\|", at))
        readme.erase(at, 1);
    return readme;
}

TEST(command_table, every_command_has_its_help_and_is_described_in_the_readme)
{
    const std::string readme = host_readme();
    ASSERT_FALSE(readme.empty());
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(hostprog::all_commands().empty());
    for (const hostprog::command& c : hostprog::all_commands())
    {
        EXPECT_FALSE(c.help.empty()) << c.name;
        // One line per help text: the --help test cuts an entry at its first line end.
        EXPECT_EQ(c.help.find('\n'), std::string::npos) << c.name;
        EXPECT_TRUE(c.run) << c.name;
        // The README's tables name each command by its usage, in backticks.
        EXPECT_NE(readme.find("`" + c.usage() + "`"), std::string::npos)
            << "host/program/README.md does not describe `" << c.usage() << "`";
    }
}

TEST(command_table, help_lists_every_command_on_stdout)
{
    std::string output;
    // The shell drops stderr here, so the text checked below has to have come by stdout.
    ASSERT_EQ(run_host("--help 2>/dev/null", output), 0);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(output.rfind("usage: quillmarks-host", 0), 0u) << output;
    for (const hostprog::command& c : hostprog::all_commands())
        EXPECT_NE(output.find("  " + c.usage() + " "), std::string::npos) << c.usage();
    // The numbers of the user-data example are the add-on's own, and the help says which is which.
    const std::size_t user_data = output.find("  user-data ");
    ASSERT_NE(user_data, std::string::npos);
    // Only this entry's own line is kept, so the numbers cannot be found in another command's
    // help.
    const std::string line = output.substr(user_data, output.find('\n', user_data) - user_data);
    for (const char* part : {"VERSION 2", "FLAGS 0x0100000D", "N 37", "user-data 1:1 2 0x0100000D 37 D1,W2"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST(command_table, usage_shows_optional_and_repeated_arguments)
{
    using hostprog::arg_kind;
    using hostprog::repeat;
    // A and B repeat as a pair: in "1 x z y" the third word is A again and must be a number, while
    // B takes any of the words given here.
    const hostprog::command pairs{"pairs", {{"A", arg_kind::number}, {"B"}}, {}, repeat::one_or_more, "h",
                                  {}};
    EXPECT_EQ(pairs.usage(), "pairs A B [A B]...");
    EXPECT_EQ(pairs.check({"1", "x", "2", "y"}), "");
    EXPECT_EQ(pairs.check({"1", "x", "z", "y"}), "\"z\" is not a number (A); usage: pairs A B [A B]...");
    // The third word opens a second pair, which must then be completed.
    EXPECT_EQ(pairs.check({"1", "x", "2"}), "missing B; usage: pairs A B [A B]...");
    // The optional words come as a group: none of them or both. The checker answers an empty
    // string for accepted words and otherwise a message.
    const hostprog::command checked{"odd",
                                    {{"N", arg_kind::number}},
                                    {{"M"}, {"K"}},
                                    repeat::once,
                                    "h",
                                    {},
                                    [](const hostprog::arguments& a)
                                    { return a[0] == "0" ? std::string("N must not be 0") : std::string(); }};
    EXPECT_EQ(checked.usage(), "odd N [M K]");
    // "0" passes as a number, so this message comes from the command's own checker, with the usage
    // appended to it.
    EXPECT_EQ(checked.check({"0"}), "N must not be 0; usage: odd N [M K]");
    EXPECT_EQ(checked.check({"1", "m"}), "missing K; usage: odd N [M K]");
    EXPECT_EQ(checked.check({"1", "m", "k"}), "");
}
} // namespace
