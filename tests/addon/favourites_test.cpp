// Favourites and recently used notes: their stored blocks byte for byte, loading (damaged blocks
// give nothing), the operations by name, the recent list's limit and the merge of "Favorites Data".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "addon/notes/notes_context.h"
#include "framework/core/host_binding.h"
#include "host/project.h"
#include "notes_block_bytes.h"

namespace
{
const GS::UniString favourites_name(u"Favorites Data");
const GS::UniString recent_name(u"Recent Data");

// Neighbouring fields of the same width hold different values, and paired flags differ (horiz
// true, ref_on_new_line false), so two fields stored in the wrong order change the bytes. The
// favourite is marked deleted, which lets the tests see that such entries are stored as well.
label_settings door_favourite()
{
    label_settings f;
    f.name = "Door";
    f.guid_text = "0a1b2c3d-0000-4000-8000-00000000000a";
    // Four different bytes make a swapped byte order visible: read the other way round they give
    // 0x04030201.
    f.time_stamp = 0x01020304;
    f.deleted = true;
    f.view_type = "Single Key";
    f.horiz = true;
    f.ref_on_new_line = false;
    f.label_width = 1.5;
    f.cell_pad = 0.25;
    f.tab_width = 2;
    f.mask_pen = 19;
    f.frame_pen = 3;
    f.box_shape = 4;
    f.text_a = 7;
    f.text_b = true;
    f.font_name = "Arial";
    // Negative on purpose: the same 16 bits read without a sign would give 65534.
    f.text_c = -2;
    f.text_d = 0.5;
    f.text_e = 11;
    f.text_f = 12;
    f.text_g = true;
    f.text_h = false;
    // Above 127, so a detour through a signed byte would show: 171 would become -85.
    f.text_i = 0xAB;
    f.text_j = 13;
    f.text_k = 14;
    f.text_l = 3.25;
    f.show = {1, 2, 4, 8, 15};
    return f;
}

// The stored form of door_favourite(), written out field by field.
block_bytes& door_bytes(block_bytes& b)
{
    // Appends to the caller's builder and returns it, so the favourite can follow a count or stand
    // alone. The count is left to the caller. The stored order is part of the format: the deleted
    // flag stands between the guid and the time stamp, and the numbers have fixed widths whatever
    // the fields' own types are.
    return b.narrow("Door")
        .narrow("0a1b2c3d-0000-4000-8000-00000000000a")
        .u8(1)
        .i32(0x01020304)
        .narrow("Single Key")
        .u8(1)
        .u8(0)
        .f64(1.5)
        .f64(0.25)
        .f64(2)
        .i16(19)
        .i16(3)
        .i16(4)
        .i16(7)
        .u8(1)
        .narrow("Arial")
        .i16(-2)
        .f64(0.5)
        .i16(11)
        .i16(12)
        .u8(1)
        .u8(0)
        .u8(0xAB)
        .i16(13)
        .i16(14)
        .f64(3.25)
        .i16(1)
        .i16(2)
        .i16(4)
        .i16(8)
        .i16(15);
}

// The host model and the dialog state are global, so they are reset on both sides of each test; a
// block stored by one test would otherwise be loaded by the next.
class favourites_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
        // The add-on reaches the host through this table, so it has to be bound before a test
        // stores or loads anything.
        Archi_frame::bind_host(vqhost_function_table());
    }
    void TearDown() override
    {
        vqhost::model().reset();
        vqhost::dg_reset();
    }

    static std::string stored(const GS::UniString& name)
    {
        const vqhost::module_data_entry* entry = vqhost::model().get_module_data(name);
        return entry != nullptr ? entry->bytes : std::string("<none>");
    }
    // Builds a record outside the host's store, with a newly allocated handle holding a copy of
    // the bytes. The caller owns the handle and has to kill it.
    static host_module_data record_of(std::int32_t version, const std::string& bytes)
    {
        host_module_data r{version, 0x5757, 0,
                           BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), 0, 0)};
        BNCopyMemory(*r.data_handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return r;
    }
    // A block that cannot be read is recorded as a failure here, but the test goes on with
    // whatever the list holds; callers check the size before they index.
    static std::vector<label_settings> favourites_in(const host_module_data& r)
    {
        std::vector<label_settings> list;
        EXPECT_TRUE(notes_context::read_favourites_block(&r, list));
        return list;
    }

    // The test framework builds a new fixture object for each test, so the lists start afresh and
    // no project is open until a test says so.
    notes_context holder;
};

