// The host's 3D data: the body builder, the generators and the component requests.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "host/api.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/model_3d.h"
#include "host/project.h"

namespace vqhost
{
namespace
{
double dot(const host_coord_3d& a, const host_coord_3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit normal of a loop by Newell's method.
host_coord_3d loop_normal(const std::vector<host_coord_3d>& vertices, const std::vector<std::int32_t>& loop)
{
    // Loops hold 1-based vertex numbers. The unit square (0,0), (1,0), (1,1), (0,1) at z 0 sums to
    // (0, 0, 2), twice its area, and so gives (0, 0, 1): a loop that runs counterclockwise faces
    // the viewer. A loop without area keeps the zero vector.
    host_coord_3d n{0, 0, 0};
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const host_coord_3d& a = vertices[static_cast<std::size_t>(loop[i] - 1)];
        const host_coord_3d& b = vertices[static_cast<std::size_t>(loop[(i + 1) % loop.size()] - 1)];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(dot(n, n));
    return length > 0 ? host_coord_3d{n.x / length, n.y / length, n.z / length} : n;
}

bool same(const host_coord_3d& a, const host_coord_3d& b)
{
    // The tolerance lets a corner reached by different sums still count as one point.
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Vertices of a generated body, equal positions merged.
struct vertex_set
{
    std::vector<host_coord_3d> points;
    // Answers the 1-based number of the point, adding it when it is new. Points are only appended,
    // so numbers given out earlier stay right.
    std::int32_t at(const host_coord_3d& p)
    {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (same(points[i], p))
                return static_cast<std::int32_t>(i + 1);
        points.push_back(p);
        return static_cast<std::int32_t>(points.size());
    }
};

// A face whose outer loop is turned to face `outward`, its holes the other way.
face_spec oriented_face(const vertex_set& v, std::vector<std::vector<std::int32_t>> loops,
                        const host_coord_3d& outward, std::int16_t material)
{
    for (std::size_t i = 0; i < loops.size(); ++i)
    {
        // The outer loop must face outward and a hole must not; a loop that is on the wrong side
        // is turned by reversing its order. Callers can therefore list corners in either
        // direction, as long as neighbours in the list are neighbours on the outline.
        const bool facing = dot(loop_normal(v.points, loops[i]), outward) > 0;
        if (facing != (i == 0))
            std::reverse(loops[i].begin(), loops[i].end());
    }
    return face_spec{std::move(loops), material};
}
} // namespace

// Derives the edges, normals and materials of a body from its faces' vertex loops. All numbers in
// the result are 1-based, which leaves 0 free as a mark and lets the sign carry a direction.
body_3d build_body(const std::vector<host_coord_3d>& vertices, const std::vector<face_spec>& faces)
{
    body_3d body;
    body.vertices = vertices;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> edge_of;
    for (const face_spec& spec : faces)
    {
        body_3d::face face;
        face.status = static_cast<std::int32_t>(body.faces.size() + 1);
        for (std::size_t l = 0; l < spec.loops.size(); ++l)
        {
            // A 0 separates the loops of a face, so a square face with one square hole has 4 + 1 +
            // 4 = 9 entries.
            if (l > 0)
                face.entries.push_back(0);
            const std::vector<std::int32_t>& loop = spec.loops[l];
            for (std::size_t i = 0; i < loop.size(); ++i)
            {
                const std::int32_t a = loop[i];
                const std::int32_t b = loop[(i + 1) % loop.size()];
                // The key ignores direction, so two faces that meet along the same two vertices
                // share one edge.
                const auto key = std::minmax(a, b);
                auto found = edge_of.find(key);
                if (found == edge_of.end())
                {
                    body.edges.push_back(body_3d::edge{0, 0, a, b});
                    found = edge_of.emplace(key, static_cast<std::int32_t>(body.edges.size())).first;
                }
                const std::int32_t e = found->second;
                // The sign tells whether the loop runs along the edge as stored. If the first face
                // goes from vertex 1 to 2, edge 1 is stored that way and entered as 1; the
                // neighbour going from 2 to 1 enters -1.
                face.entries.push_back(body.edges[static_cast<std::size_t>(e - 1)].first_vertex == a ? e
                                                                                                     : -e);
            }
        }
        // The outer loop alone gives the face's normal, since holes are turned the other way.
        const host_coord_3d n =
            spec.loops.empty() ? host_coord_3d{0, 0, 0} : loop_normal(vertices, spec.loops[0]);
        // Opposite faces share one stored normal, the second referring to it by a negative number;
        // the six faces of a box need just three normals.
        for (std::size_t i = 0; i < body.normals.size() && face.normal_index == 0; ++i)
        {
            const auto number = static_cast<std::int32_t>(i + 1);
            if (same(body.normals[i], n))
                face.normal_index = number;
            else if (same(body.normals[i], host_coord_3d{-n.x, -n.y, -n.z}))
                face.normal_index = -number;
        }
        if (face.normal_index == 0)
        {
            body.normals.push_back(n);
            face.normal_index = static_cast<std::int32_t>(body.normals.size());
        }
        const auto material = std::find(body.materials.begin(), body.materials.end(), spec.material);
        // When the material is new, its position is the current size, so this is already the
        // number it gets from the push below.
        face.material_component = static_cast<std::int16_t>(material - body.materials.begin() + 1);
        if (material == body.materials.end())
            body.materials.push_back(spec.material);
        body.faces.push_back(std::move(face));
    }
    return body;
}

// Makes the box from its two opposite corners. Each of the six faces asks for its four corners
// anew, and the merging in vertex_set brings the 24 requests down to 8 vertices, so that the faces
// share their edges.
body_3d box_body(const host_coord_3d& lo, const host_coord_3d& hi, std::int16_t material)
{
    vertex_set v;
    auto at = [&](int i, int j, int k) {
        return v.at(host_coord_3d{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z});
    };
    std::vector<face_spec> faces;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            std::vector<std::int32_t> loop;
            // This order walks around the square without crossing it. Its turning direction
            // differs from face to face, which oriented_face() evens out.
            for (const auto& [s, t] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}})
                loop.push_back(axis == 0 ? at(side, s, t) : axis == 1 ? at(s, side, t) : at(s, t, side));
            host_coord_3d outward{0, 0, 0};
            (axis == 0 ? outward.x : axis == 1 ? outward.y : outward.z) = side ? 1 : -1;
            faces.push_back(oriented_face(v, {loop}, outward, material));
        }
    return build_body(v.points, faces);
}

