// Windows and doors: where they sit in their wall, their placement signs, storing with the size
// parameters of their library part, copying into walls, the outline of the hole they cut, and the
// creators from the host and from a library part.
#include <cmath>
#include <memory>

#include "building_fixture.h"
#include "framework/elements/archi_joinery.h"
#include "framework/elements/archi_wall.h"
#include "framework/geometry/archi_rect.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/library/lib_part_creators.h"
#include "host/library_parts.h"

using namespace Archi_frame;
using vqhost::stored_parameter;

namespace
{
// Places a wall with an opening in it, builds window parts for the library and reads opening
// records back from the host.
class opening_test : public building_test
{
  protected:
    // A wall from (0, 0) to (4, 0) and, in it, an opening of the type at the position.
    template <class T>
    std::unique_ptr<T> opening_in_wall(std::int32_t type, std::int32_t position, double at,
                                       host_wall_record wall = wall_record(0, 0, 4, 0))
    {
        // The position argument overrides the one in the wall passed in; the wall is a copy, so
        // the caller's record is not changed.
        wall.reference_line_position = position;
        // The wall goes into the host first, because the opening's record has to name it by the
        // GUID received there.
        wall_guid = place(wall).head.guid;
        return made<T>(place(opening_record(type, wall_guid, at)).head.guid, type);
    }
    // A window library part whose "A" is a length and whose "B" is not.
    std::int32_t add_pane(std::vector<stored_parameter> parameters)
    {
        // Adds the part with the caller's parameters and returns the index the library assigned,
        // by which an opening refers to its part.
        vqhost::library_part part;
        part.type = HOST_LIBPART_WINDOW;
        part.name = u"pane";
        part.own_id = "{00000002-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        part.parameters = std::move(parameters);
        return vqhost::model().library.add(part);
    }
    // Only the index is filled in; the host completes the record from it, in the form the creators
    // expect.
    static host_libpart libpart(std::int32_t index)
    {
        host_libpart record{};
        record.index = index;
        EXPECT_EQ(vqhost_function_table()->host_libpart_get(&record), NoError);
        return record;
    }
    // Refers to the record inside the database, not to a copy, so the element must exist in the
    // host when this is called.
    static const host_opening_record& opening_in_host(const host_guid& guid)
    {
        return reinterpret_cast<const host_opening_record&>(db().find(guid)->record);
    }

