// The notes block through the loaded add-on: a project's older block is read when the project
// opens, written as version 12 when the project is saved in the older file format, read back when
// the saved project opens, and a damaged block is reported. The host program drives the same.
#include <string>

#include "../addon/notes_block_bytes.h"
#include "GS/memory.h"
#include "support/host_fixture.h"
#include "support/host_program.h"

namespace
{
const GS::UniString block_name;

// Plays the host's side of a save: it collects the stored module data in a table, lets the add-on
// change that table, and returns the bytes of the notes entry as they would go into the file.
std::string saved_notes_block(vqhost::host_model& host, std::uint32_t file_type,
                              std::int32_t* version = nullptr)
{
    host_module_data_table table;
    // The table is filled before the add-on is called, so an entry the add-on leaves alone comes
    // back with its stored bytes and version.
    host.fill_module_data_table(table);
    EXPECT_EQ(host.fire_save_old_format(file_type, &table), NoError);
    for (const host_module_data_table::entry& e : table.entries)
        if (e.name.IsEmpty())
        {
            // Written only when the entry is found; otherwise the caller's value stays as it was.
            if (version != nullptr)
                *version = e.record.data_version;
            // An entry without bytes gives an empty string and passes, while a table without the
            // entry fails the test below.
            const std::int64_t size = BMGetHandleSize(e.record.data_handle);
            return size > 0 ? std::string(*e.record.data_handle, static_cast<std::size_t>(size))
                            : std::string();
        }
    ADD_FAILURE() << "no notes block in the saved table";
    return {};
}

// Reading this block takes both sorting and converting: Windows stands before Doors and one key is
// written "W 2", while the version 12 bytes expected below start with K1 and spell the other key
// W2.
const std::string older_block = block_bytes()
                                    .i32(2)
                                    .old_note("W 2", "Window", "Windows")
                                    .old_note("K1", "Door", "Doors")
                                    .i32(3)
                                    .i32(0)
                                    .i32(1)
                                    .narrow("K1 - Door")
                                    .i32(0)
                                    .bytes;

TEST_F(host_session, an_older_block_is_saved_as_version_12_and_read_back_from_the_saved_project)
{
    host().set_module_data(block_name, {7, 0x5757, older_block});
    open_project("Older Project");

    std::int32_t version = 0;
    const std::string saved = saved_notes_block(host(), 39, &version);
    EXPECT_EQ(version, 12);
    // Six wide strings per note: an empty GUID, which the older notes do not have, then key,
    // short, long and specification text, and category. The narrow entry "K1 - Door" is carried
    // over after them.
    const std::string expected = block_bytes()
                                     .i32(2)
                                     .wide(u"")
                                     .wide(u"K1")
                                     .wide(u"Door")
                                     .wide(u"Long Door")
                                     .wide(u"Spec Door")
                                     .wide(u"Doors")
                                     .wide(u"")
                                     .wide(u"W2")
                                     .wide(u"Window")
                                     .wide(u"Long Window")
                                     .wide(u"Spec Window")
                                     .wide(u"Windows")
                                     .i32(1)
                                     .narrow("K1 - Door")
                                     .i32(0)
                                     .bytes;
    EXPECT_EQ(saved, expected);
    // The conversion belongs to file type 39. Asking with 38 after it also shows that the first
    // save changed its table only, since the project's stored block is still version 7.
    EXPECT_EQ(saved_notes_block(host(), 38, &version), older_block) << "other file types change nothing";
    EXPECT_EQ(version, 7);

    close_project();
    // The bytes just written become the next project's block, and saving that project must give
    // the same bytes again.
    host().set_module_data(block_name, {12, 0x5757, saved});
    open_project("Saved Project");
    EXPECT_EQ(saved_notes_block(host(), 39), expected);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(host().errors.empty());
}

TEST_F(host_session, closing_the_project_drops_its_notes)
{
    host().set_module_data(block_name, {7, 0x5757, older_block});
    open_project("Older Project");
    close_project();
    // The entry itself must still be in the table, or the helper would fail the test; what has to
    // be gone is its content.
    EXPECT_EQ(saved_notes_block(host(), 39), "");
}

TEST_F(host_session, a_damaged_block_is_reported_when_the_project_opens_and_loads_no_notes)
{
    // A count of 1000 with two strings behind it: the count cannot be met by the bytes that
    // follow.
    const std::string damaged = block_bytes().i32(1000).wide(u"g").wide(u"K1").bytes;
    host().set_module_data(block_name, {12, 0x5757, damaged});
    open_project("Damaged Project");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].kind, -1);
    EXPECT_EQ(alerts()[0].title, "Vantrel Quillmarks");
    EXPECT_EQ(alerts()[0].large_text,
              "The notes stored in this project's module data are damaged and cannot be read. No notes were "
              "loaded from them.");
    EXPECT_TRUE(dialogs().empty()) << "no internal error";
    // Saved in the older format, the block keeps its bytes: no empty block goes over notes not read.
    EXPECT_EQ(saved_notes_block(host(), 39), damaged);
}

TEST(host_program, the_demo_saves_the_older_notes_in_the_older_format_reads_them_back_and_merges)
{
    std::string output;
    ASSERT_EQ(run_host("\"" + std::string(VQ_SOURCE_DIR) + "/examples/demo.qms\"", output), 0) << output;
    // The byte counts are part of the compared text, so changing the demo's notes or the block
    // layout changes these expectations too.
    const std::string put = "module data \"\" version 7, 249 bytes put into the project\n";
    const std::string saved = "module data saved in the older format:\n  \"\" version 12, 451 bytes\n";
    const std::size_t first = output.find(saved);
    ASSERT_NE(output.find(put), std::string::npos) << output;
    ASSERT_NE(first, std::string::npos) << output;
    // The search goes on behind the first hit, so the line must be printed twice: for the first
    // save and for the one made after reading back, with the same 451 bytes.
    EXPECT_NE(output.find(saved, first + saved.size()), std::string::npos) << "read back whole:\n" << output;
    EXPECT_NE(output.find("  \"\" version 12 sign 0x5757, 451 bytes\n"), std::string::npos) << output;
    EXPECT_NE(output.find("merged \"\": version 12 sign 0x5757, 451 bytes\n"), std::string::npos) << output;
}
} // namespace
