// The element base and its host steps, driven through the stand-in host.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "element_fixture.h"
#include "framework/core/memory_stream.h"
#include "framework/core/task_event.h"
#include "framework/model/element_record_fields.h"
#include "framework/model/element_types.h"
#include "host/api_elements.h"

using namespace Archi_frame;

namespace
{
// Exercises the element base class against the host, from type tables and raw field access to the
// life of an element: store, change, reload and removal, then groups, observers, locks, edits and
// component lists. The first three tests touch no host and do without the fixture. The others
// mostly place records straight in the host's database, wrap them in plain_element, run one
// operation, and look at the wrapper or at the database's records, call log and edit list. Storing
// and removing need an owning drawing, which is why the fixture keeps one.
class element_base_test : public element_test
{
  protected:
    // A drawing that does not walk at construction.
    Archi_drawing drawing{nullptr, 0, true};
};

TEST(element_types, names_and_ids)
{
    EXPECT_EQ(element_type_id_from_name("polyline"), 20);
    // The look-up ignores case, and a name it does not know, the empty one included, gives type 0.
    EXPECT_EQ(element_type_id_from_name("WALL"), 1);
    EXPECT_EQ(element_type_id_from_name("Wall"), 1);
    EXPECT_EQ(element_type_id_from_name("beam"), 0);
    EXPECT_EQ(element_type_id_from_name(""), 0);
    // Ids without a name, inside the range or beyond it, give an empty string rather than an
    // error.
    EXPECT_EQ(element_type_name(3), "");
    EXPECT_EQ(element_type_name(33), "");
    EXPECT_EQ(element_type_name(0), "");
    EXPECT_EQ(element_type_name(30), "PlacedDrawing");
    EXPECT_EQ(element_type_name(16), "Label");
}

TEST(element_types, neighbour_ids_of_every_type)
{
    // Indexed by type - 1: type 1 gives 1, type 16 gives 32, and type 3, which has no name either,
    // gives 0.
    const std::int32_t expected[] = {1,  5,  0,  9,  11, 13, 14, 15, 17, 20, 26, 27, 28,
                                     30, 31, 32, 35, 38, 40, 42, 44, 46, 48, 49, 51, 52};
    for (std::int32_t type = 1; type <= 26; ++type)
        EXPECT_EQ(neig_id_of_type(type), expected[type - 1]) << "type " << type;
    // Types outside 1 to 26 must answer 0 and not read past the end of the table.
    EXPECT_EQ(neig_id_of_type(27), 0);
    EXPECT_EQ(neig_id_of_type(0), 0);
    EXPECT_EQ(neig_id_of_type(43), 0);
}

TEST(element_record_fields, a_record_only_as_aligned_as_its_head_is_read_and_written_by_offset)
{
    // A full host record needs 4-byte alignment only; the object's fields include doubles.
    alignas(8) unsigned char buffer[sizeof(host_element) + 8] = {};
    // The buffer is aligned to 8, so starting 4 bytes in gives an address that is 4 modulo 8; the
    // 8 spare bytes make room for the shift.
    auto* at = new (buffer + 4) host_element{};
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 4u);
    set_element_field<std::int32_t>(*at, offsetof(host_object_record, library_index), 17);
    // A plain member access to a double at this address would be undefined behaviour, so the value
    // has to go through the offset helpers.
    set_element_field(*at, offsetof(host_object_record, angle), 1.25);
    EXPECT_EQ(element_field<std::int32_t>(*at, offsetof(host_object_record, library_index)), 17);
    EXPECT_EQ(element_field<double>(*at, offsetof(host_object_record, angle)), 1.25);
    host_object_record aligned{};
    // Copying the bytes into a properly aligned record shows that the helpers wrote where the
    // struct layout expects the fields.
    std::memcpy(static_cast<void*>(&aligned), at, sizeof aligned);
    EXPECT_EQ(aligned.library_index, 17);
    EXPECT_EQ(aligned.angle, 1.25);
}