    // The wall placed last. Each call of opening_in_wall replaces it, so a test that needs an
    // earlier wall keeps its own copy.
    host_guid wall_guid{};
};

TEST_F(opening_test, the_centre_is_the_point_of_the_reference_line_at_the_wall_position)
{
    struct row
    {
        double position;
        Archi_point expected;
    };
    // The wall runs from (1, 1) to (5, 3) and is as long as the root of 20. Half of that length
    // gives the midpoint (3, 2), the whole gives the end point, and z stays the caller's 5.
    const row rows[] = {{0, {1, 1, 5}}, {std::sqrt(20.0) / 2, {3, 2, 5}}, {std::sqrt(20.0), {5, 3, 5}}};
    for (const row& r : rows)
    {
        auto window = opening_in_wall<Archi_window>(HOST_TYPE_WINDOW, 0, r.position, wall_record(1, 1, 5, 3));
        Archi_point centre(9, 9, 5);
        ASSERT_TRUE(window->get_centre(centre));
        EXPECT_EQ(centre, r.expected) << "at " << r.position;
    }

    // The wall cannot be read, or it has no length: false, and the point stays as it was.
    auto orphan = opening_in_wall<Archi_door>(HOST_TYPE_DOOR, 0, 1, wall_record(2, 2, 2, 2));
    Archi_point kept(7, 8, 9);
    // A wall whose begin and end coincide gives no direction along which to measure the position,
    // so the centre is refused.
    EXPECT_FALSE(orphan->get_centre(kept)) << "a wall without length";
    Archi_point centre;
    double angle = 0;
    EXPECT_FALSE(orphan->get_placement(centre, angle, centre));
    // The same opening is asked again after its wall is deleted: the failure has to come from
    // looking the wall up, and the point must still be intact.
    db().find(wall_guid)->deleted = true;
    EXPECT_FALSE(orphan->get_centre(kept)) << "a wall that is gone";
    EXPECT_EQ(kept, Archi_point(7, 8, 9));
}

TEST_F(opening_test, walls_and_openings_answer_the_label_placements_question_for_a_centre)
{
    const host_guid wall = place(wall_record(0, 0, 4, 2)).head.guid;
    const host_guid window = place(opening_record(HOST_TYPE_WINDOW, wall, 0)).head.guid;
    // The GUID is made up and belongs to no wall. The door itself is in the host, so the factory
    // makes it, and only the question for the centre fails.
    const host_guid door = place(opening_record(HOST_TYPE_DOOR, host_guid{1, 2, 3, {}}, 1)).head.guid;
    struct row
    {
        const char* what;
        host_guid guid;
        std::int32_t type;
        bool answers;
        Archi_point expected;
    };
    const row rows[] = {
        {"wall: the chord's midpoint, z kept", wall, HOST_TYPE_WALL, true, {2, 1, 5}},
        {"window at position 0: the wall's begin point, z kept", window, HOST_TYPE_WINDOW, true, {0, 0, 5}},
        {"door whose wall cannot be read: unchanged", door, HOST_TYPE_DOOR, false, {0, 0, 5}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        std::unique_ptr<Archi_element> element(plan()->make_element_by_guid(r.guid, r.type));
        ASSERT_NE(element, nullptr);
        Archi_point centre(0, 0, 5);
        EXPECT_EQ(element->get_centre(centre), r.answers);
        EXPECT_EQ(centre, r.expected);
    }
}

TEST_F(opening_test, the_placement_signs_follow_the_class_and_the_orientation_flags)
{
    // For a window x is positive when the second flag is set, and y when the two flags differ; for
    // a door these two rules change places. With the first flag 0 a window and a door therefore
    // agree, as in {-0.5, -0.15} for 0, 0. The z is negative in each row.
    struct row
    {
        bool door;
        std::uint8_t first, second;
        Archi_point half;
    };
    // Width 1, wall thickness 0.3, height 1.2.
    const row rows[] = {
        {false, 1, 1, {0.5, -0.15, -0.6}},  {true, 1, 1, {-0.5, 0.15, -0.6}},
        {false, 0, 0, {-0.5, -0.15, -0.6}}, {true, 0, 0, {-0.5, -0.15, -0.6}},
        {false, 1, 0, {-0.5, 0.15, -0.6}},  {true, 1, 0, {0.5, -0.15, -0.6}},
        {false, 0, 1, {0.5, 0.15, -0.6}},   {true, 0, 1, {0.5, 0.15, -0.6}},
    };
    for (const row& r : rows)
    {
        const std::int32_t type = r.door ? HOST_TYPE_DOOR : HOST_TYPE_WINDOW;
        // Asked for as the common base class, so one loop can run through windows and doors alike.
        auto opening = opening_in_wall<Archi_joinery>(type, 1, 2);
        // The flags are set in the wrapper and not stored: the placement takes them from the
        // wrapper's own record.
        opening->set_first_flag(r.first);
        opening->set_second_flag(r.second);
        Archi_point centre, half;
        // The wall lies along the x axis, so its angle is 0; starting at 9 shows that the angle
        // was written.
        double angle = 9;
        ASSERT_TRUE(opening->get_placement(centre, angle, half));
        EXPECT_EQ(half, r.half) << (r.door ? "door " : "window ") << int(r.first) << int(r.second);
        EXPECT_EQ(angle, 0.0);
    }
}

TEST_F(opening_test, the_placement_centre_lies_across_the_wall_by_its_reference_line_position)
{
    struct row
    {
        std::int32_t position;
        double across;
    };
    // Thickness 0.3, offset 0: the middle lies 0.15 to the left for position 0, to the right for 2.
    const row rows[] = {{0, 0.15}, {2, -0.15}, {1, 0.0}, {3, 0.0}};
    for (const row& r : rows)
    {
        host_wall_record wall = wall_record(0, 0, 4, 0);
        wall.base_level = 0.5;
        auto window = opening_in_wall<Archi_window>(HOST_TYPE_WINDOW, r.position, 2, wall);
        Archi_point centre, half;
        double angle = 0;
        ASSERT_TRUE(window->get_placement(centre, angle, half));
        // The height adds up from the wall's base level 0.5, the opening's bottom height 0.9 and
        // half its height of 1.2, which makes 2.0.
        EXPECT_EQ(centre, Archi_point(2, r.across, 0.5 + 0.9 + 0.6)) << "position " << r.position;
    }

    // A trapezoid wall's thickness at the opening lies between its two ends.
    host_wall_record trapezoid = wall_record(0, 0, 4, 0);
    trapezoid.geometry_kind = 1;
    // The wall grows from 0.3 to 0.5 over a length of 4. At 2 it is 0.4 thick, so half of that,
    // 0.2, is expected below.
    trapezoid.end_thickness = 0.5;
    auto door = opening_in_wall<Archi_door>(HOST_TYPE_DOOR, 1, 2, trapezoid);
    Archi_point centre, half;
    double angle = 0;
    ASSERT_TRUE(door->get_placement(centre, angle, half));
    // Compares the size alone, because the sign depends on the class and the orientation flags.
    EXPECT_NEAR(std::fabs(half.get_y()), 0.2, 1e-12);

    // Without an owner database there is nothing to read the wall from.
    host_element full{};
    // Takes over the door's whole record, wall GUID included, so that the absent database is the
    // one difference from the door that did answer.
    std::memcpy(static_cast<void*>(&full), &door->get_record(), sizeof full);
    Archi_door loose(full, nullptr, nullptr);
    EXPECT_FALSE(loose.get_placement(centre, angle, half));
}

TEST_F(opening_test, store_writes_twice_and_takes_the_size_from_length_parameters_only)
{
    // Fills the registry the creators are taken from below, so it has to come before the first
    // lookup.
    register_lib_part_creators();
    // Both parameters carry a number; their types differ, and that alone decides whether the value
    // may become a size of the opening.
    const std::int32_t pane = add_pane({stored_parameter::number("A", HOST_PARAM_TYPE_LENGTH, 1.4),
                                        stored_parameter::number("B", HOST_PARAM_TYPE_REAL, 2.1)});
    wall_guid = place(wall_record(0, 0, 4, 0)).head.guid;
    std::unique_ptr<Archi_element> made(
        lib_part_creator_registry().at(HOST_LIBPART_WINDOW)(libpart(pane), 0));
    auto* window = Archi_window::cast(made.get());
    ASSERT_NE(window, nullptr);
    // The wrapper hands its record out for reading only. A window made from a library part has no
    // wall yet, so the test writes the wall and the position into the record itself before create.
    host_opening_record& record = const_cast<host_opening_record&>(window->get_record());
    record.owner_wall = wall_guid;
    record.wall_position = 2;
    window->set_height(1.1);
    // create reads the parameters back and writes the element again, but not its size.
    ASSERT_TRUE(window->create(plan()));
    // Creating takes one create, one reading of the parameters and one change of the new element.
    // The width is still 0 afterwards, although "A" is 1.4.
    EXPECT_EQ(calls_of("create"), 1u);
    EXPECT_EQ(calls_of("OPAR"), 1u);
    EXPECT_EQ(calls_of("change_parameters"), 1u);
    EXPECT_DOUBLE_EQ(window->get_opening_width(), 0.0);
    // Creating the window also reaches its wall: the host's wall record now has this flag set.
    EXPECT_EQ(wall_in_host(wall_guid).opening_flag_1, 1);

    ASSERT_TRUE(window->store(nullptr, nullptr));
    // The counts run on from create: one change there and two in this store make 3, and likewise
    // the parameters have been read twice.
    EXPECT_EQ(calls_of("change_parameters"), 3u) << "written, parameters read, written again";
    EXPECT_EQ(calls_of("OPAR"), 2u);
    EXPECT_EQ(calls_of("create"), 1u);
    // Now "A" replaces the width with 1.4, while the height keeps the 1.1 set by hand because "B"
    // is a plain number.
    EXPECT_DOUBLE_EQ(window->get_opening_width(), 1.4);
    EXPECT_DOUBLE_EQ(window->get_opening_height(), 1.1) << "B is not a length";
    EXPECT_DOUBLE_EQ(opening_in_host(window->get_guid()).width, 1.4);

    // A new window not yet in the host is created by store, looked up, then written again.
    std::unique_ptr<Archi_element> second(
        lib_part_creator_registry().at(HOST_LIBPART_WINDOW)(libpart(pane), 0));
    auto* other = Archi_window::cast(second.get());
    const_cast<host_opening_record&>(other->get_record()).owner_wall = wall_guid;
    // A window from the creator has no owner database and none is passed here, so store answers
    // false before it calls the host, and the count of created elements stays at 1.
    EXPECT_FALSE(other->store(nullptr, nullptr)) << "no database to write to";
    EXPECT_EQ(calls_of("create"), 1u);
}

TEST_F(opening_test, a_part_without_a_length_a_keeps_the_width_and_still_writes_twice)
{
    auto window = opening_in_wall<Archi_window>(HOST_TYPE_WINDOW, 1, 2);
    // Leaves only the calls of the store below to be counted.
    db().calls.clear();
    ASSERT_TRUE(window->store(nullptr, nullptr));
    // The second write does not depend on a size having changed: the width stays 1.0 and the
    // element is still written twice.
    EXPECT_EQ(calls_of("change_parameters"), 2u);
    EXPECT_DOUBLE_EQ(window->get_opening_width(), 1.0);
}

TEST_F(opening_test, the_library_part_creators_start_from_the_tools_defaults_of_the_variation)
{
    register_lib_part_creators();
    // One part serves both creators below. The creator picked from the registry decides between
    // door and window, not the type of the part.
    const std::int32_t pane = add_pane({});
    host_opening_record defaults{};
    defaults.head.type_id = HOST_TYPE_DOOR;
    defaults.head.variation_id = 3;
    defaults.head.layer = 4;
    defaults.width = 0.8;
    // Filed under variation 3, the same number that goes to the creator as its second argument;
    // under another variation the width 0.8 would not be found.
    std::memcpy(static_cast<void*>(&db().defaults[{HOST_TYPE_DOOR, 3}].record), &defaults, sizeof defaults);

    std::unique_ptr<Archi_element> door(lib_part_creator_registry().at(HOST_LIBPART_DOOR)(libpart(pane), 3));
    ASSERT_NE(Archi_door::cast(door.get()), nullptr);
    const host_opening_record& record = Archi_door::cast(door.get())->get_record();
    EXPECT_DOUBLE_EQ(record.width, 0.8);
    EXPECT_EQ(record.head.variation_id, 3);
    EXPECT_EQ(record.library_index, pane);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record.head);
    EXPECT_EQ(bytes[offsetof(host_element_head, layer) + 2], 1) << "the byte after the layer field";
    // Index 0 means the door exists in memory only: the creator prepares an element and leaves
    // creating it to the caller.
    EXPECT_EQ(door->get_index(), 0);

    std::unique_ptr<Archi_element> window(
        lib_part_creator_registry().at(HOST_LIBPART_WINDOW)(libpart(pane), 0));
    EXPECT_NE(Archi_window::cast(window.get()), nullptr);
    EXPECT_EQ(Archi_door::cast(window.get()), nullptr);

    // When the defaults are refused there is no record to start from, so the creator answers null.
    db().fail_next["get_defaults"] = HOST_ERR_BADPARS;
    EXPECT_EQ(Archi_window::create_from_lib_part(libpart(pane), 0), nullptr);
}

TEST_F(opening_test, copy_to_wall_makes_a_new_opening_and_keeps_the_source)
{
    auto window = opening_in_wall<Archi_window>(HOST_TYPE_WINDOW, 1, 1.5);
    const host_guid first_wall = wall_guid;
    const host_guid second_wall = place(wall_record(0, 5, 4, 5)).head.guid;
    vqhost::element_entry* entry = db().find(window->get_guid());
    // The head has to mark the memo, and the wrapper has to reload to see that mark, before
    // ensure_loaded can fetch the gables. The 88 bytes make up one gable.
    entry->record.head.has_memo = 1;
    entry->memo.slots[HOST_MEMO_GABLES] = std::string(88, '\x07');
    ASSERT_TRUE(window->reload());
    ASSERT_TRUE(window->ensure_loaded());
    ASSERT_EQ(window->get_gables().size(), 1u);
    // A window copy keeps the loaded state with the gables; a door copy reads them again.
    Archi_window copied(*window);
    EXPECT_TRUE(copied.is_loaded());
    EXPECT_EQ(copied.get_gables().size(), 1u);
    // A mark in the source's record only: the copy must end up with a null second GUID, while the
    // source still has 99 at the end of the test.
    const_cast<host_opening_record&>(window->get_record()).second_guid.data1 = 99;

    std::unique_ptr<Archi_element> copy(window->copy_to_wall(second_wall));
    ASSERT_NE(copy, nullptr);
    // Read from the host's record, so the checks cover what was created and not merely what the
    // new wrapper holds.
    const host_opening_record& made = opening_in_host(copy->get_guid());
    EXPECT_TRUE(vqhost::same_guid(made.owner_wall, second_wall));
    EXPECT_TRUE(vqhost::is_null(made.second_guid));
    EXPECT_DOUBLE_EQ(made.wall_position, 1.5);
    // A loaded window's copy carries its gables.
    EXPECT_EQ(db().find(copy->get_guid())->memo.slot_size(HOST_MEMO_GABLES), 88);
    EXPECT_EQ(wall_in_host(second_wall).opening_flag_1, 1);

    // The null GUID: a second window in the same wall.
    std::unique_ptr<Archi_element> twin(window->copy_to_wall(host_guid{}));
    // The twin names the source's own wall as its owner.
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(vqhost::same_guid(opening_in_host(twin->get_guid()).owner_wall, first_wall));
    // The source, its copy in the second wall and the twin. The window built with the copy
    // constructor exists in memory only and is not counted.
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 3u);
    EXPECT_NE(db().find(window->get_guid()), nullptr);
    EXPECT_EQ(window->get_record().second_guid.data1, 99u);

