/*
 * Builds one body of a 3D model from the host's numbered parts, then cleans, copies, moves and
 * reports it. Loading goes from faces to their loop entries, from each entry to its edge and from
 * each new edge to its two vertices, so neighbouring faces end up sharing one edge object. The
 * body owns its parts in three lists while the parts point at each other, so a part must be
 * unlinked from the others before it is erased. The host's part numbers are the keys for this
 * sharing, both when reading and when copying.
 */
#include "framework/geometry/archi_3d_body.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/archi_report.h"
#include "framework/core/host_binding.h"
#include "host/api_3d.h"

namespace Archi_frame
{
namespace
{
constexpr double shortest_edge = 1e-8;

// Reads one part of the body `body` from the host into `c`.
bool read_component(std::int32_t kind, std::int32_t index, std::int32_t body, host_3d_component& c)
{
    // Zeroed first, so that the request carries only the kind, the part's number and, in
    // reserved[0], the body it belongs to. The host answers 0 for success.
    std::memset(&c, 0, sizeof c);
    c.head.kind = kind;
    c.head.index = index;
    c.head.reserved[0] = body;
    return host().host_3d_get_component(&c) == 0;
}

// Finds the owner by address and erases it, which destroys the part, so the caller's pointer is
// dead afterwards. A pointer that is not in the list changes nothing.
template <typename T> void erase_owned(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (found != list.end())
        list.erase(found);
}
} // namespace

Archi_3d_body::Archi_3d_body(const Archi_3d_body& other)
{
    copy_from(other);
}

Archi_3d_body& Archi_3d_body::operator=(const Archi_3d_body& other)
{
    // copy_from begins by clearing this body, so without the test assigning a body to itself would
    // empty it.
    if (this != &other)
        copy_from(other);
    return *this;
}

Archi_3d_body::~Archi_3d_body()
{
    clear();
}

// Drops the parts only; the number, status, colours and corners keep their values until load or
// copy_from overwrites them.
void Archi_3d_body::clear()
{
    polygons.clear();
    edges.clear();
    vertices.clear();
}

// A linear search by the host's number. Null tells read_edge and copy_from that the edge has yet
// to be made.
Archi_3d_edge* Archi_3d_body::find_edge(std::int32_t edge_index) const
{
    for (const auto& e : edges)
        if (e->get_index() == edge_index)
            return e.get();
    return nullptr;
}

Archi_3d_vertex* Archi_3d_body::find_vertex(std::int32_t vertex_index) const
{
    for (const auto& v : vertices)
        if (v->get_index() == vertex_index)
            return v.get();
    return nullptr;
}

// Walks from the source's faces to their edges and vertices and makes each part the first time its
// number turns up. If faces 1 and 2 share edge 7, face 1 makes the copy of edge 7 and face 2 finds
// it, so the copy shares parts as the source does.
void Archi_3d_body::copy_from(const Archi_3d_body& other)
{
    clear();
    index = other.index;
    status = other.status;
    color = other.color;
    shadow = other.shadow;
    block = other.block;
    min_corner = other.min_corner;
    max_corner = other.max_corner;
    for (const auto& source_face : other.polygons)
    {
        polygons.push_back(std::make_unique<Archi_3d_polygon>(*source_face, true));
        Archi_3d_polygon* face = polygons.back().get();
        for (const Archi_3d_edge_ptr& entry : source_face->get_edges())
        {
            const Archi_3d_edge* source_edge = entry.get_edge();
            if (source_edge == nullptr)
                continue;
            Archi_3d_edge* edge = find_edge(source_edge->get_index());
            const bool made = edge == nullptr;
            if (made)
            {
                edges.push_back(std::make_unique<Archi_3d_edge>(*source_edge, true));
                edge = edges.back().get();
            }
            edge->add_polygon(face);
            face->add_edge(edge, entry.is_reversed());
            // An edge met again already has its vertices; going on would link them a second time.
            if (!made)
                continue;
            for (const Archi_3d_vertex* source_vertex : source_edge->get_vertices())
            {
                Archi_3d_vertex* vertex = find_vertex(source_vertex->get_index());
                if (vertex == nullptr)
                {
                    vertices.push_back(std::make_unique<Archi_3d_vertex>(*source_vertex, true));
                    vertex = vertices.back().get();
                }
                vertex->add_edge(edge);
                edge->add_vertex(vertex);
            }
        }
    }
}

bool Archi_3d_body::load(const host_3d_body_component& record)
{
    clear();
    // Set before any face is read, because the read functions pass this number to the host to say
    // which body they mean.
    index = record.head.index;
    status = record.status;
    color = record.color;
    shadow = record.shadow;
    std::memcpy(block.data(), record.block, block.size());
    // The corners come from the host's record and are not computed from the vertices.
    min_corner = Archi_point(record.min_corner[0], record.min_corner[1], record.min_corner[2]);
    max_corner = Archi_point(record.max_corner[0], record.max_corner[1], record.max_corner[2]);
    // Faces are numbered from 1 within the body, so a face_count of 0 reads nothing and still
    // succeeds. A failed face returns before clean_up, which leaves the parts read so far
    // uncleaned.
    for (std::int32_t k = 1; k <= record.face_count; ++k)
        if (!read_face(k))
            return false;
    return clean_up();
}

bool Archi_3d_body::read_face(std::int32_t face_index)
{
    host_3d_component c;
    if (!read_component(HOST_3D_FACE, face_index, index, c))
        return false;
    // Copied out, because c is reused for the normal, the material and the loop entries.
    const host_3d_face_component face = c.face;
    // The sign of normal_index gives the direction: -3 reads normal 3 and turns (0, 0, 1) into (0,
    // 0, -1).
    if (!read_component(HOST_3D_NORMAL, std::abs(face.normal_index), index, c))
        return false;
    Archi_point normal(c.normal);
    if (face.normal_index < 0)
        normal *= -1.0;
    if (!read_component(HOST_3D_MATERIAL, face.material_component, index, c))
        return false;
    // The face joins the list only once its normal and material are read. A failure further down
    // leaves it there with the edges it has so far.
    polygons.push_back(std::make_unique<Archi_3d_polygon>(
        face.head.index, face.status, face.material_component, normal, c.material.material));
    Archi_3d_polygon& polygon = *polygons.back();
    // Both ends of the range belong to the face. An entry of 5 uses edge 5 as it runs, -7 uses
    // edge 7 reversed, and 0 names no edge and is skipped.
    for (std::int32_t j = face.first_entry; j <= face.last_entry; ++j)
    {
        if (!read_component(HOST_3D_LOOP_ENTRY, j, index, c))
            return false;
        const std::int32_t edge_index = c.entry.edge_index;
        if (edge_index == 0)
            continue;
        if (!read_edge(polygon, edge_index, edge_index < 0))
            return false;
    }
    return true;
}

bool Archi_3d_body::read_edge(Archi_3d_polygon& face, std::int32_t signed_index, bool reversed)
{
    host_3d_component c;
    if (!read_component(HOST_3D_EDGE, std::abs(signed_index), index, c))
        return false;
    const host_3d_edge_component record = c.edge;
    // For an edge that an earlier entry has made, only the link to this face is added; its
    // vertices were read when it was made.
    if (Archi_3d_edge* known = find_edge(record.head.index))
    {
        known->add_polygon(&face);
        face.add_edge(known, reversed);
        return true;
    }
    edges.push_back(std::make_unique<Archi_3d_edge>(record.head.index, record.status, record.flags));
    Archi_3d_edge& edge = *edges.back();
    edge.add_polygon(&face);
    face.add_edge(&edge, reversed);
    // The first vertex is linked before the second, so the edge keeps the host's order; if the
    // first fails, the second is not requested.
    return read_vertex(edge, record.first_vertex) && read_vertex(edge, record.second_vertex);
}

bool Archi_3d_body::read_vertex(Archi_3d_edge& edge, std::int32_t vertex_index)
{
    host_3d_component c;
    if (!read_component(HOST_3D_VERTEX, vertex_index, index, c))
        return false;
    // Vertices are matched by number, not by position, so two vertices at the same point stay
    // separate objects.
    Archi_3d_vertex* vertex = find_vertex(c.vertex.head.index);
    if (vertex == nullptr)
    {
        vertices.push_back(std::make_unique<Archi_3d_vertex>(c.vertex.head.index, Archi_point(c.vertex)));
        vertex = vertices.back().get();
    }
    vertex->add_edge(&edge);
    edge.add_vertex(vertex);
    return true;
}

// Each pass gathers pointers first and erases afterwards, since erasing inside the walk would
// invalidate its iterators. The order matters: a triangle that loses a short edge has two edges
// left and falls to the second pass, and edges left without faces there fall to the third.
bool Archi_3d_body::clean_up()
{
    // Degenerate edges.
    std::vector<Archi_3d_edge*> short_edges;
    for (const auto& e : edges)
        if (e->length() <= shortest_edge)
            short_edges.push_back(e.get());
    for (Archi_3d_edge* e : short_edges)
    {
        // The vertices and faces must forget the edge before it is destroyed, or they would keep
        // dangling pointers.
        for (Archi_3d_vertex* v : e->get_vertices())
            v->remove_edge(e);
        for (Archi_3d_polygon* f : e->get_polygons())
            f->remove_edge(e);
        erase_owned(edges, e);
    }
    // Faces of two edges: a neighbour across the first takes the second in its place.
    std::vector<Archi_3d_polygon*> two_edge_faces;
    for (const auto& f : polygons)
        if (f->edge_count() == 2)
            two_edge_faces.push_back(f.get());
    for (Archi_3d_polygon* f : two_edge_faces)
    {
        // Say face f runs from a to b along e0 and back from b to a along e1. A neighbour that
        // passes e0 from b to a can take the entry e1 as it stands, direction included, and its
        // loop stays closed.
        const Archi_3d_edge_ptr e0 = f->get_edges()[0];
        const Archi_3d_edge_ptr e1 = f->get_edges()[1];
        for (const auto& other : polygons)
        {
            if (other.get() == f || !other->has_edge(e0.get_edge()))
                continue;
            for (Archi_3d_edge_ptr& entry : other->get_edges())
                if (entry.get_edge() == e0.get_edge())
                {
                    entry = e1;
                    break;
                }
            // The edges' face lists follow the swap: e1 now borders the neighbour in place of f,
            // and e0 no longer borders it.
            e1.get_edge()->replace_polygon(f, other.get());
            e0.get_edge()->remove_polygon(other.get());
            break;
        }
        // Needed also when no neighbour was found, since both edges then still point at f, which
        // is about to be destroyed.
        e0.get_edge()->remove_polygon(f);
        e1.get_edge()->remove_polygon(f);
        erase_owned(polygons, f);
    }
    // Edges without faces, then vertices without edges.
    std::vector<Archi_3d_edge*> bare_edges;
    for (const auto& e : edges)
        if (e->get_polygons().empty())
            bare_edges.push_back(e.get());
    for (Archi_3d_edge* e : bare_edges)
    {
        // Its vertices forget it, so that a vertex it alone reached goes too.
        for (Archi_3d_vertex* v : e->get_vertices())
            v->remove_edge(e);
        erase_owned(edges, e);
    }
    // Gathered only now, because the passes above lower the vertices' edge counts.
    std::vector<Archi_3d_vertex*> bare_vertices;
    for (const auto& v : vertices)
        if (v->edge_count() == 0)
            bare_vertices.push_back(v.get());
    for (Archi_3d_vertex* v : bare_vertices)
        erase_owned(vertices, v);
    return true;
}

Archi_3d_body& Archi_3d_body::operator+=(const Archi_point& offset)
{
    // The list holds each vertex once, so a corner shared by several edges moves once, and edges
    // and faces follow through their pointers.
    for (const auto& v : vertices)
        *v += offset;
    return *this;
}

Archi_3d_body& Archi_3d_body::operator-=(const Archi_point& offset)
{
    for (const auto& v : vertices)
        *v -= offset;
    return *this;
}

Archi_3d_body& Archi_3d_body::operator*=(const Archi_matrix& m)
{
    for (const auto& v : vertices)
        *v *= m;
    return *this;
}

void Archi_3d_body::dump(std::int32_t level) const
{
    write_report("3d body : " + std::to_string(index), level);
    for (const auto& f : polygons)
        f->dump(level + 1);
}
} // namespace Archi_frame
