// Where the label placement puts the labels of columns, beams, zones, lamps and hotspots: each
// element made by the plan's factory from the host is asked for its centre with a point whose z is
// 5, as the placement asks it.
#include <functional>

#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_hotspot.h"
#include "framework/elements/archi_lamp.h"
#include "framework/elements/archi_zone.h"
#include "posts_fixture.h"

using namespace Archi_frame;

namespace
{
class posts_centre_test : public posts_test
{
  protected:
    // A zone created through its class, so that the host holds its outline as the class writes it.
    host_guid zone_with(const Archi_polygon& outline)
    {
        // The unique_ptr owns the element and the zone pointer only looks into it. Both are gone
        // on return, which is why the GUID is handed out: the host keeps the record.
        std::unique_ptr<Archi_element> made(create_libpart_definition(room_part, 0, 0));
        Archi_zone* zone = Archi_zone::cast(made.get());
        EXPECT_NE(zone, nullptr);
        if (zone == nullptr)
            return host_guid{};
        // The outline has to be set before create(), which is the call that stores the zone in the
        // host.
        zone->set_polygon(outline);
        EXPECT_TRUE(zone->create(&plan));
        return zone->get_guid();
    }
};

TEST_F(posts_centre_test, each_class_answers_its_centre_or_false)
{
    struct row
    {
        const char* what;
        // A function and not a GUID, so that each element is placed when its row runs and a
        // failure while placing is reported under that row's trace.
        std::function<host_guid()> place;
        bool answers;
        Archi_point expected;
    };
    const row rows[] = {
        {"column at its origin, z 0",
         [&]
         {
             host_column_record c{};
             c.head.type_id = HOST_TYPE_COLUMN;
             c.origin = {3, 4};
             return place_kind(c).guid;
         },
         true, Archi_point(3, 4, 0)},
        {"beam at its reference line's midpoint, z kept",
         [&]
         {
             host_beam_record b{};
             b.head.type_id = HOST_TYPE_BEAM;
             b.begin = {0, 0};
             // The midpoint of (0, 0) and (3, 4) is (1.5, 2).
             b.end = {3, 4};
             return place_kind(b).guid;
         },
         true, Archi_point(1.5, 2, 5)},
        {"hotspot at its position, z 0",
         [&]
         {
             host_hotspot_record h{};
             h.head.type_id = HOST_TYPE_HOTSPOT;
             h.position = {2, 3};
             return place_kind(h).guid;
         },
         true, Archi_point(2, 3, 0)},
        {"lamp as an object: half way along its x size (2 times the part's A of 0.5), z kept",
         [&]
         {
             host_object_record o{};
             o.head.type_id = HOST_TYPE_LAMP;
             o.library_index = lamp_part;
             // The lamp part's A is 0.5, so the x size is 2 * 0.5 = 1 and half of it added to the
             // position gives x = 1.5. The y stays at 1, as only the x size counts.
             o.position[0] = 1;
             o.position[1] = 1;
             o.x_scale = 2;
             return place_kind(o).guid;
         },
         true, Archi_point(1.5, 1, 5)},
        {"zone at its outline's box centre, no heights", [&] { return zone_with(rectangle(0, 0, 4, 3)); },
         true, Archi_point(2, 1.5, 0)},
        {"zone with heights: the middle of them", [&] { return zone_with(rectangle(-2, 1, 2, 5, 1, 3)); },
         true, Archi_point(0, 3, 2)},
        {"zone whose host memo holds no outline",
         [&]
         {
             host_zone_record z{};
             z.head.type_id = HOST_TYPE_ZONE;
             // The record claims a memo but none is passed to place_kind(), so there is no outline
             // to measure. The query must answer false and leave the point at (0, 0, 5).
             z.head.has_memo = 1;
             z.library_index = room_part;
             return place_kind(z).guid;
         },
         false, Archi_point(0, 0, 5)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        const host_guid guid = r.place();
        std::unique_ptr<Archi_element> element(
            plan.make_element_by_guid(guid, db().find(guid)->record.head.type_id));
        ASSERT_NE(element, nullptr);
        // The z of 5 separates the classes that set a height from those that keep the caller's: a
        // column turns it into 0, a beam leaves it at 5.
        Archi_point centre(0, 0, 5);
        EXPECT_EQ(element->get_centre(centre), r.answers);
        // Checked for the failing row as well, where it proves that the point was not touched.
        EXPECT_EQ(centre, r.expected);
    }
}

TEST_F(posts_centre_test, the_factory_makes_the_class_of_each_type)
{
    const auto make = [&](std::int32_t type)
    {
        host_element full{};
        full.head.type_id = type;
        // Placing comes first because it fills in the GUID of the record, which the factory call
        // below needs to find the element.
        db().place(full);
        return std::unique_ptr<Archi_element>(plan.make_element_by_guid(full.head.guid, type));
    };
    EXPECT_NE(dynamic_cast<Archi_column*>(make(HOST_TYPE_COLUMN).get()), nullptr);
    EXPECT_NE(dynamic_cast<Archi_beam*>(make(HOST_TYPE_BEAM).get()), nullptr);
    EXPECT_NE(dynamic_cast<Archi_lamp*>(make(HOST_TYPE_LAMP).get()), nullptr);
    EXPECT_NE(Archi_zone::cast(make(HOST_TYPE_ZONE).get()), nullptr);
    EXPECT_NE(dynamic_cast<Archi_hotspot*>(make(HOST_TYPE_HOTSPOT).get()), nullptr);
    // Held in a variable because two checks look at the same element; the temporaries above live
    // just to the end of their own statement.
    auto object = make(HOST_TYPE_OBJECT);
    EXPECT_EQ(dynamic_cast<Archi_lamp*>(object.get()), nullptr) << "an object stays an object";
    EXPECT_EQ(Archi_zone::cast(object.get()), nullptr);
}
} // namespace
