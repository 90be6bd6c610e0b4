// The notes schedule store's database: found by its ScheduleDatabase block or by name, switched
// into and back (also when reading fails), created only when none is found, forgotten when the
// project closes, and the merge of its module-data record.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_database_record.h"
#include "addon/notes/notes_object_manager.h"
#include "addon_resources.h"
#include "framework/core/host_binding.h"
#include "host/elements.h"
#include "host/project.h"
#include "notes_block_bytes.h"

namespace
{
// Blocks set under this name are what load_database_record looks at first. The merge rows further
// down spell the same text out again, so the two must stay equal.
const GS::UniString schedule_block(u"ScheduleDatabase");

// GoogleTest builds the members before SetUp and destroys them after TearDown. Handles taken while
// holder is constructed are therefore already in the baseline count, and whatever holder still
// keeps at the end of a test counts as a leak.
class notes_object_manager_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        vqhost::model().project.open = true;
        Archi_frame::bind_host(vqhost_function_table());
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // Counted before the resets, so the number is the one the test itself left behind.
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    // A worksheet of that name; answers its record.
    static host_database_info worksheet(const std::string& name, std::int32_t number)
    {
        // The number is what ties a sheet to a block: names_block(12, 12, 5) finds the worksheet
        // made here with number 5, whatever its name.
        return vqhost::elements().add_database(HOST_DB_WORKSHEET, 12, number, name).info;
    }
    // The caller owns the handle in the result and must release it with BMKillHandle, or the count
    // in TearDown is off.
    static host_module_data block(std::int32_t version, const std::string& bytes)
    {
        host_module_data r{version, 0x5757, 0,
                           BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), 0, 0)};
        // Empty bytes still give a handle, of size 0, with nothing to copy into it.
        if (!bytes.empty())
            BNCopyMemory(*r.data_handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return r;
    }
    static std::string names_block(std::int16_t type, std::int16_t family, std::int32_t number)
    {
        return block_bytes().i16(type).i16(family).i32(number).bytes;
    }
    static bool database_exists(const host_database_info& info)
    {
        return vqhost::elements().find_database(info.database_id) != nullptr;
    }

    // Declared before holder, so it is constructed first and destroyed last. The manager reference
    // in turn needs holder to exist already.
    own_addon_resources texts;
    std::int64_t handles_before = 0;
    notes_context holder;
    notes_object_manager& manager = *holder.get_object_manager();
};

TEST_F(notes_object_manager_test, the_notes_database_is_found_by_its_block_else_by_its_name)
{
    // A decoy: with no block set, the first load has to choose by name among three worksheets.
    worksheet("Other sheet", 3);
    const host_database_info named = worksheet("Quillmarks Full Set", 4);
    const host_database_info recorded = worksheet("Renamed by the user", 5);

    manager.load_database_record();
    EXPECT_TRUE(manager.has_database_record());
    EXPECT_TRUE(notes_database_record::same_database(manager.database_record(), named));

    // The block wins over the name: number 5 is the renamed sheet, although the sheet with the
    // expected name is still there.
    vqhost::model().set_module_data(schedule_block, {1, 0x5757, names_block(12, 12, 5)});
    manager.load_database_record();
    EXPECT_TRUE(notes_database_record::same_database(manager.database_record(), recorded));

    vqhost::model().set_module_data(schedule_block, {2, 0x5757, names_block(12, 12, 5)});
    manager.load_database_record();
    EXPECT_TRUE(notes_database_record::same_database(manager.database_record(), named))
        << "version 2 is not read";

    // Like an unknown version, a block too short to read counts as no block, and the search by
    // name decides.
    vqhost::model().set_module_data(schedule_block, {1, 0x5757, "\x0c\x00"});
    manager.load_database_record();
    EXPECT_TRUE(notes_database_record::same_database(manager.database_record(), named)) << "a short block";

    // This block can be read but names no worksheet. That ends the search: the sheet with the
    // right name still exists and is not used instead.
    vqhost::model().set_module_data(schedule_block, {1, 0x5757, names_block(2, 0, 0)});
    manager.load_database_record();
    EXPECT_FALSE(manager.has_database_record()) << "a block naming no worksheet";

    vqhost::model().clear_module_data();
    vqhost::elements().reset();
    manager.load_database_record();
    EXPECT_FALSE(manager.has_database_record());
    EXPECT_EQ(manager.database_record().type_id, 0);
}

TEST_F(notes_object_manager_test, work_in_the_notes_database_returns_to_the_front_window_also_after_a_failure)
{
    const host_database_info notes_db = worksheet("Quillmarks Full Set", 4);
    // The section serves as both front window and current database, so coming back means the
    // section by either measure.
    const host_database_info section =
        vqhost::elements().add_database(HOST_DB_SECTION, 2, 7, "Section A").info;
    vqhost::model().front_window = section;
    vqhost::model().current_database = section;
    {
        // Nothing was loaded beforehand: the switch finds the notes database itself. The inner
        // braces matter, since leaving them destroys the switch and brings the section back.
        notes_object_manager::database_switch in_notes(manager);
        EXPECT_TRUE(in_notes.succeeded());
        EXPECT_TRUE(notes_database_record::same_database(vqhost::model().current_database, notes_db));
    }
    EXPECT_TRUE(notes_database_record::same_database(vqhost::model().current_database, section));

    // Unwinding destroys the switch before the exception reaches the macro, so the way back must
    // not depend on the block ending normally.
    EXPECT_THROW(
        {
            notes_object_manager::database_switch in_notes(manager);
            throw std::runtime_error("a parameter is missing");
        },
        std::runtime_error);
    EXPECT_TRUE(notes_database_record::same_database(vqhost::model().current_database, section));

    vqhost::elements().reset();
    // Drops the record remembered from the switches above, so the next one has to search again,
    // now in a host without databases.
    manager.forget_database();
    notes_object_manager::database_switch nowhere(manager);
    EXPECT_FALSE(nowhere.succeeded()) << "no notes database";
}