TEST_F(element_base_test, constructors_and_copies)
{
    plain_element fresh(16);
    // A wrapper made from a type alone has no host element behind it: index 0, and modified from
    // the start.
    EXPECT_TRUE(fresh.is_modified());
    EXPECT_EQ(fresh.get_index(), 0);
    EXPECT_TRUE(fresh.is_type_named("label"));

    const host_element record = place(16);
    host_neig hit{};
    // 99 is a marker: type 16 on its own would give neighbour id 32, so 99 can only come from this
    // stored record.
    hit.neig_id = 99;
    plain_element from_host(record, &drawing, &hit);
    EXPECT_FALSE(from_host.is_modified());
    EXPECT_EQ(from_host.get_owner(), &drawing);

    host_neig other{};
    // The target already has a neighbour record of its own, so the assignment has to replace one
    // and not just fill an empty slot.
    other.neig_id = 7;
    plain_element b(record, nullptr, &other);
    b = from_host;
    b = b; // assigning to itself changes nothing
    ASSERT_NE(b.get_stored_neig(), nullptr);
    EXPECT_NE(b.get_stored_neig(), from_host.get_stored_neig()) << "a deep copy";
    EXPECT_EQ(b.get_stored_neig()->neig_id, 99);

    // The neighbour record: the stored one with the current GUID, else one made from the type.
    host_neig n{};
    from_host.clear_host_identity();
    from_host.get_neig(n);
    EXPECT_EQ(n.neig_id, 99);
    EXPECT_TRUE(vqhost::is_null(n.guid));
    plain_element made(record, nullptr, nullptr);
    made.get_neig(n);
    // Nothing is stored here, so the id comes from the type table (16 gives 32) and the GUID from
    // the record's head.
    EXPECT_EQ(n.neig_id, 32);
    EXPECT_EQ(n.in_index, 1);
    EXPECT_TRUE(vqhost::same_guid(n.guid, record.head.guid));
    // n still holds the values of the previous call; for type 0 get_neig has to clear the whole
    // record, not leave it alone.
    plain_element none(0);
    none.get_neig(n);
    host_neig zero{};
    EXPECT_EQ(std::memcmp(&n, &zero, sizeof n), 0);
}

TEST_F(element_base_test, group_membership_follows_both_group_guids_and_the_suspension)
{
    host_element record = place(6);
    plain_element e(record, nullptr, nullptr);
    EXPECT_FALSE(e.is_in_group());
    record.head.group_guid.data1 = 1;
    // Only the wrapper's head changes, not the host's record, so membership is judged from the
    // wrapper's own copy.
    e.set_head(record.head);
    EXPECT_TRUE(e.is_in_group());
    // Suspension switches off the first group GUID only; the second one, set below, counts even
    // while groups are suspended.
    vqhost::model().groups_suspended = true;
    EXPECT_FALSE(e.is_in_group());
    record.head.group_guid2.data1 = 2;
    e.set_head(record.head);
    EXPECT_TRUE(e.is_in_group());
}

TEST_F(element_base_test, is_selected_walks_the_hosts_selection)
{
    const host_element a = place(6);
    const host_element b = place(16);
    plain_element ea(a, nullptr, nullptr);
    plain_element eb(b, nullptr, nullptr);
    EXPECT_FALSE(ea.is_selected());
    db().selection.push_back(vqhost::neig_of(b.head));
    // A selection that is not empty is not enough: the entry has to be this very element.
    EXPECT_FALSE(ea.is_selected());
    EXPECT_TRUE(eb.is_selected());
}

