// Zones: made from the zone stamp's library part, created with their outline and parameters, read
// back through the factory; a zone without an outline never reaches the host; a copy answers its
// outline; the pen, zone category and short text.
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/elements/archi_zone.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/model/archi_attributes.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
// Zones are made from a library part and not from a bare record, so each new one begins with the
// tool's defaults and the part's parameters. Tests of stored zones drop the creating object and
// read a fresh one back by guid, so that their answers come from the host.
class zone_test : public posts_test
{
  protected:
    // A new zone of the room stamp, from the zone tool's defaults.
    std::unique_ptr<Archi_zone> new_zone()
    {
        std::unique_ptr<Archi_element> made(create_libpart_definition(room_part, 0, 0));
        Archi_zone* zone = Archi_zone::cast(made.get());
        EXPECT_NE(zone, nullptr) << "a part of the zone stamp makes a zone";
        // Ownership moves only when the cast succeeded. On a failure the first owner still frees
        // the element and the caller gets an empty pointer.
        if (zone != nullptr)
            made.release();
        return std::unique_ptr<Archi_zone>(zone);
    }
    // A zone created in the host with the outline; answers its head.
    host_element_head created_zone(const Archi_polygon& outline)
    {
        auto zone = new_zone();
        zone->set_polygon(outline);
        EXPECT_TRUE(zone->create(&plan));
        // The head is a copy that outlives the zone object, which is freed here; the element
        // itself stays in the host.
        return zone->get_head();
    }
};

TEST_F(zone_test, a_new_zone_is_created_with_its_outline_and_parameters_and_reads_back)
{
    host_zone_record defaults{};
    defaults.head.type_id = HOST_TYPE_ZONE;
    defaults.pen = 4;
    // The defaults must be in place before new_zone, which takes them over; pen 4 then shows up in
    // the new zone.
    db().defaults[{HOST_TYPE_ZONE, 0}].record = full_of(defaults);

    auto zone = new_zone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->library_index_ref(), room_part);
    EXPECT_EQ(zone->get_library_index(), room_part);
    EXPECT_EQ(zone->get_record().pen, 4) << "the zone tool's defaults";
    EXPECT_EQ(zone->get_head().has_memo, 1) << "the flag byte after the layer";

    zone->set_polygon(rectangle(0, 0, 4, 3));
    forget_calls();
    ASSERT_TRUE(zone->create(&plan));
    // Creation takes two writes: the element is created, its parameters are read back from the
    // host, and the result is written once more. Dropping the last step would leave the refreshed
    // parameters in the object alone.
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_EQ(calls_of("OPAR"), 1u) << "the parameters are refreshed from the new element";
    EXPECT_EQ(calls_of("change_parameters"), 1u) << "and written once more";

    const host_zone_record stored = host_kind<host_zone_record>(zone->get_guid());
    EXPECT_EQ(stored.polygon.coordinates, 5) << "four corners and the closing point";
    EXPECT_EQ(stored.polygon.contours, 1);
    EXPECT_EQ(stored.polygon.arcs, 0);
    EXPECT_EQ(stored.library_index, room_part);

    auto again = read_back<Archi_zone>(zone->get_guid());
    ASSERT_NE(again, nullptr);
    double length = 0, width = 0;
    // The length is the extent of the outline in x and the width that in y, here 4 and 3.
    EXPECT_TRUE(again->get_length(length) && again->get_width(width));
    EXPECT_EQ(length, 4.0);
    EXPECT_EQ(width, 3.0);
    Archi_poly_collection polygons;
    EXPECT_TRUE(again->get_polygon(polygons));
    ASSERT_EQ(polygons.count(), 1);
    EXPECT_EQ(polygons.polygon(0).vertex_count(0), 4);
    ASSERT_NE(again->find_parameter("room_height"), nullptr) << "the part's parameters went along";
    double height = 0;
    EXPECT_FALSE(again->get_height(height)) << "a zone answers no height";
}