// Builds the wall as a closed body: two sides with holes, bottom, top, two ends, and four reveals
// per opening. With one opening that is 10 faces on 16 vertices. The start and end must lie apart,
// because the direction is divided by their distance.
body_3d wall_body(const wall_3d_spec& w)
{
    const double dx = w.end.x - w.start.x, dy = w.end.y - w.start.y;
    const double length = std::hypot(dx, dy);
    const host_coord_3d along{dx / length, dy / length, 0};
    // For a wall running along +x this is (0, -1, 0), the right-hand side seen from above.
    const host_coord_3d right{along.y, -along.x, 0};
    const host_coord_3d up{0, 0, 1};
    vertex_set v;
    // A point of the wall by its distance along the reference line, across it and above the bottom.
    auto at = [&](double a, double c, double z)
    {
        return v.at(host_coord_3d{w.start.x + along.x * a + right.x * c,
                                  w.start.y + along.y * a + right.y * c, w.bottom + z});
    };
    auto negated = [](const host_coord_3d& p) { return host_coord_3d{-p.x, -p.y, -p.z}; };
    const double h = w.height;
    // The two side faces across the reference line, as distances along its right normal.
    const double c0 = w.side * -w.offset;
    // With a thickness of 0.3, an offset of 0.1 and side 1, the faces lie at -0.1 and 0.2; with
    // side -1 they lie at 0.1 and -0.2.
    const double c1 = w.side * (w.thickness - w.offset);
    // Each side faces away from the other one, so the face with the smaller distance looks to the
    // left.
    const host_coord_3d out0 = c0 < c1 ? negated(right) : right;
    const host_coord_3d out1 = negated(out0);
    std::vector<wall_3d_spec::opening> openings;
    // An opening has to lie strictly inside the side faces, because its hole must not touch the
    // outer loop. One that reaches an end, the bottom or the top is left out, and the wall is
    // solid there.
    for (const wall_3d_spec::opening& o : w.openings)
        if (o.distance > 0 && o.width > 0 && o.distance + o.width < length && o.sill > 0 && o.height > 0 &&
            o.sill + o.height < h)
            openings.push_back(o);
    std::vector<face_spec> faces;
    for (const double c : {c0, c1})
    {
        std::vector<std::vector<std::int32_t>> loops{
            {at(0, c, 0), at(length, c, 0), at(length, c, h), at(0, c, h)}};
        for (const wall_3d_spec::opening& o : openings)
        {
            const double a0 = o.distance, a1 = o.distance + o.width, z0 = o.sill, z1 = o.sill + o.height;
            loops.push_back({at(a0, c, z0), at(a1, c, z0), at(a1, c, z1), at(a0, c, z1)});
        }
        // c is an unchanged copy of c0 or c1, so the exact comparison of doubles holds.
        faces.push_back(
            oriented_face(v, loops, c == c0 ? out0 : out1, c == c0 ? w.material_left : w.material_right));
    }
    // The faces between the two sides reuse the sides' corners through at(), which makes them
    // share edges and closes the body.
    faces.push_back(oriented_face(v, {{at(0, c0, 0), at(length, c0, 0), at(length, c1, 0), at(0, c1, 0)}},
                                  negated(up), w.material_edges));
    faces.push_back(oriented_face(v, {{at(0, c0, h), at(length, c0, h), at(length, c1, h), at(0, c1, h)}}, up,
                                  w.material_edges));
    faces.push_back(oriented_face(v, {{at(0, c0, 0), at(0, c1, 0), at(0, c1, h), at(0, c0, h)}},
                                  negated(along), w.material_edges));
    faces.push_back(
        oriented_face(v, {{at(length, c0, 0), at(length, c1, 0), at(length, c1, h), at(length, c0, h)}},
                      along, w.material_edges));
    for (const wall_3d_spec::opening& o : openings)
    {
        // The same sums as for the holes above, so at() finds the hole corners again and each
        // reveal shares its edges with both sides.
        const double a0 = o.distance, a1 = o.distance + o.width, z0 = o.sill, z1 = o.sill + o.height;
        // The reveals face into the opening.
        faces.push_back(oriented_face(v, {{at(a0, c0, z0), at(a1, c0, z0), at(a1, c1, z0), at(a0, c1, z0)}},
                                      up, w.material_edges));
        faces.push_back(oriented_face(v, {{at(a0, c0, z1), at(a1, c0, z1), at(a1, c1, z1), at(a0, c1, z1)}},
                                      negated(up), w.material_edges));
        faces.push_back(oriented_face(v, {{at(a0, c0, z0), at(a0, c1, z0), at(a0, c1, z1), at(a0, c0, z1)}},
                                      along, w.material_edges));
        faces.push_back(oriented_face(v, {{at(a1, c0, z0), at(a1, c1, z0), at(a1, c1, z1), at(a1, c0, z1)}},
                                      negated(along), w.material_edges));
    }
    return build_body(v.points, faces);
}

