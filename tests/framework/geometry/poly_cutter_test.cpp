// Cutting polygons along a cutting path that the test supplies: a straight horizontal line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/geometry/archi_poly_cutter.h"
#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"
#include "support/horizontal_cut_line.h"

using namespace Archi_frame;
using geometry_fixtures::square;

namespace
{
using test_support::horizontal_line;

// The element side of a cutter stays with the element classes; polygons are enough here.
class polygon_cutter : public Archi_poly_cutter
{
  public:
    bool set_element(Archi_element*) override { return false; }
    Archi_element* make_piece(std::int32_t, std::int32_t) override { return nullptr; }
    std::int32_t get_piece_count(std::int32_t side) override { return piece_count(side); }
};

std::vector<Archi_point> contour(const Archi_polygon& p)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        points.push_back(p.vertex(i));
    return points;
}

TEST(poly_cutter, a_square_cut_across_gives_one_piece_on_each_side)
{
    horizontal_line line(1);
    polygon_cutter cutter;
    cutter.set_cutting_path(&line);
    cutter.set_polygon(square(0, 0, 2));
    ASSERT_EQ(cutter.piece_count(2), 1);
    EXPECT_EQ(contour(*cutter.get_piece(2, 0)), (std::vector<Archi_point>{{0, 1}, {2, 1}, {2, 2}, {0, 2}}));
    ASSERT_EQ(cutter.piece_count(1), 1);
    EXPECT_EQ(contour(*cutter.get_piece(1, 0)), (std::vector<Archi_point>{{2, 1}, {0, 1}, {0, 0}, {2, 0}}));
    // The crossings were searched once for both sides, and the pieces are kept.
    EXPECT_EQ(line.crossing_searches, 1);
    EXPECT_EQ(cutter.get_piece(2, 0), cutter.get_piece(2, 0));

    EXPECT_EQ(cutter.piece_count(3), 0);
    EXPECT_EQ(cutter.get_piece(0, 0), nullptr);
    EXPECT_EQ(cutter.get_piece(1, -1), nullptr);
    EXPECT_EQ(cutter.get_piece(1, 1), nullptr);
}

TEST(poly_cutter, uncrossed_contours_go_to_their_side_and_holes_into_the_piece_around_them)
{
    // A tall polygon with two holes: the path at y = 5 crosses the outer contour only; one hole lies
    // above it, one below.
    Archi_polygon p = square(0, 0, 10);
    p.add_hole(std::make_unique<Archi_polygon>(square(2, 7, 1)));
    p.add_hole(std::make_unique<Archi_polygon>(square(2, 2, 1)));
    horizontal_line line(5);
    polygon_cutter cutter;
    cutter.set_cutting_path(&line);
    cutter.set_polygon(p);
    ASSERT_EQ(cutter.get_subjects().size(), 3u);
    EXPECT_EQ(cutter.get_subjects()[0]->hole_count(), 0);
    EXPECT_TRUE(cutter.get_subjects()[1]->get_is_hole());
    for (const std::int32_t side : {1, 2})
    {
        SCOPED_TRACE(side);
        ASSERT_EQ(cutter.piece_count(side), 1);
        const Archi_polygon& piece = *cutter.get_piece(side, 0);
        ASSERT_EQ(piece.hole_count(), 1);
        EXPECT_EQ(piece.hole(1)->vertex(0), Archi_point(2, side == 2 ? 7 : 2));
    }

    // A path above everything crosses nothing: the polygon goes whole to the side below it.
    horizontal_line above(20);
    cutter.set_cutting_path(&above);
    EXPECT_EQ(cutter.piece_count(2), 0);
    ASSERT_EQ(cutter.piece_count(1), 1);
    EXPECT_EQ(cutter.get_piece(1, 0)->hole_count(), 2);
}

TEST(poly_cutter, a_cut_without_a_cutting_path_has_no_pieces)
{
    polygon_cutter cutter;
    cutter.set_polygon(square(0, 0, 2));
    EXPECT_EQ(cutter.piece_count(1), 0);
    EXPECT_EQ(cutter.piece_count(2), 0);
    EXPECT_EQ(cutter.get_piece(2, 0), nullptr);
    // Once a path is given the same cutter cuts; after clear it has nothing to cut.
    horizontal_line line(1);
    cutter.set_cutting_path(&line);
    EXPECT_EQ(cutter.piece_count(2), 1);
    cutter.clear();
    EXPECT_EQ(cutter.piece_count(2), 0);
    EXPECT_TRUE(cutter.get_subjects().empty());
}

TEST(poly_cutter, a_concave_polygon_cut_through_both_arms_gives_two_pieces_above)
{
    // A U open at the top, cut at y = 2 through both arms.
    const Archi_polygon u =
        geometry_fixtures::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    horizontal_line line(2);
    polygon_cutter cutter;
    cutter.set_cutting_path(&line);
    cutter.set_polygon(u);
    ASSERT_EQ(cutter.piece_count(2), 2);
    ASSERT_EQ(cutter.piece_count(1), 1);
    double above = 0;
    for (std::int32_t i = 0; i < 2; ++i)
        above += std::fabs(cutter.get_piece(2, i)->area(-1));
    EXPECT_NEAR(above, 2, 1e-9);
    EXPECT_NEAR(std::fabs(cutter.get_piece(1, 0)->area(-1)), 5, 1e-9);
}
} // namespace