TEST_F(notes_object_manager_test, the_notes_database_is_made_as_a_worksheet_named_in_the_texts)
{
    ASSERT_TRUE(manager.create_notes_database());
    EXPECT_TRUE(manager.has_database_record());
    const host_database_info made = manager.database_record();
    EXPECT_EQ(made.type_id, HOST_DB_WORKSHEET);
    EXPECT_EQ(notes_database_record::get_name(made), u"Quillmarks Full Set");
    ASSERT_TRUE(database_exists(made));
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].kind, -3);
    EXPECT_EQ(vqhost::dg_alert_log()[0].title, "New Schedule Window Created");
    // Compares the first 29 characters, exactly the length of the expected text, so the rest of
    // the message may change freely.
    EXPECT_EQ(vqhost::dg_alert_log()[0].large_text.substr(0, 29), "A new window has been created");

    manager.forget_database();
    manager.load_database_record();
    EXPECT_TRUE(notes_database_record::same_database(manager.database_record(), made))
        << "found again by name";

    // A failed creation also leaves no record behind, though one had been loaded just before.
    vqhost::model().project.open = false;
    EXPECT_FALSE(manager.create_notes_database());
    EXPECT_FALSE(manager.has_database_record());
}

TEST_F(notes_object_manager_test, the_holder_forgets_the_notes_database_when_the_project_closes_or_loads)
{
    worksheet("Quillmarks Full Set", 4);
    manager.load_database_record();
    ASSERT_TRUE(manager.has_database_record());
    holder.drop();
    EXPECT_FALSE(manager.has_database_record());

    manager.load_database_record();
    // The manager still remembers the worksheet at this point, and load_notes has to drop that
    // record, not keep it for the next project.
    vqhost::elements().reset(); // another project, without a notes database
    holder.set_project_open(true);
    holder.load_notes();
    EXPECT_FALSE(manager.has_database_record());
}

TEST_F(notes_object_manager_test, a_merge_reads_only_schedule_blocks_and_replaces_the_own_only_in_mode_11)
{
    const host_database_info notes_db = worksheet("Quillmarks Full Set", 4);
    const std::string own_bytes = names_block(12, 12, 4);
    // Number 9 belongs to no database here, so own and incoming bytes differ only in the number, 4
    // against 9.
    const std::string theirs_bytes = names_block(12, 12, 9);
    struct row
    {
        const char* what;
        std::int32_t mode;
        std::u16string name;
        std::string own; // "-": no own record
        bool filled;
        std::string taken;
        bool database_deleted;
    };
    // The rows share one host, and the last one deletes worksheet 4. It must stay last: a row
    // after it that expects the database to survive would fail. Compare the second row, also mode
    // 11: its own block names 8, not 4, so it is kept and nothing is deleted.
    const std::vector<row> rows = {
        {"another mode keeps the own block", 1, u"ScheduleDatabase", own_bytes, true, own_bytes, false},
        {"mode 11, the own block names another database", 11, u"ScheduleDatabase", names_block(12, 12, 8),
         true, names_block(12, 12, 8), false},
        {"the notes block is never read as a schedule block", 11, u"", own_bytes, true, own_bytes, false},
        {"nor is any other block", 11, u"Other", own_bytes, true, own_bytes, false},
        {"a short own block is not read past its end", 11, u"ScheduleDatabase", "\x0c\x00\x0c", true,
         "\x0c\x00\x0c", false},
        {"no own block fills nothing", 11, u"ScheduleDatabase", "-", false, "", false},
        {"mode 11 replaces the project's own notes database", 11, u"ScheduleDatabase", own_bytes, true,
         theirs_bytes, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // A handle is made even for "-", where the merge gets a null pointer instead, so the
        // release at the end of the loop is the same for each row.
        host_module_data own = block(1, r.own == "-" ? "" : r.own);
        host_module_data incoming = block(1, theirs_bytes);
        host_module_data destination{5, 5, 0, nullptr};
        EXPECT_EQ(holder.get_object_manager()->merge_module_data(r.mode, GS::UniString(r.name.c_str()),
                                                                 r.own == "-" ? nullptr : &own, &incoming,
                                                                 &destination),
                  r.filled);
        if (r.filled)
        {
            ASSERT_NE(destination.data_handle, nullptr);
            // The length comes from the handle because the block bytes contain zeros, at which a
            // plain C string would end.
            EXPECT_EQ(std::string(*destination.data_handle,
                                  static_cast<std::size_t>(BMGetHandleSize(destination.data_handle))),
                      r.taken);
            // A filled destination holds a handle of its own, which the caller has to release.
            BMKillHandle(&destination.data_handle);
        }
        EXPECT_EQ(!database_exists(notes_db), r.database_deleted);
        BMKillHandle(&own.data_handle);
        BMKillHandle(&incoming.data_handle);
    }
}
} // namespace
