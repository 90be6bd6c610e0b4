// Edges against the cutting plane y = 0, and joining and unfolding faces.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/geometry/archi_3d_edge.h"
#include "framework/geometry/archi_3d_polygon.h"
#include "framework/geometry/archi_3d_vertex.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polygon.h"

using namespace Archi_frame;

namespace
{
// Vertices and edges of a small hand-built structure.
struct mesh
{
    // Edges, vertices and faces refer to each other by raw pointer, so each object has its own
    // unique_ptr: a growing vector moves the pointers while the objects keep their addresses.
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges;

    // The number is taken from the size before the push, so vertices count from 1, as the edges
    // below do.
    Archi_3d_vertex* vertex(double x, double y, double z)
    {
        vertices.push_back(std::make_unique<Archi_3d_vertex>(static_cast<std::int32_t>(vertices.size() + 1),
                                                             Archi_point(x, y, z)));
        return vertices.back().get();
    }
    // The argument order gives the edge its direction, from a to b. The link is entered on both
    // sides: the edge lists its vertices and each vertex lists the edge.
    Archi_3d_edge* edge(Archi_3d_vertex* a, Archi_3d_vertex* b)
    {
        edges.push_back(std::make_unique<Archi_3d_edge>(static_cast<std::int32_t>(edges.size() + 1), 0, 0));
        edges.back()->add_vertex(a);
        edges.back()->add_vertex(b);
        a->add_edge(edges.back().get());
        b->add_edge(edges.back().get());
        return edges.back().get();
    }
};

// Reads the outer contour only; a hole is a polygon of its own and needs its own call.
std::vector<Archi_point> contour(const Archi_polygon& p)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < p.vertex_count(); ++i)
        points.push_back(p.vertex(i));
    return points;
}