TEST_F(favourites_test, the_favourites_block_holds_every_favourite_field_by_field_deleted_ones_included)
{
    label_settings second;
    second.name = "Wall";
    holder.favourites() = {door_favourite(), second};
    ASSERT_TRUE(holder.save_favourites());

    const vqhost::module_data_entry* entry = vqhost::model().get_module_data(favourites_name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->version, 1);
    EXPECT_EQ(entry->platform, 0x5757);
    block_bytes expected;
    // The block begins with a 32-bit count; the favourites follow without anything between them.
    expected.i32(2);
    door_bytes(expected);
    expected.narrow("Wall").narrow("").u8(0).i32(0).narrow("").u8(0).u8(0).f64(0).f64(0).f64(0);
    expected.i16(0).i16(0).i16(0).i16(0).u8(0).narrow("").i16(0).f64(0).i16(0).i16(0);
    expected.u8(0).u8(0).u8(0).i16(0).i16(0).f64(0).i16(0).i16(0).i16(0).i16(0).i16(0);
    EXPECT_EQ(entry->bytes, expected.bytes);
    block_bytes door_only;
    // Takes away the door, the 4 bytes of the count and the 4 letters of "Wall", which leaves one
    // favourite with four empty texts. Its numbers and flags alone take 79 bytes: seven single
    // bytes, one 32-bit number, fourteen 16-bit numbers and five doubles. A field added to the
    // format must change smallest_stored_size too.
    EXPECT_EQ(static_cast<std::int32_t>(expected.bytes.size() - door_bytes(door_only).bytes.size() - 4 - 4),
              label_settings::smallest_stored_size)
        << "a favourite with empty texts (but the name Wall) is the smallest stored one";

    // Emptied first, so that the favourites found afterwards can only have come from the stored
    // block.
    holder.favourites().clear();
    ASSERT_TRUE(holder.load_favourites());
    ASSERT_EQ(holder.favourites().size(), 2u);
    EXPECT_EQ(holder.favourites()[0], door_favourite());
    EXPECT_EQ(holder.favourites()[1], second);
}

TEST_F(favourites_test, a_block_in_the_other_byte_order_is_read_with_its_sign)
{
    label_settings f;
    f.name = "N";
    f.time_stamp = 0x11223344;
    f.mask_pen = 0x0102;
    // The builder is asked for the other byte order, and the block is stored below with platform
    // 0x4D4D instead of the 0x5757 that saving writes. Both words consist of two equal bytes, so
    // they read the same in either order. Unswapped, mask_pen 0x0102 (258) would come out as
    // 0x0201 (513).
    block_bytes b(true);
    b.i32(1).narrow("N").narrow("").u8(0).i32(0x11223344).narrow("").u8(0).u8(0).f64(0).f64(0).f64(0);
    b.i16(0x0102).i16(0).i16(0).i16(0).u8(0).narrow("").i16(0).f64(0).i16(0).i16(0);
    b.u8(0).u8(0).u8(0).i16(0).i16(0).f64(0).i16(0).i16(0).i16(0).i16(0).i16(0);
    vqhost::model().set_module_data(favourites_name, {1, 0x4D4D, b.bytes});
    ASSERT_TRUE(holder.load_favourites());
    ASSERT_EQ(holder.favourites().size(), 1u);
    EXPECT_EQ(holder.favourites()[0], f);
}

TEST_F(favourites_test, a_damaged_or_missing_block_loads_nothing_and_answers_false)
{
    block_bytes one;
    one.i32(1);
    door_bytes(one);
    // The damaged blocks are cut from this good one; substr(4) skips its count, so that another
    // count can be put in front.
    const std::string whole = one.bytes;
    struct damage
    {
        const char* what;
        std::int32_t version;
        std::string bytes;
    };
    // A loader must not trust the count: a million favourites would need at least 79 million
    // bytes, yet only one follows. The cut-off case has a complete first favourite, which must not
    // be given either. The two-byte count needs its explicit length because the text contains a
    // zero byte. The version 0 case has faultless bytes, so only the version can refuse it.
    const std::vector<damage> cases = {
        {"a count larger than the bytes could hold", 1,
         block_bytes().i32(1000000).raw(whole.substr(4)).bytes},
        {"a negative count", 1, block_bytes().i32(-1).bytes},
        {"the second favourite cut off", 1,
         block_bytes().i32(2).raw(whole.substr(4)).raw(whole.substr(4, 90)).bytes},
        {"the last show row cut in half", 1, whole.substr(0, whole.size() - 1)},
        {"a text without its end", 1, block_bytes().i32(1).raw(std::string(100, 'x')).bytes},
        {"a count that is not whole", 1, std::string("\x01\x00", 2)},
        {"version 0", 0, whole},
    };
    for (const damage& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One favourite is left in the list so that a failed load is seen to empty it, not merely
        // to add nothing.
        holder.favourites() = {label_settings{}};
        vqhost::model().set_module_data(favourites_name, {c.version, 0x5757, c.bytes});
        EXPECT_FALSE(holder.load_favourites());
        EXPECT_TRUE(holder.favourites().empty());
    }

    vqhost::model().clear_module_data();
    holder.favourites() = {label_settings{}};
    EXPECT_FALSE(holder.load_favourites()) << "no block";
    EXPECT_TRUE(holder.favourites().empty());

    // The undamaged block does load, which shows that the cases above failed through their damage
    // and not through the bytes they were cut from.
    vqhost::model().set_module_data(favourites_name, {1, 0x5757, whole});
    EXPECT_TRUE(holder.load_favourites());
    EXPECT_EQ(holder.favourites().size(), 1u);
}

