// The notes block in module data: golden blocks of every layout read into the expected notes, the
// version-12 writer's bytes, the save in an older file format, merging, and damaged blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon_resources.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "notes_block_bytes.h"

using namespace std::string_literals;

namespace
{
// Feeds hand-built notes blocks to a notes_context and compares the notes, counter, recent
// entries, favourites and alerts that result. A block gets in by one of two ways:
// load_from_module_data() takes the entry stored in the vqhost model, while read_notes_block()
// merges a record whose handle the test allocates, fills and frees. Writing is checked the other
// way round, by the bytes produced and by reading them back. The model and the alert log are
// shared by the whole program, so the fixture resets them around a test, and loops over cases call
// SetUp() again for each case.
const GS::UniString block_name;

// The holder is a member and so new for each test, unlike the model and the alert log behind it.
class notes_block_test : public ::testing::Test
{
  protected:
    // Also called inside tests by the loops over cases, so it has to be repeatable. It clears the
    // stored entries and the alert log but not the holder; those loops use a new notes_context or
    // call holder.drop() themselves.
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        Archi_frame::bind_host(vqhost_function_table());
    }
    // Leaves the shared model and log empty for whatever runs next in the same program, which need
    // not use this fixture.
    void TearDown() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    // The version and the sign are stored beside the bytes, not in them, so a case can pair a
    // block with a sign that does not match its byte order.
    static void store(std::int32_t version, GSPlatformSign sign, const std::string& bytes)
    {
        vqhost::model().set_module_data(block_name, vqhost::module_data_entry{version, sign, bytes});
    }
    // The flag chooses the order of the returned notes; with 0 they are expected by GUID. The
    // returned pointer lives to the end of the full expression, long enough for notes_of() to copy
    // the texts out. No list at all gives an empty vector, the same as an empty list.
    std::vector<note_texts> held(std::int32_t sort_flag = 0)
    {
        return notes_of(holder.get_notes(sort_flag).get());
    }

    // The holder with one note, a recent entry and a favourite: what a bad block must leave alone.
    void hold_something()
    {
        // This list dies with the function, yet its note is expected in the holder afterwards, so
        // replace_notes() has to take over the contents and not the address.
        notes_list list(1);
        note_record keep;
        keep.key = u"KEEP";
        keep.guid = u"00000000-0000-0000-0000-000000000001";
        list.add(keep);
        holder.replace_notes(&list);
        holder.recent_notes() = {"earlier"};
        holder.favourites().push_back(label_settings{});
    }

    // Counts the alerts of kind -1 whose text contains "damaged". The alert for a block that is
    // too large lacks that word and is not counted, and neither are the German texts, so this
    // works only while the alerts are in English.
    static std::size_t error_alerts()
    {
        std::size_t n = 0;
        for (const vqhost::dg_alert_record& a : vqhost::dg_alert_log())
            n += a.kind == -1 && a.large_text.find("damaged") != std::string::npos ? 1 : 0;
        return n;
    }

    own_addon_resources resources; // the alerts show the add-on's own texts
    // Declared after the resources and therefore destroyed before them.
    notes_context holder;
};

// The texts follow from the key: K1 gives "Short K1", "Long K1" and "Spec K1". Several tests spell
// out these same texts in their blocks, so a changed prefix here breaks those comparisons.
note_record make_note(const std::u16string& guid, const std::u16string& key, const std::u16string& category)
{
    note_record r;
    r.guid = guid;
    r.key = key;
    r.short_description = u"Short " + key;
    r.long_description = u"Long " + key;
    r.specification_ref = u"Spec " + key;
    r.category = category;
    return r;
}

// guid_a sorts before guid_b. Cases give guid_b to K1 and guid_a to K2, so that GUID order and key
// order differ and a wrong sort shows.
const std::u16string guid_a = u"aaaaaaaa-0000-0000-0000-000000000000";
const std::u16string guid_b = u"bbbbbbbb-0000-0000-0000-000000000000";

// ---- golden blocks

