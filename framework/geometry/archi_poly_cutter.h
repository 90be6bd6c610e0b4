#pragma once
// Cuts a polygon along a cutting path into the pieces on each side of it: the crossings are ordered
// along the path and the pieces traced from node to node, along the path and then along the
// contours; contours the path does not cross go to a side whole, holes into the piece around them.
#include <cstdint>
#include <vector>

#include "framework/geometry/archi_elem_cutter.h"

namespace Archi_frame
{
class Archi_polygon;

class Archi_poly_cutter : public Archi_elem_cutter
{
  public:
    Archi_poly_cutter() = default;
    ~Archi_poly_cutter() override;

    // Drops the nodes and pieces, then takes the path.
    void set_cutting_path(cut_path* path) override;
    // Drops the subjects, nodes and pieces; the path stays.
    void clear() override;
    // Drops the nodes and pieces.
    void reset();
    // The polygon's outer contour and each of its holes become subjects of their own.
    void set_polygon(const Archi_polygon& polygon);
    // Sides 1 and 2, traced on the first query; 0 / null for other sides, an index out of range
    // and, with no cutting path set, always.
    std::int32_t piece_count(std::int32_t side);
    // Owned by the cutter.
    const Archi_polygon* get_piece(std::int32_t side, std::int32_t index);

    const std::vector<Archi_polygon*>& get_subjects() const { return subjects; }

  protected:
    static std::int32_t opposite(std::int32_t side) { return side == 2 ? 1 : side == 0 ? 0 : 2; }

  private:
    bool cut(std::vector<Archi_polygon*>& list, std::int32_t side);
    void compute_crossings();
    // The next node from `i` in the scan direction that is neither used nor tagged `other`; -1.
    std::ptrdiff_t next_usable(std::ptrdiff_t i, bool forward, std::int32_t other) const;
    // Walks the contour from the position, copying vertices into the piece, to the next node.
    cut_node* walk_contour(cut_position p, bool forward, Archi_polygon& piece) const;
    std::int32_t side_of_contour(const Archi_polygon& subject) const;
    bool has_node(std::size_t subject) const;
    std::vector<Archi_polygon*>& pieces_of(std::int32_t side) { return side == 1 ? side_1 : side_2; }

    std::vector<cut_node*> nodes;
    std::vector<Archi_polygon*> subjects;
    std::vector<Archi_polygon*> side_1;
    std::vector<Archi_polygon*> side_2;
};
} // namespace Archi_frame
