// The notes schedule store's data: notes to parameter rows and back (long descriptions in 250-unit
// cells, cut at 1000 units), and the host records that name the notes database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "addon/notes/notes_database_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_store_rows.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "notes_block_bytes.h"

namespace
{
// Rows are ordered without regard to case in the category and with numbers read as numbers: K9
// comes before K10 although one says Doors and the other doors, and W1, added first, ends up last.
TEST(notes_store_rows_test, notes_become_rows_by_category_and_key_and_read_back_whole)
{
    notes_list list(0);
    list.add(sample_note(u"Walls", u"W1", u"22222222-0000-4000-8000-000000000000"));
    list.add(sample_note(u"doors", u"K10", u"11111111-0000-4000-8000-000000000000"));
    list.add(sample_note(u"Doors", u"K9", u""));
    const notes_store_rows rows = notes_store_rows::from_notes(&list);
    ASSERT_EQ(rows.desc.size(), 3u);
    EXPECT_EQ(rows.desc[0][notes_store_rows::key], u"K9");
    EXPECT_EQ(rows.desc[1][notes_store_rows::key], u"K10");
    EXPECT_EQ(rows.desc[2][notes_store_rows::key], u"W1");
    // Shows the layout of a row: key, short description, four cells for the long one,
    // specification reference and category. The GUID is not in the row but in a list beside it.
    EXPECT_EQ(rows.desc[2],
              (notes_store_rows::row{u"W1", u"short W1", u"long", u"", u"", u"", u"spec W1", u"Walls"}));
    // Runs parallel to desc, with one entry at the same index for each row, so a note without a
    // GUID still needs its empty text to keep the others in step.
    EXPECT_EQ(rows.guids, (std::vector<std::u16string>{u"", u"11111111-0000-4000-8000-000000000000",
                                                       u"22222222-0000-4000-8000-000000000000"}));
    EXPECT_EQ(rows.duplicates, std::vector<bool>(3, false));

    std::unique_ptr<notes_list> back = rows.to_notes();
    // The list comes back with the sort flag 0 like the one that went in, so both give their notes
    // in the same order and can be compared directly.
    EXPECT_EQ(back->get_sort_flag(), 0);
    EXPECT_EQ(notes_of(back.get()), notes_of(&list));
}

TEST(notes_store_rows_test, no_notes_leave_one_empty_row_that_reads_back_as_no_notes)
{
    notes_list empty(1);
    // The cast gives both entries of the braced list the same pointer type; without it a bare
    // nullptr would keep the type from being deduced. A null list and an empty one must give the
    // same row.
    for (notes_list* list : {static_cast<notes_list*>(nullptr), &empty})
    {
        const notes_store_rows rows = notes_store_rows::from_notes(list);
        ASSERT_EQ(rows.desc.size(), 1u);
        EXPECT_EQ(rows.desc[0], notes_store_rows::row{});
        EXPECT_EQ(rows.guids, std::vector<std::u16string>{u""});
        EXPECT_EQ(rows.duplicates, std::vector<bool>{false});
        EXPECT_TRUE(rows.to_notes()->empty());
    }
}

TEST(notes_store_rows_test, long_descriptions_go_into_four_cells_of_250_units_and_at_most_1000)
{
    // The letters repeat every 26 units and 250 is not a multiple of 26, so the four cells start
    // with different letters (a, q, g, w) and cells joined in the wrong order would be noticed.
    std::u16string text;
    for (int i = 0; i < 1200; ++i)
        text += static_cast<char16_t>(u'a' + i % 26);
    struct row
    {
        const char* what;
        std::u16string long_text;
        // The expected number of units in each of the four cells; unused cells are empty, not
        // missing.
        std::vector<std::size_t> cell_lengths;
        std::u16string read_back;
    };
    // After 999 units the pair would take the places 1000 and 1001, so the cut drops both halves
    // and leaves 249 in the last cell. After 998 it ends exactly at 1000 and stays. After 249 it
    // is split between two cells, which does no harm because reading joins them again.
    const std::u16string pair = u"\U0001F600"; // one character, two UTF-16 units
    const std::vector<row> rows = {
        {"exactly 250", text.substr(0, 250), {250, 0, 0, 0}, text.substr(0, 250)},
        {"251", text.substr(0, 251), {250, 1, 0, 0}, text.substr(0, 251)},
        {"exactly 1000", text.substr(0, 1000), {250, 250, 250, 250}, text.substr(0, 1000)},
        {"1200 are cut to 1000", text, {250, 250, 250, 250}, text.substr(0, 1000)},
        {"a pair across the cut goes whole",
         text.substr(0, 999) + pair + u"tail",
         {250, 250, 250, 249},
         text.substr(0, 999)},
        {"a pair that ends at the cut stays",
         text.substr(0, 998) + pair + u"tail",
         {250, 250, 250, 250},
         text.substr(0, 998) + pair},
        {"a pair across a cell border is rejoined",
         text.substr(0, 249) + pair,
         {250, 1, 0, 0},
         text.substr(0, 249) + pair},
        {"empty", u"", {0, 0, 0, 0}, u""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        notes_list list(0);
        list.add(sample_note(u"C", u"K1", u"", r.long_text));
        const notes_store_rows stored = notes_store_rows::from_notes(&list);
        for (std::size_t cell = 0; cell < 4; ++cell)
            EXPECT_EQ(stored.desc[0][notes_store_rows::first_long_cell + cell].size(), r.cell_lengths[cell]);
        note_record back;
        std::unique_ptr<notes_list> notes = stored.to_notes();
        ASSERT_TRUE(notes->get_next(back));
        EXPECT_EQ(back.long_description, r.read_back);
    }
}

TEST(notes_store_rows_test, rows_without_key_and_guid_are_skipped_and_equal_notes_collapse)
{
    notes_store_rows rows;
    // The first row has no key but a GUID and is kept; the second has neither and is skipped. The
    // two K1 rows without GUIDs count as the same note, and the first of them wins.
    rows.desc = {notes_store_rows::row{u"", u"no key, a GUID"}, notes_store_rows::row{u"", u"nothing"},
                 notes_store_rows::row{u"K1", u"first"}, notes_store_rows::row{u"K1", u"second"},
                 notes_store_rows::row{u"K2", u"GUID cell missing"}};
    // One entry fewer than there are rows. The missing one for K2 is read as no GUID, so the row
    // is not lost.
    rows.guids = {u"33333333-0000-4000-8000-000000000000", u"", u"", u""};
    std::vector<std::u16string> shorts;
    std::unique_ptr<notes_list> notes = rows.to_notes();
    note_record r;
    while (notes->get_next(r))
        shorts.push_back(r.short_description);
    // The notes without a GUID come first, by key, and the one with a GUID last, although its row
    // was the first.
    EXPECT_EQ(shorts, (std::vector<std::u16string>{u"first", u"GUID cell missing", u"no key, a GUID"}));
}

class notes_database_record_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        Archi_frame::bind_host(vqhost_function_table());
    }
    // Packs the bytes into a new handle that belongs to the caller, who has to release it with
    // BMKillHandle. For no bytes the handle is still made and only the copying is left out.
    static host_module_data block(std::int32_t version, GSPlatformSign sign, const std::string& bytes)
    {
        host_module_data r{version, sign, 0, BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), 0, 0)};
        if (!bytes.empty())
            BNCopyMemory(*r.data_handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return r;
    }
};