// Reads the wall and its openings from the current database into the form wall_body() takes;
// nothing is answered for an unknown index or for a wall whose geometry_kind is not 0.
std::optional<wall_3d_spec> wall_of_database(std::int32_t index)
{
    element_database& db = elements().current();
    const element_entry* entry = db.find(HOST_TYPE_WALL, index);
    if (entry == nullptr)
        return std::nullopt;
    host_wall_record w;
    std::memcpy(&w, &entry->record, sizeof w);
    if (w.geometry_kind != 0)
        return std::nullopt;
    wall_3d_spec spec;
    spec.start = w.begin;
    spec.end = w.end;
    spec.thickness = w.thickness;
    const std::int32_t position = w.reference_line_position;
    // Positions 0 and 3 put the body to the left of the line for a positive offset of the far
    // face, the others to the right. With a thickness of 0.3 and an offset of 0, position 0 gives
    // faces at 0 and -0.3.
    spec.side = position == 0 || position == 3 ? -1 : 1;
    // Half the thickness centres the wall on its line: 0.3 gives faces at -0.15 and 0.15 for
    // position 1, and the same two swapped for position 3.
    spec.offset = position == 1 || position == 3 ? w.thickness / 2 : w.offset;
    spec.height = w.height;
    // The base level counts from the wall's story; a story no longer listed lies at 0.
    const story_entry_state* story = model().stories.find(w.head.story);
    spec.bottom = w.base_level + (story != nullptr ? story->level : 0.0);
    spec.material_left = w.material_1;
    spec.material_right = w.material_2;
    spec.material_edges = w.material_3;
    for (const std::int32_t type : {HOST_TYPE_WINDOW, HOST_TYPE_DOOR})
    {
        // A type without any element may have no list at all.
        const auto found = db.types.find(type);
        if (found == db.types.end())
            continue;
        for (const element_entry& e : found->second)
        {
            host_opening_record o;
            std::memcpy(&o, &e.record, sizeof o);
            // Openings name their wall by guid, not by index, and deleted ones can still stand in
            // the list.
            if (e.deleted || std::memcmp(&o.owner_wall, &w.head.guid, sizeof o.owner_wall) != 0)
                continue;
            // The opening is centred at its position along the wall.
            spec.openings.push_back({o.wall_position - o.width / 2, o.width, o.bottom_height, o.height});
        }
    }
    return spec;
}

