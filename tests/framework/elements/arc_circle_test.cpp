// Arcs, circles and ellipses: the class the factory chooses by the ratio, their sizes and centre,
// the short text and pens, their constructors, and the store of one in the host, which replaces it
// by a new element: a failed create or delete keeps the old one, and its user data (its attached
// notes) and its links to its labels follow the new GUID.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "addon/notes/attached_notes.h"
#include "addon/notes/notes_list.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_arc.h"
#include "framework/elements/archi_circle.h"
#include "framework/geometry/archi_point.h"
#include "framework/model/archi_attributes.h"
#include "lines_fixture.h"

using namespace Archi_frame;

namespace
{
class arc_circle_test : public lines_test
{
  protected:
    static Archi_pen pen(std::int16_t index)
    {
        Archi_pen p;
        p.set_index(index);
        return p;
    }
    // The live elements of the type in the host.
    static std::size_t live(std::int32_t type_id)
    {
        std::size_t n = 0;
        // The type id in the head does not tell an ellipse from a circle, so both count under the
        // circle type. A count of 1 after a store means that the new element exists and the old
        // one is gone.
        for (const vqhost::element_entry* e : db().current().live())
            n += e->record.head.type_id == type_id ? 1 : 0;
        return n;
    }
};

TEST_F(arc_circle_test, the_factory_chooses_the_class_by_the_ratio)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct row
    {
        double ratio;
        bool elliptic;
    };
    // The expected rule is an exact comparison with 1.0, without tolerance: 0.9999999 already
    // gives the elliptic class. NaN compares unequal to everything, so it lands on the elliptic
    // side as well.
    const row rows[] = {{1.0, false}, {0.9999999, true}, {2.0, true}, {nan, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.ratio);
        auto c = made(placed(circle(0, 0, 1, r.ratio)).head);
        // The elliptic class must also pass as an Archi_circle. The assert comes first because a
        // null element would make the next cast null too, and that would read as a plain circle.
        ASSERT_NE(dynamic_cast<Archi_circle*>(c.get()), nullptr);
        EXPECT_EQ(dynamic_cast<Archi_ellipse*>(c.get()) != nullptr, r.elliptic) << "circle record";
        auto a = made(placed(arc(0, 0, 1, r.ratio)).head);
        ASSERT_NE(dynamic_cast<Archi_arc*>(a.get()), nullptr);
        EXPECT_EQ(dynamic_cast<Archi_ellipse_arc*>(a.get()) != nullptr, r.elliptic) << "arc record";
    }
}

TEST_F(arc_circle_test, a_record_only_as_aligned_as_its_head_is_read_by_offset)
{
    // A full host record needs 4-byte alignment only: one at 4 mod 8 is read field by field.
    alignas(8) unsigned char buffer[sizeof(host_element) + 8];
    for (const host_element& kind :
         {full(arc(1, 2, 5, 1)), full(circle(1, 2, 5, 1)), full(circle(1, 2, 5, 2))})
    {
        // The buffer starts at 0 mod 8, so adding 4 gives an address at 4 mod 8 on every run, and
        // the 8 spare bytes make room for the shift. Placement new copies the record to exactly
        // that address.
        const host_element* at = new (buffer + 4) host_element(kind);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 4u);
        const bool is_arc = kind.head.type_id == HOST_TYPE_ARC;
        std::unique_ptr<Archi_element> made(is_arc ? Archi_arc::make_from_host(*at, &drawing, nullptr)
                                                   : Archi_circle::make_from_host(*at, &drawing, nullptr));
        ASSERT_NE(made, nullptr);
        const double ratio = is_arc ? reinterpret_cast<const host_arc_record&>(kind).ratio
                                    : reinterpret_cast<const host_circle_record&>(kind).ratio;
        // Only the last of the three records is expected to be an ellipse: the arc is ruled out by
        // its type, and the first circle by its ratio of 1.
        EXPECT_EQ(dynamic_cast<Archi_ellipse*>(made.get()) != nullptr, !is_arc && ratio != 1.0);
        double length = 0;
        ASSERT_TRUE(made->get_length(length));
        // All three records have radius 5, so the length is 2 * 5 = 10, and the ratio of the third
        // does not change it. A radius read from a wrong offset would show here.
        EXPECT_EQ(length, 10.0);
    }
}

