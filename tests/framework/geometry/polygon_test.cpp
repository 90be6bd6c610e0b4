/*
 * Checks contour points that carry an arc angle and a vertex id, and polygons that are built from
 * such points and own their holes. Two builders supply a triangle and a square with two triangles
 * as holes, and many tests read, copy or clear that square. Together the expectations fix what
 * callers rely on: cyclic vertex indices, holes numbered from 1, a single level of holes, and
 * copies that share nothing with their source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "framework/core/archi_exception.h"
#include "framework/geometry/archi_path_point.h"
#include "framework/geometry/archi_polygon.h"

using namespace Archi_frame;

namespace
{
constexpr double pi = 3.141592653589793;

// The offset becomes the x of the first vertex, which is how later tests tell one hole from the
// other. The polygon starts without the hole flag.
std::unique_ptr<Archi_polygon> triangle(double offset)
{
    auto t = std::make_unique<Archi_polygon>();
    t->add_point(Archi_point(offset, 1, 0));
    t->add_point(Archi_point(offset + 1, 1, 0));
    t->add_point(Archi_point(offset, 2, 0));
    return t;
}

// A 4-vertex contour whose second edge is an arc, with two 3-vertex holes.
Archi_polygon square_with_two_holes()
{
    Archi_polygon p;
    p.add_point(Archi_point(0, 0, 0));
    // The angle and the id 17 sit on vertex 1, where the arc edge begins; later tests look for
    // them there after adding and copying.
    p.add_path_point(Archi_path_point(Archi_point(10, 0, 0), 0.5, 17));
    p.add_point(Archi_point(10, 10, 0));
    p.add_point(Archi_point(0, 10, 0));
    p.add_hole(triangle(1));
    p.add_hole(triangle(5));
    return p;
}
} // namespace

TEST(archi_path_point, angle_is_kept_reduced_by_fmod_2_pi)
{
    struct row
    {
        double given;
        double stored;
    };
    // fmod keeps the sign of its first operand, so -3 pi becomes -pi and not pi. 7.0 holds 2 pi
    // once and leaves about 0.717.
    const row rows[] = {
        {0.5, 0.5}, {2 * pi, 0.0}, {-3 * pi, -pi}, {7.0, 7.0 - 2 * pi}, {-0.25, -0.25},
    };
    for (const row& r : rows)
    {
        Archi_path_point p(1, 2, 3, 0);
        p.set_angle(r.given);
        EXPECT_DOUBLE_EQ(p.angle(), r.stored) << r.given;
        EXPECT_DOUBLE_EQ(Archi_path_point(Archi_point(1, 2, 3), r.given, 4).angle(), r.stored) << r.given;
    }

    Archi_path_point p(Archi_point(1, 2, 3), 0.5, 42);
    EXPECT_EQ(p.vertex_id, 42);
    const Archi_path_point copy = p;
    EXPECT_EQ(copy.vertex_id, 42);
    EXPECT_EQ(copy.angle(), 0.5);
    EXPECT_EQ(Archi_path_point(4, 5, 6, 1).vertex_id, 0);
    // The reference form writes the angle as it is.
    p.angle() = 9.0;
    // A reduced 9.0 would read about 2.717, so code that writes through the reference must do its
    // own reduction.
    EXPECT_EQ(p.angle(), 9.0);
}

TEST(archi_path_point, equality_compares_position_and_angle_at_6_decimals_but_not_the_vertex_id)
{
    const Archi_path_point a(Archi_point(1, 2, 3), 0.5, 1);
    // Both 1.0000004 and 0.5000004 lose their last digit at 6 decimals, and the ids 1 and 2 are
    // not compared.
    EXPECT_TRUE(a == Archi_path_point(Archi_point(1.0000004, 2, 3), 0.5000004, 2));
    EXPECT_FALSE(a == Archi_path_point(Archi_point(1, 2, 3), 0.500001, 1));
    EXPECT_FALSE(a == Archi_path_point(Archi_point(1, 2, 3.000001), 0.5, 1));
    EXPECT_TRUE(a != Archi_path_point(Archi_point(1, 2, 3), 0.0, 1));
}

TEST(archi_polygon, vertex_index_is_cyclic)
{
    const Archi_polygon p = square_with_two_holes();
    struct row
    {
        int index;
        Archi_point expected;
    };
    // With 4 vertices, 5 wraps to vertex 1, and -1 and -5 both wrap to vertex 3. The negative rows
    // matter because the C++ remainder of a negative index is not positive.
    const row rows[] = {
        {0, {0, 0, 0}},  {3, {0, 10, 0}},  {-1, {0, 10, 0}}, {4, {0, 0, 0}},
        {5, {10, 0, 0}}, {-5, {0, 10, 0}}, {-8, {0, 0, 0}},
    };
    for (const row& r : rows)
    {
        // The cast leaves only the position to compare; as a path point, vertex 1 would also
        // differ by its angle of 0.5.
        EXPECT_EQ(static_cast<const Archi_point&>(p.vertex(r.index)), r.expected) << r.index;
    }
    EXPECT_EQ(p.vertex(5).angle(), 0.5);
    EXPECT_EQ(p.vertex(1).vertex_id, 17);

    // An empty contour has no vertex to answer.
    const Archi_polygon empty;
    EXPECT_FALSE(empty.has_vertices());
    EXPECT_THROW(empty.vertex(0), Archi_except_badindex);
}

TEST(archi_polygon, vertex_count_by_contour_number)
{
    const Archi_polygon p = square_with_two_holes();
    struct row
    {
        int k;
        int expected;
    };
    // 0 is the outer contour, 1 and 2 are the holes, and -1 adds them up: 4 + 3 + 3 = 10. Numbers
    // that name no contour count 0, whereas hole() throws for them.
    const row rows[] = {{0, 4}, {1, 3}, {2, 3}, {3, 0}, {-1, 10}, {-2, 0}};
    for (const row& r : rows)
    {
        EXPECT_EQ(p.vertex_count(r.k), r.expected) << r.k;
    }
    // A hole counts its own contour whatever it is asked.
    for (int k : {0, 1, 2, -1})
    {
        EXPECT_EQ(p.hole(1)->vertex_count(k), 3) << k;
    }
    EXPECT_EQ(p.hole_count(), 2);
}

TEST(archi_polygon, holes_are_numbered_from_1_and_other_numbers_throw)
{
    Archi_polygon p = square_with_two_holes();
    EXPECT_EQ(p.hole(1)->vertex(0).x, 1);
    EXPECT_EQ(p.hole(2)->vertex(0).x, 5);
    // The triangle was built as an ordinary polygon, so it is add_hole that sets the flag.
    EXPECT_TRUE(p.hole(2)->get_is_hole());

    for (int n : {0, 3, -1})
    {
        try
        {
            p.hole(n);
            ADD_FAILURE() << "hole " << n << " did not throw";
        }
        catch (const Archi_except_badindex& e)
        {
            // The text is compared letter for letter, so a change to the message in the class has
            // to be made here too.
            EXPECT_EQ(e.get_system_message(),
                      "Attempt to use invalid array index.  Error rasied by class Polygon.");
        }
    }
    const Archi_polygon& cp = p;
    EXPECT_THROW(cp.hole(3), Archi_except_badindex);
    EXPECT_THROW(Archi_polygon().hole(1), Archi_except_badindex);
}

TEST(archi_polygon, add_hole_on_a_hole_is_ignored_and_leaves_the_polygon_with_the_caller)
{
    Archi_polygon outer;
    outer.add_point(Archi_point(0, 0, 0));
    outer.add_hole(triangle(0));
    Archi_polygon* hole = outer.hole(1);

    auto refused = triangle(3);
    // std::move is only a cast, so the pointer is emptied only if add_hole really takes it. A
    // parameter taken by value would destroy the refused triangle on return.
    hole->add_hole(std::move(refused));
    EXPECT_EQ(hole->hole_count(), 0);
    EXPECT_EQ(hole->vertex_count(), 3);
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->get_is_hole());
    EXPECT_EQ(refused->vertex_count(), 3);

    // An explicitly made hole polygon refuses holes too; a temporary is then simply destroyed.
    Archi_polygon made_hole(true, 5);
    made_hole.add_hole(triangle(7));
    EXPECT_EQ(made_hole.hole_count(), 0);

    outer.add_hole(nullptr);
    EXPECT_EQ(outer.hole_count(), 1);
}

TEST(archi_polygon, add_point_inserts_appends_and_refuses_duplicates_on_request)
{
    Archi_polygon p;
    EXPECT_TRUE(p.add_point(Archi_point(1, 2, 0)));
    EXPECT_TRUE(p.add_point(Archi_point(5, 5, 0), -1));
    // Before the vertex at the index; the count itself appends.
    EXPECT_TRUE(p.add_point(Archi_point(0, 0, 0), 0));
    EXPECT_TRUE(p.add_point(Archi_point(9, 9, 0), 3));
    // The vertices are now (0, 0), (1, 2), (5, 5), (9, 9); inserting at 2 moves the last two back
    // by one.
    EXPECT_TRUE(p.add_path_point(Archi_path_point(Archi_point(3, 3, 0), 0.25, 6), 2));
    const Archi_point order[] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 5, 0}, {9, 9, 0}};
    ASSERT_EQ(p.vertex_count(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(static_cast<const Archi_point&>(p.vertex(i)), order[i]) << i;
    }
    EXPECT_EQ(p.vertex(2).angle(), 0.25);
    EXPECT_EQ(p.vertex(2).vertex_id, 6);
    EXPECT_EQ(p.vertex(1).angle(), 0.0);

    struct row
    {
        Archi_point candidate;
        bool unique;
        bool added;
    };
    // At 6 decimals 1.0000004 equals the stored 1 and is refused, while 1.000001 is a new point.
    // Accepted points stay in p for the rows that follow.
    const row rows[] = {
        {{1.0000004, 2, 0}, true, false},
        {{1.000001, 2, 0}, true, true},
        {{1, 2, 0.000001}, true, true},
        {{0, 0, 0}, false, true},
    };
    for (const row& r : rows)
    {
        const int before = p.vertex_count();
        EXPECT_EQ(p.add_point(r.candidate, -1, r.unique), r.added) << r.candidate.x;
        EXPECT_EQ(p.vertex_count(), before + (r.added ? 1 : 0));
    }
    // The angle takes no part in the uniqueness test.
    const int before = p.vertex_count();
    EXPECT_FALSE(p.add_path_point(Archi_path_point(Archi_point(3, 3, 0), 1.0, 0), 0, true));
    EXPECT_EQ(p.vertex_count(), before);
    EXPECT_EQ(static_cast<const Archi_point&>(p.vertex(0)), Archi_point(0, 0, 0));
}

TEST(archi_polygon, copies_are_deep)
{
    const Archi_polygon original = square_with_two_holes();
    {
        // The copy is changed, cleared and destroyed before the original is read again, so a
        // shared vertex or hole would show up below.
        Archi_polygon copy(original);
        EXPECT_EQ(copy.vertex_count(-1), 10);
        EXPECT_EQ(copy.vertex(1).angle(), 0.5);
        EXPECT_EQ(copy.vertex(1).vertex_id, 17);
        EXPECT_NE(copy.hole(1), original.hole(1));
        EXPECT_TRUE(copy.hole(2)->get_is_hole());

        copy.vertex(0).x = 99;
        copy.hole(1)->vertex(0).x = 99;
        copy.clear();
        EXPECT_EQ(copy.vertex_count(-1), 0);
        EXPECT_EQ(copy.hole_count(), 0);
    }
    EXPECT_EQ(original.vertex_count(-1), 10);
    EXPECT_EQ(original.vertex(0).x, 0);
    EXPECT_EQ(original.hole(1)->vertex(0).x, 1);

    // Assignment replaces what was there, holes included, and takes the hole flag.
    Archi_polygon target(true, 5);
    target.add_point(Archi_point(50, 50, 0));
    // The target had one vertex and the hole flag; a count of 10 rather than 11 shows that its own
    // vertex is gone.
    target = original;
    EXPECT_FALSE(target.get_is_hole());
    EXPECT_EQ(target.vertex_count(-1), 10);
    EXPECT_EQ(target.hole_count(), 2);
    const Archi_polygon hole_copy(*original.hole(1));
    EXPECT_TRUE(hole_copy.get_is_hole());

    Archi_polygon& self = target;
    // An assignment that cleared the target before copying would lose all 10 vertices here.
    target = self;
    EXPECT_EQ(target.vertex_count(-1), 10);
    EXPECT_EQ(target.hole(2)->vertex(0).x, 5);
}

TEST(archi_polygon, clear_keeps_the_hole_flag_and_the_polygon_usable)
{
    Archi_polygon hole(true, 2);
    hole.add_point(Archi_point(1, 1, 0));
    hole.clear();
    EXPECT_TRUE(hole.get_is_hole());
    EXPECT_EQ(hole.vertex_count(), 0);

    Archi_polygon p = square_with_two_holes();
    p.clear();
    EXPECT_EQ(p.hole_count(), 0);
    EXPECT_FALSE(p.get_is_hole());
    EXPECT_TRUE(p.add_point(Archi_point(2, 2, 0), -1, true));
    // With a single vertex, index 7 wraps to that vertex.
    EXPECT_EQ(p.vertex(7).x, 2);
}