TEST_F(notes_block_test, golden_blocks_of_every_layout_read_into_the_expected_notes)
{
    // One stored block with everything a load should make of it. The expected notes are UTF-16
    // whatever the width of the texts in the block, while the recent entries stay narrow.
    struct golden
    {
        const char* what;
        std::int32_t version;
        // In the version 10 cases the sign decides the byte order of the integers; the version 7
        // case with 0x4D4D has little-endian numbers and must still load.
        GSPlatformSign sign;
        std::string bytes;
        std::vector<note_texts> notes; // in GUID order, the notes without GUID first by key
        // Read from the block in the cases of versions 5 and 7, giving 4 and 7. The other cases
        // expect 1, the value that a failed load leaves in a holder as well.
        std::int32_t counter;
        std::vector<std::string> recent;
    };
    // Expected where the reading stops before a recent list: the entries the context already had
    // survive. A list that is read replaces them even when it has no entries, as the version 11
    // case shows.
    const std::vector<std::string> untouched = {"earlier"};
    // Some results are easy to miss. K2 comes before K10, where plain character order would put
    // K10 first. In version 5 a marker of 0, a count of 1 and a text follow the counter, and the
    // load succeeds with them unread. In version 7 the recent entry "K1\tDoor" loses its tab and
    // becomes "K1Door", but a tab in first position stays. The narrow byte 0xFC turns into U+00FC
    // in a note and is kept as it is in a recent entry.
    const golden cases[] = {
        {"version 2: five narrow texts, nothing after the notes",
         2,
         0x5757,
         block_bytes().i32(2).old_note("K2", "Two", "Doors").old_note("K10", "Ten", "Doors").bytes,
         {old_note_texts(u"K2", u"Two", u"Doors"), old_note_texts(u"K10", u"Ten", u"Doors")},
         1,
         untouched},
        {"version 5: a counter and a marker, no recent list whatever the marker",
         5,
         0x5757,
         block_bytes().i32(1).old_note("K1", "One", "Walls").i32(4).i32(0).i32(1).narrow("never read").bytes,
         {old_note_texts(u"K1", u"One", u"Walls")},
         4,
         untouched},
        {"version 7, marker 0: the recent list and the trailing value follow",
         7,
         0x5757,
         block_bytes()
             .i32(1)
             .old_note("K1", "One", "Walls")
             .i32(7)
             .i32(0)
             .i32(3)
             .narrow("K1 - Door")
             .narrow("K1\tDoor")
             .narrow("\tDoor")
             .i32(0)
             .bytes,
         {old_note_texts(u"K1", u"One", u"Walls")},
         7,
         {"K1 - Door", "K1Door", "\tDoor"}},
        {"version 7, marker 1: the reading ends before the recent list; read as WW whatever the record says",
         7,
         0x4D4D,
         block_bytes().i32(1).old_note("K1", "One", "Walls").i32(7).i32(1).raw("\xFF\xFF").bytes,
         {old_note_texts(u"K1", u"One", u"Walls")},
         7,
         untouched},
        {"version 10: no counter; the recent list",
         10,
         0x5757,
         block_bytes().i32(1).old_note("K1", "T\xFCr", "Doors").i32(1).narrow("K1 - T\xFCr").i32(0).bytes,
         {old_note_texts(u"K1", u"T\u00FCr", u"Doors")},
         1,
         {"K1 - T\xFCr"}},
        {"version 10 with the foreign sign MM: numbers big-endian",
         10,
         0x4D4D,
         block_bytes(true)
             .i32(2)
             .old_note("K1", "One", "A")
             .old_note("K2", "Two", "A")
             .i32(1)
             .narrow("r")
             .i32(0)
             .bytes,
         {old_note_texts(u"K1", u"One", u"A"), old_note_texts(u"K2", u"Two", u"A")},
         1,
         {"r"}},
        {"version 11: six narrow texts, the GUID first",
         11,
         0x5757,
         block_bytes()
             .i32(2)
             .narrow("bbbbbbbb-0000-0000-0000-000000000000")
             .old_note("K1", "One", "A")
             .narrow("aaaaaaaa-0000-0000-0000-000000000000")
             .old_note("K2", "Two", "A")
             .i32(0)
             .i32(0)
             .bytes,
         {{guid_a, u"K2", u"Two", u"Long Two", u"Spec Two", u"A"},
          {guid_b, u"K1", u"One", u"Long One", u"Spec One", u"A"}},
         1,
         {}},
        {"version 12: six UTF-16 texts; of two notes with one GUID the first is kept",
         12,
         0x5757,
         block_bytes()
             .i32(3)
             .wide(guid_b)
             .wide(u"K1")
             .wide(u"T\u00FCr")
             .wide(u"Long")
             .wide(u"Spec")
             .wide(u"Doors")
             .wide(guid_a)
             .wide(u"K2")
             .wide(u"First")
             .wide(u"")
             .wide(u"")
             .wide(u"")
             .wide(guid_a)
             .wide(u"K3")
             .wide(u"Second")
             .wide(u"")
             .wide(u"")
             .wide(u"")
             .i32(1)
             .narrow("K1 - T\xFCr")
             .i32(0)
             .bytes,
         {{guid_a, u"K2", u"First", u"", u"", u""}, {guid_b, u"K1", u"T\u00FCr", u"Long", u"Spec", u"Doors"}},
         1,
         {"K1 - T\xFCr"}},
    };
    for (const golden& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Empties the alert log too, so the check for no alerts at the end of the pass speaks for
        // this case alone.
        SetUp();
        // A new context for each case, because the counter, the recent entries and the loaded
        // state would otherwise carry over from the case before.
        notes_context fresh;
        fresh.recent_notes() = {"earlier"};
        store(c.version, c.sign, c.bytes);
        EXPECT_TRUE(fresh.load_from_module_data());
        EXPECT_TRUE(fresh.is_loaded());
        EXPECT_EQ(notes_of(fresh.get_notes(0).get()), c.notes);
        EXPECT_EQ(fresh.get_counter(), c.counter);
        EXPECT_EQ(fresh.recent_notes(), c.recent);
        EXPECT_TRUE(vqhost::dg_alert_log().empty());
    }
}

