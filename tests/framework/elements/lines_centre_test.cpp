// What the label placement asks of lines, arcs, circles, ellipses, worksheets, details and
// cameras: the class the factory makes for each and the centre it answers for a point at the
// caller's (7, 8, 9); and a camera's record carried whole between the host and its wrapper.
#include <typeinfo>

#include "framework/elements/archi_arc.h"
#include "framework/elements/archi_camera.h"
#include "framework/elements/archi_circle.h"
#include "framework/elements/archi_line.h"
#include "framework/elements/archi_worksheet.h"
#include "framework/geometry/archi_point.h"
#include "lines_fixture.h"

using namespace Archi_frame;

namespace
{
using lines_centre_test = lines_test;

// Leaves all but the type id zero, which is enough for the kinds that refuse to answer a centre:
// the factory chooses the class by the type.
host_element of_type(std::int32_t type_id)
{
    host_element record{};
    record.head.type_id = type_id;
    return record;
}

TEST_F(lines_centre_test, each_class_answers_its_centre)
{
    host_element camera = of_type(HOST_TYPE_CAMERA);
    host_element worksheet = of_type(HOST_TYPE_WORKSHEET);
    host_element detail = of_type(HOST_TYPE_DETAIL);
    struct row
    {
        host_element record;
        // Held as a reference because a type_info cannot be copied.
        const std::type_info& made_class;
        bool answers;
        Archi_point centre;
    };
    // Only the line keeps the caller's z of 9; circles and arcs set it to 0. A ratio other than 1,
    // such as 2 or 0.5, turns a circle into an ellipse and an arc into an elliptic arc. Where no
    // centre is answered, the point stays (7, 8, 9).
    const row rows[] = {
        {full(line(0, 0, 4, 2)), typeid(Archi_line), true, {2, 1, 9}},
        {full(circle(4, 5, 3, 1)), typeid(Archi_circle), true, {4, 5, 0}},
        {full(circle(4, 5, 3, 2)), typeid(Archi_ellipse), true, {4, 5, 0}},
        {full(arc(10, 10, 5, 1)), typeid(Archi_arc), true, {10, 10, 0}},
        {full(arc(-3, 1, 5, 0.5)), typeid(Archi_ellipse_arc), true, {-3, 1, 0}},
        {worksheet, typeid(Archi_worksheet), false, {7, 8, 9}},
        {detail, typeid(Archi_detail), false, {7, 8, 9}},
        {camera, typeid(Archi_camera), false, {7, 8, 9}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.made_class.name());
        // The rows are const, and placing writes the index and GUID into the record, which the
        // factory then needs.
        host_element record = r.record;
        db().place(record);
        auto element = made(record.head);
        ASSERT_NE(element, nullptr);
        // Applied to a reference to a polymorphic base, typeid gives the class of the object
        // itself; applied to the pointer it would give only the pointer's type.
        const Archi_element& e = *element;
        EXPECT_EQ(typeid(e), r.made_class);
        Archi_point centre(7, 8, 9);
        EXPECT_EQ(element->get_centre(centre), r.answers);
        EXPECT_EQ(centre, r.centre);
    }
}

TEST_F(lines_centre_test, a_camera_goes_back_to_the_host_as_it_came)
{
    host_camera_record r{};
    // The pattern runs 1, 8, 15 and so on, wrapping at 256. Neighbouring bytes differ, so a
    // shifted or shortened copy of the body would not compare equal.
    r.head.type_id = HOST_TYPE_CAMERA;
    for (std::size_t i = 0; i < sizeof r.body; ++i)
        r.body[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const host_camera_record in_host = placed(r);
    auto camera = made(in_host.head);
    db().calls.clear();
    // Nothing was changed in the wrapper, and store still writes the record once.
    ASSERT_TRUE(camera->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("change_parameters"), 1u) << "changed in place";
    EXPECT_TRUE(vqhost::same_guid(camera->get_guid(), in_host.head.guid));
    const host_camera_record& after = stored<host_camera_record>(in_host.head.guid);
    EXPECT_EQ(std::memcmp(after.body, in_host.body, sizeof after.body), 0);

    // The pattern left 25 in this byte (40 * 7 + 1 = 281, less 256), so 0xEE can only arrive
    // through the reload.
    reinterpret_cast<host_camera_record&>(db().find(in_host.head.guid)->record).body[40] = 0xEE;
    ASSERT_TRUE(camera->reload());
    EXPECT_EQ(dynamic_cast<Archi_camera&>(*camera).get_record().body[40], 0xEE);

    db().calls.clear();
    // Constructed after the calls were forgotten, so the count of zero covers the constructor.
    Archi_camera fresh;
    EXPECT_EQ(fresh.get_type_id(), HOST_TYPE_CAMERA);
    EXPECT_EQ(calls_of("get_defaults"), 0u) << "a new camera reads no defaults";
    ASSERT_TRUE(fresh.create(&drawing));
    EXPECT_NE(fresh.get_index(), 0);
}
} // namespace