TEST_F(favourites_test, favourites_load_on_first_asking_in_an_open_project_without_notes)
{
    block_bytes one;
    one.i32(1);
    door_bytes(one);
    vqhost::model().set_module_data(favourites_name, {1, 0x5757, one.bytes});
    // Starts with one entry to show that the answer replaces the caller's list, even when there is
    // nothing to give.
    std::vector<label_settings> out{label_settings{}};
    holder.get_favourites(out);
    EXPECT_TRUE(out.empty()) << "no project open";

    // Opening the project is the only change between the two calls. The test never calls
    // load_favourites itself, so get_favourites must have read the block.
    holder.set_project_open(true);
    holder.get_favourites(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "Door");
}

TEST_F(favourites_test, operations_by_name_change_the_last_favourite_of_that_name_and_store_the_list)
{
    label_settings first = door_favourite(), second = door_favourite();
    // door_favourite() is marked deleted; both copies have to be live for the operations below.
    first.deleted = second.deleted = false;
    second.guid_text = "second";
    holder.favourites() = {first, second};

    holder.rename_favourite("Door", "Front door");
    EXPECT_EQ(holder.favourites()[0].name, "Door");
    EXPECT_EQ(holder.favourites()[1].name, "Front door");

    // After the renaming only the first entry is still called "Door", so this deletion reaches
    // index 0.
    holder.delete_favourite("Door");
    EXPECT_TRUE(holder.favourites()[0].deleted);
    EXPECT_EQ(holder.favourites().size(), 2u) << "a deleted favourite stays";
    // Nothing was saved explicitly, so what is loaded here was stored by the rename and the
    // deletion themselves.
    ASSERT_TRUE(holder.load_favourites());
    ASSERT_EQ(holder.favourites().size(), 2u);
    EXPECT_TRUE(holder.favourites()[0].deleted) << "and is stored with its flag";
    EXPECT_EQ(holder.favourites()[1].name, "Front door");

    // With the block removed, one found afterwards must have been written by the deletion that
    // matched nothing.
    vqhost::model().clear_module_data();
    holder.delete_favourite("Nobody");
    EXPECT_NE(stored(favourites_name), "<none>") << "stored also when no favourite had the name";
}

TEST_F(favourites_test, a_failed_store_answers_false_and_keeps_the_lists)
{
    holder.favourites() = {door_favourite()};
    // From here on the host refuses to store module data; the lists in memory must not depend on
    // its answer.
    vqhost::model().module_data_store_answer = HOST_ERR_REFUSED;
    EXPECT_FALSE(holder.save_favourites());
    EXPECT_FALSE(holder.save_recent());
    EXPECT_FALSE(holder.add_recent("K1 - Door"));
    EXPECT_EQ(holder.favourites().size(), 1u);
    // The new entry stays in memory although it could not be stored.
    EXPECT_EQ(holder.recent_notes(), std::vector<std::string>{"K1 - Door"});
    EXPECT_TRUE(vqhost::model().list_module_data().empty());
}

// New entries are appended, so the stored order is the order of addition.
TEST_F(favourites_test, the_recent_block_lists_the_entries_oldest_first)
{
    holder.add_recent("K1 - Door");
    holder.add_recent("W2 - Window");
    const vqhost::module_data_entry* entry = vqhost::model().get_module_data(recent_name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->version, 1);
    EXPECT_EQ(entry->platform, 0x5757);
    EXPECT_EQ(entry->bytes, block_bytes().i32(2).narrow("K1 - Door").narrow("W2 - Window").bytes);
}