TEST_F(notes_block_test, texts_are_trimmed_the_key_loses_its_inner_spaces_and_an_empty_key_is_skipped)
{
    // Four notes of six texts each, in the order GUID, key, short, long, specification reference,
    // category. The second has a key of two spaces, which trims to nothing: the note is dropped,
    // but its six texts must still be consumed or the third note would start at the wrong place.
    store(12, 0x5757,
          block_bytes()
              .i32(4)
              .wide(u" guid as read ")
              .wide(u"  K 12 B\t")
              .wide(u"\t x  y \r")
              .wide(u"\nlong\n")
              .wide(u" s ")
              .wide(u"\tCat ")
              .wide(u"")
              .wide(u"  ")
              .wide(u"no key")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u"A\t1")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u" A 1 ")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .wide(u"")
              .i32(0)
              .i32(0)
              .bytes);
    EXPECT_TRUE(holder.load_from_module_data());
    // Notes without a GUID come first, and a tab sorts before the digit 1, so "A\t1" precedes
    // "A1". "  K 12 B\t" becomes "K12B", whereas "x  y" keeps its inner spaces. The GUID and the
    // long description are left untrimmed.
    const std::vector<note_texts> expected = {
        {u"", u"A\t1", u"", u"", u"", u""}, // an inner tab stays
        {u"", u"A1", u"", u"", u"", u""},
        {u" guid as read ", u"K12B", u"x  y", u"\nlong\n", u"s", u"Cat"},
    };
    EXPECT_EQ(held(), expected);
}

TEST_F(notes_block_test, a_trailing_value_above_0_empties_the_favourites_in_a_fresh_load_only)
{
    // One note, a recent count of 0 and then a trailing value of 1.
    const std::string block = block_bytes()
                                  .i32(1)
                                  .wide(u"")
                                  .wide(u"K1")
                                  .wide(u"")
                                  .wide(u"")
                                  .wide(u"")
                                  .wide(u"")
                                  .i32(0)
                                  .i32(1)
                                  .bytes;
    holder.favourites().push_back(label_settings{});
    store(12, 0x5757, block);
    ASSERT_TRUE(holder.load_from_module_data());
    EXPECT_TRUE(holder.favourites().empty());

    // The same bytes by the merging way: the trailing 1 is read but the favourite stays.
    notes_context merging;
    merging.favourites().push_back(label_settings{});
    // read_notes_block() takes a host record, so the handle is allocated at the block's exact size
    // and filled through one dereference. It remains the test's to free, which happens after the
    // last check.
    host_module_data record{12, 0x5757, 0, BMAllocateHandle(static_cast<std::int64_t>(block.size()), 0, 0)};
    BNCopyMemory(*record.data_handle, block.data(), static_cast<std::int64_t>(block.size()));
    notes_list new_conflicts(0), existing_conflicts(0);
    EXPECT_TRUE(merging.read_notes_block(&record, new_conflicts, existing_conflicts, false));
    EXPECT_EQ(merging.favourites().size(), 1u);
    BMKillHandle(&record.data_handle);
}

// ---- the writer and the save in an older file format