TEST_F(element_base_test, store_creates_then_changes_and_arcs_get_a_new_identity)
{
    plain_element e(6);
    EXPECT_FALSE(e.store(nullptr, nullptr)) << "no owner: nothing written";
    // The assignment brings in the owning drawing but also an empty head of type 0, so the next
    // line puts a head of type 6 back.
    e = plain_element(host_element{}, &drawing, nullptr);
    e.set_head(plain_element(6).get_head());
    e.set_layer(std::int16_t(4));
    ASSERT_TRUE(e.store(nullptr, nullptr));
    // A successful store writes the host's index back into the wrapper and clears the modified
    // mark.
    EXPECT_NE(e.get_index(), 0);
    EXPECT_FALSE(e.is_modified());
    EXPECT_EQ(calls_of("create"), 1u);
    // The element now has an index, so the second store takes the change path and keeps the same
    // identity.
    e.set_layer(std::int16_t(5));
    ASSERT_TRUE(e.store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_EQ(db().find(e.get_guid())->record.head.layer, 5);

    const host_element arc_record = place(HOST_TYPE_ARC);
    plain_element arc(arc_record, &drawing, nullptr);
    ASSERT_TRUE(arc.store(nullptr, nullptr));
    EXPECT_FALSE(vqhost::same_guid(arc.get_guid(), arc_record.head.guid));
    // Storing a placed arc makes a new element and removes the old one, so a GUID kept from before
    // the store is no longer valid.
    EXPECT_EQ(arc.get_index(), 2);
    // The host call needs a record it may write to, and arc_record is const, hence the copy.
    host_element old = arc_record;
    EXPECT_NE(vqhost_function_table()->host_element_get(&old), NoError) << "the old arc is gone";
}

TEST_F(element_base_test, remove_find_and_reload)
{
    plain_element never(6);
    db().calls.clear();
    // Having nothing to remove counts as success, even without an owner; an element that is in the
    // host needs one, as the check below shows.
    EXPECT_TRUE(never.remove());
    EXPECT_TRUE(db().calls.empty()) << "no host call for an element never stored";

    const host_element record = place(6, 3);
    plain_element e(record, nullptr, nullptr);
    EXPECT_FALSE(e.remove()) << "no owner";
    // This wrapper starts with a type and no identity, and gets just the GUID; find_in_host looks
    // the index up from it.
    plain_element found(6);
    host_element_head h = found.get_head();
    h.guid = record.head.guid;
    found.set_head(h);
    ASSERT_TRUE(found.find_in_host());
    EXPECT_EQ(found.get_index(), record.head.index);
    EXPECT_EQ(found.get_layer(), 0) << "find copies the index only";
    // reload, unlike find_in_host, takes over the whole head, so the layer changes from 0 to 3.
    ASSERT_TRUE(found.reload());
    EXPECT_EQ(found.get_layer(), 3);

    plain_element owned(record, &drawing, nullptr);
    EXPECT_TRUE(owned.remove());
    EXPECT_EQ(owned.get_index(), 0);
    EXPECT_TRUE(vqhost::is_null(owned.get_guid()));
    // remove clears only the wrapper it was called on; found still carries the old GUID, and its
    // reload fails because the element is gone.
    EXPECT_FALSE(found.reload());
}

TEST_F(element_base_test, create_in_host_adopts_a_drawing_only_when_it_has_no_owner)
{
    Archi_drawing other(nullptr, 0, true);
    plain_element orphan(6);
    ASSERT_TRUE(orphan.create(&drawing));
    EXPECT_EQ(orphan.get_owner(), &drawing);
    ASSERT_TRUE(orphan.create(&other));
    EXPECT_EQ(orphan.get_owner(), &drawing) << "an existing owner stays";
    // With neither an owner nor a drawing passed in there is nowhere to create the element.
    plain_element without(6);
    EXPECT_FALSE(without.create(nullptr));
}

TEST_F(element_base_test, user_data_round_trip)
{
    const host_element record = place(6);
    plain_element e(record, nullptr, nullptr);
    memory_stream stream;
    stream.write_string("attached");
    element_user_data data(7);
    EXPECT_EQ(data.get_platform_sign(), 0x5757);
    ASSERT_TRUE(data.set_data_from_stream(stream));
    ASSERT_TRUE(e.set_user_data(data));
    // The host has its own copy by now and the handle is still the caller's, so it is freed here;
    // data must not be read after this.
    GSHandle written = data.get_data();
    BMKillHandle(&written);

    element_user_data back;
    ASSERT_TRUE(e.get_user_data(back));
    EXPECT_EQ(back.get_version(), 7);
    // write_string also stores the closing zero: 8 letters and 1 zero make 9 bytes.
    EXPECT_EQ(bytes_of(back.get_data()), std::string("attached\0", 9));
    // The handle filled in by get_user_data belongs to the caller too, and TearDown counts it as a
    // leak if it stays.
    GSHandle read = back.get_data();
    BMKillHandle(&read);
    ASSERT_TRUE(e.clear_user_data());
    element_user_data gone;
    EXPECT_FALSE(e.get_user_data(gone));
}

TEST_F(element_base_test, observers_locks_and_teamwork)
{
    const host_element record = place(6);
    plain_element e(record, nullptr, nullptr);
    EXPECT_FALSE(e.is_observed());
    ASSERT_TRUE(e.attach_observer(true));
    EXPECT_TRUE(e.is_observed());
    const std::size_t attaches = calls_of("observer_attach");
    EXPECT_TRUE(e.attach_observer(true));
    EXPECT_EQ(calls_of("observer_attach"), attaches) << "skipped when already observed";
    ASSERT_TRUE(e.detach_observer());
    EXPECT_FALSE(e.is_observed());

    e.lock();
    EXPECT_TRUE(db().find(record.head.guid)->locked);
    e.unlock();
    EXPECT_FALSE(db().find(record.head.guid)->locked);

    auto& p = vqhost::model().project;
    // Reservations are tested with teamwork on and connected, and with user 2 as the current user.
    p.teamwork = p.teamwork_connected = true;
    p.user_id = 2;
    const host_element held = place(6);
    // The element is held by user 5, so user 2 cannot reserve it, and the conflict entry names 5
    // as the holder.
    db().find(held.head.guid)->record.head.owner_user = 5;
    plain_element theirs(held, nullptr, nullptr);
    host_element_conflicts conflicts;
    EXPECT_FALSE(theirs.reserve(conflicts));
    ASSERT_EQ(conflicts.entries.size(), 1u);
    EXPECT_EQ(conflicts.entries[0].second, 5);
    EXPECT_TRUE(e.reserve(conflicts));
    EXPECT_TRUE(e.release());
}

TEST_F(element_base_test, the_active_transformation_becomes_an_edit_of_the_element)
{
    const host_element record = place(16);
    plain_element label(record, nullptr, nullptr);
    host_element_notify notify{};
    // Notification 3 is not one that carries a transformation: the call answers false and sends no
    // edit. The same label with 4 does edit.
    notify.notification_id = 3;
    EXPECT_FALSE(label.apply_active_transformation(element_event(&notify)));
    EXPECT_TRUE(db().edits.empty());

    host_edit_operation rotation{};
    rotation.type_id = host_fourcc("ROTZ");
    rotation.origin[0] = 2;
    rotation.origin[1] = 3;
    rotation.rotation[0] = 0;
    rotation.rotation[1] = 1;
    vqhost::model().edit_operation = rotation;
    notify.notification_id = 4;
    ASSERT_TRUE(label.apply_active_transformation(element_event(&notify)));
    ASSERT_EQ(db().edits.size(), 1u);
    const host_edit_params& e = db().edits[0];
    EXPECT_EQ(e.edit_type, host_fourcc("ROTZ"));
    EXPECT_EQ(e.with_delete, 1);
    EXPECT_EQ(e.origin[0], 2);
    // Begin is one unit along x from the origin, (2 + 1, 3), and end is the origin plus the
    // rotation pair, (2 + 0, 3 + 1): a quarter turn about (2, 3).
    EXPECT_EQ(e.begin[0], 3);
    EXPECT_EQ(e.begin[1], 3);
    EXPECT_EQ(e.end[0], 2);
    EXPECT_EQ(e.end[1], 4);

    host_edit_operation resize{};
    resize.type_id = host_fourcc("RSIZ");
    resize.origin[0] = 1;
    resize.resize_ratio = 2.5;
    vqhost::model().edit_operation = resize;
    // Fails the next edit only, so the repeated call further down goes through with the same
    // operation.
    db().fail_next["edit"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(label.apply_active_transformation(element_event(&notify)));
    ASSERT_EQ(db().report.size(), 1u);
    EXPECT_EQ(db().report[0], "Error in ACAPI_Element_Edit");
    ASSERT_TRUE(label.apply_active_transformation(element_event(&notify)));
    // The ratio is expressed by points on the x axis: end is origin + 1 = 2, third is origin +
    // ratio = 1 + 2.5 = 3.5.
    EXPECT_EQ(db().edits.back().third[0], 3.5);
    EXPECT_EQ(db().edits.back().end[0], 2.0);
}

TEST_F(element_base_test, each_active_transformation_fills_its_edit_record)
{
    const host_element record = place(16);
    plain_element label(record, nullptr, nullptr);
    host_element_notify notify{};
    notify.notification_id = 4;
    // Every row uses this one operation with all its fields filled in, so a code that picks up a
    // field it should ignore shows as a nonzero value. No row expects the rotation or the resize
    // ratio.
    host_edit_operation t{};
    t.displacement[0] = 2;
    t.displacement[1] = 3;
    t.axis[0] = 0.6;
    t.axis[1] = 0.8;
    t.origin[0] = 10;
    t.origin[1] = 20;
    t.rotation[0] = 0.5;
    t.rotation[1] = 0.25;
    t.final_value = 1.5; // the vertical displacement
    t.resize_ratio = 4;
    struct row
    {
        char code[5];
        std::uint32_t edit_type;
        std::vector<double> origin, begin, end, third; // origin x y; begin, end x y z; third x y
    };
    // Two forms of end point occur. DRAG, STRE, ELEV and VSTR start at zero and end at the
    // displacement, the final value or both. MIRR, PHST and PDST start at the origin (10, 20) and
    // add the axis, giving (10.6, 20.8), or the displacement, giving (12, 23). GENE has no edit
    // type of its own, yet an empty edit is still sent.
    const row rows[] = {
        {"DRAG", host_fourcc("DRAG"), {0, 0}, {0, 0, 0}, {2, 3, 1.5}, {0, 0}},
        {"MIRR", host_fourcc("MIRR"), {0, 0}, {10, 20, 0}, {10.6, 20.8, 0}, {0, 0}},
        {"ELEV", host_fourcc("ELEV"), {0, 0}, {0, 0, 0}, {0, 0, 1.5}, {0, 0}},
        {"STRE", host_fourcc("STRE"), {0, 0}, {0, 0, 0}, {2, 3, 0}, {0, 0}},
        {"PHST", host_fourcc("PHST"), {0, 0}, {10, 20, 0}, {12, 23, 0}, {0, 0}},
        {"PDST", host_fourcc("PDST"), {0, 0}, {10, 20, 0}, {12, 23, 0}, {0, 0}},
        {"VSTR", host_fourcc("VSTR"), {0, 0}, {0, 0, 0}, {0, 0, 1.5}, {0, 0}},
        {"GENE", 0, {0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.code);
        t.type_id = host_fourcc(r.code);
        vqhost::model().edit_operation = t;
        // Edits pile up in the host's list, so it is emptied for each row to keep entry 0 the
        // current one.
        db().edits.clear();
        ASSERT_TRUE(label.apply_active_transformation(element_event(&notify)));
        ASSERT_EQ(db().edits.size(), 1u);
        const host_edit_params& e = db().edits[0];
        EXPECT_EQ(e.edit_type, r.edit_type);
        EXPECT_EQ(e.with_delete, 1);
        EXPECT_EQ((std::vector<double>{e.origin[0], e.origin[1]}), r.origin);
        EXPECT_EQ((std::vector<double>{e.begin[0], e.begin[1], e.begin[2]}), r.begin);
        EXPECT_EQ((std::vector<double>{e.end[0], e.end[1], e.end[2]}), r.end);
        EXPECT_EQ((std::vector<double>{e.third[0], e.third[1]}), r.third);
    }
}

TEST_F(element_base_test, components_skip_deleted_references)
{
    const host_element record = place(6);
    plain_element e(record, nullptr, nullptr);
    std::vector<element_component_record> list;
    EXPECT_TRUE(e.list_components(list));
    EXPECT_TRUE(list.empty());

    host_component_ref normal{}, deleted{}, local{};
    normal.field_4 = 1;
    normal.field_8 = 2;
    normal.quantity = 4.5;
    deleted.kind = 1;
    local.kind = 2;
    local.field_4 = 3;
    local.field_8 = 4;
    // The order matters: the good reference comes first, so its record is already in the list when
    // the last one fails.
    db().find(record.head.guid)->components = {normal, deleted, local};
    host_listing_record listing{};
    listing.field_4 = 1;
    listing.field_8 = 2;
    std::strcpy(listing.text_1, "code");
    std::strcpy(listing.text_5, "unit");
    // Listings are keyed by field_4 and field_8 of the reference; {3, 4} is left out on purpose
    // until later.
    db().listings[{1, 2}] = listing;
    EXPECT_FALSE(e.list_components(list)) << "the local reference has no listing";
    ASSERT_EQ(list.size(), 1u) << "records before a failed read stay";
    EXPECT_EQ(list[0].list_set, 1);
    EXPECT_EQ(list[0].list_item, 2);
    EXPECT_EQ(list[0].text_1, "code");
    EXPECT_EQ(list[0].text_5, "unit");
    // The quantity comes from the reference, while the texts come from the listing.
    EXPECT_EQ(list[0].quantity, 4.5);
    db().listings[{3, 4}] = listing;
    // Emptied so that the count below covers this call alone: three references, one of them
    // deleted, give two records.
    list.clear();
    EXPECT_TRUE(e.list_components(list));
    EXPECT_EQ(list.size(), 2u);
}
} // namespace
