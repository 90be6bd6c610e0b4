// Project files of the stand-in: notes written into the project's notes schedule survive saving the
// project and opening the file again; the host program saves in the older format with the notes
// block, and a damaged or cut-short file is refused whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../addon/addon_resources.h"
#include "../addon/notes_block_bytes.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_object_manager.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/project_file.h"
#include "host/quillmark_parts.h"
#include "support/host_program.h"

namespace
{
// Fixture for the tests that read and write project text in this process. The host model and the
// application are reached through global accessors, so state left by one test would be seen by the
// next one; both ends of a test therefore clear them.
class project_file_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The reset comes first because it would wipe the settings made after it. The function
        // table is bound before the application is asked to drop what it holds of a project.
        vqhost::model().reset();
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        vqhost::load_quillmark_parts();
        Archi_frame::bind_host(vqhost_function_table());
        Archi_frame::the_application().drop_project();
    }
    void TearDown() override
    {
        // Undone in the reverse order of the setup: the application lets go of its project while
        // the model it was working on is still filled.
        Archi_frame::the_application().drop_project();
        vqhost::model().reset();
    }
    own_addon_resources texts;
};

TEST_F(project_file_test, notes_in_the_schedule_survive_saving_and_opening_the_project_file)
{
    notes_context holder;
    notes_list notes(0);
    note_record door;
    door.key = u"D1";
    door.guid = u"d1000000-0000-4000-8000-000000000000";
    door.short_description = u"Door \u00e9";
    // The 600 characters and the accented letter above make the round trip cover long and
    // non-ASCII text, not just short plain strings.
    door.long_description = std::u16string(600, u'L');
    door.category = u"Doors";
    notes.add(door);
    ASSERT_TRUE(holder.get_object_manager()->update_notes(&notes));
    // A second module-data entry, named and unrelated to the notes, must travel too. The explicit
    // length 4 is needed: built from the bare literal, the string would end at its first zero byte
    // and be empty.
    vqhost::model().set_module_data(GS::UniString(u"Recent Data"),
                                    {1, 0x5757, std::string("\x00\x00\x00\x00", 4)});
    const std::string saved = vqhost::write_project_text();

    // The holder, the elements and the module data are all emptied before reading, so whatever is
    // found afterwards can only have come from the saved text.
    holder.drop();
    vqhost::elements().reset();
    vqhost::model().clear_module_data();
    std::string error;
    ASSERT_TRUE(vqhost::read_project_text(saved, error)) << error;
    // Writing again and comparing the whole text also covers the saved content that has no check
    // of its own below.
    EXPECT_EQ(vqhost::write_project_text(), saved) << "read back the same";
    holder.set_project_open(true);
    std::unique_ptr<notes_list> found = holder.get_notes(0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(notes_of(found.get()), notes_of(&notes));
    EXPECT_NE(vqhost::model().get_module_data(GS::UniString(u"Recent Data")), nullptr);
}

TEST_F(project_file_test, a_damaged_or_cut_short_file_loads_nothing)
{
    // The entry is saved as "keep" and then overwritten with "current" in the model. The two
    // values tell a refused load from one that got partly through: any trace of the file would
    // show as "keep".
    vqhost::model().set_module_data(GS::UniString(), {12, 0x5757, "keep"});
    const std::string saved = vqhost::write_project_text();
    vqhost::model().set_module_data(GS::UniString(), {12, 0x5757, "current"});
    struct row
    {
        const char* what;
        std::string text;
        const char* error;
    };
    // The contents without their checksum line, and one hex digit of the notes block flipped.
    const std::string contents = saved.substr(0, saved.rfind("checksum "));
    std::string flipped = saved;
    // The leading space anchors the match at the start of a hex field. Position digit + 1 is then
    // the "6" and digit + 2 the "b", so "6b" becomes "67". The line is still well-formed hex, and
    // only the checksum can give the change away.
    const std::size_t digit = flipped.find(" 6b656570"); // "keep"
    ASSERT_NE(digit, std::string::npos);
    flipped[digit + 2] = '7';
    using vqhost::seal_project_text;
    const std::vector<row> rows = {
        {"cut short", saved.substr(0, saved.size() - 4), "cut short"},
        {"cut in a line", saved.substr(0, saved.size() / 2), "cut short"},
        {"without its checksum", contents, "checksum line"},
        {"a flipped hex digit", flipped, "checksum does not match its contents (the file is damaged)"},
        {"another checksum", contents + "checksum 00000000\n", "does not match"},
        {"not a project file", seal_project_text("hello\n"), "not a project file"},
        {"a damaged hex text", seal_project_text("VQPROJECT 1\nmodule-data 1 22359 = 0g\nend\n"),
         "line 2: a damaged module-data line"},
        {"an element without a database", seal_project_text("VQPROJECT 1\nelement 1 0 0 0 00\nend\n"),
         "line 2"},
        {"text after the end", seal_project_text(contents + "module-data 1 1 = =\n"), "after the end"},
        {"no floor plan", seal_project_text("VQPROJECT 1\nend\n"), "no floor plan"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::string error;
        EXPECT_FALSE(vqhost::read_project_text(r.text, error));
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
        // Checked after every row, so a row that changed the model is caught under its own trace
        // and not under a later one.
        EXPECT_EQ(vqhost::model().get_module_data(GS::UniString())->bytes, "current") << "nothing changed";
    }
}

// Drives the real host program three times over one sandbox folder: a run that saves and reopens,
// then two runs that try to open the same file after it was cut and after it was altered. The
// later runs depend on the file the first one leaves behind.
TEST(host_program, a_project_saved_in_the_older_format_is_opened_again_with_its_notes_block)
{
    std::string folder = ::testing::TempDir() + "vq-project-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
    // string, and folder holds the real directory name from here on.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string script = folder + "/project session.qms";
    // The stream is a temporary that ends with this statement, which flushes and closes the script
    // before the program is started on it. The space in the script's name makes the quoting on the
    // command line matter.
    std::ofstream(script, std::ios::binary) << "load\n"
                                               "module-data put \"\" 7 \""
                                            << VQ_SOURCE_DIR
                                            << "/examples/notes_block_v7.bin\"\n"
                                               "project open \"Older\"\n"
                                               "project save \"C:\\Projects\\Older.vqp\" 39\n"
                                               "project close\n"
                                               "project open-file \"C:\\Projects\\Older.vqp\"\n"
                                               "show module-data\n"
                                               "show notes\n";
    std::string output;
    ASSERT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 0) << output;
    // The script gives the path with single backslashes, while the program prints it with each one
    // doubled; four in this literal are two in the output.
    EXPECT_NE(output.find("project saved as \"C:\\\\Projects\\\\Older.vqp\" in the older format 39"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("project file \"C:\\\\Projects\\\\Older.vqp\" opened"), std::string::npos)
        << output;
    // The script puts the block in with 7, and after the save in format 39 and the reopening it
    // must be shown as version 12. The notes travel in this block alone, which is why the next
    // check expects no notes schedule.
    EXPECT_NE(output.find("\"\" version 12"), std::string::npos) << output;
    EXPECT_NE(output.find("no notes schedule in the project"), std::string::npos) << output;

    // The same file cut short is refused, and the run says where.
    const std::string file = folder + "/C/Projects/Older.vqp";
    // The sandbox maps the drive letter to a folder, so the saved file can be read here directly.
    // The whole text is kept for the last case, and the reader is closed before the same file is
    // overwritten.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(file, std::ios::binary) << text.substr(0, text.size() / 2);
    // The script is replaced by two lines. The open command is the second, which is the ":2:"
    // expected in the message, and the last run uses this script again.
    std::ofstream(script, std::ios::binary) << "load\nproject open-file \"C:\\Projects\\Older.vqp\"\n";
    EXPECT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 1) << output;
    EXPECT_NE(output.find(":2: cannot open the project file"), std::string::npos) << output;
    EXPECT_NE(output.find("nothing was loaded"), std::string::npos) << output;

    // Whole but with one hex digit of the notes block changed: refused, naming the file.
    std::string changed = text;
    const std::size_t block = changed.find("module-data 12 ");
    ASSERT_NE(block, std::string::npos);
    // Searching backwards from just before the line's end finds the last hex digit of the
    // module-data line, whatever the length of the block.
    const std::size_t digit = changed.find_last_of("0123456789abcdef", changed.find('\n', block) - 1);
    // A "0" becomes "1" and any other digit becomes "0", so the digit is sure to differ and the
    // line is still hex. The refusal has to come from the checksum.
    changed[digit] = changed[digit] == '0' ? '1' : '0';
    std::ofstream(file, std::ios::binary) << changed;
    EXPECT_EQ(run_host("--sandbox \"" + folder + "\" \"" + script + "\"", output), 1) << output;
    EXPECT_NE(
        output.find("cannot open the project file \"C:\\\\Projects\\\\Older.vqp\": its checksum does not "
                    "match its contents (the file is damaged); nothing was loaded"),
        std::string::npos)
        << output;
    std::filesystem::remove_all(folder);
}
} // namespace

