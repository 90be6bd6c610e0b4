/*
 * Checks how library parts are sorted into doors, windows, lamps, zone stamps and plain objects by
 * the base parts they descend from, and how gable records travel through a host memo. The
 * classification looks up the base parts by name and keeps their identifiers in shared state, so
 * the fixture clears that state around each test. The gable test needs no library parts and writes
 * and reads the memo handle directly.
 */
#include <gtest/gtest.h>

#include "framework/library/archi_gable_memo.h"
#include "framework/library/lib_part_creators.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::library_part;

namespace
{
// Builds an identifier of two braced halves joined by a hyphen, with n as eight hex digits in the
// first, so id_of(10) starts with {0000000A. Each half has 38 characters; with the hyphen and the
// terminator that makes 78, which fits the buffer of 80.
std::string id_of(int n)
{
    char text[80];
    std::snprintf(text, sizeof text,
                  "{%08X-1111-2222-3333-444444444444}-{00000000-0000-0000-0000-000000000009}", n);
    return text;
}

class classify_test : public library_test
{
  protected:
    void SetUp() override
    {
        library_test::SetUp();
        // Identifiers kept from an earlier test would belong to parts that the reset model no
        // longer has.
        lib_part_subtype_ids() = {};
    }
    void TearDown() override
    {
        lib_part_subtype_ids() = {};
        library_test::TearDown();
    }
    host_libpart record_of(std::int32_t index)
    {
        host_libpart record{};
        // The host finds the part by its index and fills in the rest of the record.
        record.index = index;
        EXPECT_EQ(vqhost_function_table()->host_libpart_get(&record), NoError);
        return record;
    }
    std::int32_t add(const std::u16string& name, int id, int parent)
    {
        library_part p;
        p.name = name;
        p.own_id = id_of(id);
        // Parent 0 stands for no parent and gives an empty identifier.
        p.parent_id = parent != 0 ? id_of(parent) : std::string();
        return parts().add(p);
    }
};

TEST_F(classify_test, parts_are_classified_by_their_base_parts_in_the_order_light_door_window_zone)
{
    add(u"Door (Wall)", 1, 0);
    add(u"Window (Wall)", 2, 0);
    // The third part added, so its index is 3, which is used directly below.
    add(u"Light", 3, 0);
    add(u"Zone Stamp", 4, 0);
    const std::int32_t oak = add(u"oak door", 10, 1);
    const std::int32_t pane = add(u"pane", 11, 2);
    const std::int32_t stamp = add(u"stamp", 12, 4);
    const std::int32_t chair = add(u"chair", 13, 0);
    // Its parent is the oak door, whose parent is the door base, so the search has to climb two
    // levels.
    const std::int32_t deep = add(u"deep door", 14, 10);
    EXPECT_EQ(classify_lib_part(record_of(oak)), HOST_LIBPART_DOOR);
    EXPECT_EQ(classify_lib_part(record_of(deep)), HOST_LIBPART_DOOR) << "through its parents";
    EXPECT_EQ(classify_lib_part(record_of(pane)), HOST_LIBPART_WINDOW);
    EXPECT_EQ(classify_lib_part(record_of(stamp)), HOST_LIBPART_ROOM);
    EXPECT_EQ(classify_lib_part(record_of(chair)), HOST_LIBPART_OBJECT);
    EXPECT_EQ(classify_lib_part(record_of(3)), HOST_LIBPART_LAMP);

    // A lamp door: its own parent is the door base, but the host also counts it a light.
    parts().at(3)->parent_id = id_of(1);
    // The record is fetched again after the parent was changed in the store. Light is tried before
    // door, so the new door parent does not decide.
    host_libpart light_record = record_of(3);
    EXPECT_EQ(classify_lib_part(light_record), HOST_LIBPART_LAMP);
}

TEST_F(classify_test, the_german_base_parts_win_and_missing_bases_match_nothing)
{
    add(u"Door (Wall)", 1, 0);
    // With both door bases loaded, this one's identifier is the one kept, as the check on id_of(2)
    // shows.
    add(u"T\u00fcr (Wand)", 2, 0);
    const std::int32_t orphan = add(u"orphan", 5, 0);
    const std::int32_t german_door = add(u"Haust\u00fcr", 6, 2);
    EXPECT_EQ(classify_lib_part(record_of(german_door)), HOST_LIBPART_DOOR);
    EXPECT_EQ(lib_part_subtype_ids().door, id_of(2));
    EXPECT_TRUE(lib_part_subtype_ids().light.empty());
    EXPECT_EQ(classify_lib_part(record_of(orphan)), HOST_LIBPART_OBJECT)
        << "an empty parent does not match an empty base identifier";

    // A parent in another revision of the base part still counts.
    library_part stray;
    stray.own_id = id_of(7);
    // The first 38 characters are the first half with its braces. Just the second half differs, so
    // the match has to rest on the first.
    stray.parent_id = id_of(2).substr(0, 38) + "-{FFFFFFFF-0000-0000-0000-000000000000}";
    const std::int32_t index = parts().add(stray);
    EXPECT_EQ(classify_lib_part(record_of(index)), HOST_LIBPART_DOOR);
}

TEST_F(classify_test, a_name_that_is_not_loaded_makes_nothing)
{
    add(u"chair", 1, 0);
    EXPECT_EQ(find_libpart_definition(u"no such part", nullptr, 0), nullptr);
    // The search by name ignores case and gives the index of the part, here 1.
    EXPECT_EQ(search_lib_part_index(u"CHAIR", nullptr), 1);
    EXPECT_EQ(create_libpart_definition(9, 0, 0), nullptr);
}

// Makes the memo class usable without an element behind it: loading is answered as done, so the
// gables are those the test sets or reads itself.
class gable_list : public Archi_gable_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool load() override { return true; }
    bool reload_from_host() override { return true; }
    bool write_to_host_memo(host_element_memo& memo) override { return write_gables_to_host_memo(memo); }
};

TEST_F(library_test, gables_travel_as_opaque_records_and_an_empty_list_as_an_empty_handle)
{
    gable_list list;
    host_element_memo memo{};
    ASSERT_TRUE(list.write_gables_to_host_memo(memo));
    ASSERT_NE(memo.handles[HOST_MEMO_GABLES], nullptr);
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_GABLES]), 0);
    // The memo's handle belongs to the test, even when it has no bytes, and counts in the leak
    // check.
    BMKillHandle(&memo.handles[HOST_MEMO_GABLES]);

    gable_record a{}, b{};
    a.fill(1);
    // Index 87 is the last byte of an 88-byte record, so a record cut short would lose the 9. Two
    // records make the 176 bytes expected below.
    b[87] = 9;
    list.set_gables({a, b});
    ASSERT_TRUE(list.write_gables_to_host_memo(memo));
    EXPECT_EQ(BMGetHandleSize(memo.handles[HOST_MEMO_GABLES]), 176);
    gable_list read;
    ASSERT_TRUE(read.read_from_host_memo(memo));
    EXPECT_EQ(read.get_gables(), list.get_gables());
    BMKillHandle(&memo.handles[HOST_MEMO_GABLES]);
    // Reading a memo without a gable handle succeeds and changes nothing, unlike an empty handle,
    // which stands for a list with no gables.
    EXPECT_TRUE(read.read_from_host_memo(memo)) << "no gable handle";
    EXPECT_EQ(read.get_gables().size(), 2u) << "keeps the earlier gables";
}
} // namespace