    // A refused create gives null, so a caller never receives an opening that is not in the host.
    db().fail_next["create"] = HOST_ERR_REFUSED;
    EXPECT_EQ(window->copy_to_wall(second_wall), nullptr);
}

TEST_F(opening_test, the_opening_outline_is_the_hole_in_a_temporary_wall_that_does_not_stay)
{
    // The wall defaults are set because the window's own wall does not use them: it is placed with
    // a complete record.
    const host_wall_record defaults = wall_record(0, 0, 1, 0, 1);
    std::memcpy(static_cast<void*>(&db().defaults[{HOST_TYPE_WALL, 0}].record), &defaults, sizeof defaults);
    auto window = opening_in_wall<Archi_window>(HOST_TYPE_WINDOW, 1, 2);
    // Counted before the outline is asked for, as the measure that no temporary wall is left
    // behind.
    const auto walls = live(HOST_TYPE_WALL);

    const Archi_poly_collection outline = window->get_opening_outline();
    ASSERT_EQ(outline.count(), 1);
    const Archi_rect box = outline.polygon(0).bounding_rect();
    // The outline lies in the plane of the wall, x along it and y upwards, so the box is 1.0 wide
    // and 1.2 high and begins at the bottom height 0.9.
    EXPECT_NEAR(box.extent(0), 1.0, 1e-9);
    EXPECT_NEAR(box.extent(1), 1.2, 1e-9);
    EXPECT_NEAR(box.get_start().get_y(), 0.9, 1e-9) << "measured from the base of the wall";
    EXPECT_EQ(outline.polygon(0).get_orientation(), 2);
    EXPECT_EQ(live(HOST_TYPE_WALL), walls);
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 1u);

    // A temporary wall that cannot be created: nothing to answer, nothing left.
    db().fail_next["create"] = HOST_ERR_REFUSED;
    // The failure shows as an empty collection, so callers have to check the count before they
    // take the first polygon.
    EXPECT_EQ(window->get_opening_outline().count(), 0);
    EXPECT_EQ(live(HOST_TYPE_WALL), walls);
}