TEST_F(notes_block_test, the_version_12_writer_writes_the_held_notes_recent_entries_and_a_0)
{
    // Here guid_a/K2 precedes guid_b/K1, by GUID as by order of adding. The block is expected the
    // other way round, so a writer that kept this order would fail.
    notes_list list(0);
    list.add(make_note(guid_a, u"K2", u"Walls"));
    list.add(make_note(guid_b, u"K1", u"Doors"));
    holder.replace_notes(&list); // held sorted by category, then key: Doors/K1 first
    holder.recent_notes() = {"K1 - Short K1", "K2 - Short K2"};

    // Starts zeroed: the version, the sign and the handle checked below all come from the writer.
    // The handle it allocates is freed by the test.
    host_module_data record{};
    holder.write_notes_block(&record);
    EXPECT_EQ(record.data_version, 12);
    EXPECT_EQ(record.platform, 0x5757);
    ASSERT_NE(record.data_handle, nullptr);
    // Taken by size and not as a C string, since the block is full of zero bytes. The copy is also
    // what gets stored for reading back.
    const std::string written(*record.data_handle,
                              static_cast<std::size_t>(BMGetHandleSize(record.data_handle)));
    // The count, six UTF-16 texts for each note, the count of recent entries, the entries as
    // narrow texts and the trailing value. That value is 0, so loading the block again leaves the
    // reader's favourites alone.
    const std::string expected = block_bytes()
                                     .i32(2)
                                     .wide(guid_b)
                                     .wide(u"K1")
                                     .wide(u"Short K1")
                                     .wide(u"Long K1")
                                     .wide(u"Spec K1")
                                     .wide(u"Doors")
                                     .wide(guid_a)
                                     .wide(u"K2")
                                     .wide(u"Short K2")
                                     .wide(u"Long K2")
                                     .wide(u"Spec K2")
                                     .wide(u"Walls")
                                     .i32(2)
                                     .narrow("K1 - Short K1")
                                     .narrow("K2 - Short K2")
                                     .i32(0)
                                     .bytes;
    EXPECT_EQ(written, expected);

    // What was written reads back whole.
    store(12, 0x5757, written);
    notes_context reader;
    ASSERT_TRUE(reader.load_from_module_data());
    // Both sides are fetched with the same sort flag, so only the contents can differ.
    EXPECT_EQ(notes_of(reader.get_notes(1).get()), held(1));
    EXPECT_EQ(reader.recent_notes(), holder.recent_notes());
    BMKillHandle(&record.data_handle);
}

// A recent entry alone does not make a block: without notes there are no bytes at all, not even a
// count of 0. Such an empty block loads with success and changes nothing, as a later test shows.
TEST_F(notes_block_test, without_notes_the_block_is_empty_and_without_a_record_it_is_stored_in_the_project)
{
    holder.recent_notes() = {"K1 - Door"};
    holder.write_notes_block(nullptr);
    const vqhost::module_data_entry* stored = vqhost::model().get_module_data(block_name);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->version, 12);
    EXPECT_EQ(stored->platform, 0x5757);
    EXPECT_EQ(stored->bytes, "");
}

TEST_F(notes_block_test, only_the_older_file_format_39_gets_the_notes_block)
{
    notes_list list(0);
    list.add(make_note(guid_a, u"K1", u"Doors"));
    holder.replace_notes(&list);
    // Gives a pointer into the table, or null when the name is missing. It is looked up again
    // after each write, because a write may replace or add entries.
    auto entry_of = [](host_module_data_table& table, const GS::UniString& name) -> host_module_data*
    {
        for (host_module_data_table::entry& e : table.entries)
            if (e.name == name)
                return &e.record;
        return nullptr;
    };

    vqhost::model().set_module_data(GS::UniString(u"Favorites Data"), {1, 0x5757, "fav"});
    vqhost::model().set_module_data(block_name, {7, 0x5757, "old"});
    host_module_data_table table;
    vqhost::model().fill_module_data_table(table);
    // Format 38 has to leave the table as it was filled, so the old entry of version 7 is still
    // there.
    holder.write_for_old_format(38, &table);
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(entry_of(table, block_name)->data_version, 7);

    holder.write_for_old_format(39, &table);
    ASSERT_EQ(table.entries.size(), 2u) << "the entry of the empty name is replaced";
    const host_module_data* notes = entry_of(table, block_name);
    EXPECT_EQ(notes->data_version, 12);
    EXPECT_EQ(notes->platform, 0x5757);
    // The size comes to 154 bytes: 4 for the count, 74 for the GUID (36 units and a terminator,
    // two bytes each), 6 + 18 + 16 + 16 + 12 for the other five texts, and 4 each for the recent
    // count and the trailing value.
    EXPECT_EQ(BMGetHandleSize(notes->data_handle), static_cast<std::int64_t>(block_bytes()
                                                                                 .i32(1)
                                                                                 .wide(guid_a)
                                                                                 .wide(u"K1")
                                                                                 .wide(u"Short K1")
                                                                                 .wide(u"Long K1")
                                                                                 .wide(u"Spec K1")
                                                                                 .wide(u"Doors")
                                                                                 .i32(0)
                                                                                 .i32(0)
                                                                                 .bytes.size()));
    // An entry under another name passes through unchanged.
    EXPECT_EQ(entry_of(table, GS::UniString(u"Favorites Data"))->data_version, 1);

    host_module_data_table without_notes;
    holder.write_for_old_format(39, &without_notes);
    ASSERT_EQ(without_notes.entries.size(), 1u) << "a missing entry is added";
    EXPECT_TRUE(without_notes.entries[0].name.IsEmpty());
}

