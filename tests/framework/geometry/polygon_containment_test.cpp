/*
 * Checks the orientation of polygons with straight and arc edges, and whether points lie in them.
 * Orientation is 1 for clockwise, 2 for counter-clockwise and 0 for an empty polygon; it is
 * cached, and the containment test depends on it. Tables of points are therefore run in both
 * directions, contains is compared with contains_full on generated shapes, and the cache is made
 * stale on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>

#include "framework/geometry/archi_polygon.h"
#include "polygon_fixtures.h"

using namespace Archi_frame;
using namespace geometry_fixtures;

namespace
{
constexpr double pi = 3.141592653589793;

// One probe at z = 0 and the answer expected when holes are not asked about.
struct case_row
{
    double x;
    double y;
    bool inside;
};

// Runs the table on the polygon as given and on a copy turned the other way round.
void expect_containment(const Archi_polygon& p, std::initializer_list<case_row> rows, const char* name)
{
    const Archi_polygon reversed = [&p]
    {
        Archi_polygon r(p);
        // Turning the copy reverses its vertices but keeps the same outline, arcs included, so one
        // table must hold for both directions.
        r.set_orientation(r.get_orientation() == 1 ? 2 : 1);
        return r;
    }();
    for (const Archi_polygon* q : {&p, &reversed})
    {
        for (const case_row& r : rows)
        {
            EXPECT_EQ(q->contains(Archi_point(r.x, r.y, 0)), r.inside)
                << name << " (" << r.x << ", " << r.y << ") orientation " << q->get_orientation();
        }
    }
}
} // namespace

TEST(archi_polygon_orientation, from_the_top_vertex_and_cached_by_set_orientation)
{
    Archi_polygon ccw = unit_square();
    EXPECT_EQ(ccw.compute_orientation(), 2);
    EXPECT_EQ(polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).compute_orientation(), 1);
    EXPECT_EQ(ccw.orientation_by_top_vertex(), 2);
    EXPECT_EQ(polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).orientation_by_top_vertex(), 1);
    EXPECT_EQ(l_shape().compute_orientation(), 2);
    EXPECT_EQ(Archi_polygon().compute_orientation(), 0);

    // The whole list is reversed, first vertex included: (0, 1), (1, 1), (1, 0), (0, 0). That puts
    // (1, 1) at index 1.
    ccw.set_orientation(1);
    EXPECT_EQ(ccw.get_orientation(), 1);
    EXPECT_EQ(ccw.compute_orientation(), 1);
    EXPECT_EQ(static_cast<const Archi_point&>(ccw.vertex(1)), Archi_point(1, 1, 0));
    const Archi_point second = ccw.vertex(1);
    // Asking for the orientation it already has, or for 0, leaves the vertices in place.
    ccw.set_orientation(1);
    ccw.set_orientation(0);
    EXPECT_EQ(static_cast<const Archi_point&>(ccw.vertex(1)), second);

    // The topmost point inside an arc: a half disc standing on its diameter.
    EXPECT_EQ(polygon({{-1, 0}, {1, 0, pi}}).compute_orientation(), 2);
    // The same half disc the other way round: the arc now leaves (-1, 0), and its negative angle
    // takes it clockwise over the top at (0, 1).
    EXPECT_EQ(polygon({{1, 0}, {-1, 0, -pi}}).compute_orientation(), 1);
    // Vertices 4 and 5 both lie at y = 2; the first of them is taken.
    EXPECT_EQ(l_shape().top_vertex_index(), 4);
}

TEST(archi_polygon_containment, square_counts_its_boundary_and_rounds_lines_at_8_decimals)
{
    // At 8 decimals 1.000000004 becomes 1 and counts as on the edge, while 1.00000004 keeps its
    // last digit and stays outside.
    expect_containment(unit_square(),
                       {
                           {0.5, 0.5, true},
                           {2, 0.5, false},
                           {1.5, 1.5, false},
                           {0.5, 0, true},
                           {1, 0.5, true},
                           {0, 0.5, true},
                           {1, 1, true},
                           {-0.0000001, 0.5, false},
                           {0.5, 1.00000004, false},
                           {0.5, 1.000000004, true},
                       },
                       "square");
    expect_containment(
        l_shape(), {{1.5, 1.5, false}, {0.5, 0.5, true}, {1.5, 0.5, true}, {0.5, 1.5, true}, {1, 1.5, true}},
        "L");
    // A lone vertex encloses nothing, not even itself.
    EXPECT_FALSE(polygon({{3, 3}}).contains(Archi_point(3, 3, 0)));
}

TEST(archi_polygon_containment, arcs_add_or_cut_their_segment_and_the_arc_stays_inside)
{
    // A 2 by 2 square whose top edge is a half circle of radius 1 about (1, 2).
    const Archi_polygon outward = polygon({{0, 0}, {2, 0}, {2, 2, pi}, {0, 2}});
    // The arc peaks at (1, 3), one radius above the chord's middle, so that point is on the
    // outline and (1, 3.2) is beyond it.
    expect_containment(outward,
                       {
                           {1, 2.5, true},
                           {1, 3, true},
                           {1, 3.2, false},
                           {1, 1, true},
                           // On the chord, which lies inside the outline.
                           {1, 2, true},
                           {0.5, 2, true},
                           {0, 2, true},
                           {2.5, 2.5, false},
                       },
                       "outward arc");
    const Archi_polygon inward = polygon({{0, 0}, {2, 0}, {2, 2, -pi}, {0, 2}});
    // With the sign turned the arc dips to (1, 1). The chord's middle is now outside, while (0.05,
    // 1.5) is about 1.07 from the centre (1, 2) and so lies in the sliver beside the arc.
    expect_containment(inward,
                       {
                           {1, 1.5, false},
                           {1, 1, true},
                           {1, 0.5, true},
                           {1, 2, false},
                           {0, 2, true},
                           {0.05, 1.5, true},
                       },
                       "inward arc");
}

TEST(archi_polygon_containment, doubled_vertices_neither_throw_nor_change_the_answer)
{
    // A doubled vertex makes an edge of no length, which has no direction to test a point against.
    for (const Archi_polygon& p : {polygon({{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}),
                                   polygon({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}})})
    {
        EXPECT_EQ(p.compute_orientation(), 2);
        EXPECT_TRUE(p.contains(Archi_point(0.5, 0.5, 0)));
        EXPECT_TRUE(p.contains(Archi_point(1, 1, 0)));
        EXPECT_FALSE(p.contains(Archi_point(1.5, 0.5, 0)));
    }
    EXPECT_FALSE(polygon({{2, 2}, {2, 2}}).contains(Archi_point(2, 2, 0)));
}

TEST(archi_polygon_containment, holes_are_asked_only_on_request)
{
    Archi_polygon p = square(0, 0, 10);
    p.add_hole(std::make_unique<Archi_polygon>(square(4, 4, 2)));
    const Archi_point in_hole(5, 5, 0);
    const Archi_point on_hole_edge(4, 5, 0);
    EXPECT_TRUE(p.contains(in_hole));
    EXPECT_TRUE(p.contains(in_hole, false));
    EXPECT_FALSE(p.contains(in_hole, true));
    // The edge of a hole belongs to the hole, so with holes asked it counts as outside, unlike the
    // outer edge.
    EXPECT_FALSE(p.contains(on_hole_edge, true));
    EXPECT_TRUE(p.contains(Archi_point(1, 1, 0), true));

    // The answers are 0 on the outline, 1 inside and 2 outside; a point in a hole is outside when
    // holes are asked.
    EXPECT_EQ(p.classify(Archi_point(0, 5, 0), true), 0);
    EXPECT_EQ(p.classify(Archi_point(1, 1, 0), true), 1);
    EXPECT_EQ(p.classify(in_hole, true), 2);
    EXPECT_EQ(p.classify(Archi_point(11, 1, 0), false), 2);
    EXPECT_TRUE(p.on_boundary(Archi_point(10, 3, 0)));
    // Only the outer contour counts as boundary here.
    EXPECT_FALSE(p.on_boundary(on_hole_edge));

    EXPECT_TRUE(p.contains_all_vertices(p));
    // No vertices means none outside, so an empty polygon is contained.
    EXPECT_TRUE(p.contains_all_vertices(Archi_polygon()));
    EXPECT_FALSE(unit_square().contains_any_vertex(square(5, 5, 1)));
    // Of the other square's corners only (0.5, 0.5) lies inside: enough for any, not for all.
    EXPECT_TRUE(unit_square().contains_any_vertex(square(0.5, 0.5, 1)));
    EXPECT_FALSE(unit_square().contains_all_vertices(square(0.5, 0.5, 1)));
}

TEST(archi_polygon_containment, shortcut_off_the_boundary_agrees_with_the_full_test)
{
    // The fixed seed repeats the same shapes on each run, so a failing round can be found again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 60; ++round)
    {
        // A star of corners at increasing angles, some of its edges bulging a little either way.
        const int corners = 4 + round % 12;
        Archi_polygon p;
        for (int k = 0; k < corners; ++k)
        {
            // Each corner keeps to the middle 60 percent of its own sector: with 4 corners the
            // first lies between 18 and 72 degrees. The angles thus always increase, and the
            // outline runs counter-clockwise round (10, -4).
            const double a = 2 * pi * (k + 0.2 + 0.6 * unit(rng)) / corners;
            const double r = 2 + 3 * unit(rng);
            const double bulge = unit(rng) < 0.4 ? (unit(rng) - 0.5) * 0.8 : 0.0;
            p.add_path_point(Archi_path_point(10 + r * std::cos(a), -4 + r * std::sin(a), 0, bulge));
        }
        if (round % 2 == 1)
        {
            p.set_orientation(1);
        }
        for (int k = 0; k < 200; ++k)
        {
            // The box reaches 6 either way from the centre and the corners at most 5, so probes
            // fall on both sides of the outline.
            const Archi_point q(4 + 12 * unit(rng), -10 + 12 * unit(rng), 0);
            ASSERT_EQ(p.contains(q), p.contains_full(q))
                << "round " << round << " point " << q.x << " " << q.y;
        }
        // Points on the boundary and a hair off it go to the full test.
        for (int k = 0; k < corners; ++k)
        {
            const Archi_point v = p.vertex(k);
            EXPECT_TRUE(p.contains(v));
            const Archi_point off = v + Archi_point(0.00005, -0.00003, 0);
            EXPECT_EQ(p.contains(off), p.contains_full(off));
        }
        // Editing through a vertex reference is seen.
        Archi_polygon moved = p;
        const Archi_point probe(10, -4, 0);
        // Asking before the edit matters: anything contains kept from this call must not outlive
        // the move below.
        ASSERT_TRUE(moved.contains(probe));
        for (int k = 0; k < corners; ++k)
        {
            moved.vertex(k).x += 100;
        }
        EXPECT_FALSE(moved.contains(probe));
    }
}

TEST(archi_polygon_containment, the_shortcut_gives_way_to_a_stale_cached_orientation)
{
    // A clockwise square whose orientation is cached, then turned counter-clockwise through vertex
    // references, which leave the cache at 1: the full test trusts the cache, and so must the
    // answer of contains.
    Archi_polygon p = polygon({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    ASSERT_EQ(p.get_orientation(), 1);
    const Archi_point probes[] = {{2, 2, 0}, {1, 3, 0}, {6, 2, 0}, {-1, -1, 0}};
    ASSERT_TRUE(p.contains(probes[0]));
    // Swapping the second and fourth corners reverses the direction round the same square.
    std::swap(p.vertex(1), p.vertex(3));
    ASSERT_EQ(p.compute_orientation(), 2);
    // Only agreement is asked for here, not the true inside, since the full test is working from
    // the stale orientation.
    for (const Archi_point& q : probes)
        EXPECT_EQ(p.contains(q), p.contains_full(q)) << q.x << " " << q.y;
    // Setting the orientation mends the cache; both tests then agree on the inside again.
    p.set_orientation(2);
    for (const Archi_point& q : probes)
    {
        EXPECT_EQ(p.contains(q), p.contains_full(q)) << q.x << " " << q.y;
        EXPECT_EQ(p.contains(q), q.x > 0 && q.x < 4 && q.y > 0 && q.y < 4) << q.x << " " << q.y;
    }
}
