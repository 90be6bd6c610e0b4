#pragma once
// The cutter of one element along a cutting path: it hands out the element's pieces on side 1 or
// side 2 of the path, each as a new element.
#include <cstdint>

#include "framework/geometry/archi_cut_path.h"

namespace Archi_frame
{
class Archi_element;

class Archi_elem_cutter
{
  public:
    Archi_elem_cutter() = default;
    Archi_elem_cutter(const Archi_elem_cutter&) = delete;
    Archi_elem_cutter& operator=(const Archi_elem_cutter&) = delete;
    virtual ~Archi_elem_cutter();

    // The path is not owned.
    virtual void set_cutting_path(cut_path* path) { cutting_path = path; }
    virtual bool set_element(Archi_element* element) = 0;
    // A new element of the piece, owned by the caller, or null.
    virtual Archi_element* make_piece(std::int32_t side, std::int32_t index) = 0;
    virtual std::int32_t get_piece_count(std::int32_t side) = 0;
    virtual void clear() = 0;

  protected:
    cut_path* cutting_path = nullptr;
    bool computed = false;
};
} // namespace Archi_frame
