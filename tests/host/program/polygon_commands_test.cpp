// The corners the polygon placing commands take: pairs (or triples with a height), three at least.
#include <gtest/gtest.h>

#include "command_table.h"

namespace
{
// Looks a command up by its leading words and hands the words after its name to the command's own
// check, so nothing is placed. An empty result means accepted; a failed lookup gets a prefix that
// no row expects, so it cannot pass for a refused argument.
std::string check(const std::vector<std::string>& words)
{
    std::size_t name_words = 0;
    std::string message;
    const hostprog::command* c = hostprog::find_command(words, name_words, message);
    if (c == nullptr)
        return "no command: " + message;
    return c->check(hostprog::arguments_of(words, name_words));
}

TEST(polygon_commands, an_outline_takes_three_whole_corners)
{
    struct row
    {
        std::vector<std::string> words;
        std::string message;
    };
    // Mesh corners are triples: six numbers are three corners for a slab but only two for a mesh.
    // Five numbers break off inside a pair and are reported as a missing Y, not as too few
    // corners.
    const row rows[] = {
        {{"place", "slab", "0", "0", "4", "0", "4", "2"}, ""},
        {{"place", "slab", "0", "0", "4", "0"},
         "an outline takes three corners at least; usage: place slab X Y [X Y]..."},
        {{"place", "roof", "0", "0", "4", "0", "4"}, "missing Y; usage: place roof X Y [X Y]..."},
        {{"place", "mesh", "0", "0", "1", "4", "0", "1", "4", "2", "3"}, ""},
        {{"place", "mesh", "0", "0", "1", "4", "0", "1"},
         "an outline takes three corners at least; usage: place mesh X Y Z [X Y Z]..."},
    };
    for (const row& r : rows)
        EXPECT_EQ(check(r.words), r.message) << r.words[1];
}
} // namespace