TEST_F(notes_block_test, the_older_format_never_gets_an_empty_block_over_unread_notes_nor_one_too_large)
{
    // Gives "none" when there is no entry or its handle is null, which keeps a missing block apart
    // from an empty one, whose result is an empty string.
    auto entry_bytes = [](host_module_data_table& table) -> std::string
    {
        for (host_module_data_table::entry& e : table.entries)
            if (e.name.IsEmpty() && e.record.data_handle != nullptr)
                return std::string(*e.record.data_handle,
                                   static_cast<std::size_t>(BMGetHandleSize(e.record.data_handle)));
        return "none";
    };
    // A block the reader refuses for its size: the notes are not read, and its bytes stay in the
    // file saved in the older format.
    const std::string large =
        block_bytes().i32(1).old_note("K1", "One", "A").bytes + std::string(20000000, '\0');
    // 31 bytes of count and note plus the zeros make 20000031, over the limit whatever the
    // contents are.
    store(12, 0x5757, large);
    EXPECT_FALSE(holder.load_from_module_data());
    // The steps below depend on this state: the holder has no notes of its own although the
    // project does have a block.
    ASSERT_TRUE(holder.notes_unreadable());
    {
        host_module_data_table table;
        vqhost::model().fill_module_data_table(table);
        holder.write_for_old_format(39, &table);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print two strings of 20 million
        // bytes on a failure.
        EXPECT_TRUE(entry_bytes(table) == large) << "not replaced by an empty block";
    }
    {
        // With no entry in the table there are no bytes to keep, and none may be added on behalf
        // of the unread notes.
        host_module_data_table none;
        holder.write_for_old_format(39, &none);
        EXPECT_TRUE(none.entries.empty());
    }
    // Once the user has changed the notes, they are written.
    notes_list list(0);
    list.add(make_note(guid_a, u"K1", u"Doors"));
    // Replacing the notes clears the unreadable state, and from then on the holder's own notes
    // count for the save.
    holder.replace_notes(&list);
    EXPECT_FALSE(holder.notes_unreadable());
    {
        host_module_data_table table;
        vqhost::model().fill_module_data_table(table);
        holder.write_for_old_format(39, &table);
        // The block of this one note takes 154 bytes, so a result under 200 means the large one
        // has been replaced.
        EXPECT_LT(entry_bytes(table).size(), 200u);
    }

    // Notes whose block would be over the reader's limit: the user is told and nothing is written.
    vqhost::dg_reset();
    // The keys run from KA to KU, so that no two of the 21 notes are alike.
    notes_list many(0);
    for (int i = 0; i < 21; ++i)
        many.add(make_note(u"", u"K" + std::u16string(1, static_cast<char16_t>(u'A' + i)), u"Doors"));
    // get_next() goes on from the cursor, which has to stand at the start for the loop to meet all
    // 21 notes.
    many.reset_cursor();
    notes_list huge(0);
    note_record n;
    while (many.get_next(n))
    {
        // 500000 units take 1000000 bytes, so the 21 notes exceed 21000000 bytes and pass the
        // limit of 20000000.
        n.long_description = std::u16string(500000, u'x'); // a million bytes a note
        huge.add(n);
    }
    holder.replace_notes(&huge);
    // Not a valid block, only a recognisable mark: finding it again proves that the entry was not
    // touched.
    vqhost::model().set_module_data(block_name, {12, 0x5757, "before"});
    host_module_data_table table;
    vqhost::model().fill_module_data_table(table);
    holder.write_for_old_format(39, &table);
    EXPECT_EQ(entry_bytes(table), "before");
    // Stops the test if there is no alert, since the checks that follow index the first one.
    ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
    EXPECT_EQ(vqhost::dg_alert_log()[0].kind, -1);
    EXPECT_EQ(vqhost::dg_alert_log()[0].title, "Project Notes Not Saved in the Older Format");
    EXPECT_NE(vqhost::dg_alert_log()[0].large_text.find("more than the 20000000 bytes"), std::string::npos);
    host_module_data_table without;
    holder.write_for_old_format(39, &without);
    EXPECT_TRUE(without.entries.empty()) << "no block is added either";
}

