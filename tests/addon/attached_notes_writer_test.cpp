// Storing attached notes on elements and attributes through the host's user-data calls: the record
// the host receives (version, sign, flags, bytes) for none, one and two notes, and failures.
#include <gtest/gtest.h>

#include <string>

#include "GS/memory.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "host/api_attributes.h"
#include "host/project.h"

namespace
{
const std::u16string door_guid = u"0a1b2c3d-0000-4000-8000-00000000000a";

// One version 2 entry: the text filled with NULs, or cut, to 37 bytes.
std::string entry(std::string text)
{
    text.resize(37, '\0');
    return text;
}

class attached_notes_writer_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vqhost::model().reset();
        vqhost::model().project.open = true;
        Archi_frame::bind_host(vqhost_function_table());
        // The count starts after the reset and the binding, so just the handles made during the
        // test are compared.
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // Compared before the model is reset, so the reset cannot affect the count.
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "handles leaked";
        vqhost::model().reset();
    }
    // A count of 0 leaves the list empty, 1 adds the door and 2 adds "K12" as well; larger counts
    // add no more than these two. The door goes in first, so the expected bytes with "K12" in
    // front also show the list's ordering.
    static void fill(notes_list& list, int count)
    {
        note_record door, k12;
        door.key = u"D1";
        door.guid = door_guid;
        k12.key = u"K12";
        if (count > 0)
            list.add(door);
        if (count > 1)
            list.add(k12);
    }
    std::int64_t handles_before = 0;
};

TEST_F(attached_notes_writer_test, an_element_receives_version_2_the_sign_its_flags_and_the_entries)
{
    struct row
    {
        int count;
        std::string bytes;
    };
    // The list orders by GUID: the note without one comes first.
    const row rows[] = {{0, ""},
                        {1, entry("0a1b2c3d-0000-4000-8000-00000000000a")},
                        {2, entry("K12") + entry("0a1b2c3d-0000-4000-8000-00000000000a")}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.count);
        host_element record{};
        record.head.type_id = 1;
        // The head is taken from the placed record, since its GUID is what both the write and the
        // look-up below go by.
        const host_element_head head = vqhost::elements().place(record).record.head;
        notes_list list(0);
        fill(list, r.count);
        ASSERT_EQ(attached_notes::write_to_element(head, list), NoError);
        // Also holds for the empty list: a record with version, sign and flags is stored then,
        // just with no bytes, so there is user data to look at.
        const vqhost::stored_user_data& stored = *vqhost::elements().find(head.guid)->user_data;
        EXPECT_EQ(stored.version, 2);
        EXPECT_EQ(stored.platform_sign, 0x5757);
        EXPECT_EQ(static_cast<std::uint32_t>(stored.flags), 0x0100000Du);
        EXPECT_EQ(stored.bytes, r.bytes);
    }
}

TEST_F(attached_notes_writer_test, an_attribute_receives_flags_0_and_one_byte_when_it_has_no_notes)
{
    const std::int16_t index = vqhost::model().attributes.add(5, "Brick");
    host_attribute_head head{};
    head.type_id = 5;
    head.index = index;
    // Both rounds write to the same attribute. The second must replace the 74 bytes of the first
    // with a single NUL, which would not show if the empty list came first.
    for (int count : {2, 0})
    {
        notes_list list(0);
        fill(list, count);
        ASSERT_EQ(attached_notes::write_to_attribute(head, list), NoError);
        const vqhost::stored_user_data& stored = *vqhost::model().attributes.find(5, index)->user_data;
        EXPECT_EQ(stored.version, 2);
        EXPECT_EQ(stored.platform_sign, 0x5757);
        EXPECT_EQ(stored.flags, 0);
        EXPECT_EQ(stored.bytes, count == 0 ? std::string(1, '\0')
                                           : entry("K12") + entry("0a1b2c3d-0000-4000-8000-00000000000a"));
    }
}

// The element head has a zero GUID and was never placed, and no attribute was added at index 9, so
// the host refuses both writes. The list holds one note, so there are bytes to hand over, and
// TearDown finds any handle left behind on the way out of a failed write.
TEST_F(attached_notes_writer_test, a_refused_write_is_reported_and_frees_the_working_handle)
{
    host_element_head missing{};
    missing.type_id = 1;
    notes_list list(0);
    fill(list, 1);
    EXPECT_NE(attached_notes::write_to_element(missing, list), NoError);
    host_attribute_head no_attribute{};
    no_attribute.type_id = 5;
    no_attribute.index = 9;
    EXPECT_EQ(attached_notes::write_to_attribute(no_attribute, list), HOST_ERR_BADINDEX);
}
} // namespace
