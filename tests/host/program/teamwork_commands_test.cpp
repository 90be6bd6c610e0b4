// The host program's Teamwork commands: a project is shared with members who reserve and release
// elements and the notes store, the transcript shows who holds what and the journal, and bad uses
// are refused with a message that says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/host_program.h"

namespace
{
// Plays whole Teamwork sessions through the host program and compares exit codes and transcript
// text. Each call writes its script to a temporary file, has run_host read it with stderr merged
// into the output, and removes the file again. A script therefore sets up everything it needs
// itself, and many do so by starting with the text in shared. Refusals that depend on the project
// end with code 1, while arguments that are wrong in form end with 2.
int run_script(const std::string& text, std::string& output)
{
    const std::filesystem::path script = std::filesystem::path(testing::TempDir()) /
                                         ("teamwork_commands_" + std::to_string(::getpid()) + ".qms");
    // The unnamed stream closes the file at the end of the statement, so the host finds the
    // complete text.
    std::ofstream(script) << text;
    const int code = run_host("'" + script.string() + "' 2>&1", output);
    std::filesystem::remove(script);
    return code;
}

const std::string shared = "project new Tower\n"
                           "teamwork share 3 anna \"Anna Berg\"\n"
                           "teamwork member 7 ben \"Ben Miller\"\n";

TEST(teamwork_commands, members_hold_and_release_and_the_journal_says_who_asked_and_the_answer)
{
    std::string output;
    // The floor plan is brought back before the two holds because a TYPE:INDEX element is looked
    // up in the current database. With the section view still in front, 6:1 and 25:1 would be
    // searched for in the wrong place.
    ASSERT_EQ(run_script(shared + "place element 6\n"
                                  "place section \"Section A\" \"0,0 10,0\"\n"
                                  "window \"Section A\"\n"
                                  "place label \"Vantrel Quillmark Label\"\n"
                                  "window \"Floor plan\"\n"
                                  "teamwork hold ben 6:1\n"
                                  "teamwork hold anna 25:1\n"
                                  "show teamwork\n"
                                  "teamwork release ben 6:1\n"
                                  "teamwork online off\n"
                                  "show teamwork\n"
                                  "show teamwork-journal\n",
                         output),
              0)
        << output;
    EXPECT_NE(output.find("the project is a Teamwork project; the user of this session is member 3, anna "
                          "\"Anna Berg\"\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("member 7, ben \"Ben Miller\", joined the project\n"), std::string::npos) << output;
    // The session's user is anna, but a hold is made in the name of the member given in the
    // command, here ben.
    EXPECT_NE(output.find("> teamwork hold ben 6:1\nben holds 6:1 in \"Floor plan\"\n"), std::string::npos)
        << output;
    // The match stops after the view's name, since the row goes on with text this test does not
    // fix. The next search picks up at the end of that row, with ": ben", and runs on into the row
    // for 25:1.
    EXPECT_NE(output.find("  Teamwork project, online\n"
                          "  member 3 anna \"Anna Berg\" (the user of this session)\n"
                          "  member 7 ben \"Ben Miller\"\n"
                          "  reserved:\n"
                          "    6:1 in \"Floor plan\" "),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(": ben\n    25:1 in \"Floor plan\" "), std::string::npos) << output;
    EXPECT_NE(output.find("ben released 6:1 in \"Floor plan\"\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  Teamwork project, offline\n"), std::string::npos) << output;
    // Entry 1 directly follows the echoed command, so sharing the project and adding ben leave no
    // entries of their own in front of the reservations.
    EXPECT_NE(output.find("> show teamwork-journal\n"
                          "  1. ben: reserve 6:1 in \"Floor plan\": done\n"
                          "  2. anna: reserve 25:1 in \"Floor plan\": done\n"
                          "  3. ben: release 6:1 in \"Floor plan\": done\n"),
              std::string::npos)
        << output;
}

TEST(teamwork_commands, an_element_is_found_by_guid_in_any_database)
{
    std::string output;
    // The GUIDs follow the seed: the label in the section view is the second element placed.
    ASSERT_EQ(run_script("seed 5\n" + shared +
                             "place section \"Section A\" \"0,0 10,0\"\n"
                             "window \"Section A\"\n"
                             "place label \"Vantrel Quillmark Label\"\n"
                             "window \"Floor plan\"\n"
                             "show teamwork\n",
                         output),
              0)
        << output;
    const std::string placed = "placed 16:1 ";
    const std::size_t at = output.find(placed);
    // The test has to stop here when the text is missing: npos plus the 12 characters of the
    // search text wraps around to 11, and the next line would cut a meaningless GUID out of the
    // output.
    ASSERT_NE(at, std::string::npos) << output;
    // A GUID in text form is 36 characters long: 32 hexadecimal digits in groups of 8, 4, 4, 4 and
    // 12, with four hyphens between them.
    const std::string guid = output.substr(at + placed.size(), 36);
    // Everything up to the hold must place the same elements in the same order as the first run,
    // or the GUID would belong to nothing. The member is given by id, 7, where other scripts use
    // the login.
    ASSERT_EQ(run_script("seed 5\n" + shared +
                             "place section \"Section A\" \"0,0 10,0\"\n"
                             "window \"Section A\"\n"
                             "place label \"Vantrel Quillmark Label\"\n"
                             "window \"Floor plan\"\n"
                             "teamwork hold 7 " +
                             guid + "\n",
                         output),
              0)
        << output;
    // The floor plan is current at the hold, so finding the label in "Section A" shows that a GUID
    // is searched for beyond the current database.
    EXPECT_NE(output.find("ben holds 16:1 in \"Section A\"\n"), std::string::npos) << output;
}

TEST(teamwork_commands, bad_uses_are_refused_with_what_is_wrong)
{
    struct case_
    {
        const char* name;
        std::string script;
        int code;
        // Starts at the colon before the line number, because the script's path in front of it
        // changes with the process.
        const char* message;
    };
    const case_ cases[] = {
        {"no project", "teamwork share 3 anna Anna\n", 1, ":1: no project is open"},
        {"not shared", "project new T\nteamwork member 7 ben Ben\n", 1,
         ":2: the project is not a Teamwork project (teamwork share makes it one)"},
        {"not shared, hold", "project new T\nplace element 6\nteamwork hold ben 6:1\n", 1,
         ":3: the project is not a Teamwork project"},
        {"shared twice", shared + "teamwork share 4 carl Carl\n", 1,
         ":4: the project is a Teamwork project already"},
        {"unknown member", shared + "place element 6\nteamwork hold carl 6:1\n", 1,
         ":5: unknown member \"carl\"; the members are anna (3), ben (7)"},
        {"unknown member id", shared + "place element 6\nteamwork release 9 6:1\n", 1,
         ":5: unknown member \"9\"; the members are anna (3), ben (7)"},
        {"unknown element", shared + "teamwork hold ben 6:4\n", 1,
         ":4: no element \"6:4\" in the current database"},
        {"unknown GUID", shared + "teamwork hold ben 11111111-2222-3333-4444-555555555555\n", 1,
         ":4: no element \"11111111-2222-3333-4444-555555555555\" in the project"},
        {"no notes store", shared + "teamwork hold ben notes-store\n", 1,
         ":4: the project has no notes store yet"},
        {"held by another", shared + "place element 6\nteamwork hold anna 6:1\nteamwork hold ben 6:1\n", 1,
         ":6: 6:1 in \"Floor plan\" is held by anna; ben cannot reserve it"},
        {"release of what is free", shared + "place element 6\nteamwork release ben 6:1\n", 1,
         ":5: 6:1 in \"Floor plan\" is not held by ben (it is free)"},
        {"release of another's",
         shared + "place element 6\nteamwork hold ben 6:1\nteamwork release anna 6:1\n", 1,
         ":6: 6:1 in \"Floor plan\" is not held by anna (it is held by ben)"},
        {"member id taken", shared + "teamwork member 7 carl Carl\n", 1, ":4: the member id 7 is ben's"},
        {"login taken", shared + "teamwork member 8 ben \"Ben Other\"\n", 1,
         ":4: the login \"ben\" is member 7's"},
        {"member id 0", "teamwork share 0 anna Anna\n", 2,
         ":1: teamwork share: a member id is 1 to 32767, not \"0\"; usage: teamwork share ID LOGIN NAME"},
        {"member id too large", "teamwork member 40000 ben Ben\n", 2,
         ":1: teamwork member: a member id is 1 to 32767"},
        {"bad element", "teamwork hold ben wall\n", 2,
         ":1: teamwork hold: an element is TYPE:INDEX, a GUID or notes-store, not \"wall\""},
        {"bad choice", "teamwork online maybe\n", 2,
         ":1: teamwork online: \"maybe\" is not one of on or off"},
        {"empty login", "teamwork share 3 \"\" Anna\n", 2,
         ":1: teamwork share: a member's login is not empty"},
        {"missing name", "teamwork share 3 anna\n", 2, ":1: teamwork share: missing NAME"},
    };
    for (const case_& c : cases)
    {
        // Names the row in failure messages, since the rows share the same two expectations.
        SCOPED_TRACE(c.name);
        std::string output;
        EXPECT_EQ(run_script(c.script, output), c.code) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST(teamwork_commands, outside_teamwork_nothing_is_shown_and_a_new_project_ends_the_sharing)
{
    std::string output;
    // The first two shows run before any project exists. Ben's hold is then still in force when
    // "project new" replaces the project, so whatever is left of it would turn up in the later
    // shows.
    ASSERT_EQ(run_script("show teamwork\nshow teamwork-journal\n" + shared +
                             "place element 6\nteamwork hold ben 6:1\nproject new Other\nshow teamwork\n"
                             "show teamwork-journal\nteamwork share 3 anna Anna\nshow teamwork\n",
                         output),
              0)
        << output;
    EXPECT_NE(output.find("> show teamwork\n  not a Teamwork project\n> show teamwork-journal\n  (none)\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("> project new Other\nproject event 0x20"), std::string::npos) << output;
    // The same "not a Teamwork project" text already stands at the top of the output, so the
    // searches below start from this place; from the beginning they would be met by the earlier
    // answer. If the echo were missing, the start would be npos and they would fail as well.
    const std::size_t other = output.find("> project new Other");
    EXPECT_NE(
        output.find("> show teamwork\n  not a Teamwork project\n> show teamwork-journal\n  (none)\n", other),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("  reserved:\n    nothing\n", other), std::string::npos)
        << "sharing again starts with nothing held: " << output;
}
} // namespace