TEST_F(notes_database_record_test, the_schedule_block_names_type_family_and_number_in_its_byte_order)
{
    struct row
    {
        const char* what;
        std::int32_t version;
        GSPlatformSign sign;
        std::string bytes;
        bool parsed;
        std::int32_t type, family, number;
    };
    // A block is two bytes of type, two of family and four of number, 8 in all. One with only type
    // and family has 4 and is refused, while bytes after the eighth are ignored. A type of -2 has
    // to stay -2 when widened, not become 65534.
    const std::vector<row> rows = {
        {"version 1", 1, 0x5757, block_bytes().i16(12).i16(3).i32(77).bytes, true, 12, 3, 77},
        {"version 0, big-endian", 0, 0x4D4D, block_bytes(true).i16(12).i16(3).i32(77).bytes, true, 12, 3, 77},
        {"the type is sign-extended", 1, 0x5757, block_bytes().i16(-2).i16(0).i32(1).bytes, true, -2, 0, 1},
        {"longer blocks read their first 8 bytes", 1, 0x5757,
         block_bytes().i16(12).i16(1).i32(2).i32(9).bytes, true, 12, 1, 2},
        {"version 2 is not read", 2, 0x5757, block_bytes().i16(12).i16(3).i32(77).bytes, false, 0, 0, 0},
        {"a short block is not read", 1, 0x5757, block_bytes().i16(12).i16(3).bytes, false, 0, 0, 0},
        {"an empty block", 1, 0x5757, "", false, 0, 0, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        host_module_data b = block(r.version, r.sign, r.bytes);
        host_database_info info;
        // Filled with a pattern first, so the zeros expected below must have been written by the
        // parser. This holds for refused blocks too, which must leave no old values in the record.
        std::memset(&info, 0xAB, sizeof info);
        EXPECT_EQ(notes_database_record::parse_database_record(&b, info), r.parsed);
        EXPECT_EQ(info.type_id, r.type);
        EXPECT_EQ(info.database_id.family, r.family);
        EXPECT_EQ(info.database_id.number, r.number);
        EXPECT_EQ(info.pad, 0) << "the rest of the record is zeroed";
        BMKillHandle(&b.data_handle);
    }
    host_database_info info{};
    EXPECT_FALSE(notes_database_record::parse_database_record(nullptr, info));
}

TEST_F(notes_database_record_test, records_match_by_type_family_and_number_and_carry_a_name_of_255_units)
{
    host_database_info a{}, b{};
    a.type_id = b.type_id = 12;
    // The two ids differ only in the first word, so a comparison of the whole id would wrongly
    // tell them apart.
    a.database_id = {0, 3, 77};
    b.database_id = {9, 3, 77};
    EXPECT_TRUE(notes_database_record::same_database(a, b)) << "the first id word is not compared";
    b.database_id.number = 78;
    EXPECT_FALSE(notes_database_record::same_database(a, b));
    b.database_id.number = 77;
    b.type_id = 2;
    EXPECT_FALSE(notes_database_record::same_database(a, b));

    notes_database_record::set_name(a, u"Quillmarks Full Set");
    EXPECT_EQ(notes_database_record::get_name(a), u"Quillmarks Full Set");
    char16_t first;
    // Pins the place of the name in the host's record: its first unit has to lie at byte 536.
    // Setting and getting alone would agree with each other even if both used a wrong place.
    std::memcpy(&first, reinterpret_cast<const char*>(&a) + 536, 2);
    EXPECT_EQ(first, u'Q');
    // Written over the shorter name set before. Of the 300 units the first 255 are kept, and the
    // call cuts the text rather than refusing it.
    notes_database_record::set_name(a, std::u16string(300, u'x'));
    EXPECT_EQ(notes_database_record::get_name(a), std::u16string(255, u'x'));
}
} // namespace