// Every route that could reach the host is tried: loading, creating and storing. All must refuse
// before a call is made, since the zone has neither an outline to send nor an element to read.
TEST_F(zone_test, a_new_zone_without_an_outline_is_never_sent_to_the_host)
{
    auto zone = new_zone();
    ASSERT_NE(zone, nullptr);
    forget_calls();
    EXPECT_FALSE(zone->ensure_loaded());
    EXPECT_FALSE(zone->create(&plan));
    EXPECT_FALSE(zone->store(nullptr, nullptr));
    zone->set_polygon(Archi_polygon());
    EXPECT_FALSE(zone->create(&plan)) << "an outline without vertices is ignored";
    EXPECT_EQ(calls_of("create") + calls_of("change_parameters") + calls_of("get_memo"), 0u);
    EXPECT_TRUE(db().current().live().empty());

    Archi_poly_collection polygons;
    // Here the answer is true with an empty collection, while the length and the centre below
    // answer false and leave their arguments alone. A caller has to check the count and not just
    // the result.
    EXPECT_TRUE(zone->get_polygon(polygons));
    EXPECT_EQ(polygons.count(), 0);
    double length = -1;
    EXPECT_FALSE(zone->get_length(length));
    EXPECT_EQ(length, -1);
    Archi_point centre(7, 8, 5);
    EXPECT_FALSE(zone->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(7, 8, 5));
}

// A copy does not take over the loaded state. Asking for the centre makes it load first; without
// that step it would answer from an empty outline.
TEST_F(zone_test, a_copy_starts_not_loaded_and_answers_the_outline_of_its_source)
{
    const host_element_head head = created_zone(rectangle(0, 0, 4, 3));
    auto zone = read_back<Archi_zone>(head.guid);
    ASSERT_TRUE(zone->ensure_loaded());
    Archi_zone copy(*zone);
    EXPECT_FALSE(copy.is_loaded());
    Archi_point centre(0, 0, 5);
    ASSERT_TRUE(copy.get_centre(centre));
    // The middle of 0 to 4 and 0 to 3 is (2, 1.5). The z of 5 passed in is replaced by 0, unlike
    // the centre of a wall, which keeps it.
    EXPECT_EQ(centre, Archi_point(2, 1.5, 0)) << "not the origin of an empty outline";
    EXPECT_TRUE(copy.is_loaded());

    // A copy of a zone not yet in the host keeps the outline it was given.
    auto fresh = new_zone();
    // This outline exists nowhere but in the object, so the copy has to take it along; it could
    // not be fetched later. The centre is the middle of 10 to 12 and of 10 to 14.
    fresh->set_polygon(rectangle(10, 10, 12, 14));
    Archi_zone fresh_copy(*fresh);
    Archi_point fresh_centre;
    ASSERT_TRUE(fresh_copy.get_centre(fresh_centre));
    EXPECT_EQ(fresh_centre, Archi_point(11, 12, 0));
}

TEST_F(zone_test, store_writes_twice_and_reload_keeps_the_memo_data)
{
    const host_element_head head = created_zone(rectangle(0, 0, 4, 3));
    auto zone = read_back<Archi_zone>(head.guid);
    zone->set_polygon(rectangle(0, 0, 6, 2));
    forget_calls();
    ASSERT_TRUE(zone->store(nullptr, nullptr));
    // As with creation, the zone is written, its parameters are fetched, here by GPAR, and it is
    // written again. No new element may appear.
    EXPECT_EQ(calls_of("change_parameters"), 2u);
    EXPECT_EQ(calls_of("create"), 0u);
    EXPECT_EQ(calls_of("GPAR"), 1u);
    EXPECT_EQ(host_kind<host_zone_record>(head.guid).polygon.coordinates, 5);

    auto again = read_back<Archi_zone>(head.guid);
    double length = 0;
    ASSERT_TRUE(again->get_length(length));
    EXPECT_EQ(length, 6.0);

    // The layer is changed in the host without the object knowing, so the reload has something new
    // to find.
    db().find(head.guid)->record.head.layer = 3;
    forget_calls();
    ASSERT_TRUE(zone->reload());
    EXPECT_EQ(zone->get_layer(), 3);
    EXPECT_TRUE(zone->is_loaded()) << "reload does not make the memo stale";
    EXPECT_EQ(calls_of("get_memo"), 0u);

    // When the element is gone, reload reports it and leaves the object's record as it was, so the
    // layer is still 3.
    db().find(head.guid)->deleted = true;
    EXPECT_FALSE(zone->reload());
    EXPECT_EQ(zone->get_layer(), 3);
}

