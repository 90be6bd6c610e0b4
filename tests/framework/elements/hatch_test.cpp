// Hatches through the stand-in host: the geometric answers of their polygon, the normal across
// their direction, a vertex's plan coordinate as a dimension point, their attribute fields, the
// memo round trip, and the cutter that splits a hatch into new hatches.
#include <cmath>
#include <numbers>
#include <vector>

#include "drafting_fixture.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/model/archi_attributes.h"
#include "framework/model/archi_comp_wall.h"
#include "support/horizontal_cut_line.h"

using namespace Archi_frame;
using drafting::drafting_test;
using drafting::polygon;

namespace
{
using test_support::horizontal_line;

class hatch_test : public drafting_test
{
  protected:
    // With a null outline the hatch is placed without a memo. The fill is negative on purpose: the
    // sign of that field tells a composite from a fill.
    host_element place_hatch(const Archi_polygon* outline)
    {
        host_hatch_record r{};
        r.head.type_id = HOST_TYPE_HATCH;
        r.pen_1 = 1;
        r.pen_2 = 2;
        r.pen_3 = 3;
        r.pen_4 = 4;
        r.fill = -3;
        r.line_type = 5;
        return place(r, &r.polygon_counts, outline);
    }
    std::unique_ptr<Archi_hatch> hatch_of(const host_element& full)
    {
        // The wrapper gives up ownership before the cast, so just one smart pointer deletes the
        // element.
        return std::unique_ptr<Archi_hatch>(Archi_hatch::cast(wrapper(full).release()));
    }
    static std::vector<Archi_point> contour(const Archi_polygon& p)
    {
        std::vector<Archi_point> out;
        for (std::int32_t i = 0; i < p.vertex_count(); ++i)
            out.push_back(p.vertex(i));
        return out;
    }
    template <class A> static A attribute(std::int16_t index)
    {
        A a;
        a.set_index(index);
        return a;
    }
};

TEST_F(hatch_test, the_bounding_box_of_the_polygon_gives_length_width_and_centre)
{
    struct row
    {
        const char* what;
        Archi_polygon outline;
        double length, width;
        Archi_point centre;
    };
    // In the second row the arc stands on a chord of length 4, so its radius is 2 and the box runs
    // from y = -2 to 2: width 4, centre at y = 0. A box of the vertices alone would give width 2
    // and centre y = 1.
    const std::vector<row> rows = {
        {"a rectangle", polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}}), 4, 2, {2, 1, 0}},
        // The bottom edge from (0, 0) to (4, 0) a half circle bulging down to y = -2.
        {"a half circle below counts its lowest point",
         polygon({{0, 0, std::numbers::pi}, {4, 0}, {4, 2}, {0, 2}}),
         4,
         4,
         {2, 0, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        auto hatch = hatch_of(place_hatch(&r.outline));
        double length = 0;
        double width = 0;
        // The nines make sure that all three coordinates are written, z = 0 included.
        Archi_point centre(9, 9, 9);
        ASSERT_TRUE(hatch->get_length(length));
        ASSERT_TRUE(hatch->get_width(width));
        ASSERT_TRUE(hatch->get_centre(centre));
        EXPECT_NEAR(length, r.length, 1e-9);
        EXPECT_NEAR(width, r.width, 1e-9);
        EXPECT_NEAR(centre.x, r.centre.x, 1e-9);
        EXPECT_NEAR(centre.y, r.centre.y, 1e-9);
        EXPECT_NEAR(centre.z, r.centre.z, 1e-9);
    }
}

TEST_F(hatch_test, without_a_polygon_the_queries_answer_false_and_get_polygon_adds_nothing)
{
    auto hatch = hatch_of(place_hatch(nullptr));
    // The starting values of value and centre must survive the failed queries.
    double value = 7;
    Archi_point centre(1, 2, 3);
    EXPECT_FALSE(hatch->get_length(value));
    EXPECT_FALSE(hatch->get_width(value));
    EXPECT_FALSE(hatch->get_centre(centre));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(centre.x, 1);
    Archi_poly_collection polygons;
    // The answer is true even with nothing added, so a caller has to look at the count to know
    // whether there was a polygon.
    EXPECT_TRUE(hatch->get_polygon(polygons));
    EXPECT_EQ(polygons.count(), 0);

    const Archi_polygon outline = polygon({{0, 0}, {1, 0}, {1, 1}});
    auto with = hatch_of(place_hatch(&outline));
    EXPECT_TRUE(with->get_polygon(polygons));
    ASSERT_EQ(polygons.count(), 1);
    EXPECT_EQ(polygons.polygon(0).vertex_count(), 3);
}

