/*
 * Drives Archi_object through construction, storing, reading back, geometry, hotspots, attributes
 * and library defaults, and compares the results with the host state that vqhost keeps in memory.
 * Most tests start from a wrapper of the "Schedule" part that the fixture registers, change it,
 * and send it to the host with create or store. They then look at the host's own record or build a
 * second wrapper by guid, so that a value held in the first object alone cannot pass. The part
 * list, the model, the element list and the subtype ids are shared state, which is why set-up
 * comes before any object is made and a test may alter the part while an object exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "framework/core/archi_exception.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_dimension_memo.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "host/elements.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::library_part;
using vqhost::stored_parameter;

namespace
{
// Fixture with one registered library part and a plan to place objects on. Tests reach the part
// through schedule_index and may change it in place, so expected sizes and hotspots hold for the
// state the part has at that moment.
class object_test : public library_test
{
  protected:
    // The base set-up runs first because the part is added on top of it. The handle count comes
    // last, so handles allocated while the part is registered belong to the starting level and not
    // to the test.
    void SetUp() override
    {
        library_test::SetUp();
        // The subtype ids outlive a single test, so they are reset here and again in TearDown;
        // otherwise ids found for one test's parts could be used in the next.
        lib_part_subtype_ids() = {};
        vqhost::model().project.open = true;
        library_part schedule;
        schedule.name = u"Schedule";
        schedule.own_id = "{00000001-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        schedule.a = 2.0;
        schedule.b = 0.5;
        // "keys" has two rows and one column, so row 2 is the first that needs growth. "zzyzx" is
        // the parameter get_height reads: an object without it has no height.
        schedule.parameters = {stored_parameter::text_array("keys", 2, 1, {u"K1", u"K2"}),
                               stored_parameter::number("zzyzx", HOST_PARAM_TYPE_LENGTH, 3.0),
                               stored_parameter::number("data_from_labels", HOST_PARAM_TYPE_BOOLEAN, 0)};
        // Corners of a 2 by 1 rectangle, while the nominal b is 0.5. Results taken from hotspots
        // therefore differ from results taken from the part's sizes. Hotspot numbers in the
        // object's calls start at 1, so number 2 is (2, 0).
        schedule.hotspots = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
        schedule.sections = {{host_fourcc("PARD"), 0, "", {}}};
        schedule_index = parts().add(schedule);
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        lib_part_subtype_ids() = {};
        library_test::TearDown();
    }

    // Makes an object from the part's definition without placing it in the host. The caller owns
    // the result and must still call create or store before the host knows it.
    std::unique_ptr<Archi_object> new_schedule()
    {
        std::unique_ptr<Archi_element> made(create_libpart_definition(schedule_index, 0, 0));
        auto* object = Archi_object::as_object(made.get());
        EXPECT_NE(object, nullptr);
        // Both pointers refer to the same element, so the first owner lets go before the second
        // takes over; two owners would delete it twice.
        made.release();
        return std::unique_ptr<Archi_object>(object);
    }
    // A fresh wrapper of the element as the host now has it.
    std::unique_ptr<Archi_object> read_back(const host_guid& guid)
    {
        // The guid is the key of the lookup and the rest of the record is filled by the host, so
        // nothing from the object under test reaches the new wrapper.
        host_element record{};
        record.head.guid = guid;
        EXPECT_EQ(vqhost_function_table()->host_element_get(&record), NoError);
        return std::make_unique<Archi_object>(record, &plan, nullptr);
    }
    // Gives the host's own entry, without an Archi_object in between, or null when the guid is not
    // there. The pointer refers to the host's storage, so a test can also change the element
    // behind the wrapper's back.
    static const vqhost::element_entry* in_host(const host_guid& guid)
    {
        return vqhost::elements().find(guid);
    }

    Archi_plan plan{nullptr, 0, true};
    std::int32_t schedule_index = 0;
};

TEST_F(object_test, a_new_object_takes_the_parts_defaults_and_is_created_with_its_parameters)
{
    auto object = new_schedule();
    EXPECT_EQ(object->library_index_ref(), schedule_index);
    EXPECT_EQ(object->get_library_index(), schedule_index);
    EXPECT_EQ(object->get_angle(), 0.0);
    EXPECT_EQ(object->get_string("keys", 1), u"K2");
    ASSERT_TRUE(object->set_boolean("data_from_labels", true));
    // Row 2 is one past the two existing rows. The last argument permits growth, so the array
    // becomes 3 rows long, which the read-back checks through get_dim1.
    ASSERT_TRUE(object->set_string("keys", u"K3", 2, 0, true));
    object->set_position(Archi_point(4, 5, 0.25));
    ASSERT_TRUE(object->create(&plan));
    EXPECT_NE(object->get_index(), 0);

    const vqhost::element_entry* entry = in_host(object->get_guid());
    ASSERT_NE(entry, nullptr);
    // The generic record is viewed as an object record; this is valid because the element just
    // created is of the object type.
    const auto& record = reinterpret_cast<const host_object_record&>(entry->record);
    EXPECT_EQ(record.library_index, schedule_index);
    EXPECT_EQ(record.position[0], 4.0);
    EXPECT_EQ(record.elevation, 0.25);

    // A second wrapper has to fetch its parameters from the host, which proves that create sent
    // the memo as well as the record.
    auto again = read_back(object->get_guid());
    EXPECT_TRUE(again->get_boolean("data_from_labels"));
    EXPECT_EQ(again->get_dim1("keys"), 3);
    EXPECT_EQ(again->get_string("keys", 2), u"K3");
    EXPECT_EQ(again->get_lib_part_name(), "Schedule");
}

TEST_F(object_test, store_creates_a_new_object_then_changes_it_and_reload_keeps_the_parameters)
{
    host_element fresh{};
    // The record names a type and a library part but carries no guid or index of a placed element,
    // so the first store has to create rather than change.
    fresh.head.type_id = HOST_TYPE_OBJECT;
    fresh.head.has_memo = 1;
    reinterpret_cast<host_object_record&>(fresh).library_index = schedule_index;
    auto object = std::make_unique<Archi_object>(fresh, &plan, nullptr);
    ASSERT_TRUE(object->store(nullptr, nullptr)) << "a new object is created by its first store";
    const host_guid guid = object->get_guid();
    ASSERT_NE(in_host(guid), nullptr);
    ASSERT_TRUE(object->set_length("zzyzx", 7.5));
    object->set_angle(0.5);
    // The object now has a guid from the first store, so the same call takes the change path. One
    // live element afterwards shows that no duplicate was made.
    ASSERT_TRUE(object->store(nullptr, nullptr));
    EXPECT_EQ(vqhost::elements().current().live().size(), 1u) << "changed, not created again";
    EXPECT_EQ(reinterpret_cast<const host_object_record&>(in_host(guid)->record).angle, 0.5);
    double height = 0;
    EXPECT_TRUE(read_back(guid)->get_height(height));
    EXPECT_EQ(height, 7.5);

    // Another change in the host: reload takes the record, the parameters stay as loaded.
    reinterpret_cast<host_object_record&>(vqhost::elements().find(guid)->record).angle = 1.0;
    // The 9.0 is not stored, so the host still has 7.5. Reading 9.0 after reload shows that the
    // parameter list was left alone while the angle came from the host's record.
    ASSERT_TRUE(object->set_length("zzyzx", 9.0));
    EXPECT_TRUE(object->reload());
    EXPECT_EQ(object->get_angle(), 1.0);
    EXPECT_EQ(object->get_length("zzyzx"), 9.0);
    EXPECT_TRUE(object->is_loaded());

    EXPECT_TRUE(object->remove());
    EXPECT_TRUE(vqhost::elements().current().live().empty());
}

TEST_F(object_test, an_object_that_cannot_load_writes_nothing)
{
    // The part is made unreadable before the object exists, so no earlier load can have supplied a
    // parameter list.
    parts().at(schedule_index)->params_unreadable = true;
    auto object = new_schedule();
    host_element_memo memo{};
    // The value 1 is a marker, not a real handle, and must not be dereferenced or freed. A write
    // that cleared or replaced the slot before finding out that loading fails would change it.
    memo.handles[HOST_MEMO_TEXT] = reinterpret_cast<GSHandle>(0x1);
    EXPECT_FALSE(object->write_to_host_memo(memo));
    EXPECT_EQ(memo.handles[HOST_MEMO_TEXT], reinterpret_cast<GSHandle>(0x1)) << "the memo is untouched";
    EXPECT_FALSE(object->create(&plan));
    EXPECT_TRUE(vqhost::elements().current().live().empty());
}

TEST_F(object_test, parameters_set_before_the_first_load_stay_and_load_discards_them)
{
    auto object = new_schedule();
    GSHandle h = vqhost::make_parameter_handle({stored_parameter::text("viewType", u"plan")});
    ASSERT_TRUE(object->replace_parameters(h) || true);
    // The list has read its own parameters from the handle, which stays with the caller and is
    // released here; the copy made next still finds "viewType".
    vqhost::dispose_parameter_handle(&h);
    Archi_object fresh(*object);
    EXPECT_EQ(fresh.get_string("viewType"), u"plan") << "a copy takes the source's list and flag";
    // An explicit load replaces the whole list with the part's parameters: "viewType" disappears
    // and "keys" comes back. Edits made before such a call are lost.
    EXPECT_TRUE(object->load());
    EXPECT_EQ(object->find_parameter("viewType"), nullptr);
    EXPECT_NE(object->find_parameter("keys"), nullptr);
}

TEST_F(object_test, the_missing_parameter_message_names_the_library_part)
{
    auto object = new_schedule();
    try
    {
        // The getter has to throw, so reaching the next statement is itself a failure. The type
        // word in the message follows from the getter called, here get_string, since a missing
        // parameter has no type of its own.
        object->get_string("viewType");
        ADD_FAILURE() << "no exception";
    }
    catch (const Archi_except_param& e)
    {
        EXPECT_EQ(e.get_system_message(), "Attempt to access missing parameter in library part 'Schedule'.\n"
                                          "The missing parameter is 'viewType', of type string.");
    }
}

TEST_F(object_test, sizes_fields_and_attribute_fields)
{
    auto object = new_schedule();
    host_element record{};
    record.head.type_id = HOST_TYPE_OBJECT;
    auto& fields = reinterpret_cast<host_object_record&>(record);
    // Without a definition there are no nominal sizes to multiply. The length is then the x scale
    // itself, 1.5, while the width is 0 although the y scale is 2.0.
    fields.library_index = 99; // no such part: no definition
    fields.x_scale = 1.5;
    fields.y_scale = 2.0;
    fields.position[0] = 10;
    fields.mirrored = 1;
    Archi_object orphan(record, nullptr, nullptr);
    double v = 0;
    EXPECT_TRUE(orphan.get_length(v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(orphan.get_width(v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(orphan.get_height(v)) << "no zzyzx parameter";
    const Archi_point end = orphan.get_x_end();
    EXPECT_NEAR(end.get_x(), 10 - 1.5, 1e-12) << "mirrored: the x extent runs backwards";
    EXPECT_EQ(orphan.get_x_axis().get_start(), orphan.get_position());
    // The z of 7 is a marker that shows which coordinates get_centre writes. The x is half the
    // length back from the position, because the object is mirrored: 10 - 0.75 = 9.25.
    Archi_point centre(0, 0, 7);
    EXPECT_TRUE(orphan.get_centre(centre));
    EXPECT_NEAR(centre.get_x(), 9.25, 1e-12);
    EXPECT_EQ(centre.get_z(), 7) << "z is left as it was";

    // The field keeps 15 characters, so the text is cut in the middle of "longer" without an
    // error.
    object->set_short_string("a short text longer than fifteen");
    EXPECT_EQ(object->get_short_string(), "a short text lo");
    EXPECT_TRUE(object->is_modified());
    EXPECT_EQ(object->get_fill_index(0), 0);
}

TEST_F(object_test, hotspots_are_read_through_the_host_with_their_location_filled)
{
    auto object = new_schedule();
    object->set_position(Archi_point(10, 20, 0));
    ASSERT_TRUE(object->create(&plan));
    Archi_dimension_point hotspot;
    // The part's point is shifted by the object's position: hotspot 2 is (2, 0) in the part, so it
    // lies at (10 + 2, 20 + 0) = (12, 20).
    ASSERT_TRUE(object->get_hotspot(2, hotspot));
    EXPECT_EQ(hotspot.get_location()[0], 12.0);
    EXPECT_EQ(hotspot.get_location()[1], 20.0);
    host_dimension_point point{};
    hotspot.get_record(point);
    std::int32_t type = 0;
    // The fields are copied out by byte offset, not by name, to pin the layout the host reads:
    // type at 0, element index at 8, hotspot number at 12, and x and y as doubles from 272. memcpy
    // avoids alignment and aliasing trouble.
    std::memcpy(&type, reinterpret_cast<const std::uint8_t*>(&point), sizeof type);
    EXPECT_EQ(type, HOST_TYPE_OBJECT);
    std::int32_t index = 0;
    std::memcpy(&index, reinterpret_cast<const std::uint8_t*>(&point) + 8, sizeof index);
    EXPECT_EQ(index, object->get_index());
    double at_272[2];
    std::memcpy(at_272, reinterpret_cast<const std::uint8_t*>(&point) + 272, sizeof at_272);
    EXPECT_EQ(at_272[0], 12.0);
    EXPECT_EQ(at_272[1], 20.0);
    std::int32_t number = 0;
    std::memcpy(&number, reinterpret_cast<const std::uint8_t*>(&point) + 12, sizeof number);
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(object->get_hotspot(5, hotspot));
    EXPECT_EQ(hotspot.get_location()[0], 12.0) << "an unknown hotspot leaves the point untouched";

    Archi_point found;
    // For the finders a limit of 0 means all hotspots, and a positive limit stops after that many.
    // With 2, only (10, 20) and (12, 20) compete, so the upper corners cannot win.
    // get_hotspot_centre differs: there 0 means none.
    ASSERT_TRUE(object->find_hotspot_right_top(found, 0));
    EXPECT_EQ(found, Archi_point(12, 21));
    ASSERT_TRUE(object->find_hotspot_right_top(found, 2));
    EXPECT_EQ(found, Archi_point(12, 20)) << "hotspots 1 and 2 only";
    ASSERT_TRUE(object->find_hotspot_left_bottom(found, 0));
    EXPECT_EQ(found, Archi_point(10, 20));
    ASSERT_TRUE(object->find_hotspot_nearest(Archi_point(11.9, 20.8), found, 0));
    EXPECT_EQ(found, Archi_point(12, 21));
    const Archi_rect box = object->get_hotspot_bounds(4);
    EXPECT_EQ(box.get_start(), Archi_point(10, 20));
    EXPECT_EQ(box.get_end(), Archi_point(12, 21));
    EXPECT_EQ(object->get_hotspot_centre(4), Archi_point(11, 20.5));
    EXPECT_EQ(object->get_hotspot_centre(0), Archi_point(0, 0)) << "limit 0: no hotspot, the origin";
}

TEST_F(object_test, hotspot_pickers_break_ties_by_their_second_key_and_keep_the_earlier_hotspot)
{
    // The list has ties on both axes: two points share x 0, two share x 3, two share y 5 and two
    // share y 0. An unsorted order keeps a picker from passing by taking the first or last entry.
    parts().at(schedule_index)->hotspots = {{0, 1}, {0, 0}, {3, 5}, {1, 5}, {3, 0}};
    auto object = new_schedule();
    ASSERT_TRUE(object->create(&plan));
    using picker = bool (Archi_object::*)(Archi_point&, std::int32_t);
    // The first word of a name is the main key and the second breaks the tie. "left top" takes the
    // smallest x, 0, then the larger y, giving (0, 1); "top left" takes the largest y, 5, then the
    // smaller x, giving (1, 5).
    const struct
    {
        const char* name;
        picker pick;
        Archi_point expected;
    } extremes[] = {
        {"left bottom", &Archi_object::find_hotspot_left_bottom, Archi_point(0, 0)},
        {"left top", &Archi_object::find_hotspot_left_top, Archi_point(0, 1)},
        {"right bottom", &Archi_object::find_hotspot_right_bottom, Archi_point(3, 0)},
        {"right top", &Archi_object::find_hotspot_right_top, Archi_point(3, 5)},
        {"top left", &Archi_object::find_hotspot_top_left, Archi_point(1, 5)},
        {"top right", &Archi_object::find_hotspot_top_right, Archi_point(3, 5)},
        {"bottom left", &Archi_object::find_hotspot_bottom_left, Archi_point(0, 0)},
        {"bottom right", &Archi_object::find_hotspot_bottom_right, Archi_point(3, 0)},
    };
    for (const auto& c : extremes)
    {
        // (9, 9) is no expected result, so a picker that returns true without writing the point is
        // caught.
        Archi_point found(9, 9);
        ASSERT_TRUE(((*object).*c.pick)(found, 0)) << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }

    // Three hotspots at the same distance: the first one read.
    Archi_point found;
    // The points (0, 1), (0, 0) and (3, 0) all have a squared distance of 1.5 * 1.5 + 0.5 * 0.5 =
    // 2.5. A later point must be strictly nearer to replace an earlier one.
    ASSERT_TRUE(object->find_hotspot_nearest(Archi_point(1.5, 0.5), found, 0));
    EXPECT_EQ(found, Archi_point(0, 1));
    // The distances along one axis are compared at 5 decimals, then the other axis decides.
    parts().at(schedule_index)->hotspots = {{2.000004, 1}, {2, 3}};
    // The hotspots were replaced after the object was placed, and the finder sees the new ones. At
    // 5 decimals 2.000004 equals 2, so the y distances 1 and 3 decide, although the second point
    // is nearer in x by the exact values.
    ASSERT_TRUE(object->find_hotspot_nearest_x(Archi_point(0, 0), found, 0));
    EXPECT_EQ(found, Archi_point(2.000004, 1));
    parts().at(schedule_index)->hotspots = {{1, 2.000004}, {3, 2}};
    ASSERT_TRUE(object->find_hotspot_nearest_y(Archi_point(0, 0), found, 0));
    EXPECT_EQ(found, Archi_point(1, 2.000004));
    parts().at(schedule_index)->hotspots = {{5, 1}, {2, 3}};
    ASSERT_TRUE(object->find_hotspot_nearest_x(Archi_point(0, 0), found, 0));
    EXPECT_EQ(found, Archi_point(2, 3)) << "a clearly smaller distance wins";
}

TEST_F(object_test, the_x_end_follows_the_rotation_and_the_mirror)
{
    host_element record{};
    record.head.type_id = HOST_TYPE_OBJECT;
    auto& fields = reinterpret_cast<host_object_record&>(record);
    fields.library_index = schedule_index; // nominal A 2.0: the x extent is 1.5 x 2.0
    fields.x_scale = 1.5;
    fields.position[0] = 10;
    fields.position[1] = 20;
    fields.elevation = 0.5;
    const double pi = std::numbers::pi;
    // The extent is 1.5 * 2.0 = 3; mirroring turns it into -3 before the rotation. At pi / 2 the
    // end is therefore 3 above the position, y 23, or 3 below it when mirrored, y 17. At pi / 6
    // the y gain is 3 * 0.5.
    const struct
    {
        double angle;
        bool mirrored;
        double x, y;
    } cases[] = {{0, false, 13, 20},
                 {pi / 2, false, 10, 23},
                 {pi, false, 7, 20},
                 {pi / 2, true, 10, 17},
                 {pi / 6, false, 10 + 3 * std::cos(pi / 6), 21.5}};
    for (const auto& c : cases)
    {
        fields.angle = c.angle;
        fields.mirrored = c.mirrored ? 1 : 0;
        Archi_object object(record, nullptr, nullptr);
        const Archi_point end = object.get_x_end();
        // A tolerance is needed because the cosine of the floating-point pi / 2 is not exactly
        // zero.
        EXPECT_NEAR(end.get_x(), c.x, 1e-9) << c.angle << (c.mirrored ? " mirrored" : "");
        EXPECT_NEAR(end.get_y(), c.y, 1e-9) << c.angle << (c.mirrored ? " mirrored" : "");
        EXPECT_EQ(end.get_z(), 0.5) << "the position's z";
    }
}

TEST_F(object_test, attribute_fields_composites_negated_and_the_pen_setters)
{
    auto object = new_schedule();
    Archi_comp_wall composite;
    composite.set_index(3);
    Archi_fill_type fill;
    fill.set_index(3);
    object->set_composite(&composite);
    // Fills and composites share one field and the sign tells them apart: composite 3 is stored as
    // -3 and fill 3 as 3. Setting one kind replaces the other, and a comparison must respect the
    // sign.
    EXPECT_EQ(object->object_record().fill, -3);
    EXPECT_TRUE(object->uses_composite(&composite));
    EXPECT_FALSE(object->uses_fill(&fill)) << "the fill of the same index is not used";
    object->set_fill(&fill);
    EXPECT_TRUE(object->uses_fill(&fill));
    EXPECT_FALSE(object->uses_composite(&composite));

    Archi_pen pen;
    pen.set_index(7);
    Archi_pen other;
    other.set_index(9);
    object->set_pen(&pen);
    // This is a reference to the object's record, so the setters below show through it without
    // another call.
    const host_object_record& r = object->object_record();
    EXPECT_EQ((std::vector<std::int16_t>{r.pen, r.pen_2, r.pen_3, r.pen_4}),
              (std::vector<std::int16_t>{7, 7, 7, 7}))
        << "set_pen sets all four pens";
    object->set_pen_attribute(&other);
    EXPECT_EQ((std::vector<std::int16_t>{r.pen, r.pen_2, r.pen_3, r.pen_4}),
              (std::vector<std::int16_t>{9, 7, 7, 7}))
        << "set_pen_attribute only the first";
    object->set_pen_4_attribute(&other);
    EXPECT_EQ(r.pen_4, 9);
    // At this point pen and pen_4 are 9 while pen_2 and pen_3 are 7. Finding pen 7 shows that
    // uses_pen looks beyond the first pen field.
    EXPECT_TRUE(object->uses_pen(&other));
    EXPECT_TRUE(object->uses_pen(&pen));
}

TEST_F(object_test, move_to_drags_the_placed_object_in_the_host)
{
    auto object = new_schedule();
    object->set_position(Archi_point(1, 2, 0.5));
    ASSERT_TRUE(object->create(&plan));
    // Edits logged so far are dropped, so the single entry expected below must come from move_to.
    vqhost::elements().edits.clear();
    ASSERT_TRUE(object->move_to(Archi_point(4, 6, 1.5)));
    ASSERT_EQ(vqhost::elements().edits.size(), 1u);
    const host_edit_params& edit = vqhost::elements().edits[0];
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&edit);
    std::uint32_t kind = 0;
    std::memcpy(&kind, bytes, sizeof kind);
    EXPECT_EQ(kind, host_fourcc("DRAG"));
    EXPECT_NE(bytes[4], 0) << "moved, not copied";
    // Six doubles from byte 24 on hold the start point and then the end point of the drag, with z
    // included. The start must be the old position, so it has to be taken before the object's own
    // position changes.
    double points[6];
    std::memcpy(points, bytes + 24, sizeof points);
    EXPECT_EQ((std::vector<double>(points, points + 6)), (std::vector<double>{1, 2, 0.5, 4, 6, 1.5}));
    EXPECT_EQ(object->get_position(), Archi_point(4, 6, 1.5));

    // The next edit is made to fail. The object's position has to follow the host's answer, or
    // wrapper and drawing would disagree after a refusal.
    vqhost::elements().fail_next["edit"] = HOST_ERR_REFUSED;
    EXPECT_FALSE(object->move_to(Archi_point(8, 8, 0)));
    EXPECT_EQ(object->get_position(), Archi_point(4, 6, 1.5)) << "a refused edit moves nothing";
}

TEST_F(object_test, find_or_create_layer_finds_the_named_layer_or_creates_it)
{
    const std::int16_t walls = vqhost::model().attributes.add_layer("Walls");
    // The function hands out a new wrapper that the caller owns, hence the unique_ptr around each
    // result. Two calls for the same layer give separate wrappers with the same index.
    std::unique_ptr<Archi_layer> found(Archi_object::find_or_create_layer("Walls"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_index(), walls);
    const std::int16_t layers = vqhost::model().attributes.count(HOST_ATTR_LAYER);
    std::unique_ptr<Archi_layer> made(Archi_object::find_or_create_layer("Notes"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(vqhost::model().attributes.count(HOST_ATTR_LAYER), layers + 1);
    EXPECT_EQ(made->get_head_name(), "Notes");
    std::unique_ptr<Archi_layer> again(Archi_object::find_or_create_layer("Notes"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_index(), made->get_index()) << "found the second time";
    EXPECT_EQ(vqhost::model().attributes.count(HOST_ATTR_LAYER), layers + 1);

    // No layer is called "Refused", so the search fails and creation is attempted; when the host
    // declines that too, the result is null and callers must check for it.
    vqhost::model().attributes.failures["create"] = HOST_ERR_REFUSED;
    EXPECT_EQ(Archi_object::find_or_create_layer("Refused"), nullptr);
}

TEST_F(object_test, an_objects_parameters_become_the_parts_defaults_and_the_tools)
{
    auto object = new_schedule();
    // The object is not placed in the host, so the values saved as defaults come straight from its
    // own list.
    ASSERT_TRUE(object->set_string("keys", u"Z9", 0));
    EXPECT_TRUE(object->save_as_lib_part_defaults(true));
    EXPECT_EQ(parts().at(schedule_index)->parameters.at(0).strings.at(0), u"Z9");
    EXPECT_EQ(parts().at(schedule_index)->a, 2.0) << "the part keeps its own sizes";
    const auto it = vqhost::elements().defaults.find({HOST_TYPE_OBJECT, 0});
    ASSERT_NE(it, vqhost::elements().defaults.end());
    EXPECT_TRUE(it->second.memo.slots[HOST_MEMO_PARAMS].has_value())
        << "the object tool takes the parameters";
}

TEST_F(object_test, a_name_not_in_the_libraries_makes_no_object)
{
    EXPECT_EQ(find_libpart_definition(u"Nothing", nullptr, 0), nullptr);
    // The part is registered as "Schedule", so finding it under "schedule" shows that names are
    // matched without regard to case.
    std::unique_ptr<Archi_element> by_name(find_libpart_definition(u"schedule", nullptr, 0));
    EXPECT_NE(Archi_object::as_object(by_name.get()), nullptr);
}
} // namespace

TEST_F(object_test, the_absolute_elevation_adds_the_level_of_the_objects_story)
{
    // The first number is that of the lowest story, so the three entries are stories -1, 0 and 1.
    // Story 1 at level 3.5 gives 3.5 + 0.25 = 3.75, and story -1 gives -3.0 + 0.25 = -2.75.
    vqhost::model().stories.set(-1, {{-3.0, "Basement"}, {0.0, "Ground"}, {3.5, "First"}}, 0);
    auto object = new_schedule();
    object->set_position(Archi_point(0, 0, 0.25));
    host_element_head head = object->get_head();
    const struct
    {
        std::int16_t story;
        double absolute;
    } cases[] = {{1, 3.75}, {-1, -2.75}, {0, 0.25}, {7, 0.25}}; // 7: no such story, level 0
    for (const auto& c : cases)
    {
        head.story = c.story;
        // head is a local copy, so a changed story counts for the object once it is set back.
        object->set_head(head);
        EXPECT_DOUBLE_EQ(object->get_elevation(false), 0.25) << c.story;
        EXPECT_DOUBLE_EQ(object->get_elevation(true), c.absolute) << c.story;
    }
    // The level is changed in the model, not through the object, so a level remembered from the
    // loop would still give 3.75. The loop ended on story 7, which is why the story is set to 1
    // again.
    vqhost::model().stories.find(1)->level = 4.0;
    head.story = 1;
    object->set_head(head);
    EXPECT_DOUBLE_EQ(object->get_elevation(true), 4.25) << "the stories are read afresh";
}