TEST_F(zone_test, a_zone_whose_host_memo_holds_no_outline_answers_no_centre)
{
    host_zone_record kind{};
    kind.head.type_id = HOST_TYPE_ZONE;
    // The flag announces a memo, but none with an outline is placed. The zone must therefore judge
    // by what it could read, and leave the caller's point untouched.
    kind.head.has_memo = 1;
    kind.library_index = room_part;
    const host_element_head head = place_kind(kind);
    auto zone = read_back<Archi_zone>(head.guid);
    Archi_point centre(1, 1, 5);
    EXPECT_FALSE(zone->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(1, 1, 5));
}

// A zone cannot be built without the tool's defaults, so the creator gives up with null instead of
// returning one with empty fields. Callers have to check for that.
TEST_F(zone_test, the_creator_answers_null_when_the_host_gives_no_defaults)
{
    db().fail_next["get_defaults"] = HOST_ERR_BADPARS;
    std::unique_ptr<Archi_element> made(create_libpart_definition(room_part, 0, 0));
    EXPECT_EQ(made, nullptr);
}

TEST_F(zone_test, a_record_only_as_aligned_as_its_head_is_read_by_offset)
{
    host_zone_record fields{};
    fields.head.type_id = HOST_TYPE_ZONE;
    fields.pen = 7;
    fields.library_index = room_part;
    host_element full{};
    // The size is that of the zone record, so it must fit into the general record; the bytes after
    // it stay zero.
    std::memcpy(static_cast<void*>(&full), &fields, sizeof fields);
    // A full host record needs 4-byte alignment only: one at 4 mod 8 is read field by field.
    alignas(8) unsigned char buffer[sizeof(host_element) + 8];
    // The buffer starts at a multiple of 8, so adding 4 gives the wanted address. Its 8 spare
    // bytes leave room for the shifted record.
    const host_element* at = new (buffer + 4) host_element(full);
    // Confirms the setup: at an address divisible by 8 the reads below would succeed without
    // showing anything about alignment.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 4u);
    Archi_zone zone(*at, &plan, nullptr);
    EXPECT_EQ(zone.get_library_index(), room_part);
    EXPECT_EQ(zone.get_record().pen, 7);
    EXPECT_EQ(zone.library_index_ref(), room_part);
}

TEST_F(zone_test, pen_zone_category_and_short_text_fields)
{
    Archi_zone zone(host_element{}, &plan, nullptr);
    const Archi_pen pen = attribute<Archi_pen>(11);
    const Archi_zone_cat category = attribute<Archi_zone_cat>(2);
    // The general setter picks the field by the kind of attribute, so a pen lands in the record's
    // pen.
    zone.set_attribute(&pen);
    zone.set_zone_category_1(&category);
    EXPECT_EQ(zone.get_record().pen, 11);
    EXPECT_EQ(zone.get_record().zone_category, 2);
    EXPECT_TRUE(zone.uses_attribute(&pen));
    EXPECT_TRUE(zone.uses_zone_category(&category));
    EXPECT_TRUE(zone.is_modified());
    const Archi_pen other = attribute<Archi_pen>(12);
    // There is a single pen field, so pen 12 replaces pen 11 and the zone no longer uses the
    // first.
    zone.set_pen_1(&other);
    EXPECT_FALSE(zone.uses_pen(&pen));
    EXPECT_TRUE(zone.uses_pen(&other));
    // The material has the same index as the first pen, 11. A match on the number without regard
    // to kind could mix up the two.
    const Archi_material material = attribute<Archi_material>(11);
    EXPECT_FALSE(zone.uses_attribute(&material)) << "a zone keeps no material";
}
} // namespace
