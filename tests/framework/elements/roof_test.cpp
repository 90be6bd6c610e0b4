// Roofs through the stand-in host: the roof plane's directions and heights, the pivot line, the
// polygon and edge records in the host's memo, and a new roof that can never be created.
#include <cmath>

#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_slab.h"
#include "polygon_element_fixture.h"

using namespace Archi_frame;

namespace
{
class roof_test : public polygon_element_test
{
  protected:
    // A roof record with the pivot line (0, 0)-(10, 0) at height 3.
    static host_roof_record pivoted(std::uint8_t side, double slope, double offset = 0)
    {
        auto r = record_of<host_roof_record>(HOST_TYPE_ROOF);
        r.pivot_begin = {0, 0};
        r.pivot_end = {10, 0};
        r.pivot_height = 3;
        r.height_offset = offset;
        r.side_flag = side;
        r.slope_angle = slope;
        return r;
    }
};

// Height follows the signed distance from the pivot line times the tangent of the slope, plus
// pivot height and offset. The normal stays (0, -1, 0) for this line in each row; only the fall
// direction turns, once for side flag 0 and once for a negative slope.
TEST_F(roof_test, the_roof_plane_falls_to_the_side_the_flag_and_the_slope_choose)
{
    // Slopes are in radians: tan(0.5) is about 0.546, so two units down the fall from height 3 the
    // plane lies at about 1.907.
    const double t = std::tan(0.5);
    struct row
    {
        std::uint8_t side;
        double slope, offset;
        Archi_point at;
        double height;
        double fall_y; // the fall direction is (0, fall_y, 0), the rise its reverse
    };
    const row rows[] = {
        {1, 0.5, 0, {5, -2}, 3 - 2 * t, -1},
        {1, 0.5, 0, {5, 2}, 3 + 2 * t, -1},
        {1, 0.5, 0, {5, -2, 100}, 3 - 2 * t, -1}, // the point's z plays no part
        {1, -0.5, 0, {5, 2}, 3 - 2 * t, 1},
        {1, -0.5, 0, {5, -2}, 3 + 2 * t, 1},
        {0, 0.5, 0, {5, 2}, 3 - 2 * t, 1},
        {1, 0.5, 1.5, {-20, 0}, 4.5, -1}, // on the pivot line's extension: pivot height plus offset
    };
    for (const row& r : rows)
    {
        Archi_roof roof(full(pivoted(r.side, r.slope, r.offset)), nullptr, nullptr);
        EXPECT_POINT(roof.pivot_normal(), 0, -1, 0);
        EXPECT_POINT(roof.fall_direction(), 0, r.fall_y, 0);
        EXPECT_POINT(roof.rise_direction(), 0, -r.fall_y, 0);
        // The cast makes the side print as a number; an eight-bit integer would be streamed as a
        // character.
        EXPECT_NEAR(roof.height_at(r.at), r.height, 1e-12) << int(r.side) << " " << r.slope;
    }
    // A pivot line without length keeps the normal on the x axis.
    auto r = pivoted(1, 0.5);
    r.pivot_end = r.pivot_begin;
    EXPECT_POINT(Archi_roof(full(r), nullptr, nullptr).pivot_normal(), 1, 0, 0);
}

TEST_F(roof_test, the_pivot_segment_and_the_slope)
{
    Archi_roof roof(full(pivoted(1, 0.5)), nullptr, nullptr);
    const Archi_segment pivot = roof.get_pivot_segment();
    EXPECT_POINT(pivot.start(), 0, 0, 3);
    EXPECT_POINT(pivot.end(), 10, 0, 3);

    // The two ends have different heights, 4 and 6, while the record holds just one pivot height:
    // the roof takes the middle, 5. The x and y of both ends go over as they are.
    roof.set_pivot_segment(Archi_segment(Archi_point(1, 2, 4), Archi_point(5, 2, 6)));
    EXPECT_EQ(roof.get_record().pivot_begin.x, 1);
    EXPECT_EQ(roof.get_record().pivot_begin.y, 2);
    EXPECT_EQ(roof.get_record().pivot_end.x, 5);
    EXPECT_EQ(roof.get_record().pivot_end.y, 2);
    EXPECT_EQ(roof.pivot_height(), 5);
    EXPECT_FALSE(roof.is_modified()) << "setting the pivot line does not mark the roof";

    // Both accessors hand out references into the record, so assigning through them is enough for
    // get_extra_value, which answers with the slope angle, and for get_record to see the new
    // values.
    roof.slope_angle() = 0.25;
    roof.height_offset() = 2;
    double slope = 0;
    EXPECT_TRUE(roof.get_extra_value(slope)) << "also without memo data";
    EXPECT_EQ(slope, 0.25);
    EXPECT_EQ(roof.get_record().height_offset, 2);
}

TEST_F(roof_test, levels_add_the_story_and_the_top_is_the_highest_point_over_the_polygon)
{
    vqhost::model().stories.set(0, {{0, "Ground Floor"}, {3.5, "First Floor"}}, 0);
    auto r = pivoted(1, 0.5);
    r.head.story = 1;
    vqhost::stored_memo memo;
    // The polygon goes into the memo and into the record's polygon field together, so this has to
    // happen before put_in_host takes the two.
    vqhost::put_polygon(memo, r.polygon, rectangle(0, -4, 10, 4), false, false);
    const host_element placed = put_in_host(r, memo);
    auto roof = made<Archi_roof>(placed.head.guid);
    ASSERT_NE(roof, nullptr);
    const double t = std::tan(0.5);
    EXPECT_NEAR(roof->level_at(Archi_point(5, 2)), 3.5 + 3 + 2 * t, 1e-12);
    // The outline reaches from y -4 to 4 and side 1 with a positive slope falls towards -y, so the
    // top lies on the edge y = 4: 3.5 + 3 + 4 * 0.546, about 8.685.
    EXPECT_NEAR(roof->top_level(), 3.5 + 3 + 4 * t, 1e-12) << "the roof rises towards +y";

    roof->roof_record().head.story = 7; // no such story: no level added
    // The story was changed in the record's head; set_head hands that head to the element before
    // the level is asked again.
    roof->set_head(roof->get_record().head);
    EXPECT_NEAR(roof->level_at(Archi_point(5, 2)), 3 + 2 * t, 1e-12);
}

// Unlike a slab, a default-made roof starts from zeros instead of the tool's defaults, and both
// create and store refuse it before any host call.
TEST_F(roof_test, a_new_roof_can_never_be_created)
{
    Archi_roof roof;
    EXPECT_EQ(roof.get_type_id(), HOST_TYPE_ROOF);
    EXPECT_EQ(roof.get_record().pivot_height, 0) << "no defaults read";
    // The roof gets a valid outline and create gets a drawing, so neither a missing polygon nor a
    // missing owner explains the refusal.
    roof.set_polygon(polygon_of(rectangle(0, 0, 4, 2)));
    db().calls.clear();
    EXPECT_FALSE(roof.create(&drawing));
    EXPECT_FALSE(roof.store(nullptr, nullptr));
    EXPECT_TRUE(db().calls.empty()) << "nothing reaches the host";
    EXPECT_EQ(db().current().range(HOST_TYPE_ROOF), 0);
    Archi_point centre = probe();
    EXPECT_FALSE(roof.get_centre(centre)) << "its memo data never count as loaded";
    EXPECT_POINT(centre, 0, 0, 5);
    // Starting from 1 shows that the slope is really written: the answer is true and the value is
    // the record's zero.
    double slope = 1;
    EXPECT_TRUE(roof.get_extra_value(slope));
    EXPECT_EQ(slope, 0);
}

TEST_F(roof_test, polygon_and_edge_records_travel_through_the_host)
{
    vqhost::plan_polygon shape = rectangle(0, 0, 8, 4);
    shape.holes.push_back({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    const host_element placed = roof_in_host(shape, 3);
    auto roof = made<Archi_roof>(placed.head.guid);
    ASSERT_NE(roof, nullptr);
    Archi_point centre = probe();
    ASSERT_TRUE(roof->get_centre(centre));
    // The hole does not move the centre: it is the middle of the 8 x 4 outline's box. The z of 0
    // replaces the 5 that probe() starts with.
    EXPECT_POINT(centre, 4, 2, 0);
    ASSERT_EQ(roof->get_edges().size(), 3u);
    EXPECT_EQ(roof->get_edges()[2][0], 3);

    // Taken as a copy of the bytes, since store may replace the slot's content and a reference
    // would then compare the new data with itself.
    const std::string edges_before = *entry(placed.head.guid).memo.slots[HOST_MEMO_ROOF_EDGES];
    roof->roof_record().slope_angle = 0.3;
    ASSERT_TRUE(roof->store(nullptr, nullptr));
    const vqhost::element_entry& stored = entry(placed.head.guid);
    EXPECT_EQ(host_polygon(placed.head.guid), shape);
    EXPECT_EQ(*stored.memo.slots[HOST_MEMO_ROOF_EDGES], edges_before);
    EXPECT_EQ(stored.memo.slot_size(HOST_MEMO_Z), -1) << "a roof sends no heights";
    EXPECT_EQ(reinterpret_cast<const host_roof_record&>(stored.record).slope_angle, 0.3);

    // A copy and an assignment keep the polygon, the edges and the loaded flag.
    Archi_roof copy(*roof);
    // The target starts with another record, slope 0 and no memo data, so the checks below pass
    // only if the assignment replaces record, identity and memo data alike.
    Archi_roof assigned(full(pivoted(0, 0)), nullptr, nullptr);
    assigned = *roof;
    for (Archi_roof* r : {&copy, &assigned})
    {
        EXPECT_TRUE(r->is_loaded());
        EXPECT_EQ(r->get_edges().size(), 3u);
        EXPECT_EQ(r->get_record().slope_angle, 0.3);
        EXPECT_EQ(r->get_guid().data1, placed.head.guid.data1);
    }
    db().calls.clear();
    centre = probe();
    // The centre needs the polygon, and no host call is recorded, so the assigned roof answers
    // from the polygon it took over.
    EXPECT_TRUE(assigned.get_centre(centre));
    EXPECT_TRUE(db().calls.empty());

    Archi_slab slab(host_element{}, nullptr, nullptr);
    EXPECT_EQ(Archi_roof::from_element(roof.get()), roof.get());
    EXPECT_EQ(Archi_roof::from_element(&slab), nullptr);
    EXPECT_EQ(Archi_roof::from_element(nullptr), nullptr);
}

TEST_F(roof_test, made_from_a_record_and_its_memo)
{
    const host_element placed = roof_in_host(rectangle(0, 0, 4, 2), 2);
    host_element_memo memo{};
    ASSERT_EQ(vqhost_function_table()->host_element_get_memo(&placed.head.guid, &memo, HOST_MEMO_ALL),
              NoError);
    Archi_roof roof(placed, memo, &drawing);
    // The memo is released before the roof is questioned: the constructor must have taken what it
    // needs, and the caller keeps the duty to dispose of the memo.
    vqhost_function_table()->host_element_memo_dispose(&memo);
    EXPECT_TRUE(roof.is_loaded());
    EXPECT_EQ(roof.get_edges().size(), 2u);
    double length = 0, width = 0;
    EXPECT_TRUE(roof.get_length(length));
    EXPECT_TRUE(roof.get_width(width));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(width, 2);
}
} // namespace
