// Walls: the creator by wall kind, the answers from the reference line, the attribute fields, the
// plan outline from the host, duplication with and without openings, and storing through the host.
#include <cmath>
#include <memory>

#include "building_fixture.h"
#include "framework/elements/archi_joinery.h"
#include "framework/elements/archi_special_walls.h"
#include "framework/elements/archi_wall.h"
#include "framework/geometry/archi_rect.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_attribute.h"

using namespace Archi_frame;

namespace
{
// Tests get walls in two ways. wall_of places the record in the host model and makes the object
// through the factory, so calls that ask the host about the element find it. loose builds the
// object from the record's bytes alone, which is enough for answers that come from the record's
// own fields.
class wall_test : public building_test
{
  protected:
    std::unique_ptr<Archi_wall> wall_of(const host_wall_record& record)
    {
        return made<Archi_wall>(place(record).head.guid, HOST_TYPE_WALL);
    }
    // A wall object that is not in the host.
    static Archi_wall loose(const host_wall_record& record)
    {
        host_element full;
        // The size is that of the general record, so host_wall_record must be at least as large as
        // host_element; a smaller one would be read past its end.
        std::memcpy(static_cast<void*>(&full), &record, sizeof full);
        return Archi_wall(full, nullptr, nullptr);
    }
};

// Each row overwrites the type and kind of an otherwise ordinary wall record and hands it straight
// to the creator, without placing anything in the host. The class that comes back is turned into a
// word, so one comparison covers both the chosen class and a refusal.
TEST_F(wall_test, the_creator_chooses_the_class_by_wall_kind_and_refuses_other_kinds_and_types)
{
    struct row
    {
        std::int32_t type_id;
        std::int32_t kind;
        const char* expected;
    };
    // Kind 3 is refused although the type is a wall. The column row carries kind 0, which is
    // accepted for a wall, so its refusal can come from the type alone.
    const row rows[] = {{HOST_TYPE_WALL, 0, "wall"},
                        {HOST_TYPE_WALL, 1, "trapezoid"},
                        {HOST_TYPE_WALL, 2, "polygon"},
                        {HOST_TYPE_WALL, 3, "none"},
                        {HOST_TYPE_COLUMN, 0, "none"}};
    for (const row& r : rows)
    {
        host_wall_record record = wall_record(0, 0, 4, 0);
        record.head.type_id = r.type_id;
        record.geometry_kind = r.kind;
        host_element full;
        std::memcpy(static_cast<void*>(&full), &record, sizeof full);
        // The creator hands over a raw pointer that the caller owns. A refusal is null, which
        // falls through all three checks below and leaves the answer at "none".
        std::unique_ptr<Archi_element> element(Archi_wall::make_from_host(full, nullptr, nullptr));
        std::string answer = "none";
        // The special classes are asked first and as_wall last, so "wall" means that neither
        // special class matched. A new wall class needs its check above as_wall too.
        if (dynamic_cast<Archi_polygon_wall*>(element.get()) != nullptr)
            answer = "polygon";
        else if (dynamic_cast<Archi_trapezoid_wall*>(element.get()) != nullptr)
            answer = "trapezoid";
        else if (Archi_wall::as_wall(element.get()) != nullptr)
            answer = "wall";
        EXPECT_EQ(answer, r.expected) << "type " << r.type_id << " kind " << r.kind;
    }
    // The plan's factory makes walls through the same creator.
    host_wall_record trapezoid = wall_record(0, 0, 4, 0);
    trapezoid.geometry_kind = 1;
    EXPECT_NE(made<Archi_trapezoid_wall>(place(trapezoid).head.guid, HOST_TYPE_WALL), nullptr);
}

// The line runs from (0, 0) to (4, 2), so its midpoint is (2, 1) and its length is the root of 16
// + 4.
TEST_F(wall_test, the_reference_line_gives_centre_length_width_and_height)
{
    host_wall_record record = wall_record(0, 0, 4, 2);
    record.height = 2.7;
    record.arc_angle = 1.0; // curved: the length stays the chord
    Archi_wall wall = loose(record);
    // The point is both input and output: x and y are replaced by the midpoint, while the z of 5
    // passed in must survive.
    Archi_point centre(0, 0, 5);
    ASSERT_TRUE(wall.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2, 1, 5));
    double value = 0;
    ASSERT_TRUE(wall.get_length(value));
    EXPECT_DOUBLE_EQ(value, std::sqrt(20.0));
    ASSERT_TRUE(wall.get_width(value));
    EXPECT_DOUBLE_EQ(value, 0.3);
    ASSERT_TRUE(wall.get_height(value));
    EXPECT_DOUBLE_EQ(value, 2.7);
    // Just the sign is checked, so the way the radius is derived from the arc angle stays open.
    EXPECT_GT(wall.get_radius(true), 0.0);
}