TEST(edge_against_plane, classification_cut_point_and_side)
{
    struct row
    {
        Archi_point a, b;
        std::int32_t code;
        Archi_point cut, side;
    };
    // The first two rows bracket the tolerance: ends at y = 1e-5 and -1e-5 still lie in the plane,
    // but with -2e-5 the edge crosses, 1e-5 / 3e-5 = 1/3 of the way along. When one end touches
    // the plane, the cut is that end and the side comes from the other end. An edge that crosses
    // or lies in the plane has no side, so a zero vector is expected.
    const row rows[] = {
        {{0, 1e-5, 0}, {1, -1e-5, 0}, cut_in_plane, {0, 0, 0}, {0, 0, 0}},
        {{0, 1e-5, 0}, {1, -2e-5, 0}, cut_across, {1.0 / 3, 0, 0}, {0, 0, 0}},
        {{0, -1, 0}, {2, 1, 4}, cut_across, {1, 0, 2}, {0, 0, 0}},
        {{0, 0, 0}, {0, 3, 0}, cut_at_origin, {0, 0, 0}, {0, 1, 0}},
        {{5, -2, 1}, {4, 0, 7}, cut_at_end, {4, 0, 7}, {0, -1, 0}},
        {{0, 1, 0}, {1, 2, 0}, cut_none, {0, 0, 0}, {0, 1, 0}},
        {{0, -1, 0}, {1, -0.5, 0}, cut_none, {0, 0, 0}, {0, -1, 0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.a.y << " " << r.b.y);
        mesh m;
        Archi_3d_vertex* a = m.vertex(r.a.x, r.a.y, r.a.z);
        Archi_3d_vertex* b = m.vertex(r.b.x, r.b.y, r.b.z);
        const Archi_3d_edge* e = m.edge(a, b);
        EXPECT_EQ(e->classify(), r.code);
        EXPECT_EQ(Archi_3d_edge::classify(*a, *b), r.code);
        // An edge that misses the plane still yields the point (0, 0, 0), which is also a genuine
        // cut in the fourth row. Only the classification tells the two apart.
        EXPECT_EQ(e->intersection(), r.cut);
        EXPECT_EQ(e->side(), r.side);
    }
}

TEST(edge_against_plane, a_plane_moves_copies_of_the_vertices_into_its_frame)
{
    // The vertical plane through the line from (1, 1) to (3, 3); its normal points to the right.
    const Archi_plane plane(Archi_point(1, 1, 0), Archi_point(3, 3, 0), 2);
    mesh m;
    // The plane holds the points with x = y, which this edge meets halfway, at (1, 1) and height
    // (0.5 + 1.5) / 2 = 1. The cut is given in the edge's own coordinates, not in the plane's
    // frame.
    const Archi_3d_edge* across = m.edge(m.vertex(2, 0, 0.5), m.vertex(0, 2, 1.5));
    EXPECT_EQ(across->classify(plane), cut_across);
    EXPECT_EQ(across->intersection(plane), Archi_point(1, 1, 1));
    EXPECT_EQ(across->side(plane), Archi_point());
    const Archi_3d_edge* right = m.edge(m.vertex(5, 0, 0), m.vertex(6, 0, 0));
    EXPECT_EQ(right->classify(plane), cut_none);
    EXPECT_EQ(right->side(plane), plane.normal);
    EXPECT_EQ(right->get_vertices()[0]->get_point(), Archi_point(5, 0, 0)); // the edge itself stays
    // The point (0, 0) lies on the plane's line but before its start (1, 1): the plane reaches
    // beyond the two points that define it.
    const Archi_3d_edge* touching = m.edge(m.vertex(0, 0, 2), m.vertex(-1, 0, 2));
    EXPECT_EQ(touching->classify(plane), cut_at_origin);
    EXPECT_EQ(touching->intersection(plane), Archi_point(0, 0, 2));
}

TEST(edge_against_plane, gradient_of_one_axis_along_another)
{
    mesh m;
    // Axis numbers count from 0, so gradient(0, 2) sets the change of 4 in x against the change of
    // -2 in z, which gives -2.
    const Archi_3d_edge* falling = m.edge(m.vertex(0, 0, 3), m.vertex(4, 0, 1));
    EXPECT_DOUBLE_EQ(falling->gradient(0, 2), -2);
    EXPECT_DOUBLE_EQ(falling->gradient(2, 0), 0.5);
    // Both ends have z = 1, so there is no change to divide by and 1e99 takes the place of an
    // infinite gradient.
    const Archi_3d_edge* level = m.edge(m.vertex(0, 0, 1), m.vertex(4, 1, 1));
    EXPECT_EQ(level->gradient(0, 2), 1e99);
}

// The vertical rectangle (0,0,0) (4,0,0) (4,0,3) (0,0,3), its loop starting at the bottom edge,
// and a second rectangle beside it sharing the edge x = 4.
struct wall_side
{
    // Owns every vertex and edge the two faces point to. Being declared first, it is destroyed
    // after them.
    mesh m;
    Archi_3d_polygon first{1, 0, 1, Archi_point(0, -1, 0), 5};
    Archi_3d_polygon second{2, 0, 1, Archi_point(0, -1, 0), 5};
    Archi_3d_edge* shared = nullptr;

    wall_side()
    {
        Archi_3d_vertex* a = m.vertex(0, 0, 0);
        Archi_3d_vertex* b = m.vertex(4, 0, 0);
        Archi_3d_vertex* c = m.vertex(4, 0, 3);
        Archi_3d_vertex* d = m.vertex(0, 0, 3);
        Archi_3d_vertex* e = m.vertex(6, 0, 0);
        Archi_3d_vertex* f = m.vertex(6, 0, 3);
        shared = m.edge(b, c);
        // Entries are added in loop order, each starting where the last one ended. Joining and
        // unfolding follow this order.
        first.add_edge(m.edge(a, b), false);
        first.add_edge(shared, false);
        first.add_edge(m.edge(c, d), false);
        first.add_edge(m.edge(d, a), false);
        second.add_edge(m.edge(b, e), false);
        second.add_edge(m.edge(e, f), false);
        second.add_edge(m.edge(f, c), false);
        // The shared edge runs upwards from b to c. This loop arrives at c and must go back down
        // to b, so the same edge is entered as reversed.
        second.add_edge(shared, true);
    }
};

TEST(face_3d, two_faces_sharing_an_edge_join_around_it)
{
    wall_side w;
    Archi_3d_polygon joined;
    ASSERT_TRUE(w.first.join(w.second, joined));
    // Four edges and four edges, less the shared one in each loop, leave six. The second face's
    // other three edges take the shared edge's place in the first loop, so (4, 0, 0) and (4, 0, 3)
    // stay as corners although they now lie on straight runs.
    ASSERT_EQ(joined.edge_count(), 6);
    EXPECT_FALSE(joined.has_edge(w.shared));
    std::vector<Archi_point> origins;
    for (const Archi_3d_edge_ptr& e : joined.get_edges())
        origins.push_back(e.get_origin_point());
    EXPECT_EQ(origins,
              (std::vector<Archi_point>{{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {6, 0, 3}, {4, 0, 3}, {0, 0, 3}}));
    EXPECT_EQ(joined.get_index(), 1);
    EXPECT_EQ(joined.get_material(), 5);

    Archi_3d_polygon lonely(3, 0, 1, Archi_point(), 5);
    // The face without edges shares nothing with the first. The failed join also empties the
    // result, which still held six edges from the call before.
    EXPECT_FALSE(w.first.join(lonely, joined));
    EXPECT_EQ(joined.edge_count(), 0);
}

TEST(face_3d, unfolding_lays_the_loop_out_from_the_nearest_entry)
{
    wall_side w;
    Archi_polygon from_start;
    ASSERT_TRUE(w.first.unfold(from_start, Archi_point(0, 0, 0)));
    // The contour lists the starting corner last. Each point holds the distance along the face and
    // the height, both measured from that corner.
    EXPECT_EQ(contour(from_start), (std::vector<Archi_point>{{4, 0}, {4, 3}, {0, 3}, {0, 0}}));
    Archi_polygon from_corner;
    ASSERT_TRUE(w.first.unfold(from_corner, Archi_point(4, 0, 0.1)));
    // The nearest corner is now (4, 0, 0), and the loop climbs first, so (0, 3) leads. Distances
    // grow away from the start, which puts the corner at x = 0 at 4 and mirrors the outline.
    EXPECT_EQ(contour(from_corner), (std::vector<Archi_point>{{0, 3}, {4, 3}, {4, 0}, {0, 0}}));
    // The joined side unfolds to its whole elevation.
    Archi_3d_polygon joined;
    ASSERT_TRUE(w.first.join(w.second, joined));
    Archi_polygon elevation;
    ASSERT_TRUE(joined.unfold(elevation, Archi_point(0, 0, 0)));
    EXPECT_EQ(contour(elevation), (std::vector<Archi_point>{{4, 0}, {6, 0}, {6, 3}, {4, 3}, {0, 3}, {0, 0}}));
    Archi_polygon empty;
    EXPECT_FALSE(Archi_3d_polygon().unfold(empty, Archi_point()));
}

TEST(face_3d, a_plan_polygon_takes_each_further_closed_run_as_a_hole)
{
    mesh m;
    Archi_3d_polygon slab(1, 0, 1, Archi_point(0, 0, 1), 2);
    const std::vector<Archi_point> outer{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}};
    const std::vector<Archi_point> inner{{1, 1, 1}, {1, 2, 1}, {2, 2, 1}};
    for (const auto* run : {&outer, &inner})
    {
        std::vector<Archi_3d_vertex*> v;
        for (const Archi_point& p : *run)
            v.push_back(m.vertex(p.x, p.y, p.z));
        // The modulo joins the last vertex to the first. This closes the run, and the next edge
        // then begins a new one.
        for (std::size_t i = 0; i < v.size(); ++i)
            slab.add_edge(m.edge(v[i], v[(i + 1) % v.size()]), false);
    }
    Archi_polygon plan;
    ASSERT_TRUE(slab.to_plan_polygon(plan));
    EXPECT_EQ(contour(plan), (std::vector<Archi_point>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    ASSERT_EQ(plan.hole_count(), 1);
    // Holes are numbered from 1. Heights are dropped: the slab lies at z = 1, while the expected
    // points have z = 0.
    EXPECT_EQ(contour(*plan.hole(1)), (std::vector<Archi_point>{{1, 1}, {1, 2}, {2, 2}}));
}
} // namespace
