// Splines through the stand-in host: the curve travels back in the host's own memo, byte for byte,
// a new spline cannot be created, and the pens, line type and short text of the record.
#include <string>

#include "drafting_fixture.h"
#include "framework/elements/archi_spline.h"
#include "framework/model/archi_attributes.h"

using namespace Archi_frame;
using drafting::drafting_test;

namespace
{
class spline_test : public drafting_test
{
  protected:
    // A spline whose memo holds its control points and their directions, in the host's own form.
    host_element place_spline()
    {
        host_spline_record r{};
        r.head.type_id = HOST_TYPE_SPLINE;
        r.head.has_memo = 1;
        r.pen_1 = 1;
        r.line_type = 2;
        r.pen_2 = 3;
        vqhost::stored_memo memo;
        memo.slots[HOST_MEMO_COORDS] = std::string("\x01\x02\x03\x04 control points \xff", 20);
        // The length is given because the bytes hold zeros: ten letters, two zeros and one last
        // byte make 13. Built from a plain C string it would end at the tenth letter.
        memo.slots[20] = std::string("directions\0\0\x7f", 13);
        host_element full{};
        // The spline record covers only the front of the full record; the rest stays zero from the
        // initialisation above. Placing it then fills in the GUID that the tests look it up by.
        std::memcpy(static_cast<void*>(&full), &r, sizeof r);
        db().place(full, memo);
        return full;
    }
    // An attribute that carries nothing but its index, which is what the setters and the uses_
    // queries are tested with.
    template <class A> static A attribute(std::int16_t index)
    {
        A a;
        a.set_index(index);
        return a;
    }
};

TEST_F(spline_test, a_stored_spline_sends_its_curve_back_byte_for_byte)
{
    const host_element full = place_spline();
    // Both slots are read before the store, so the later comparison is with what the host really
    // held.
    const std::string coords = slot_bytes(full.head.guid, HOST_MEMO_COORDS);
    const std::string directions = slot_bytes(full.head.guid, 20);
    auto made = wrapper(full);
    auto* spline = dynamic_cast<Archi_spline*>(made.get());
    ASSERT_NE(spline, nullptr);
    const auto pen = attribute<Archi_pen>(9);
    // set_pen writes both pens: 1 and 3 both become 9, while line type 2 stays.
    spline->set_pen(&pen);
    ASSERT_TRUE(spline->store(nullptr, nullptr));

    const auto& stored = reinterpret_cast<const host_spline_record&>(db().find(full.head.guid)->record);
    EXPECT_EQ(stored.pen_1, 9);
    EXPECT_EQ(stored.pen_2, 9);
    EXPECT_EQ(stored.line_type, 2);
    EXPECT_EQ(slot_bytes(full.head.guid, HOST_MEMO_COORDS), coords);
    EXPECT_EQ(slot_bytes(full.head.guid, 20), directions);
    EXPECT_FALSE(spline->is_loaded()) << "the spline keeps none of the curve";
    ASSERT_TRUE(spline->create(&plan())) << "a spline in the host is created anew with its curve";
    // The GUID is asked again after create, so this reads the memo of the newly created spline.
    EXPECT_EQ(slot_bytes(spline->get_guid(), 20), directions);
}

TEST_F(spline_test, a_new_spline_can_never_be_created)
{
    // There is no host element behind this spline, hence no host memo from which its curve could
    // be taken.
    Archi_spline spline;
    EXPECT_EQ(spline.get_type_id(), HOST_TYPE_SPLINE);
    EXPECT_FALSE(spline.create(&plan()));
    EXPECT_FALSE(spline.store(nullptr, nullptr));
    // The refusal comes before the host is asked at all.
    EXPECT_EQ(calls_of("create"), 0U);
    EXPECT_FALSE(spline.ensure_loaded());
    EXPECT_FALSE(spline.load());
    EXPECT_FALSE(spline.reload_from_host());
    host_element_memo memo{};
    EXPECT_FALSE(spline.write_to_host_memo(memo));
}

TEST_F(spline_test, the_memo_operations_of_a_spline_in_the_host_answer_false)
{
    auto made = wrapper(place_spline());
    auto* spline = dynamic_cast<Archi_spline*>(made.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_FALSE(spline->ensure_loaded());
    EXPECT_FALSE(spline->reload_from_host());
    host_element_memo memo{};
    EXPECT_FALSE(spline->write_to_host_memo(memo));
    // The record can still be read again, although every memo operation above answers false.
    EXPECT_TRUE(spline->reload());
}

TEST_F(spline_test, pens_line_type_and_short_text)
{
    auto made = wrapper(place_spline());
    auto* spline = dynamic_cast<Archi_spline*>(made.get());
    ASSERT_NE(spline, nullptr);
    // The placed record has pen_1 = 1 and pen_2 = 3, so only the second pen can match here.
    const auto second = attribute<Archi_pen>(3);
    EXPECT_TRUE(spline->uses_pen(&second)) << "the second pen alone";
    const auto line_type = attribute<Archi_line_type>(2);
    EXPECT_TRUE(spline->uses_line_type(&line_type));
    EXPECT_EQ(spline->get_line_type_index(), 2);

    const auto pen = attribute<Archi_pen>(8);
    // Unlike set_pen, each numbered setter leaves the other pen alone: pen_1 is still 1 after
    // this.
    spline->set_pen_2(&pen);
    EXPECT_EQ(spline->get_record().pen_2, 8);
    EXPECT_EQ(spline->get_record().pen_1, 1);
    spline->set_pen_1(&pen);
    EXPECT_EQ(spline->get_record().pen_1, 8);
    // The text has 20 characters and comes back cut to its first 15.
    spline->set_short_string("a spline name of 20!");
    EXPECT_EQ(spline->get_short_string(), "a spline name o");
}
} // namespace