TEST_F(wall_test, the_outline_spans_the_line_and_the_offsets_but_not_the_thickness)
{
    struct row
    {
        std::int32_t position;
        Archi_point min, max;
    };
    // Seen along the line from x 0 to x 4, right is negative y. Position 0 lays the offset of 0.3
    // to the right, giving y -0.3 to 0; position 2 lays it to the left, giving 0 to 0.3.
    const row rows[] = {
        {0, {0, -0.3, 0}, {4, 0, 3}},
        {2, {0, 0, 0}, {4, 0.3, 3}},
        // Centred: moved by the offset to the left, then widened by it to the right.
        {1, {0, -0.3, 0}, {4, 0.3, 3}},
    };
    for (const row& r : rows)
    {
        host_wall_record record = wall_record(0, 0, 4, 0, r.position);
        record.offset = 0.3;
        // The thickness differs from the offset on purpose: a box built from the thickness would
        // be 1.0 deep and fail in every row.
        record.thickness = 1.0;
        Archi_wall wall = loose(record);
        Archi_rect box;
        ASSERT_TRUE(wall.get_outline(box));
        EXPECT_EQ(box.get_start(), r.min) << "position " << r.position;
        EXPECT_EQ(box.get_end(), r.max) << "position " << r.position;
    }
}

// Start and end values all differ, so each answer shows which field it came from: 0.5 can be read
// from end_thickness alone, and 0.4 from end_offset alone.
TEST_F(wall_test, a_trapezoid_wall_answers_its_end_thickness_and_end_offset)
{
    host_wall_record record = wall_record(0, 0, 4, 0, 0);
    record.geometry_kind = 1;
    record.thickness = 0.3;
    record.end_thickness = 0.5;
    record.offset = 0.1;
    record.end_offset = 0.4;
    auto wall = made<Archi_trapezoid_wall>(place(record).head.guid, HOST_TYPE_WALL);
    ASSERT_NE(wall, nullptr);
    double width = 0;
    ASSERT_TRUE(wall->get_width(width));
    EXPECT_DOUBLE_EQ(width, 0.5);
    EXPECT_DOUBLE_EQ(wall->get_end_offset(), 0.4);
    Archi_rect box;
    wall->get_outline(box);
    // The box is one upright rectangle for the whole wall, so the larger end offset of 0.4 also
    // sets its corner at x 0, where the wall's own offset is 0.1.
    EXPECT_EQ(box.get_start(), Archi_point(0, -0.4, 0));
}