TEST_F(hatch_test, the_normal_is_a_quarter_turn_from_the_own_direction_or_the_x_axis)
{
    struct row
    {
        std::int32_t own;
        double dx, dy;
        Archi_point expected;
    };
    // With an own direction the normal is (-dy, dx) divided by the length: (3, 4) has length 5 and
    // gives (-0.8, 0.6). Without one, or with length zero, it is the x axis.
    const std::vector<row> rows = {
        {0, 0, 2, {1, 0, 0}},  // no own direction
        {1, 0, 2, {-1, 0, 0}}, // up turns to the left
        {1, 3, 4, {-0.8, 0.6, 0}},
        {1, 0, 0, {1, 0, 0}}, // a direction of no length: no division by zero
    };
    for (const row& r : rows)
    {
        alignas(8) host_element full{}; // read as a record with doubles
        auto& record = reinterpret_cast<host_hatch_record&>(full);
        record.head.type_id = HOST_TYPE_HATCH;
        record.own_direction = r.own;
        record.direction = {r.dx, r.dy};
        // No drawing and no host entry are given; the normal is worked out from the record alone.
        Archi_hatch hatch(full, nullptr, nullptr);
        Archi_point normal(5, 5, 5);
        hatch.get_normal(normal);
        EXPECT_NEAR(normal.x, r.expected.x, 1e-12) << r.own << " " << r.dx << "," << r.dy;
        EXPECT_NEAR(normal.y, r.expected.y, 1e-12) << r.own << " " << r.dx << "," << r.dy;
        EXPECT_EQ(normal.z, 0.0);
        EXPECT_FALSE(std::isnan(normal.x));
    }
}