void model_3d::clear()
{
    // The elements go together with the bodies, since their ranges are numbers into this list.
    bodies.clear();
    elements.clear();
    component_failure_after = -1;
    component_reads = 0;
}

void model_3d::set_wall(const std::string& guid, std::int32_t index, const wall_3d_spec& wall)
{
    element_3d& e = elements[guid];
    // The reset also drops the range of an earlier element with this guid, so the next get_info()
    // makes new bodies. Those made before stay in the list, and their numbers keep working.
    e = element_3d{};
    e.type_id = 1;
    e.index = index;
    e.wall = wall;
}

void model_3d::set_bodies(const std::string& guid, std::int32_t type_id, std::int32_t index,
                          std::vector<body_3d> list)
{
    element_3d& e = elements[guid];
    // As in set_wall(), a replaced element loses its old range and is given new body numbers when
    // it is next asked for.
    e = element_3d{};
    e.type_id = type_id;
    e.index = index;
    e.bodies = std::move(list);
}

void model_3d::remove(const std::string& guid)
{
    // Bodies already made for the element are kept, because erasing them would shift the numbers
    // of all later ones.
    elements.erase(guid);
}

// Elements are keyed by guid but requested by type and index, hence the search; the first match
// wins.
element_3d* model_3d::find(std::int32_t type_id, std::int32_t index)
{
    for (auto& [guid, e] : elements)
        if (e.type_id == type_id && e.index == index)
            return &e;
    return nullptr;
}

// Answers which bodies belong to an element, making them on demand. An element set in this model
// goes before the database, which is asked for walls only.
GSErrCode model_3d::get_info(std::int32_t type_id, std::int32_t index, host_3d_info* info)
{
    if (info == nullptr)
        return HOST_ERR_BADPARS;
    element_3d* e = find(type_id, index);
    if (e == nullptr)
    {
        // Made again on every request: the element may have changed since.
        const std::optional<wall_3d_spec> wall =
            type_id == HOST_TYPE_WALL ? wall_of_database(index) : std::nullopt;
        if (!wall)
            return HOST_ERR_BADINDEX;
        // Each request appends another body, so the same wall gets a new number every time while
        // earlier numbers stay valid.
        bodies.push_back(wall_body(*wall));
        std::memset(info, 0, sizeof *info);
        info->first_body = info->last_body = static_cast<std::int32_t>(bodies.size());
        return NoError;
    }
    // Bodies of a set element are made once; later requests answer the same range.
    if (!e->range)
    {
        std::vector<body_3d> made = e->wall ? std::vector<body_3d>{wall_body(*e->wall)} : e->bodies;
        // The range includes both ends. With 4 bodies in the list, 2 new ones give 5 to 6, and an
        // element without bodies gives 5 to 4, a last number below the first.
        const auto first = static_cast<std::int32_t>(bodies.size() + 1);
        bodies.insert(bodies.end(), made.begin(), made.end());
        e->range = std::pair{first, static_cast<std::int32_t>(bodies.size())};
    }
    std::memset(info, 0, sizeof *info);
    info->first_body = e->range->first;
    info->last_body = e->range->second;
    return NoError;
}

namespace
{
// The element at a 1-based number, or null for 0, a negative number or one past the end.
template <typename T> const T* item(const std::vector<T>& list, std::int32_t index)
{
    return index >= 1 && index <= static_cast<std::int32_t>(list.size())
               ? &list[static_cast<std::size_t>(index - 1)]
               : nullptr;
}
} // namespace

