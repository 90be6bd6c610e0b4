/*
 * Checks paths, which are lists of points joined by edges, where a point's angle bends the edge
 * that leaves it. Closing a path adds an edge from the last point back to the first and thereby
 * changes counts, index wrapping, corners and equality. Editing, reversing, joining and splitting
 * must keep the angles with their edges. The later tests ask about turns, sides and crossings and
 * separate paths that merely touch at a vertex from those that cross there. Small helpers turn
 * brace lists into paths and into the expected points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_path.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

struct pv
{
    double x;
    double y;
    double angle = 0;
};

Archi_path path(std::initializer_list<pv> points, bool closed)
{
    Archi_path p(5, closed);
    for (const pv& v : points)
    {
        // -1 appends, and false lets equal neighbours in, so the path holds just what was listed.
        // The 5 above is no point count: a path built with it starts out empty.
        p.add_path_point(Archi_path_point(v.x, v.y, 0, v.angle), -1, false);
    }
    return p;
}

std::vector<Archi_path_point> points_of(const Archi_path& p)
{
    std::vector<Archi_path_point> out;
    for (int i = 0; i < p.point_count(); ++i)
    {
        out.push_back(p.point(i));
    }
    return out;
}

std::vector<Archi_path_point> expected(std::initializer_list<pv> points)
{
    std::vector<Archi_path_point> out;
    for (const pv& v : points)
    {
        out.emplace_back(v.x, v.y, 0, v.angle);
    }
    return out;
}
} // namespace

TEST(archi_path, edges_of_open_and_closed_paths)
{
    const Archi_path closed = path({{0, 0}, {1, 0}, {1, 1, 0.5}}, true);
    EXPECT_EQ(closed.edge_count(), 3);
    EXPECT_EQ(closed.edge(2), Archi_path_edge(Archi_point(1, 1, 0), Archi_point(0, 0, 0), 0.5));
    // Edge indices wrap round the number of edges: -1 is the closing edge 2 here, while on the
    // open path below, with two edges, 2 is edge 0.
    EXPECT_EQ(closed.edge(-1), closed.edge(2));
    const Archi_path open = path({{0, 0}, {1, 0}, {1, 1, 0.5}}, false);
    EXPECT_EQ(open.edge_count(), 2);
    EXPECT_EQ(open.edge(2), open.edge(0));
    EXPECT_EQ(open.chord(1).end(), Archi_point(1, 1, 0));
    // This goes by the angles of the points: the last one has 0.5 although no edge of the open
    // path leaves it.
    EXPECT_EQ(open.arc_count(), 1);

    // One point makes no edge, even when closed. Edge, chord and box then answer with default
    // values, so the box does not show (3, 3).
    const Archi_path single = path({{3, 3}}, true);
    EXPECT_EQ(single.edge_count(), 0);
    EXPECT_EQ(single.edge(0), Archi_path_edge());
    EXPECT_EQ(single.bounding_rect().max, Archi_point());
    EXPECT_EQ(single.chord(0).end(), Archi_point());

    const Archi_path four = path({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
    EXPECT_EQ(four.point(-1).x, 3);
    EXPECT_EQ(four.point(5).x, 1);
    EXPECT_EQ(four.cyclic_index(-6), 2);
}

TEST(archi_path, building_and_editing)
{
    Archi_path p = path({{0, 0}, {1, 1}}, false);
    // With true, a point equal to the last one at 6 decimals is refused, even though its angle
    // differs.
    EXPECT_FALSE(p.add_path_point(Archi_path_point(1.0000004, 1, 0, 0.7), -1, true));
    EXPECT_EQ(p.point_count(), 2);
    EXPECT_TRUE(p.add_point(Archi_point(5, 5, 0), 1, true));
    EXPECT_EQ(p.point(1).x, 5);

    Archi_path three = path({{0, 0}, {1, 0}, {2, 0}}, false);
    // Asking for 5 points from index 1 removes the two that exist. A start outside the path
    // removes nothing, as indices do not wrap here.
    three.remove_points(1, 5);
    EXPECT_EQ(points_of(three), expected({{0, 0}}));
    three.remove_points(4, 1);
    three.remove_points(-1, 1);
    EXPECT_EQ(three.point_count(), 1);

    const Archi_path five = path({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true);
    // A sub-path may run over the end of a closed path, 3, 4, 0, 1, and comes back open;
    // sub_path_from stops at the last point instead.
    EXPECT_EQ(points_of(five.sub_path(3, 1)), expected({{3, 0}, {4, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(five.sub_path(1, 7).point_count(), 0);
    EXPECT_FALSE(five.sub_path(3, 1).is_closed());
    EXPECT_EQ(points_of(five.sub_path_from(3)), expected({{3, 0}, {4, 0}}));
    EXPECT_EQ(five.sub_path_from(5).point_count(), 0);
    EXPECT_EQ(five.find_point(Archi_point(2, 0, 0)), 2);
    EXPECT_EQ(five.find_point(Archi_point(2, 0, 1)), -1);
    EXPECT_EQ(five.find_point_2d(Archi_point(2, 0, 1)), 2);

    Archi_path joined = path({{0, 0}, {1, 0}, {2, 0, 0.1}}, false);
    // The shared point (2, 0) is kept once, with the angle of the second path, since that angle
    // belongs to the edge that follows. Ends that differ, as below, both stay.
    joined += path({{2, 0, 0.3}, {3, 0}}, false);
    EXPECT_EQ(points_of(joined), expected({{0, 0}, {1, 0}, {2, 0, 0.3}, {3, 0}}));
    EXPECT_EQ((path({{0, 0}}, false) + path({{1, 1}}, false)).point_count(), 2);

    std::vector<Archi_point> raw{{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(Archi_path(raw, true).edge_count(), 2);
    Archi_path cleared = five;
    cleared.clear();
    EXPECT_FALSE(cleared.is_closed());
    EXPECT_FALSE(cleared.has_points());
}

TEST(archi_path, reverse_rotate_compare)
{
    Archi_path p = path({{0, 0, 0.5}, {1, 0}, {2, 0}}, false);
    // The 0.5 belonged to the edge from (0, 0) to (1, 0). Run backwards that edge starts at (1,
    // 0), so the angle moves there and changes its sign.
    p.reverse();
    EXPECT_EQ(points_of(p), expected({{2, 0}, {1, 0, -0.5}, {0, 0}}));

    const Archi_path closed = path({{0, 0, 0.5}, {1, 0, -0.25}, {1, 1, 1}}, true);
    Archi_path twice = closed;
    twice.reverse();
    EXPECT_EQ(twice.edge(0), Archi_path_edge(Archi_point(1, 1, 0), Archi_point(1, 0, 0), 0.25));
    twice.reverse();
    EXPECT_EQ(points_of(twice), points_of(closed));

    Archi_path rotated = closed;
    rotated.rotate_start(1);
    EXPECT_EQ(points_of(rotated), expected({{1, 0, -0.25}, {1, 1, 1}, {0, 0, 0.5}}));
    // A closed path is the same outline wherever it starts; once opened, the first point matters.
    EXPECT_TRUE(rotated == closed);
    Archi_path open_rotated = rotated;
    open_rotated.set_closed(false);
    Archi_path open_original = closed;
    open_original.set_closed(false);
    EXPECT_FALSE(open_rotated == open_original);
    Archi_path other_angle = closed;
    other_angle.point(2).set_angle(0.9);
    EXPECT_FALSE(other_angle == closed);
    EXPECT_TRUE(Archi_path(5) == Archi_path(3));
}

TEST(archi_path, transforms_and_measures)
{
    const Archi_path p = path({{0, 0}, {2, 0, pi}, {0, 0}}, false);
    // The path goes out 2 units and returns over a half circle of radius 1, hence 2 + pi and a box
    // of height 1.
    EXPECT_NEAR(p.length(), 2 + pi, 1e-12);
    EXPECT_EQ(p.bounding_rect().min, Archi_point(0, 0, 0));
    EXPECT_EQ(p.bounding_rect().max, Archi_point(2, 1, 0));
    EXPECT_NEAR(p.longest_edge(1).angle(), pi, 1e-12);
    EXPECT_EQ(p.longest_edge(2).angle(), 0);
    EXPECT_EQ(p.longest_chord().length_2d(), 2);

    const Archi_path turned = p.rotated_about(Archi_point(1, 0, 0), pi / 2);
    EXPECT_EQ(turned.point(0), Archi_path_point(1, -1, 0, 0));
    EXPECT_EQ(turned.point(1), Archi_path_point(1, 1, 0, pi));
    const Archi_path mirrored = p * Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(mirrored.point(1).angle(), p.point(1).angle());
    Archi_path rounded = path({{0.1234567, 1}}, false) + Archi_point(0, 0, 2.5);
    rounded.round(2);
    EXPECT_DOUBLE_EQ(rounded.point(0).x, 0.12);
    rounded.flatten();
    EXPECT_EQ(rounded.point(0).z, 0);
}

TEST(archi_path_queries, turns_sectors_and_corners)
{
    // 1 is a left turn and 2 a right one, the other way round from the codes of Archi_corner.
    EXPECT_EQ(path({{0, 0}, {10, 0}, {10, 10}}, false).turn_at(1), 1);
    EXPECT_EQ(path({{0, 0}, {10, 0}, {10, -10}}, false).turn_at(1), 2);
    EXPECT_EQ(path({{0, 0}, {10, 0}, {20, 0}}, false).turn_at(1), 0);
    // The first point answers 0 even on a closed path, where two edges meet in it.
    EXPECT_EQ(path({{0, 0}, {10, 0}, {10, 10}}, true).turn_at(0), 0);

    const Archi_path p = path({{0, 0}, {10, 0}, {10, 10}}, false);
    // The ends of an open path count as flat. At point 1 the angle is that of the sector holding
    // the tested point: pi / 2 within the left turn, 3 * pi / 2 outside it. On an arm it is 0, so
    // such a point is neither inside nor outside.
    EXPECT_EQ(p.sector_angle(Archi_point(5, 5, 0), 0), pi);
    EXPECT_EQ(p.sector_angle(Archi_point(5, 5, 0), 2), pi);
    EXPECT_NEAR(p.sector_angle(Archi_point(5, 5, 0), 1), pi / 2, 1e-12);
    EXPECT_NEAR(p.sector_angle(Archi_point(20, -5, 0), 1), 3 * pi / 2, 1e-12);
    EXPECT_EQ(p.sector_angle(Archi_point(10, 5, 0), 1), 0);
    EXPECT_TRUE(p.inside_corner(Archi_point(5, 5, 0), 1));
    EXPECT_TRUE(p.outside_corner(Archi_point(20, -5, 0), 1));
    EXPECT_TRUE(p.is_reflex_at(Archi_point(20, -5, 0), 1));
    EXPECT_FALSE(p.inside_corner(Archi_point(10, 5, 0), 1));
    EXPECT_TRUE(p.right_of_chord(Archi_point(5, -1, 0), 0));
    EXPECT_FALSE(p.right_of_chord(Archi_point(5, 0, 0), 0));

    // A corner needs an edge on both sides, which the ends of an open path lack. Closing the path
    // gives point 0 an entry edge from (10, 10).
    EXPECT_THROW(p.get_corner(0), Archi_except_badindex);
    EXPECT_THROW(p.get_corner(2), Archi_except_badindex);
    EXPECT_EQ(p.get_corner(1).vertex(), Archi_point(10, 0, 0));
    Archi_path closed = p;
    closed.set_closed(true);
    const Archi_corner first = closed.get_corner(0);
    EXPECT_EQ(first.entry.start(), Archi_point(10, 10, 0));
    EXPECT_EQ(first.exit.end(), Archi_point(10, 0, 0));
    // Caught by hand because the message is compared too, and EXPECT_THROW checks just the type.
    // Closing does not help a single point, which has no edges.
    try
    {
        path({{0, 0}}, true).get_corner(0);
        ADD_FAILURE();
    }
    catch (const Archi_except_badindex& e)
    {
        EXPECT_EQ(e.get_system_message(),
                  "Attempt to use invalid array index.  Error rasied by class Archi_path::get_corner.");
    }
}

TEST(archi_path_queries, normals_tangents_and_points_on_the_path)
{
    const Archi_path p = path({{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_EQ(p.normal_vector(Archi_point(5, 0, 0)), Archi_point(0, -1, 0));
    EXPECT_EQ(p.tangent_vector(Archi_point(5, 0, 0)), Archi_point(1, 0, 0));
    EXPECT_EQ(p.tangent_vector(Archi_point(10, 4, 0)), Archi_point(0, 1, 0));
    // A point off the path lies on no edge that could give a direction, so both vectors are
    // refused by throwing.
    try
    {
        p.normal_vector(Archi_point(50, 50, 0));
        ADD_FAILURE();
    }
    catch (const Archi_except_geo& e)
    {
        EXPECT_EQ(e.get_system_message(),
                  "Invalid geometry operation.  Error rasied by class Archi_path::normal_vector.");
    }
    EXPECT_THROW(p.tangent_vector(Archi_point(50, 50, 0)), Archi_except_geo);
    EXPECT_TRUE(p.is_on(Archi_point(10, 5, 0)));
    EXPECT_FALSE(p.is_on(Archi_point(5, 5, 0)));
    EXPECT_TRUE(p.is_on_edge(Archi_point(10, 5, 0), 1));
    EXPECT_FALSE(p.is_on_edge(Archi_point(10, 5, 0), 0));
    EXPECT_TRUE(path({{1, 0, pi / 2}, {0, 1}}, false).any_edge_contains(Archi_point(0.6, 0.6, 0)));

    const Archi_path_edge cross(Archi_point(5, -5, 0), Archi_point(5, 5, 0), 0);
    EXPECT_TRUE(p.intersects(cross));
    std::vector<Archi_point> out{Archi_point(1, 1, 1)};
    p.intersections(cross, out);
    EXPECT_EQ(out, std::vector<Archi_point>{Archi_point(5, 0, 0)});
    p.line_intersections(Archi_line_equation(Archi_point(0, 2, 0), Archi_point(1, 2, 0)), out);
    EXPECT_EQ(out, std::vector<Archi_point>{Archi_point(10, 2, 0)});
}

TEST(archi_path_queries, splitting_at_another_path_and_crossing_vertices)
{
    const Archi_path square = path({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    const Archi_path split = square.split_at_intersections(path({{2, -1}, {2, 5}}, false));
    EXPECT_TRUE(split.is_closed());
    // The new points take their place in the square's own round: (2, 0) on the bottom edge, (2, 4)
    // on the top one.
    EXPECT_EQ(points_of(split), expected({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}}));
    EXPECT_EQ(points_of(square.split_at_intersections(Archi_path(5))), points_of(square));

    // Touching at (4, 4) from outside, then crossing at (0, 0).
    const Archi_path toucher = path({{5, 3}, {4, 4}, {3, 5}, {-1, 1}, {0, 0}, {1, -1}}, false);
    // The search goes round the square's points from the given index and returns an index there:
    // from 0 it stops at (0, 0), from 1 at (4, 4), which is 2. With false a mere touch is enough;
    // with true it is passed over, and -1 means nothing was found.
    EXPECT_EQ(square.find_crossing_vertex(toucher, 0, false), 0);
    EXPECT_EQ(square.find_crossing_vertex(toucher, 1, false), 2);
    const Archi_path v_touch = path({{5, 3}, {4, 4}, {3, 5}, {6, 6}}, true);
    EXPECT_EQ(square.find_crossing_vertex(v_touch, 1, true), -1);
    EXPECT_EQ(square.find_crossing_vertex(v_touch, 1, false), 2);
    const Archi_path crosser = path({{5, 5}, {4, 4}, {3, 3}, {6, 2}}, true);
    EXPECT_EQ(square.find_crossing_vertex(crosser, 0, true), 2);
    // The first index belongs to the path passed in, the second to the path that is asked.
    EXPECT_TRUE(square.touches_at(v_touch, 1, 2));
    EXPECT_FALSE(square.touches_at(crosser, 1, 2));

    // Running along the square's top edge the same way (clockwise square, left to right): coming
    // from outside onto it, or leaving it to the outside, only touches; leaving it inwards crosses.
    const Archi_path clockwise = path({{0, 4}, {4, 4}, {4, 0}, {0, 0}}, true);
    EXPECT_TRUE(clockwise.touches_at(path({{-1, 5}, {0, 4}, {2, 4}}, true), 1, 0));
    EXPECT_TRUE(clockwise.touches_at(path({{2, 4}, {4, 4}, {5, 5}}, true), 1, 1));
    EXPECT_FALSE(clockwise.touches_at(path({{2, 4}, {4, 4}, {3, 3}}, true), 1, 1));
    // The same edge run the other way decides nothing on its own: the path crosses.
    EXPECT_FALSE(clockwise.touches_at(path({{5, 5}, {4, 4}, {2, 4}}, true), 1, 1));
}

TEST(archi_path, flags_and_point_copies)
{
    Archi_path p(5);
    EXPECT_FALSE(p.has_points());
    EXPECT_FALSE(p.is_closed());
    p.add_point(Archi_point(1, 2, 3), -1, false);
    EXPECT_TRUE(p.has_points());
    p.set_closed(true);
    EXPECT_TRUE(Archi_path(p).is_closed());

    Archi_path_point a(Archi_point(1, 2, 3), 0.5, 9);
    const Archi_path_point copy(a);
    EXPECT_EQ(copy.vertex_id, 9);
    EXPECT_EQ(copy.angle(), 0.5);
    // Arithmetic gives new straight points; the in-place forms keep angle and id.
    const Archi_path_point moved = a + Archi_point(1, 1, 1);
    EXPECT_EQ(moved.angle(), 0);
    EXPECT_EQ(moved.vertex_id, 0);
    EXPECT_EQ(static_cast<const Archi_point&>(moved), Archi_point(2, 3, 4));
    a += Archi_point(1, 0, 0);
    a *= 2.0;
    EXPECT_EQ(a.angle(), 0.5);
    EXPECT_EQ(a.vertex_id, 9);
    EXPECT_EQ(a.x, 4);
    // Assigning a plain point replaces the whole: angle and id go back to 0.
    a = Archi_point(7, 7, 7);
    EXPECT_EQ(a.angle(), 0);
    EXPECT_EQ(a.vertex_id, 0);
    a = host_coord{1, 2};
    EXPECT_EQ(static_cast<const Archi_point&>(a), Archi_point(1, 2, 0));
}