// ---- merging a block into the held notes

TEST_F(notes_block_test, a_merged_block_adds_new_keys_drops_matches_and_reports_clashes)
{
    // Each incoming note meets a different fate. K1 equals the held note except for its GUID and
    // is dropped; K2 has the same key and category but another short text and is a clash; K3 is
    // unknown and is added.
    notes_list list(0);
    list.add(make_note(u"", u"K1", u"Doors"));
    list.add(make_note(u"", u"K2", u"Doors"));
    holder.replace_notes(&list);

    const std::string block = block_bytes()
                                  .i32(3)
                                  .wide(guid_a) // matches the held K1: a missing GUID matches any
                                  .wide(u"K1")
                                  .wide(u"Short K1")
                                  .wide(u"Long K1")
                                  .wide(u"Spec K1")
                                  .wide(u"Doors")
                                  .wide(u"")
                                  .wide(u"K2")
                                  .wide(u"Changed")
                                  .wide(u"Long K2")
                                  .wide(u"Spec K2")
                                  .wide(u"Doors")
                                  .wide(u"")
                                  .wide(u"K3")
                                  .wide(u"Short K3")
                                  .wide(u"Long K3")
                                  .wide(u"Spec K3")
                                  .wide(u"Doors")
                                  .i32(0)
                                  .i32(0)
                                  .bytes;
    // Read twice, first into the holder and later into an empty context, so the reading must leave
    // the handle and its bytes intact.
    host_module_data record{12, 0x5757, 0, BMAllocateHandle(static_cast<std::int64_t>(block.size()), 0, 0)};
    BNCopyMemory(*record.data_handle, block.data(), static_cast<std::int64_t>(block.size()));
    notes_list new_conflicts(0), existing_conflicts(0);
    ASSERT_TRUE(holder.read_notes_block(&record, new_conflicts, existing_conflicts, false));

    std::vector<std::u16string> keys, short_texts;
    for (const note_texts& n : held(1))
    {
        // The texts are indexed as in note_texts: 1 is the key and 2 the short description.
        keys.push_back(n[1]);
        short_texts.push_back(n[2]);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"K1", u"K2", u"K3"}));
    EXPECT_EQ(short_texts, (std::vector<std::u16string>{u"Short K1", u"Short K2", u"Short K3"}));
    // A clash is reported from both sides: the incoming K2 lands here and the held K2 in the other
    // list. The held list keeps its own version, which is why "Short K2" is expected above.
    EXPECT_EQ(notes_of(&new_conflicts),
              (std::vector<note_texts>{{u"", u"K2", u"Changed", u"Long K2", u"Spec K2", u"Doors"}}));
    EXPECT_EQ(notes_of(&existing_conflicts),
              (std::vector<note_texts>{texts_of(make_note(u"", u"K2", u"Doors"))}));

    // A holder without notes gets a list of its own.
    notes_context empty;
    notes_list none_new(0), none_existing(0);
    ASSERT_TRUE(empty.read_notes_block(&record, none_new, none_existing, true));
    // With nothing held there is nothing to match or clash with, so K1 and K2 come in along with
    // K3.
    EXPECT_EQ(notes_of(empty.get_notes(0).get()).size(), 3u);
    BMKillHandle(&record.data_handle);
}

// ---- blocks that cannot be read

