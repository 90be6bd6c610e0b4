// Group elements: a memo that never loads, so the host's own memo goes back unchanged.
#include <cstring>

#include "GS/memory.h"
#include "framework/elements/archi_group_type.h"
#include "framework/model/archi_drawing.h"
#include "views_fixture.h"

using namespace Archi_frame;

namespace
{
// Checks that a group wrapper can be stored and created although its memo never loads. One test
// places a group with known memo bytes and compares them after a store; the other creates groups
// with no memo content and with a memo supplied by the caller. What reached the host is read from
// its entry, found by GUID.
class group_type_test : public views_test
{
  protected:
    Archi_drawing drawing{nullptr, 0, true};
};

TEST_F(group_type_test, the_host_memo_passes_byte_identical)
{
    host_group_record r{};
    r.head.type_id = HOST_TYPE_GROUP;
    r.head.has_memo = 1;
    // A marker byte that must come back as the first byte of the record's body after the store.
    r.reserved[0] = 0x5A;
    vqhost::stored_memo memo;
    // The length 17 takes in the literal's closing zero byte after its 16 characters, so the
    // comparison also covers a zero byte.
    memo.slots[HOST_MEMO_COORDS] = std::string("\x01\x02\x03\x04 coordinates", 17);
    memo.slots[HOST_MEMO_TEXT] = std::string("group text");
    const host_element placed = place_kind(r, memo);
    Archi_group_type group(placed, &drawing, nullptr);

    EXPECT_FALSE(group.ensure_loaded());
    EXPECT_FALSE(group.is_loaded());
    // Starts zeroed, so a handle that is still null shows that the refused write allocated
    // nothing.
    host_element_memo out{};
    EXPECT_FALSE(group.write_to_host_memo(out));
    EXPECT_EQ(out.handles[HOST_MEMO_COORDS], nullptr) << "nothing written";

    // No memo is given and none is loaded. Sending an empty memo in its place would wipe the two
    // slots compared below.
    ASSERT_TRUE(group.store(nullptr, nullptr));
    const vqhost::element_entry* entry = db().find(placed.head.guid);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->memo.slots[HOST_MEMO_COORDS], memo.slots[HOST_MEMO_COORDS]);
    EXPECT_EQ(entry->memo.slots[HOST_MEMO_TEXT], memo.slots[HOST_MEMO_TEXT]);
    EXPECT_EQ(entry->record.body[0], 0x5A) << "the record goes back whole";
    EXPECT_FALSE(group.is_loaded());

    // The answer is the host's.
    db().fail_next["change_parameters"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(group.store(nullptr, nullptr));
}

TEST_F(group_type_test, a_new_group_is_created_with_the_empty_memo)
{
    host_group_record defaults{};
    defaults.head.type_id = HOST_TYPE_GROUP;
    defaults.reserved[0] = 9;
    db().defaults[{HOST_TYPE_GROUP, 0}].record = full_of(defaults);
    Archi_group_type group;
    EXPECT_EQ(group.get_type_id(), HOST_TYPE_GROUP);
    EXPECT_EQ(group.get_record().reserved[0], 0) << "no defaults are read";
    ASSERT_TRUE(group.create(&drawing));
    ASSERT_NE(group.get_index(), 0);
    const vqhost::element_entry* entry = db().find(group.get_guid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->record.head.has_memo, 1) << "a memo went with the record";
    EXPECT_TRUE(entry->memo.empty()) << "and it was empty";
    Archi_point centre(2, 2, 2);
    EXPECT_FALSE(group.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2, 2, 2));

    // store on a new group: without a memo the empty one, a memo given goes as it is.
    host_element fresh{};
    fresh.head.type_id = HOST_TYPE_GROUP;
    Archi_group_type stored(fresh, &drawing, nullptr);
    ASSERT_TRUE(stored.store(nullptr, nullptr));
    ASSERT_NE(db().find(stored.get_guid()), nullptr);
    EXPECT_EQ(db().find(stored.get_guid())->record.head.has_memo, 1);
    EXPECT_TRUE(db().find(stored.get_guid())->memo.empty());

    Archi_group_type given(fresh, &drawing, nullptr);
    host_element_memo memo{};
    // Five bytes hold "text" and its closing zero; the comparison at the end leaves the zero out.
    memo.handles[HOST_MEMO_TEXT] = BMAllocateHandle(5, ALLOCATE_CLEAR, 0);
    std::memcpy(*memo.handles[HOST_MEMO_TEXT], "text", 5);
    ASSERT_TRUE(given.store(nullptr, &memo));
    // The memo still belongs to the caller after store, so it is disposed of here. The slot read
    // afterwards shows that the host kept its own bytes.
    vqhost_function_table()->host_element_memo_dispose(&memo);
    ASSERT_NE(db().find(given.get_guid()), nullptr);
    ASSERT_TRUE(db().find(given.get_guid())->memo.slots[HOST_MEMO_TEXT].has_value());
    EXPECT_EQ(db().find(given.get_guid())->memo.slots[HOST_MEMO_TEXT]->substr(0, 4), "text");
}
} // namespace