TEST_F(opening_test, fields_attributes_and_the_factory)
{
    auto& attributes = vqhost::model().attributes;
    attributes.add(HOST_ATTR_FILL, "fill");
    attributes.add_composite("composite", {{0.1, true}});
    // The attributes come from the project's cache and are passed on as they are; the test does
    // not delete them.
    Archi_spec_cache& cache = *the_application().get_project(0)->get_spec_cache();
    auto door = opening_in_wall<Archi_door>(HOST_TYPE_DOOR, 1, 2);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(Archi_joinery::cast(door.get()), door.get());
    EXPECT_EQ(Archi_window::cast(door.get()), nullptr);
    // Asking for a wall as an opening gives null and not a wrapper of the wrong class.
    EXPECT_EQ(made<Archi_joinery>(wall_guid, HOST_TYPE_WALL), nullptr);

    door->set_composite_1(cache.get_attribute(1, HOST_ATTR_COMPOSITE));
    // Fill and composite share this field and both have index 1 here. The negative sign marks the
    // composite, which is why the question for fill 1 is answered with false.
    EXPECT_EQ(door->get_record().fill_or_composite, -1);
    EXPECT_FALSE(door->uses_fill(cache.get_attribute(1, HOST_ATTR_FILL)));
    EXPECT_TRUE(door->uses_composite(cache.get_attribute(1, HOST_ATTR_COMPOSITE)));

    auto& record = const_cast<host_opening_record&>(door->get_record());
    // The value is already in the record, but the getter answers 0 until the valid flag is set, so
    // a leftover number is not taken for a dimension.
    record.optional[0] = 3.5;
    EXPECT_EQ(door->get_optional_dimension_1(), 0.0) << "the optional dimensions are not valid";
    record.optional_valid = 1;
    EXPECT_EQ(door->get_optional_dimension_1(), 3.5);
    double value = 0;
    // An opening's length is its width along the wall, 1.0 here, and its height is 1.2; the
    // question for a width is the one it refuses.
    ASSERT_TRUE(door->get_length(value));
    EXPECT_DOUBLE_EQ(value, 1.0);
    ASSERT_TRUE(door->get_height(value));
    EXPECT_DOUBLE_EQ(value, 1.2);
    EXPECT_FALSE(door->get_width(value));
    door->set_short_string("twenty characters..");
    // The text is cut to its first 15 characters without an error.
    EXPECT_EQ(door->get_short_string(), "twenty characte");

    // set_wall_position and set_bottom_height leave the modified flag alone.
    ASSERT_TRUE(door->reload());
    // The setters used earlier had marked the door; the reload cleared that, so the flag now tells
    // about these two calls only.
    door->set_wall_position(3);
    door->set_bottom_height(0.1);
    EXPECT_FALSE(door->is_modified());
    door->set_first_flag(1);
    EXPECT_TRUE(door->is_modified());
}
} // namespace