TEST_F(arc_circle_test, sizes_and_centres)
{
    struct row
    {
        const char* what;
        host_element record;
        double length, width;
        Archi_point centre;
    };
    // The length is twice the radius and the width is that length divided by the ratio: radius 3
    // with ratio 2 gives 6 and 6 / 2 = 3, radius 2 with ratio 0.5 gives 4 and 4 / 0.5 = 8. A ratio
    // of 0 is not refused: 2 / 0 gives infinity, and get_width() still returns true.
    const std::vector<row> rows = {
        {"an ellipse of radius 3, ratio 2", full(circle(4, 5, 3, 2)), 6, 3, {4, 5, 0}},
        {"a circle of radius 3", full(circle(4, 5, 3, 1)), 6, 6, {4, 5, 0}},
        {"an arc around (10, 10), radius 5", full(arc(10, 10, 5, 1)), 10, 10, {10, 10, 0}},
        {"an elliptic arc, ratio 0.5", full(arc(-1, 2, 2, 0.5)), 4, 8, {-1, 2, 0}},
        {"an ellipse of ratio 0",
         full(circle(0, 0, 1, 0)),
         2,
         std::numeric_limits<double>::infinity(),
         {0, 0, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // place() writes the new GUID into the record it is given, so it needs a copy that can be
        // changed; the row itself is const.
        host_element record = r.record;
        db().place(record);
        auto e = made(record.head);
        ASSERT_NE(e, nullptr);
        double length = 0, width = 0;
        ASSERT_TRUE(e->get_length(length));
        ASSERT_TRUE(e->get_width(width));
        EXPECT_EQ(length, r.length);
        EXPECT_EQ(width, r.width);
        // The point starts with values that differ from the expected ones, so a coordinate left
        // untouched would show. The 7 in z has to become 0.
        Archi_point centre(1, 2, 7);
        ASSERT_TRUE(e->get_centre(centre));
        EXPECT_EQ(centre, r.centre) << "z is reset, unlike for lines";
    }
}

TEST_F(arc_circle_test, short_text_pens_and_line_type)
{
    Archi_arc a(full(placed(arc(0, 0, 1, 1))), &drawing, nullptr);
    // The text has 20 characters. The first 15 are kept and index 15 holds the terminator, so a
    // longer text is cut without an error.
    a.set_short_string("twenty characters ab");
    EXPECT_EQ(a.get_short_string(), "twenty characte");
    EXPECT_EQ(a.get_record().short_text[15], '\0');
    EXPECT_TRUE(a.is_modified());
    // A shorter text after a longer one must end at its own terminator, with nothing of the old
    // text showing behind it.
    a.set_short_string("abc");
    EXPECT_EQ(a.get_short_string(), "abc");

    const Archi_pen p4 = pen(4), p8 = pen(8);
    // For an arc set_pen() writes both pen fields, while the numbered setters write one each.
    // After set_pen_2() the record holds 4 and 8, and uses_pen() has to find the 8 in the second
    // field. Only when set_pen_1() has replaced the other 4 does the query for pen 4 fail.
    a.set_pen(&p4);
    EXPECT_EQ(a.get_record().pen, 4);
    EXPECT_EQ(a.get_record().pen_2, 4);
    a.set_pen_2(&p8);
    EXPECT_TRUE(a.uses_pen(&p8)) << "the second pen alone";
    a.set_pen_1(&p8);
    EXPECT_FALSE(a.uses_pen(&p4));
    Archi_line_type dashed;
    dashed.set_index(3);
    a.set_line_type_1(&dashed);
    EXPECT_EQ(a.get_line_type_index(), 3);
    EXPECT_TRUE(a.uses_line_type(&dashed));

    Archi_circle c(full(placed(circle(0, 0, 1, 1))), &drawing, nullptr);
    c.set_pen(&p4);
    EXPECT_EQ(c.get_record().pen, 4);
    EXPECT_TRUE(c.uses_attribute(&p4));
    // For a circle this one setter is enough to make the query for pen 4 fail, where the arc
    // needed both of its pen fields changed.
    c.set_pen_1(&p8);
    EXPECT_FALSE(c.uses_pen(&p4));
    c.set_short_string("");
    EXPECT_EQ(c.get_short_string(), "");
}

TEST_F(arc_circle_test, what_each_constructor_reads)
{
    // The default geometry is nonzero and the ratio is not 1, so the test can tell a value the
    // constructor resets from one it takes over.
    host_circle_record circle_defaults = circle(9, 9, 7, 3);
    circle_defaults.pen = 6;
    set_defaults(full(circle_defaults));
    host_arc_record arc_defaults = arc(2, 3, 4, 1);
    arc_defaults.pen = 5;
    arc_defaults.short_text[0] = 'A';
    set_defaults(full(arc_defaults));

    // The default constructor takes the pen from the defaults but clears the centre and the radius
    // and sets the ratio to 1, so elliptic defaults still give a plain circle.
    Archi_circle c;
    EXPECT_EQ(c.get_record().pen, 6) << "the defaults' pen";
    EXPECT_EQ(c.get_record().centre.x, 0);
    EXPECT_EQ(c.get_record().radius, 0);
    EXPECT_EQ(c.get_record().ratio, 1.0);

    Archi_arc a;
    EXPECT_EQ(a.get_record().centre.y, 3) << "an arc keeps the defaults' geometry";
    EXPECT_EQ(a.get_record().radius, 4);

    // The log is emptied here so that the count below covers only the three constructions that
    // follow. Those must not ask the host for defaults.
    db().calls.clear();
    Archi_circle own(Archi_point(1, 2, 3), 4);
    Archi_ellipse ellipse;
    Archi_ellipse_arc elliptic_arc;
    EXPECT_EQ(calls_of("get_defaults"), 0u);
    EXPECT_EQ(own.get_record().centre.y, 2);
    EXPECT_EQ(own.get_record().radius, 4);
    EXPECT_EQ(own.get_record().ratio, 1.0);
    // The elliptic classes have no host type of their own. They carry the ids of the circle and
    // the arc, and the ratio makes the difference.
    EXPECT_EQ(ellipse.get_type_id(), HOST_TYPE_CIRCLE);
    EXPECT_EQ(elliptic_arc.get_type_id(), HOST_TYPE_ARC);

    own.set_radius(8);
    own.set_centre(Archi_point(5, 6, 7));
    EXPECT_EQ(own.get_record().radius, 8);
    EXPECT_EQ(own.get_record().centre.x, 5);
    Archi_circle read(full(placed(circle(1, 1, 1, 1))), &drawing, nullptr);
    read.set_radius(9);
    read.set_centre(Archi_point(0, 0));
    EXPECT_EQ(read.get_record().radius, 9);
    // An unmodified flag therefore does not mean unchanged geometry. Code that skips the store
    // because of the flag would lose a new radius or centre.
    EXPECT_FALSE(read.is_modified()) << "the geometry setters leave the flag";

    host_arc_description d{};
    d.line_type = 7;
    d.direction = 1;
    d.flag = 9;
    d.extra_value = 1.5;
    d.centre = {10, 20};
    d.radius = 3;
    d.begin_angle = 0.25;
    d.end_angle = 1.25;
    d.axis = 2.5;
    d.ratio = 2;
    // The description is laid over the arc defaults set above. Its radius 3 and ratio 2 differ
    // from the defaults' 4 and 1, so a field that was not copied would show, and what it does not
    // carry, such as the pen, stays as in the defaults.
    Archi_arc described(d);
    const host_arc_record& r = described.get_record();
    EXPECT_EQ(described.get_type_id(), HOST_TYPE_ARC) << "the defaults' head";
    EXPECT_EQ(r.line_type, 7);
    EXPECT_EQ(r.flag, 9);
    EXPECT_EQ(r.extra_value, 1.5);
    EXPECT_EQ(r.centre.x, 10);
    EXPECT_EQ(r.centre.y, 20);
    EXPECT_EQ(r.radius, 3);
    EXPECT_EQ(r.begin_angle, 0.25);
    EXPECT_EQ(r.end_angle, 1.25);
    EXPECT_EQ(r.axis, 2.5);
    EXPECT_EQ(r.ratio, 2);
    EXPECT_EQ(r.pen, 5) << "pens from the defaults";
    EXPECT_EQ(r.short_text[0], 'A') << "the text from the defaults";
}

TEST_F(arc_circle_test, storing_one_in_the_host_replaces_it)
{
    const host_circle_record before = placed(circle(4, 5, 3, 1));
    Archi_circle c(full(before), &drawing, nullptr);
    c.set_radius(6);
    ASSERT_TRUE(c.store(nullptr, nullptr));
    // A GUID or index saved before the store is stale afterwards. Whoever needs them must ask the
    // element again.
    EXPECT_FALSE(vqhost::same_guid(c.get_guid(), before.head.guid));
    EXPECT_NE(c.get_index(), before.head.index);
    EXPECT_EQ(db().find(before.head.guid), nullptr) << "the old circle is gone";
    EXPECT_EQ(stored<host_circle_record>(c.get_guid()).radius, 6);
    EXPECT_EQ(live(HOST_TYPE_CIRCLE), 1u);

    // This record was never placed, so there is no old element to delete and store() only creates.
    // The index becomes nonzero once the host has the arc.
    Archi_arc fresh(full(arc(0, 0, 1, 1)), &drawing, nullptr);
    ASSERT_TRUE(fresh.store(nullptr, nullptr)) << "a new arc is created";
    EXPECT_NE(fresh.get_index(), 0);
}

TEST_F(arc_circle_test, a_failed_step_of_the_replacement_keeps_the_old_arc)
{
    for (const char* failing : {"create", "set_user_data", "delete", "get_user_data", "get_links", "link"})
    {
        SCOPED_TRACE(failing);
        // Every pass leaves its old arc alive, so without the reset the count of live arcs at the
        // end would grow from pass to pass.
        db().reset();
        const host_arc_record before = placed(arc(10, 10, 5, 1));
        // The arc gets user data and a link so that there is something to carry over. Otherwise
        // the calls that move them might not be reached, and the prepared failure would not be
        // met.
        db().find(before.head.guid)->user_data = vqhost::stored_user_data{2, 0x5757, 0, "data"};
        host_element label{};
        label.head.type_id = HOST_TYPE_LABEL;
        db().place(label);
        db().find(before.head.guid)->links.push_back(label.head.guid);
        Archi_arc a(full(before), &drawing, nullptr);
        const Archi_pen p = pen(3);
        // The pen goes from 0 to 3 in the element only. Finding 0 in the host after the failed
        // store shows that the old arc was not written to.
        a.set_pen(&p);
        // The failure is set after the preparation so that none of those calls can use it up. It
        // hits one call only: when deleting the old arc fails, a later delete can still remove the
        // new one.
        db().fail_next[failing] = HOST_ERR_GENERAL;
        EXPECT_FALSE(a.store(nullptr, nullptr));
        EXPECT_TRUE(vqhost::same_guid(a.get_guid(), before.head.guid)) << "the element names the old arc";
        EXPECT_EQ(a.get_index(), before.head.index);
        ASSERT_NE(db().find(before.head.guid), nullptr) << "the old arc is still there";
        EXPECT_EQ(stored<host_arc_record>(before.head.guid).pen, 0);
        EXPECT_EQ(db().find(before.head.guid)->user_data->bytes, "data");
        EXPECT_EQ(live(HOST_TYPE_ARC), 1u) << "no second arc is left behind";
    }
}

TEST_F(arc_circle_test, the_labels_of_a_replaced_arc_or_circle_stay_linked_to_the_new_element)
{
    for (const host_element& kind : {full(arc(1, 1, 2, 1)), full(circle(1, 1, 2, 3))})
    {
        host_element record = kind;
        db().place(record);
        host_element label{}, other{};
        label.head.type_id = HOST_TYPE_LABEL;
        other.head.type_id = HOST_TYPE_LABEL;
        db().place(label);
        db().place(other);
        // A label linked both ways, as placing one links it; another the element only links to.
        ASSERT_EQ(host().host_element_link(&record.head.guid, &label.head.guid), NoError);
        ASSERT_EQ(host().host_element_link(&label.head.guid, &record.head.guid), NoError);
        ASSERT_EQ(host().host_element_link(&record.head.guid, &other.head.guid), NoError);
        auto e = made(record.head);
        ASSERT_TRUE(e->store(nullptr, nullptr));
        ASSERT_FALSE(vqhost::same_guid(e->get_guid(), record.head.guid));

        const host_guid made_guid = e->get_guid();
        host_guid_list links;
        ASSERT_EQ(host().host_element_get_links(&made_guid, &links), NoError);
        // Both links are carried over in their old order, the label first.
        ASSERT_EQ(links.guids.size(), 2u);
        EXPECT_TRUE(vqhost::same_guid(links.guids[0], label.head.guid));
        EXPECT_TRUE(vqhost::same_guid(links.guids[1], other.head.guid));
        host_guid_list back;
        ASSERT_EQ(host().host_element_get_links(&label.head.guid, &back), NoError);
        ASSERT_EQ(back.guids.size(), 1u) << "the deleted element is no longer listed";
        EXPECT_TRUE(vqhost::same_guid(back.guids[0], made_guid)) << "the label links to the new element";
        // The list still holds the entry from the call before, so the empty result also shows that
        // the host replaces the contents and does not append.
        ASSERT_EQ(host().host_element_get_links(&other.head.guid, &back), NoError);
        EXPECT_TRUE(back.guids.empty()) << "no link back is made where there was none";
    }
}

TEST_F(arc_circle_test, the_attached_notes_follow_the_new_guid)
{
    notes_list project(0);
    note_record door, window;
    door.key = u"D1";
    door.guid = u"0a1b2c3d-0000-4000-8000-00000000000a";
    window.key = u"W2";
    project.add(door);
    project.add(window);
    notes_list attached(1);
    attached.add(door);
    attached.add(window);
    // The notes are encoded once, and the same bytes serve both elements, so they can be compared
    // byte for byte after the store.
    const std::string data = attached_notes::encode(attached, attached_notes::target::element, false);

    for (const host_element& kind : {full(arc(1, 1, 2, 1)), full(circle(1, 1, 2, 3))})
    {
        host_element record = kind;
        db().place(record);
        // The data goes straight into the host's entry before the element is made, so the store
        // has to fetch it from the host by the old GUID.
        db().find(record.head.guid)->user_data =
            vqhost::stored_user_data{attached_notes::record_version, attached_notes::platform_sign,
                                     static_cast<std::int32_t>(attached_notes::element_flags), data};
        auto e = made(record.head);
        ASSERT_TRUE(e->store(nullptr, nullptr));
        ASSERT_FALSE(vqhost::same_guid(e->get_guid(), record.head.guid))
            << "a new GUID, as the host gives it";
        const vqhost::stored_user_data& carried = *db().find(e->get_guid())->user_data;
        EXPECT_EQ(carried.bytes, data);
        EXPECT_EQ(carried.version, attached_notes::record_version);
        EXPECT_EQ(carried.platform_sign, attached_notes::platform_sign);

        // This list is built from the new GUID, so it finds the door and the window only if the
        // carried bytes can still be decoded there.
        notes_list found(e->get_guid(), 1, &project);
        EXPECT_EQ(found.count(), 2) << "both notes are attached to the new element";
    }

    // An element without user data is replaced without any.
    const host_circle_record bare = placed(circle(0, 0, 1, 1));
    auto e = made(bare.head);
    ASSERT_TRUE(e->store(nullptr, nullptr));
    // The optional must stay empty: a record with no bytes in it would already count as user data.
    EXPECT_FALSE(db().find(e->get_guid())->user_data.has_value());
}
} // namespace