// One record field holds either a fill or a composite, and the sign tells them apart: composite 7
// is stored as -7, fill 7 as 7. Code that reads the field must look at the sign before it looks up
// the index.
TEST_F(wall_test, attribute_fields_keep_composites_negated)
{
    auto& attributes = vqhost::model().attributes;
    // Seven of each are added so that a fill and a composite share the index 7. A comparison that
    // dropped the sign would then take the composite for the fill and fail below.
    for (int i = 0; i < 7; ++i)
    {
        attributes.add(HOST_ATTR_FILL, "fill " + std::to_string(i + 1));
        attributes.add_composite("composite " + std::to_string(i + 1), {{0.1, false}, {0.2, true}});
    }
    attributes.add(HOST_ATTR_PEN, "pen");
    Archi_spec_cache& cache = *the_application().get_project(0)->get_spec_cache();
    Archi_attribute* composite = cache.get_attribute(7, HOST_ATTR_COMPOSITE);
    Archi_attribute* fill = cache.get_attribute(7, HOST_ATTR_FILL);
    Archi_attribute* pen = cache.get_attribute(1, HOST_ATTR_PEN);
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(fill, nullptr);

    Archi_wall wall = loose(wall_record(0, 0, 4, 0));
    wall.set_fill_1(composite);
    EXPECT_EQ(wall.get_fill_index(0), -7);
    EXPECT_FALSE(wall.uses_fill(fill));
    EXPECT_TRUE(wall.uses_composite(composite));
    EXPECT_EQ(wall.get_fill_attribute(0), composite);
    EXPECT_EQ(wall.get_fill_name(), "composite 7");
    // The composite has layers of 0.1 and 0.2, and the second is flagged as core, so the answer is
    // 0.2 and not the sum.
    EXPECT_DOUBLE_EQ(wall.get_core_thickness(), 0.2);
    wall.set_fill(fill);
    EXPECT_TRUE(wall.uses_attribute(fill));
    // With a plain fill there are no layers to choose from, and the answer is the wall's full
    // thickness of 0.3.
    EXPECT_DOUBLE_EQ(wall.get_core_thickness(), 0.3);

    wall.set_pen_3(pen);
    EXPECT_EQ(wall.get_record().pen_3, 1);
    EXPECT_EQ(wall.get_record().pen_1, 0);
    EXPECT_TRUE(wall.uses_pen(pen));
    wall.set_short_string("a wall named at length");
    // The text comes back cut to its first 15 characters, so a longer name does not survive a
    // round trip.
    EXPECT_EQ(wall.get_short_string(), "a wall named at");
    EXPECT_TRUE(wall.is_modified());
}

TEST_F(wall_test, the_plan_polygon_comes_from_the_host_and_gives_the_opposite_line)
{
    auto wall = wall_of(wall_record(0, 0, 4, 0, 2));
    ASSERT_NE(wall, nullptr);
    // The polygon is newly made for the caller, who has to free it.
    std::unique_ptr<Archi_polygon> polygon(wall->get_plan_polygon());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->vertex_count(0), 4);
    EXPECT_EQ(polygon->bounding_rect().get_start(), Archi_point(0, -0.3, 0));
    Archi_segment opposite;
    ASSERT_TRUE(wall->get_opposite_line(opposite));
    EXPECT_EQ(opposite, Archi_segment(Archi_point(0, -0.3, 0), Archi_point(4, -0.3, 0)));
    // The start point pins the direction as well: the opposite line runs from x 0 to x 4, as the
    // reference line does.
    EXPECT_EQ(opposite.get_start(), Archi_point(0, -0.3, 0));

    // A scripted outline of five vertices has no single opposite line.
    db().wall_plan_polygons[vqhost::guid_text(wall->get_guid())] = {
        {{0, 0}, {4, 0}, {4, -0.3}, {2, -0.4}, {0, -0.3}}};
    // The odd values make any write visible: when there is no opposite line, the caller's segment
    // must stay as it was. The same wall object answered a line before, so the outline is asked
    // from the host again on each call.
    Archi_segment unchanged(Archi_point(9, 9, 0), Archi_point(9, 9, 0));
    EXPECT_FALSE(wall->get_opposite_line(unchanged));
    EXPECT_EQ(unchanged.get_start(), Archi_point(9, 9, 0));

    // A wall the host does not know has none.
    Archi_wall stray = loose(wall_record(0, 0, 4, 0));
    EXPECT_EQ(stray.get_plan_polygon(), nullptr);
}

TEST_F(wall_test, contains_point_uses_the_walls_own_frame)
{
    Archi_wall wall = loose(wall_record(1, 1, 1, 5));
    EXPECT_TRUE(wall.contains_point(Archi_point(1.1, 3, 0), 0, 0.15));
    EXPECT_TRUE(wall.contains_point(Archi_point(1, 5.5, 0), 0.5, 0.15));
    EXPECT_FALSE(wall.contains_point(Archi_point(1.2, 3, 0), 0, 0.15));
    EXPECT_FALSE(wall.contains_point(Archi_point(1, 0.4, 0), 0.5, 0.15));
}