// Answers one component of a body made by get_info(). The head of c is the request and the rest is
// the answer. Apart from HOST_3D_BODY itself, a request names its body in head.reserved[0] and
// counts head.index within that body.
GSErrCode model_3d::get_component(host_3d_component* c)
{
    if (c == nullptr)
        return HOST_ERR_BADPARS;
    // A planned failure strikes once and then switches itself off. With component_reads at 0 and a
    // limit of 2, two requests pass, the third fails and the fourth works again. A negative limit
    // means no failure.
    if (component_failure_after >= 0 && component_reads >= component_failure_after)
    {
        component_failure_after = -1;
        return HOST_ERR_GENERAL;
    }
    ++component_reads;
    // Copied first, because the clearing below wipes the request as well.
    const host_3d_component_head head = c->head;
    if (head.kind == HOST_3D_BODY)
    {
        const body_3d* b = item(bodies, head.index);
        if (b == nullptr)
            return HOST_ERR_BADINDEX;
        std::memset(c, 0, sizeof *c);
        c->head = head;
        c->body.status = b->status;
        c->body.color = b->color;
        c->body.shadow = b->shadow;
        std::memcpy(c->body.block, b->block.data(), b->block.size());
        // The first vertex sets both corners. Starting from the cleared zeros would stretch a body
        // lying between x 3 and 5 back to 0. A body without vertices keeps zeros.
        for (std::size_t i = 0; i < b->vertices.size(); ++i)
        {
            const double p[3] = {b->vertices[i].x, b->vertices[i].y, b->vertices[i].z};
            for (int k = 0; k < 3; ++k)
            {
                const auto f = static_cast<float>(p[k]);
                c->body.min_corner[k] = i == 0 ? f : std::min(c->body.min_corner[k], f);
                c->body.max_corner[k] = i == 0 ? f : std::max(c->body.max_corner[k], f);
            }
        }
        c->body.face_count = static_cast<std::int32_t>(b->faces.size());
        return NoError;
    }
    const body_3d* b = item(bodies, head.reserved[0]);
    if (b == nullptr)
        return HOST_ERR_BADINDEX;
    // From here on, a request that fails leaves c cleared except for its head.
    std::memset(c, 0, sizeof *c);
    c->head = head;
    switch (head.kind)
    {
    case HOST_3D_FACE:
    {
        const body_3d::face* f = item(b->faces, head.index);
        if (f == nullptr)
            return HOST_ERR_BADINDEX;
        // Loop entries are numbered across the body, face after face.
        std::int32_t first = 1;
        // If the first two faces have 4 and 9 entries, the second covers 5 to 13 and the third
        // starts at 14.
        for (std::int32_t i = 1; i < head.index; ++i)
            first += static_cast<std::int32_t>(b->faces[static_cast<std::size_t>(i - 1)].entries.size());
        c->face.status = f->status;
        c->face.material_component = f->material_component;
        c->face.normal_index = f->normal_index;
        c->face.first_entry = first;
        c->face.last_entry = first + static_cast<std::int32_t>(f->entries.size()) - 1;
        return NoError;
    }
    case HOST_3D_LOOP_ENTRY:
    {
        // Undoes that numbering by taking off the entries of each face passed. With faces of 4 and
        // 9 entries, number 9 leaves 5 in the second face, the 0 between its two loops when the
        // outer one has four edges.
        std::int32_t left = head.index;
        if (left < 1)
            return HOST_ERR_BADINDEX;
        for (const body_3d::face& f : b->faces)
        {
            if (left <= static_cast<std::int32_t>(f.entries.size()))
            {
                c->entry.edge_index = f.entries[static_cast<std::size_t>(left - 1)];
                return NoError;
            }
            left -= static_cast<std::int32_t>(f.entries.size());
        }
        return HOST_ERR_BADINDEX;
    }
    case HOST_3D_EDGE:
    {
        const body_3d::edge* e = item(b->edges, head.index);
        if (e == nullptr)
            return HOST_ERR_BADINDEX;
        c->edge.status = e->status;
        c->edge.flags = e->flags;
        c->edge.first_vertex = e->first_vertex;
        c->edge.second_vertex = e->second_vertex;
        return NoError;
    }
    case HOST_3D_VERTEX:
    case HOST_3D_NORMAL:
    {
        // Normals are answered through the vertex fields too, and are asked for by their positive
        // number; the sign in a face's normal_index is left to the caller.
        const host_coord_3d* p = item(head.kind == HOST_3D_VERTEX ? b->vertices : b->normals, head.index);
        if (p == nullptr)
            return HOST_ERR_BADINDEX;
        c->vertex.x = p->x;
        c->vertex.y = p->y;
        c->vertex.z = p->z;
        return NoError;
    }
    case HOST_3D_MATERIAL:
    {
        // The index is the material_component of a face, a number in the body's own list; the
        // answer is the material the face was built with.
        const std::int16_t* m = item(b->materials, head.index);
        if (m == nullptr)
            return HOST_ERR_BADINDEX;
        c->material.material = *m;
        return NoError;
    }
    default:
        return HOST_ERR_BADPARS;
    }
}
} // namespace vqhost