namespace
{
TEST(host_program, the_notes_example_runs_through)
{
    std::string output;
    // The shipped example must end with exit code 0 even though it reports missing library parts:
    // that message is part of the expected output, not a failure of the run.
    ASSERT_EQ(run_host("\"" + std::string(VQ_SOURCE_DIR) + "/examples/notes.qms\"", output), 0) << output;
    EXPECT_NE(output.find("\"\" version 12"), std::string::npos) << output;
    EXPECT_NE(output.find("notes library parts not in the loaded libraries"), std::string::npos) << output;
}
} // namespace

namespace
{
TEST_F(project_file_test, attributes_with_their_notes_survive_saving_and_opening_the_project_file)
{
    // A reference to the live store, not a copy, so the checks after loading see what the reader
    // put there.
    vqhost::attribute_store& a = vqhost::model().attributes;
    const std::int16_t locked = a.add_layer("Notes", HOST_LAYER_LOCKED);
    const std::int16_t wall = a.add_composite("Cavity wall", {{0.1, false}, {0.05, true}});
    const std::int16_t combination =
        a.add_layer_combination("Plans", {{1, 0, 0}, {locked, HOST_LAYER_HIDDEN, 0}});
    a.current_layer_combination = combination;
    // The value is 2 + 35 = 37 bytes, the entry size that entries_of in the palette session steps
    // by. The zero bytes are part of it and must come back as well.
    a.find(HOST_ATTR_COMPOSITE, wall)->user_data =
        vqhost::stored_user_data{2, 0x5757, 0, "W1" + std::string(35, '\0')};
    // Removed only after the combination has listed it, so the saved text holds a combination that
    // refers to a deleted layer.
    a.remove(HOST_ATTR_LAYER, locked);
    const std::string saved = vqhost::write_project_text();

    // The store is left with a single fresh layer. Loading must replace it: the count of 2 below
    // is the default layer plus the deleted one, and adding to what was there would give 3.
    a.clear();
    a.add_layer("Default Layer");
    std::string error;
    ASSERT_TRUE(vqhost::read_project_text(saved, error)) << error;
    ASSERT_EQ(a.count(HOST_ATTR_LAYER), 2);
    EXPECT_TRUE(a.find(HOST_ATTR_LAYER, locked)->deleted) << "a deleted index stays taken";
    ASSERT_NE(a.find(HOST_ATTR_COMPOSITE, wall), nullptr);
    EXPECT_EQ(a.find(HOST_ATTR_COMPOSITE, wall)->skins.size(), 2u);
    ASSERT_TRUE(a.find(HOST_ATTR_COMPOSITE, wall)->user_data.has_value());
    EXPECT_EQ(a.find(HOST_ATTR_COMPOSITE, wall)->user_data->bytes, "W1" + std::string(35, '\0'));
    EXPECT_EQ(a.find(HOST_ATTR_LAYER_COMBINATION, combination)->layer_entries.size(), 2u);
    EXPECT_EQ(a.current_layer_combination, combination);
    EXPECT_EQ(std::string(a.find(HOST_ATTR_COMPOSITE, wall)->record.head.name), "Cavity wall");

    // A skin without its attribute, or an attribute out of its place, refuses the whole file.
    for (const std::string& bad :
         {vqhost::seal_project_text("VQPROJECT 1\nskin 00\nend\n"),
          vqhost::seal_project_text(saved.substr(0, saved.find("attribute ")) + "attribute 2 0 00\nend\n")})
    {
        EXPECT_FALSE(vqhost::read_project_text(bad, error));
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
}
} // namespace
