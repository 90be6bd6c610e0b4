// Reading and checking session scripts: words, quotes, comments, and the errors with their lines.
#include <gtest/gtest.h>

#include "command_table.h"
#include "script.h"

namespace
{
// Exercises the two steps a script goes through before it runs: parse_script cuts the text into
// numbered lines of words, and check_script then tests those words as commands with arguments.
// Either step reports a failure through a script_error, whose line and message the tests compare.
// This helper keeps only the words, so tests that care about line numbers or errors call
// parse_script themselves. The readers for numbers and four-character codes are tested directly at
// the end.
std::vector<std::vector<std::string>> words_of(const std::string& text)
{
    std::vector<hostprog::script_line> lines;
    hostprog::script_error error;
    EXPECT_TRUE(hostprog::parse_script(text, lines, error)) << error.line << ": " << error.message;
    std::vector<std::vector<std::string>> words;
    for (const auto& line : lines)
        words.push_back(line.words);
    return words;
}

TEST(session_script, words_quotes_and_comments)
{
    // The text mixes LF and CRLF line ends, separates two words with a tab and leaves the last
    // line without a newline, so each of these has to give the same clean words.
    const std::string text = "# a comment line\n"
                             "\n"
                             "menu \"Vantrel/Quillmarks\" \"Attach Notes\"   # picks it\r\n"
                             "  dialog\ttext 3 \"say \\\"hi\\\" \\\\ now\"\n"
                             "language \"\"\n"
                             "expect-alert a#b";
    // Inside quotes, a backslash before a quote or another backslash yields that character alone.
    // An empty pair of quotes still counts as a word, which is how a script passes an empty
    // argument.
    const std::vector<std::vector<std::string>> expected = {
        {"menu", "Vantrel/Quillmarks", "Attach Notes"},
        {"dialog", "text", "3", "say \"hi\" \\ now"},
        {"language", ""},
        {"expect-alert", "a#b"}, // '#' starts a comment only at the start of a word
    };
    EXPECT_EQ(words_of(text), expected);

    std::vector<hostprog::script_line> lines;
    hostprog::script_error error;
    ASSERT_TRUE(hostprog::parse_script(text, lines, error));
    EXPECT_EQ(lines[0].number, 3); // comment and blank lines still count
    EXPECT_EQ(lines[3].number, 6);
}

// A byte-order mark before the first command is the editor's, not the script's.
TEST(session_script, a_leading_byte_order_mark_is_skipped)
{
    const std::vector<std::vector<std::string>> expected = {{"language", "English"},
                                                            {"layer", "W\xC3\xA4nde \xF0\x9F\xA7\xB1", "0"}};
    // Only the three bytes EF BB BF are dropped; left in place they would become part of the first
    // word and "language" would not match. The second line shows two-byte and four-byte UTF-8
    // sequences coming through unchanged.
    EXPECT_EQ(words_of("\xEF\xBB\xBFlanguage English\nlayer \"W\xC3\xA4nde \xF0\x9F\xA7\xB1\" 0\n"),
              expected);
}

TEST(session_script, malformed_lines_are_reported_with_their_line)
{
    using namespace std::string_literals;
    struct case_
    {
        // Held as a std::string because one case carries a NUL byte in the middle, which a plain C
        // string could not keep.
        std::string text;
        int line;
        const char* message_part;
    };
    // The s suffix on the NUL case keeps the text past the zero byte. Its column counts bytes from
    // 1: "layer", the space, the quote and A take eight, so the NUL is the ninth. In the backslash
    // case the last quote is escaped, so the quoted word never ends.
    const case_ cases[] = {
        {"load\nmenu \"Vantrel/Quillmarks 3\n", 2, "unbalanced quote"},
        {"menu \"a\"b 1", 1, "closing quote"},
        {"\n\nlanguage Ger\"man", 3, "quote inside a word"},
        {"menu \"ends with a backslash\\\"", 1, "unbalanced quote"},
        {"load\nlayer \"A\0B\" 0\n"s, 2, "NUL byte (column 9)"},
        {"load\n\nlayer \"Ma\xDF\" 0\n", 3, "not valid UTF-8"}, // Latin-1, not UTF-8
        {"layer \"\xC0\xAF\" 0\n", 1, "not valid UTF-8"},       // an overlong '/'
        {"load\nlayer \"\xE2\x82\" 0\n", 2, "not valid UTF-8"}, // cut short
    };
    for (const case_& c : cases)
    {
        std::vector<hostprog::script_line> lines;
        hostprog::script_error error;
        EXPECT_FALSE(hostprog::parse_script(c.text, lines, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message_part), std::string::npos) << c.text << " -> " << error.message;
    }
}

TEST(session_script, commands_and_arguments_are_checked_before_anything_runs)
{
    struct case_
    {
        const char* text;
        int line; // 0: the script is good
        const char* message_part;
    };
    // Messages are matched by a part only, so a row may stop in the middle of a long usage text.
    // The long seed shows the cut: its 69 digits are quoted as the first 60, three dots and the
    // full byte count.
    const case_ cases[] = {
        {"load\nserver on\ntoolbox 1 0 4 CRWD\nevent project 0x20 7\nevent selection "
         "12345678-1234-1234-1234-123456789ABC 3\nalert-answer 1 2\ndialog resize -10 20\nshow module-data\n"
         "project new \"A B\"\nproject close\nsave-old-format 39\nmenu 32401 3\nneig-type 3 5\n"
         "module-data put \"\" 7 notes.bin\nmerge \"\" 1\nmerge \"Recent Data\" 11 1 recent.bin\nseed 7\n"
         "file put C:\\a.xml a.xml\ndialog close\ntoolbox\nalert-answer 3 2 1",
         0, ""},
        {"load\nfrobnicate 3", 2,
         "unknown command \"frobnicate\" (quillmarks-host --help lists the commands)"},
        {"server maybe", 1, "server: \"maybe\" is not one of on or off (on|off); usage: server on|off"},
        {"toolbox 1", 1, "toolbox: missing VARIATION; usage: toolbox [TYPE VARIATION]..."},
        {"toolbox 1 TOOLONG", 1, "\"TOOLONG\" is neither a number nor a four-character code (VARIATION)"},
        {"event project twenty", 1,
         "event project: \"twenty\" is not a number (ID); usage: event project ID [PARAM]"},
        {"event project 1 2 3", 1, "event project: too many arguments (\"3\" is one too many)"},
        {"event selection not-a-guid", 1, "\"not-a-guid\" is not a GUID (GUID); usage: event selection GUID"},
        {"event rename", 1,
         "event: unknown sub-command \"rename\"; usage: event project ID [PARAM] | event selection GUID "
         "[NEIG]"},
        {"show", 1, "show: missing sub-command; usage: show "},
        {"alert-answer 1 4", 1, "alert-answer: \"4\" is not one of 1, 2 or 3"},
        {"alert-answer", 1, "alert-answer: missing 1|2|3; usage: alert-answer 1|2|3..."},
        {"dialog click", 1, "dialog click: missing N; usage: dialog click N"},
        {"dialog text 3", 1, "dialog text: missing TEXT"},
        {"project open", 1, "project open: missing NAME; usage: project open NAME"},
        {"show everything", 1, "show: unknown sub-command \"everything\""},
        {"unload now", 1, "unload: too many arguments"},
        {"menu Vantrel/Quillmarks", 1, "menu: missing ITEM; usage: menu PATH|ID ITEM"},
        {"module-data put \"\" seven notes.bin", 1, "module-data put: \"seven\" is not a number (VERSION)"},
        {"merge \"\" 1 7", 1, "merge: missing FILE; usage: merge NAME MODE [VERSION FILE]"},
        // Words in messages are cut and their control characters escaped.
        {"fly\x01\x7f", 1, "unknown command \"fly\\x01\\x7F\""},
        {"seed 123456789012345678901234567890123456789012345678901234567890123456789", 1,
         "seed: \"123456789012345678901234567890123456789012345678901234567890...\" (69 bytes) is not a "
         "number"},
    };
    for (const case_& c : cases)
    {
        std::vector<hostprog::script_line> lines;
        hostprog::script_error error;
        // Each text here is well formed as words, including the bad commands, so parsing has to
        // succeed; otherwise check_script would be judged on lines that are not the ones in the
        // row.
        ASSERT_TRUE(hostprog::parse_script(c.text, lines, error)) << c.text;
        EXPECT_EQ(hostprog::check_script(lines, error), c.line == 0) << c.text;
        if (c.line != 0)
        {
            EXPECT_EQ(error.line, c.line) << c.text;
            EXPECT_NE(error.message.find(c.message_part), std::string::npos)
                << c.text << " -> " << error.message;
        }
    }
}

TEST(session_script, numbers_and_codes)
{
    std::int64_t n = 0;
    EXPECT_TRUE(hostprog::parse_number("0x0061006C", n));
    EXPECT_EQ(n, 0x0061006C);
    EXPECT_TRUE(hostprog::parse_number("-12", n));
    EXPECT_EQ(n, -12);
    // A sign or a 0x without digits is no number, and neither is one with a stray character behind
    // it. The last entry would fit the 64-bit n, so its refusal shows that the accepted range is
    // narrower than the type.
    for (const char* bad : {"", "-", "0x", "12a", "0x1G", "99999999999"})
        EXPECT_FALSE(hostprog::parse_number(bad, n)) << bad;
    std::uint32_t code = 0;
    EXPECT_TRUE(hostprog::parse_code("CRWD", code));
    // The first character lands in the highest byte: C is 0x43, R is 0x52, W is 0x57 and D is
    // 0x44.
    EXPECT_EQ(code, 0x43525744u);
    // Four digits also have the length of a code, which would have given 0x31323334.
    EXPECT_TRUE(hostprog::parse_code("1234", code)); // a number wins
    EXPECT_EQ(code, 1234u);
    EXPECT_FALSE(hostprog::parse_code("ABC", code));
}
} // namespace