TEST_F(favourites_test, the_recent_list_keeps_the_last_fifty_entries)
{
    // The answer of add_recent does not tell whether the store worked: these fifty additions
    // answer false, as the refused one in the test above does. True comes back below when an older
    // entry is dropped or moved.
    for (int i = 1; i <= 50; ++i)
        EXPECT_FALSE(holder.add_recent("K" + std::to_string(i)));
    EXPECT_TRUE(holder.add_recent("K51")) << "the oldest goes";
    ASSERT_EQ(holder.recent_notes().size(), 50u);
    EXPECT_EQ(holder.recent_notes().front(), "K2");
    EXPECT_EQ(holder.recent_notes().back(), "K51");

    // The list runs from K2 to K51, so K10 stands at index 8. Taking it out moves K11 there, and
    // K10 is appended again; the size stays 50.
    EXPECT_TRUE(holder.add_recent("K10")) << "moved to the end";
    EXPECT_EQ(holder.recent_notes().size(), 50u);
    EXPECT_EQ(holder.recent_notes().back(), "K10");
    EXPECT_EQ(holder.recent_notes()[8], "K11");

    // A notes block may have filled the list beyond the limit: one addition brings it back.
    holder.recent_notes().assign(60, "old");
    // Each entry gets a name of its own, so the first one left tells how many were dropped.
    for (int i = 0; i < 60; ++i)
        holder.recent_notes()[static_cast<std::size_t>(i)] = "old" + std::to_string(i);
    // 61 entries with the new one, 11 over the limit: old0 to old10 go and old11 becomes the
    // first.
    EXPECT_TRUE(holder.add_recent("new"));
    EXPECT_EQ(holder.recent_notes().size(), 50u);
    EXPECT_EQ(holder.recent_notes().front(), "old11");
    EXPECT_EQ(holder.recent_notes().back(), "new");
    EXPECT_EQ(stored(recent_name).substr(0, 4), block_bytes().i32(50).bytes) << "the stored list is cut too";
}

TEST_F(favourites_test, merging_takes_the_newer_favourite_of_each_guid_and_adds_the_others)
{
    label_settings a, b, c;
    a.name = "A own";
    a.guid_text = "guid-a";
    a.time_stamp = 100;
    b.name = "B own";
    b.guid_text = "guid-b";
    b.time_stamp = 100;
    c.name = "C theirs";
    c.guid_text = "guid-c";
    // The copies keep guid and time stamp, so a_theirs ties with a at 100, while b_theirs is made
    // one newer below.
    label_settings a_theirs = a, b_theirs = b;
    a_theirs.name = "A theirs, same time";
    b_theirs.name = "B theirs, newer";
    b_theirs.time_stamp = 101;

    host_module_data own{}, incoming{};
    // Each call gives its record a handle that the test has to kill at the end.
    notes_context::write_favourites_block(&own, {a, b});
    notes_context::write_favourites_block(&incoming, {b_theirs, c, a_theirs});
    // Filled with odd values to show that the merge sets version and platform itself.
    host_module_data destination{9, 9, 0, nullptr};
    // The incoming order is b, c, a, but the result keeps the own order and appends what is new.
    // At equal times (100 and 100) the own favourite stays; 101 against 100 lets the incoming one
    // win.
    holder.merge_module_data(1, favourites_name, &own, &incoming, &destination);
    EXPECT_EQ(destination.data_version, 1);
    EXPECT_EQ(destination.platform, 0x5757);
    std::vector<label_settings> merged = favourites_in(destination);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].name, "A own");
    EXPECT_EQ(merged[1].name, "B theirs, newer");
    EXPECT_EQ(merged[2].name, "C theirs");
    // Each merge hands out a new handle, so the old one is killed before the record is used again.
    BMKillHandle(&destination.data_handle);

    // Without an own block the incoming favourites are taken.
    destination = host_module_data{};
    holder.merge_module_data(1, favourites_name, nullptr, &incoming, &destination);
    EXPECT_EQ(favourites_in(destination).size(), 3u);
    BMKillHandle(&destination.data_handle);

    // A damaged side leaves the project's own block as it is.
    host_module_data damaged = record_of(1, block_bytes().i32(5).raw("xx").bytes);
    // The damaged record promises five favourites and has two bytes after the count. In both runs
    // the expected result is a byte copy of the own side, even when that is the damaged one.
    for (bool incoming_damaged : {true, false})
    {
        SCOPED_TRACE(incoming_damaged ? "incoming damaged" : "own damaged");
        const host_module_data& mine = incoming_damaged ? own : damaged;
        const host_module_data& theirs = incoming_damaged ? damaged : incoming;
        destination = host_module_data{};
        holder.merge_module_data(1, favourites_name, &mine, &theirs, &destination);
        ASSERT_NE(destination.data_handle, nullptr);
        // The destination must have a handle of its own: it is killed in each round, while the
        // source handles are needed until after the loop.
        EXPECT_EQ(BMGetHandleSize(destination.data_handle), BMGetHandleSize(mine.data_handle));
        EXPECT_EQ(
            std::string(*destination.data_handle,
                        static_cast<std::size_t>(BMGetHandleSize(mine.data_handle))),
            std::string(*mine.data_handle, static_cast<std::size_t>(BMGetHandleSize(mine.data_handle))));
        BMKillHandle(&destination.data_handle);
    }
    BMKillHandle(&own.data_handle);
    BMKillHandle(&incoming.data_handle);
    BMKillHandle(&damaged.data_handle);
}
} // namespace