TEST_F(notes_block_test, damaged_blocks_load_nothing_keep_the_held_notes_and_say_so)
{
    struct damaged
    {
        const char* what;
        std::int32_t version;
        GSPlatformSign sign;
        std::string bytes;
    };
    // Each block breaks off or promises too much at a different place. In the unterminated text
    // the s suffix keeps the zero byte of "K\0", which makes one whole UTF-16 unit with no
    // terminator behind it. The second note cut short has only its GUID, and the complete first
    // note must not be taken over either. The foreign block has two of the four bytes of its
    // counter.
    const damaged cases[] = {
        {"a note count of 2^31 - 1", 12, 0x5757, block_bytes().i32(0x7FFFFFFF).wide(u"a").wide(u"b").bytes},
        {"a note count of 1 and nothing else", 12, 0x5757, block_bytes().i32(1).bytes},
        {"a text without its terminator", 12, 0x5757, block_bytes().i32(1).wide(u"g").raw("K\0"s).bytes},
        {"the second note cut short", 11, 0x5757,
         block_bytes().i32(2).narrow("g").old_note("K1", "One", "A").narrow("h").bytes},
        {"a recent count beyond the data", 12, 0x5757, block_bytes().i32(0).i32(1000000).narrow("x").bytes},
        {"the trailing value missing", 10, 0x5757,
         block_bytes().i32(1).old_note("K1", "One", "A").i32(0).bytes},
        {"the marker missing", 7, 0x5757, block_bytes().i32(0).i32(5).bytes},
        {"a foreign block cut in its counter", 9, 0x4D4D,
         block_bytes(true).i32(1).old_note("K1", "One", "A").raw("\0\0"s).bytes},
    };
    for (const damaged& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        // Comes after SetUp() and before the load, so that there is something a bad block could
        // overwrite.
        hold_something();
        store(c.version, c.sign, c.bytes);

        EXPECT_FALSE(holder.load_from_module_data());
        // A failed load still counts as loaded; the failure shows in the return value and in
        // notes_unreadable().
        EXPECT_TRUE(holder.is_loaded());
        EXPECT_TRUE(holder.notes_unreadable());
        const std::vector<note_texts> kept = held();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0][1], u"KEEP");
        EXPECT_EQ(holder.recent_notes(), std::vector<std::string>{"earlier"});
        EXPECT_EQ(holder.favourites().size(), 1u);
        // The case with the missing marker has a complete counter of 5 before the break, yet 1 is
        // expected: values read ahead of the damage are not kept.
        EXPECT_EQ(holder.get_counter(), 1);
        EXPECT_EQ(error_alerts(), 1u);

        // Merged in, the same block merges nothing.
        host_module_data record{c.version, c.sign, 0,
                                BMAllocateHandle(static_cast<std::int64_t>(c.bytes.size()), 0, 0)};
        // The very bytes that failed to load, this time through the handle that the merge reads
        // from.
        BNCopyMemory(*record.data_handle, c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()));
        notes_list new_conflicts(0), existing_conflicts(0);
        EXPECT_FALSE(holder.read_notes_block(&record, new_conflicts, existing_conflicts, false));
        EXPECT_EQ(held().size(), 1u);
        EXPECT_TRUE(new_conflicts.empty());
        // The log is not reset in between, so this is one alert from the load and one from the
        // merge.
        EXPECT_EQ(error_alerts(), 2u);
        BMKillHandle(&record.data_handle);
        // Also clears the way for the next case, as SetUp() does not touch the holder.
        holder.drop();
        EXPECT_FALSE(holder.notes_unreadable()) << "a closed project leaves nothing behind";
    }
}