TEST_F(wall_test, duplicate_without_openings_leaves_the_door_behind_and_with_them_copies_it)
{
    const host_element original = place(wall_record(0, 0, 6, 0));
    place(opening_record(HOST_TYPE_DOOR, original.head.guid, 2));
    place(opening_record(HOST_TYPE_WINDOW, original.head.guid, 4));
    EXPECT_EQ(wall_in_host(original.head.guid).opening_flag_1, 1);
    EXPECT_EQ(wall_in_host(original.head.guid).opening_flag_2, 1);
    auto wall = made<Archi_wall>(original.head.guid, HOST_TYPE_WALL);

    // The copy must not keep the source's opening flags, or it would claim a door and a window
    // that it lacks. They are checked in the object and, for the second flag, in the host's
    // record.
    std::unique_ptr<Archi_wall> bare(wall->duplicate(false));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->get_opening_flag_1());
    EXPECT_FALSE(bare->get_opening_flag_2());
    EXPECT_EQ(live(HOST_TYPE_WALL), 2u);
    EXPECT_EQ(live(HOST_TYPE_DOOR), 1u);
    EXPECT_EQ(wall_in_host(bare->get_guid()).opening_flag_2, 0);

    std::unique_ptr<Archi_wall> full(wall->duplicate(true));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(live(HOST_TYPE_DOOR), 2u);
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 2u);
    const host_wall_record& copy = wall_in_host(full->get_guid());
    EXPECT_EQ(copy.opening_flag_1, 1);
    EXPECT_EQ(copy.opening_flag_2, 1);
    // The copies stand in the new wall at the same positions.
    std::size_t in_copy = 0;
    for (const vqhost::element_entry* e : db().current().live())
        if (e->record.head.type_id == HOST_TYPE_DOOR || e->record.head.type_id == HOST_TYPE_WINDOW)
        {
            // The cast to an opening record is valid because the type was checked just above;
            // other elements have no owner_wall to read.
            const auto& o = reinterpret_cast<const host_opening_record&>(e->record);
            in_copy += vqhost::same_guid(o.owner_wall, full->get_guid()) ? 1 : 0;
        }
    EXPECT_EQ(in_copy, 2u);

    // Deleting a wall takes its openings with it.
    EXPECT_TRUE(full->remove());
    // The counts fall from two to one, so the openings of the source wall are untouched.
    EXPECT_EQ(live(HOST_TYPE_DOOR), 1u);
    EXPECT_EQ(live(HOST_TYPE_WINDOW), 1u);
}

// The copy is shifted so that its start lands on the given point: from (0, 0) to (10, 10) the
// shift is 10 in x and y, which takes the end from (4, 2) to (14, 12). Both ends get the height of
// the point.
TEST_F(wall_test, duplicate_at_moves_the_copy_and_leaves_nothing_when_it_fails)
{
    const host_element original = place(wall_record(0, 0, 4, 2));
    place(opening_record(HOST_TYPE_DOOR, original.head.guid, 1));
    auto wall = made<Archi_wall>(original.head.guid, HOST_TYPE_WALL);

    std::unique_ptr<Archi_wall> moved(wall->duplicate_at(Archi_point(10, 10, 0.5)));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->get_begin(), Archi_point(10, 10, 0.5));
    EXPECT_EQ(moved->get_end(), Archi_point(14, 12, 0.5));
    EXPECT_TRUE(moved->get_opening_flag_2()); // reloaded after its door was copied
    EXPECT_EQ(live(HOST_TYPE_DOOR), 2u);

    // The copy's reload after its door was copied (its last read of an element) fails: neither
    // the new wall nor its door stays in the host.
    const std::size_t walls = live(HOST_TYPE_WALL);
    const std::size_t reads = calls_of("get");
    // A successful run first measures how many reads one duplication takes. The object is dropped
    // at once, but its wall and door stay in the host and count below.
    std::unique_ptr<Archi_wall>(wall->duplicate_at(Archi_point(20, 20, 0))).reset();
    const int reads_of_one = static_cast<int>(calls_of("get") - reads);
    // The number is how many reads still succeed before the failing one. If a duplication takes
    // five reads, four pass and the fifth fails.
    db().fail_later["get"] = {reads_of_one - 1, HOST_ERR_BADID};
    EXPECT_EQ(wall->duplicate_at(Archi_point(30, 30, 0)), nullptr);
    // An empty table proves that the planned failure was reached; otherwise the null could have
    // another cause.
    EXPECT_TRUE(db().fail_later.empty());
    // The one extra wall is that of the measuring run. The three doors belong to the source, the
    // first moved copy and the measuring run.
    EXPECT_EQ(live(HOST_TYPE_WALL), walls + 1);
    EXPECT_EQ(live(HOST_TYPE_DOOR), 3u);
}
} // namespace
