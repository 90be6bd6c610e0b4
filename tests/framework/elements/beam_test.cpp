// Beams: the wrapper pattern through the stand-in host (create or change, reload, the memo
// fallback), the gables, the sizes and the attribute fields with the pen left out of set_pen.
#include "framework/elements/archi_beam.h"
#include "framework/model/archi_attributes.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
// The tests follow the two parts of a beam: the record, which the element copies when it is made,
// and the gables, which come from the host's memo and are read by ensure_loaded(). A store sends
// both, as a create while the index is 0 and as a change afterwards. Most checks count host calls
// by name, so forget_calls() has to stand directly before the step being measured. Beams that need
// no host entry are built from a record in memory.
class beam_test : public posts_test
{
  protected:
    // A beam in the host from (1, 2) to (4, 6) with two gables.
    host_element_head place_beam()
    {
        host_beam_record beam{};
        beam.head.type_id = HOST_TYPE_BEAM;
        beam.head.has_memo = 1;
        beam.begin = {1, 2};
        beam.end = {4, 6};
        beam.width = 0.3;
        beam.height = 0.5;
        // Each gable is filled with a byte value of its own, so a test can tell which one it got
        // and in what order.
        return place_kind(beam, gables_memo({0x11, 0x22}));
    }
};

TEST_F(beam_test, store_creates_a_new_beam_and_changes_one_in_the_host)
{
    host_beam_record defaults{};
    defaults.head.type_id = HOST_TYPE_BEAM;
    defaults.width = 0.25;
    defaults.pen_1 = 3;
    // The defaults must be in the host before the beam is constructed, because the constructor
    // reads them.
    db().defaults[{HOST_TYPE_BEAM, 0}].record = full_of(defaults);

    Archi_beam beam;
    EXPECT_EQ(beam.get_record().width, 0.25) << "the tool's defaults";
    EXPECT_EQ(beam.get_index(), 0);
    forget_calls();
    ASSERT_TRUE(beam.create(&plan));
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_NE(beam.get_index(), 0);
    EXPECT_FALSE(beam.is_modified());
    EXPECT_EQ(stored_gables(beam.get_guid()), "") << "a beam without gables sends an empty gable handle";

    beam.set_short_string("B1");
    forget_calls();
    // The index is nonzero now, so the same element is changed in place: one change call, no
    // create, and still one live beam.
    ASSERT_TRUE(beam.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(calls_of("create"), 0u);
    EXPECT_EQ(std::string(host_kind<host_beam_record>(beam.get_guid()).short_text), "B1");
    EXPECT_EQ(db().current().live().size(), 1u);

    // A new beam with an owner: its first store creates it.
    Archi_beam owned(full_of(defaults), &plan, nullptr);
    forget_calls();
    ASSERT_TRUE(owned.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_NE(owned.get_index(), 0);
    EXPECT_EQ(db().current().live().size(), 2u);
}

TEST_F(beam_test, reload_rereads_the_record_keeps_the_gables_and_fails_on_a_deleted_beam)
{
    const host_element_head head = place_beam();
    auto beam = read_back<Archi_beam>(head.guid);
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->ensure_loaded());
    ASSERT_EQ(beam->get_gables().size(), 2u);

    db().find(head.guid)->record.head.layer = 4;
    host_beam_record& in_host = reinterpret_cast<host_beam_record&>(db().find(head.guid)->record);
    // The host's record is changed behind the element's back, the layer in the head and the width
    // in the body, so the reload has to copy both parts.
    in_host.width = 0.9;
    // The gables are emptied without a store. If the reload read the memo again, the host's two
    // gables would come back.
    beam->set_gables({});
    ASSERT_TRUE(beam->reload());
    EXPECT_EQ(beam->get_record().width, 0.9);
    EXPECT_EQ(beam->get_layer(), 4);
    EXPECT_TRUE(beam->is_loaded()) << "reload leaves the gables as they were";
    EXPECT_TRUE(beam->get_gables().empty());

    ASSERT_TRUE(plan.delete_element(beam->get_head()));
    // The text is set before the failing reload, so a copy that was cleared or half overwritten
    // would show.
    beam->set_short_string("kept");
    EXPECT_FALSE(beam->reload());
    EXPECT_EQ(beam->get_short_string(), "kept") << "the record copy is unchanged";
    EXPECT_EQ(beam->get_record().width, 0.9);
    EXPECT_TRUE(beam->is_modified());
}

TEST_F(beam_test, an_unwritable_memo_falls_back_to_the_hosts_only_when_never_loaded)
{
    const host_element_head head = place_beam();

    // Never loaded: its own memo cannot be read (the host refuses once), so the host's memo goes.
    auto fresh = read_back<Archi_beam>(head.guid);
    // Only the first read fails. The second one, for the host's own memo, succeeds, which gives
    // the two calls counted below, and the record goes out with the gables unchanged: 88 bytes of
    // each value.
    db().fail_next["get_memo"] = HOST_ERR_BADID;
    forget_calls();
    EXPECT_TRUE(fresh->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("get_memo"), 2u);
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(stored_gables(head.guid), std::string(88, '\x11') + std::string(88, '\x22'));

    // Loaded and changed: its memo cannot be written, and the host's old one must not stand in.
    auto loaded = read_back<Archi_beam>(head.guid);
    ASSERT_TRUE(loaded->ensure_loaded());
    // The gables were removed on purpose. Sending the host's memo in place of the one that cannot
    // be written would bring them back, so the store has to fail.
    loaded->set_gables({});
    forget_calls();
    vqhost::set_allocation_failure_after(0);
    // The result is kept in a variable so that allocation works again before the first check runs.
    const bool stored = loaded->store(nullptr, nullptr);
    vqhost::set_allocation_failure_after(-1);
    EXPECT_FALSE(stored);
    EXPECT_EQ(calls_of("get_memo"), 0u);
    EXPECT_EQ(calls_of("change_parameters"), 0u);

    // Neither: the host no longer has the beam's memo either; nothing is sent.
    auto gone = read_back<Archi_beam>(head.guid);
    // The beam was read before its entry is marked as deleted, so the element still has a valid
    // record and only the memo is out of reach.
    db().find(head.guid)->deleted = true;
    forget_calls();
    EXPECT_FALSE(gone->store(nullptr, nullptr));
    EXPECT_FALSE(gone->create(&plan));
    // The counts cannot be negative, so a sum of 0 means that none of the three calls was made.
    EXPECT_EQ(calls_of("change_parameters") + calls_of("create") + calls_of("delete"), 0u);
}

TEST_F(beam_test, a_copy_reads_the_gables_of_its_source_on_first_use)
{
    const host_element_head head = place_beam();
    auto beam = read_back<Archi_beam>(head.guid);
    ASSERT_TRUE(beam->ensure_loaded());
    Archi_beam copy(*beam);
    EXPECT_FALSE(copy.is_loaded());
    // An empty list on a beam that is not loaded says nothing about its gables. Call
    // ensure_loaded() first, as below.
    EXPECT_TRUE(copy.get_gables().empty());
    forget_calls();
    ASSERT_TRUE(copy.ensure_loaded());
    EXPECT_EQ(calls_of("get_memo"), 1u);
    ASSERT_EQ(copy.get_gables().size(), 2u);
    EXPECT_EQ(copy.get_gables()[1][0], 0x22);
}

TEST_F(beam_test, length_width_height_and_centre_come_from_the_reference_line)
{
    struct row
    {
        host_coord begin, end;
        double length, x, y;
    };
    // The first line gives sqrt(3 * 3 + 4 * 4) = 5 with its middle at (1.5, 2). The second has no
    // length: the result is 0, its centre is the point itself, and the calls still succeed.
    for (const row& r : {row{{0, 0}, {3, 4}, 5, 1.5, 2}, row{{1, 1}, {1, 1}, 0, 1, 1}})
    {
        host_beam_record kind{};
        kind.begin = r.begin;
        kind.end = r.end;
        kind.width = 0.2;
        kind.height = 0.4;
        Archi_beam beam(full_of(kind), &plan, nullptr);
        // No expected size is negative, so a value that was not written would show.
        double length = -1, width = -1, height = -1;
        EXPECT_TRUE(beam.get_length(length) && beam.get_width(width) && beam.get_height(height));
        EXPECT_DOUBLE_EQ(length, r.length);
        EXPECT_EQ(width, 0.2);
        EXPECT_EQ(height, 0.4);
        Archi_point centre(9, 9, 2);
        EXPECT_TRUE(beam.get_centre(centre));
        EXPECT_EQ(centre, Archi_point(r.x, r.y, 2)) << "z stays the caller's";
    }
}

TEST_F(beam_test, attribute_fields_leave_pen_2_to_its_own_setter)
{
    // The record is all zeros, so any field a setter leaves alone reads 0.
    Archi_beam beam(host_element{}, &plan, nullptr);
    const Archi_pen pen = attribute<Archi_pen>(7);
    beam.set_pen(&pen);
    // This refers to the beam's own record, so the checks further down see later changes without
    // fetching it again.
    const host_beam_record& r = beam.get_record();
    EXPECT_EQ(r.pen_1, 7);
    EXPECT_EQ(r.pen_3, 7);
    EXPECT_EQ(r.pen_4, 7);
    EXPECT_EQ(r.pen_5, 7);
    EXPECT_EQ(r.pen_2, 0) << "set_pen leaves pen 2";
    EXPECT_TRUE(beam.is_modified());

    // A second beam is needed because the first is already modified and holds pen 7 in the other
    // fields.
    Archi_beam only_two(host_element{}, &plan, nullptr);
    const Archi_pen second = attribute<Archi_pen>(9);
    EXPECT_FALSE(only_two.is_modified());
    only_two.set_pen_2(&second);
    EXPECT_EQ(only_two.get_record().pen_2, 9);
    EXPECT_TRUE(only_two.is_modified());
    EXPECT_FALSE(only_two.uses_pen(&second)) << "pen 2 takes no part in the query";
    EXPECT_FALSE(only_two.uses_attribute(&second));

    const Archi_material material = attribute<Archi_material>(12);
    beam.set_material(&material);
    // Five fields of 12 give 60; one missed field would give 48.
    EXPECT_EQ(r.material_1 + r.material_2 + r.material_3 + r.material_4 + r.material_5, 60);
    const Archi_material other = attribute<Archi_material>(13);
    beam.set_material_4(&other);
    EXPECT_EQ(r.material_4, 13);
    EXPECT_EQ(r.material_3, 12);
    EXPECT_TRUE(beam.uses_material(&other));

    const Archi_line_type line = attribute<Archi_line_type>(4);
    // set_attribute() picks the fields by the kind of attribute it gets. A line type goes into all
    // three line type fields, 3 * 4 = 12.
    beam.set_attribute(&line);
    EXPECT_EQ(r.line_type_1 + r.line_type_2 + r.line_type_3, 12);
    const Archi_fill_type fill = attribute<Archi_fill_type>(6);
    beam.set_fill_1(&fill);
    EXPECT_EQ(r.fill, 6);
    EXPECT_TRUE(beam.uses_attribute(&fill));
    EXPECT_EQ(beam.get_fill_index(0), 0) << "the beam answers no fill index";
}
} // namespace