TEST_F(notes_block_test, missing_refused_empty_and_oversized_blocks_change_nothing)
{
    struct nothing
    {
        const char* what;
        bool present;
        std::int32_t version;
        std::string bytes;
        bool result;
        std::size_t alerts;
        bool unreadable; // the project holds notes that were not read
    };
    // The result and the unreadable flag are separate answers. No block gives false without the
    // flag, as there was nothing to read; version 1 gives false with the flag but no alert; an
    // empty block counts as success; the oversized one gives false, the flag and an alert. The
    // held note survives all four, even the successful load.
    const nothing cases[] = {
        {"no block", false, 12, "", false, 0, false},
        {"version 1", true, 1, block_bytes().i32(1).old_note("K1", "One", "A").bytes, false, 0, true},
        {"an empty block, as written without notes", true, 12, "", true, 0, false},
        {"a block over 20000000 bytes is not read, and the user is told", true, 12,
         block_bytes().i32(1).old_note("K1", "One", "A").bytes + std::string(20000000, '\0'), false, 1, true},
    };
    for (const nothing& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        hold_something();
        // In the row without a block nothing is stored, so its version and bytes have no effect.
        if (c.present)
            store(c.version, 0x5757, c.bytes);
        EXPECT_EQ(holder.load_from_module_data(), c.result);
        EXPECT_TRUE(holder.is_loaded());
        EXPECT_EQ(holder.notes_unreadable(), c.unreadable);
        EXPECT_EQ(held().size(), 1u);
        EXPECT_EQ(holder.recent_notes(), std::vector<std::string>{"earlier"});
        // Must stop the test on a mismatch, because the next step reads the first alert.
        ASSERT_EQ(vqhost::dg_alert_log().size(), c.alerts);
        if (c.alerts > 0)
        {
            EXPECT_NE(vqhost::dg_alert_log()[0].large_text.find("too large"), std::string::npos);
        }
        holder.drop();
    }
}
TEST_F(notes_block_test, unreadable_block_alerts_are_the_add_ons_texts_in_the_user_interface_language)
{
    // Promises 1000 notes and holds a single text of one letter.
    const std::string damaged_bytes = block_bytes().i32(1000).narrow("g").bytes;
    // One byte over the limit. The zeros alone would read as a block with no notes, so it is the
    // size and not the contents that gets it refused.
    const std::string large_bytes = std::string(20000001, '\0');
    struct case_
    {
        // The value given to language_offset: the rows with 0 expect the English texts, those with
        // 100 the German ones.
        std::uint16_t offset;
        bool merging, too_large;
        const char* text;
    };
    // Two German texts are split right after \xE4 and \xFC because a hex escape takes in every hex
    // digit that follows: the d of "digt" and the b of "bernommen" would become part of the
    // character.
    const case_ cases[] = {
        {0, false, false,
         "The notes stored in this project's module data are damaged and cannot be read. No notes were "
         "loaded "
         "from them."},
        {0, false, true,
         "The notes stored in this project's module data are too large to be read (more than 20000000 "
         "bytes). "
         "No notes were loaded from them."},
        {0, true, false,
         "The notes in the module data being merged are damaged and cannot be read. No notes were merged "
         "from "
         "them."},
        {0, true, true,
         "The notes in the module data being merged are too large to be read (more than 20000000 bytes). No "
         "notes were merged from them."},
        // The dialog manager holds ANSI texts: the umlauts are Windows-1252 bytes.
        {100, false, false,
         "Die in den Moduldaten dieses Projekts gespeicherten Anmerkungen sind besch\xE4"
         "digt und k\xF6nnen "
         "nicht gelesen werden. Es wurden keine Anmerkungen daraus geladen."},
        {100, true, true,
         "Die Anmerkungen in den zusammenzuf\xFChrenden Moduldaten sind zu gro\xDF, um gelesen zu werden "
         "(mehr "
         "als 20000000 Bytes). Es wurden keine Anmerkungen daraus \xFC"
         "bernommen."},
    };
    // A global that SetUp() does not reset, so the test has to put it back itself.
    const std::uint16_t saved_offset = language_offset;
    for (const case_& c : cases)
    {
        SCOPED_TRACE(c.text);
        SetUp();
        language_offset = c.offset;
        // A reference, which spares a copy of the 20 million bytes for each case.
        const std::string& bytes = c.too_large ? large_bytes : damaged_bytes;
        if (c.merging)
        {
            host_module_data record{12, 0x5757, 0,
                                    BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), 0, 0)};
            BNCopyMemory(*record.data_handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
            notes_list new_conflicts(0), existing_conflicts(0);
            EXPECT_FALSE(holder.read_notes_block(&record, new_conflicts, existing_conflicts, false));
            BMKillHandle(&record.data_handle);
        }
        else
        {
            store(12, 0x5757, bytes);
            EXPECT_FALSE(holder.load_from_module_data());
        }
        // Restored before the ASSERT below, which leaves the test on a failure and would otherwise
        // pass the German setting on to later tests.
        language_offset = saved_offset;
        ASSERT_EQ(vqhost::dg_alert_log().size(), 1u);
        // Compares the whole text byte for byte, umlauts included, so a change to the wording in
        // the resources has to be repeated in the table above.
        EXPECT_EQ(vqhost::dg_alert_log()[0].large_text, c.text);
        EXPECT_EQ(vqhost::dg_alert_log()[0].kind, -1);
        // The holder serves all cases, so the state of a failed load must not reach the next one.
        holder.drop();
    }
}
} // namespace