TEST_F(hatch_test, a_vertex_becomes_a_dimension_point_at_the_hosts_coordinate)
{
    const Archi_polygon outline = polygon({{0, 0}, {4, 0}, {4, 2}});
    auto hatch = hatch_of(place_hatch(&outline));
    Archi_dimension_point point;
    // Vertices count from 1 here: number 2 is (4, 0), while an index from 0 would give (4, 2).
    ASSERT_TRUE(hatch->get_dimension_point(2, point));
    host_dimension_point record;
    point.get_record(record);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    // Copies the bytes out, so an integer can be read at any offset without a pointer of the wrong
    // type.
    const auto int_at = [&](std::size_t offset)
    {
        std::int32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    EXPECT_EQ(int_at(0), HOST_TYPE_HATCH);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(int_at(8), hatch->get_index());
    EXPECT_EQ(int_at(12), 2);
    EXPECT_EQ(record.location[0], 4.0);
    EXPECT_EQ(record.location[1], 0.0);
    // The second coordinate where every dimension point of an element's point keeps it, the
    // field before it 0.
    double second[2] = {};
    std::memcpy(second, bytes + 272, sizeof second);
    EXPECT_EQ(second[0], 4.0);
    EXPECT_EQ(second[1], 0.0);
    EXPECT_EQ(int_at(268), 0);

    // A vertex the host does not have leaves the caller's point as it was.
    EXPECT_FALSE(hatch->get_dimension_point(9, point));
    point.get_record(record);
    EXPECT_EQ(int_at(12), 2);
    // Vertex 1 does exist, so this false can come only from the host call that was made to fail.
    db().fail_next["neig_to_coordinate"] = HOST_ERR_GENERAL;
    EXPECT_FALSE(hatch->get_dimension_point(1, point));
}

TEST_F(hatch_test, pens_fill_and_composite_share_their_fields_as_signed_indexes)
{
    auto hatch = hatch_of(place_hatch(nullptr));
    // Composite and fill both get index 3, so the sign alone decides: -3 in the field matches the
    // composite and not the fill.
    const auto composite = attribute<Archi_comp_wall>(3);
    const auto fill = attribute<Archi_fill_type>(3);
    EXPECT_TRUE(hatch->uses_composite(&composite));
    EXPECT_FALSE(hatch->uses_fill(&fill)) << "the field holds -3";
    EXPECT_EQ(hatch->get_fill_index(1), -3);
    EXPECT_EQ(hatch->get_fill_attribute(1), nullptr) << "a composite is no fill";
    EXPECT_EQ(hatch->get_fill_name(), "");

    const auto pen = attribute<Archi_pen>(4);
    EXPECT_TRUE(hatch->uses_pen(&pen)) << "the fourth pen";
    const auto new_pen = attribute<Archi_pen>(9);
    hatch->set_pen_3(&new_pen);
    EXPECT_EQ(hatch->get_record().pen_3, 9);
    EXPECT_EQ(hatch->get_record().pen_1, 1) << "set_pen_3 writes only the third";
    hatch->set_pen(&new_pen);
    const host_hatch_record& r = hatch->get_record();
    EXPECT_EQ(std::vector<int>({r.pen_1, r.pen_2, r.pen_3, r.pen_4}), std::vector<int>({9, 9, 9, 9}));
    // Writes 3 over -3, which turns the composite into a fill; the host's record is checked for it
    // after the store.
    hatch->set_fill(&fill);
    EXPECT_TRUE(hatch->uses_fill(&fill));
    // The record was placed with line type 5, so the 0 does not come from an empty field.
    EXPECT_EQ(hatch->get_line_type_index(), 0) << "a hatch answers no line-type index";

    // The text has 20 characters and the first 15 are kept.
    hatch->set_short_string("twenty characters!!!");
    EXPECT_EQ(hatch->get_short_string(), "twenty characte");
    ASSERT_TRUE(hatch->store(nullptr, nullptr));
    EXPECT_EQ(reinterpret_cast<host_hatch_record&>(db().find(hatch->get_guid())->record).fill, 3);
}

TEST_F(hatch_test, a_new_hatch_is_created_with_its_polygon_and_reload_reads_it_again)
{
    Archi_hatch hatch;
    EXPECT_FALSE(hatch.create(&plan())) << "no polygon yet";
    static_cast<Archi_polygon_memo&>(hatch).set_polygon(polygon({{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
    ASSERT_TRUE(hatch.create(&plan()));
    ASSERT_NE(hatch.get_index(), 0);

    // A second wrapper made from the host's record, so the centre 1.5, the middle of 0 to 3, comes
    // from the stored memo and not from the polygon the first wrapper holds.
    auto read = hatch_of(db().find(hatch.get_guid())->record);
    Archi_point centre;
    // This query loads the polygon on demand, which is why is_loaded answers true after it and
    // false again after reload.
    ASSERT_TRUE(read->get_centre(centre));
    EXPECT_NEAR(centre.x, 1.5, 1e-9);
    EXPECT_TRUE(read->is_loaded());
    EXPECT_TRUE(read->reload());
    EXPECT_FALSE(read->is_loaded()) << "reload makes the polygon stale";
}

TEST_F(hatch_test, the_cutter_splits_a_hatch_along_a_path_into_new_hatches)
{
    const Archi_polygon square = polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    auto hatch = hatch_of(place_hatch(&square));
    std::unique_ptr<Archi_hatch_cutter> cutter(hatch->make_cutter());
    ASSERT_NE(cutter, nullptr);
    horizontal_line line(1.0);
    // The path is given before the hatch, and the pieces can be counted as soon as set_element
    // succeeds. The line at y = 1 divides the square into one piece on each side.
    cutter->set_cutting_path(&line);
    ASSERT_TRUE(cutter->set_element(hatch.get()));
    ASSERT_EQ(cutter->get_piece_count(1), 1);
    ASSERT_EQ(cutter->get_piece_count(2), 1);

    struct row
    {
        std::int32_t side;
        std::vector<Archi_point> contour;
    };
    // Side 2 is the half above the line and side 1 the half below. The comparison includes the
    // vertex order: both contours start along the cut, in opposite directions, and run
    // counter-clockwise.
    const std::vector<row> rows = {
        {2, {{0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}}},
        {1, {{2, 1, 0}, {0, 1, 0}, {0, 0, 0}, {2, 0, 0}}},
    };
    for (const row& r : rows)
    {
        std::unique_ptr<Archi_element> piece(cutter->make_piece(r.side, 0));
        Archi_hatch* as_hatch = Archi_hatch::cast(piece.get());
        ASSERT_NE(as_hatch, nullptr) << "side " << r.side;
        // Index and GUID are cleared although the rest of the record is kept. Otherwise the store
        // below would address the original hatch instead of making a new one.
        EXPECT_EQ(as_hatch->get_index(), 0);
        EXPECT_EQ(as_hatch->get_guid().data1, 0U);
        EXPECT_EQ(as_hatch->get_record().fill, -3) << "the piece keeps the hatch's record";
        Archi_poly_collection polygons;
        ASSERT_TRUE(as_hatch->get_polygon(polygons));
        ASSERT_EQ(polygons.count(), 1);
        EXPECT_EQ(contour(polygons.polygon(0)), r.contour) << "side " << r.side;
        // Stored, the piece is a new hatch in the host.
        ASSERT_TRUE(as_hatch->store(nullptr, nullptr));
        EXPECT_NE(as_hatch->get_index(), 0);
        EXPECT_NE(as_hatch->get_index(), hatch->get_index());
    }
    std::unique_ptr<Archi_element> first(cutter->make_piece(2, 0));
    std::unique_ptr<Archi_element> second(cutter->make_piece(2, 0));
    EXPECT_NE(first.get(), second.get()) << "each call makes a new hatch";
    // Each side has one piece, so piece index 1 is past the end, and there is no side 3; both give
    // null.
    EXPECT_EQ(cutter->make_piece(2, 1), nullptr);
    EXPECT_EQ(cutter->make_piece(3, 0), nullptr);
    // The original and the two stored pieces make 3. The cutter does not remove the original, and
    // first and second were never stored.
    EXPECT_EQ(db().current().types[HOST_TYPE_HATCH].size(), 3U);
}

TEST_F(hatch_test, the_cutter_takes_only_hatches_with_a_polygon)
{
    Archi_hatch_cutter cutter;
    Archi_placed_drawing other;
    EXPECT_FALSE(cutter.set_element(&other));
    EXPECT_EQ(cutter.get_hatch(), nullptr);
    auto empty = hatch_of(place_hatch(nullptr));
    // The type is right this time but there is no outline. After the refusal the cutter has no
    // pieces, so make_piece gives null.
    EXPECT_FALSE(cutter.set_element(empty.get())) << "no polygon to cut";
    EXPECT_EQ(cutter.make_piece(1, 0), nullptr);
}
} // namespace
