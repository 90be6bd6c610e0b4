/*
 * Turns subjects and a path into pieces in two stages: crossing nodes are collected and sorted
 * once, then a side is traced when it is first asked for. Path and polygon have to be set before a
 * query; changing either drops the results that depend on it. Both sides work on the same nodes,
 * whose used marks are cleared at the start of each trace. Subjects, nodes and pieces are deleted
 * by the cutter, while the path is only pointed to and must stay alive as long as queries are
 * made.
 */
#include "framework/geometry/archi_poly_cutter.h"

#include <cmath>

#include "framework/geometry/archi_polygon.h"

namespace Archi_frame
{
namespace
{
template <typename T> void delete_all(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    // Emptied after the deletes so that no dangling pointers remain and the list can be filled or
    // deleted again.
    list.clear();
}
} // namespace

bool cut_node_less(const cut_node& a, const cut_node& b)
{
    if (a.path_position.key != b.path_position.key)
        return a.path_position.key < b.path_position.key;
    // Offsets closer than 1e-6 count as the same place on the path, so 0.5 and 0.5000001 are
    // ordered by the polygon key and then by the higher tag. Such closeness does not carry over
    // from pair to pair, so this is not a strict weak ordering.
    if (std::fabs(a.path_position.offset - b.path_position.offset) >= 1e-6)
        return a.path_position.offset < b.path_position.offset;
    if (a.polygon_position.key != b.polygon_position.key)
        return a.polygon_position.key < b.polygon_position.key;
    return a.tag > b.tag;
}

cut_path::~cut_path() = default;

Archi_elem_cutter::~Archi_elem_cutter() = default;

Archi_poly_cutter::~Archi_poly_cutter()
{
    delete_all(subjects);
    reset();
}

void Archi_poly_cutter::set_cutting_path(cut_path* path)
{
    reset();
    cutting_path = path;
}

void Archi_poly_cutter::clear()
{
    delete_all(subjects);
    reset();
}

void Archi_poly_cutter::reset()
{
    delete_all(nodes);
    delete_all(side_1);
    delete_all(side_2);
    computed = false;
}

void Archi_poly_cutter::set_polygon(const Archi_polygon& polygon)
{
    subjects.push_back(new Archi_polygon(polygon));
    // A copied hole keeps its hole flag, by which the cut later tells holes from outer contours.
    for (std::int32_t k = 1; k <= polygon.hole_count(); ++k)
        subjects.push_back(new Archi_polygon(*polygon.hole(k)));
    // The outer contour without its holes: only the first subject of the list is stripped.
    Archi_polygon& outer = *subjects.front();
    // Counting down keeps the numbers of the remaining holes valid while they are removed.
    for (std::int32_t k = outer.hole_count(); k >= 1; --k)
        outer.remove_hole(k);
    // Nodes refer to subjects by index and the pieces were traced from the earlier subjects, so
    // both are dropped and the next query computes them again.
    if (computed)
        reset();
}

std::int32_t Archi_poly_cutter::piece_count(std::int32_t side)
{
    if (side != 1 && side != 2)
        return 0;
    std::vector<Archi_polygon*>& list = pieces_of(side);
    // An empty list also stands for a side not traced yet, so a side without pieces is traced
    // again on each query.
    if (list.empty())
        cut(list, side);
    return static_cast<std::int32_t>(list.size());
}

const Archi_polygon* Archi_poly_cutter::get_piece(std::int32_t side, std::int32_t index)
{
    if (side != 1 && side != 2)
        return nullptr;
    std::vector<Archi_polygon*>& list = pieces_of(side);
    if (list.empty() && !cut(list, side))
        return nullptr;
    if (index < 0 || index >= static_cast<std::int32_t>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

void Archi_poly_cutter::compute_crossings()
{
    if (cutting_path == nullptr)
        return;
    reset();
    // Set after the reset, which clears this flag.
    computed = true;
    cutting_path->find_crossings(subjects, nodes);
    // A stable insertion sort: the order's tolerance on offsets makes it unfit for std::sort.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        for (std::size_t j = i; j > 0 && cut_node_less(*nodes[j], *nodes[j - 1]); --j)
            std::swap(nodes[j], nodes[j - 1]);
}

std::ptrdiff_t Archi_poly_cutter::next_usable(std::ptrdiff_t i, bool forward, std::int32_t other) const
{
    const auto count = static_cast<std::ptrdiff_t>(nodes.size());
    // The step comes before the first test, so i itself is not returned: starting at -1 forward,
    // or at the node count backward, scans the whole list.
    for (i += forward ? 1 : -1; i >= 0 && i < count; i += forward ? 1 : -1)
    {
        const cut_node& n = *nodes[static_cast<std::size_t>(i)];
        if (!n.used && n.tag != other)
            return i;
    }
    return -1;
}

// Looks on the current edge for the nearest unused node beyond the offset. If there is none, it
// moves to the next vertex, copies that into the piece and searches the edge starting there.
cut_node* Archi_poly_cutter::walk_contour(cut_position p, bool forward, Archi_polygon& piece) const
{
    if (p.first < 0 || p.first >= static_cast<std::int32_t>(subjects.size()))
        return nullptr;
    const Archi_polygon& contour = *subjects[static_cast<std::size_t>(p.first)];
    if (!contour.has_vertices())
        return nullptr;
    // Meeting this vertex a second time ends the walk. From edge 0 of a square it passes vertices
    // 1, 2, 3 and 0 and gives up on reaching 1 again, by which time the part of edge 0 before the
    // starting offset has been searched too.
    const std::int32_t stop = contour.vertex_index(p.second + 1);
    std::int32_t stops = 0;
    while (true)
    {
        cut_node* best = nullptr;
        const auto count = static_cast<std::ptrdiff_t>(nodes.size());
        for (std::ptrdiff_t k = 0; k < count; ++k)
        {
            // The scan direction settles ties: as only a smaller offset replaces the best node,
            // the first one met in tracing order wins.
            cut_node* n = nodes[static_cast<std::size_t>(forward ? k : count - 1 - k)];
            if (n->used || n->polygon_position.first != p.first || n->polygon_position.second != p.second ||
                !(n->polygon_position.offset > p.offset))
                continue;
            if (best == nullptr || n->polygon_position.offset < best->polygon_position.offset)
                best = n;
        }
        if (best != nullptr)
            return best;
        p.second = contour.vertex_index(p.second + 1);
        if (p.second == stop && ++stops == 2)
            return nullptr;
        // Below zero, so that a node exactly at the new vertex, with offset 0, passes the strict
        // comparison.
        p.offset = -1.0;
        piece.add_path_point(contour.vertex(p.second), -1, true);
    }
}

std::int32_t Archi_poly_cutter::side_of_contour(const Archi_polygon& subject) const
{
    for (std::int32_t i = subject.vertex_count() - 1; i >= 0; --i)
    {
        const std::int32_t side = cutting_path->side_of(subject.vertex(i));
        // Vertices that answer 0 decide nothing and are passed over. One clear answer is enough
        // because cut asks only about contours without nodes, which do not change sides.
        if (side != 0)
            return side;
    }
    return 0;
}

bool Archi_poly_cutter::has_node(std::size_t subject) const
{
    for (const cut_node* n : nodes)
        if (n->polygon_position.first == static_cast<std::int32_t>(subject))
            return true;
    return false;
}

bool Archi_poly_cutter::cut(std::vector<Archi_polygon*>& list, std::int32_t side)
{
    // Without a cutting path there is nothing to cut along: no pieces.
    if (cutting_path == nullptr)
        return false;
    if (!computed)
        compute_crossings();
    for (cut_node* n : nodes)
        n->used = false;
    const std::int32_t other = opposite(side);
    // Side 2 takes the nodes in ascending order and side 1 in descending order; with four nodes
    // the scans begin just before 0 or just after 3.
    const bool forward = side == 2;
    const auto before_first = forward ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(nodes.size());
    for (std::ptrdiff_t start = next_usable(before_first, forward, other); start >= 0;
         start = next_usable(before_first, forward, other))
    {
        cut_node* first = nodes[static_cast<std::size_t>(start)];
        auto* piece = new Archi_polygon(false, 5);
        std::ptrdiff_t at = start;
        cut_node* current = first;
        // Every node is used once at most, so a piece passes each at most once.
        for (std::size_t guard = 0; guard <= nodes.size(); ++guard)
        {
            piece->add_point(current->point, -1, true);
            // The first node stays unmarked while it is the only vertex, so that the walk along
            // the contour can find it again and close the piece.
            if (piece->vertex_count() > 1)
                current->used = true;
            const std::ptrdiff_t next = next_usable(at, forward, other);
            if (next < 0)
                break;
            cut_node* target = nodes[static_cast<std::size_t>(next)];
            cutting_path->append_path(*piece, current->path_position, target->path_position, side);
            current = target;
            at = next;
            piece->add_point(current->point, -1, true);
            if (piece->vertex_count() > 1)
                current->used = true;
            cut_node* found = walk_contour(current->polygon_position, forward, *piece);
            // Tracing ends when the contour yields no node, when the piece is back at its start,
            // or when the node found belongs to the other side alone.
            if (found == nullptr || found == first || found->tag == other)
                break;
            current = found;
            at = 0;
            // The node was found by its place on the contour; its index in path order is needed to
            // pick the next one along the path.
            while (nodes[static_cast<std::size_t>(at)] != current)
                ++at;
        }
        // Marked even if no piece came of it; otherwise the next scan would return the same node
        // and the outer loop would not end.
        first->used = true;
        if (piece->vertex_count() >= 3)
            list.push_back(piece);
        else
            delete piece;
    }
    // Subjects the path does not cross: outer contours to their side, holes into a piece around them.
    for (std::size_t k = subjects.size(); k-- > 0;)
    {
        const Archi_polygon& s = *subjects[k];
        if (!s.get_is_hole() && !has_node(k) && side_of_contour(s) != other)
            list.push_back(new Archi_polygon(s));
    }
    // Runs after the outer contours are listed, since a hole may belong to one of those just
    // added. The search starts with the latest piece and stops at the first that contains the
    // hole, so it is added once.
    for (std::size_t k = subjects.size(); k-- > 0;)
    {
        const Archi_polygon& s = *subjects[k];
        if (!s.get_is_hole() || has_node(k) || side_of_contour(s) == other)
            continue;
        for (std::size_t p = list.size(); p-- > 0;)
            if (list[p]->contains_all_vertices(s))
            {
                list[p]->add_hole(std::make_unique<Archi_polygon>(s));
                break;
            }
    }
    return !list.empty();
}
} // namespace Archi_frame
