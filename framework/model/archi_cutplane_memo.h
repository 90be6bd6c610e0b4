#pragma once
// The cut line of a section or elevation line: plan points joined by straight edges, read from the
// host memo's cut-line array and written into its coordinate handle.
#include <cstdint>

#include "framework/geometry/archi_path.h"
#include "framework/model/archi_memo.h"
#include "host/api.h"

namespace Archi_frame
{
class Archi_cutplane_memo : public virtual Archi_memo
{
  public:
    Archi_cutplane_memo() : path(5, false) {}
    Archi_cutplane_memo(const Archi_cutplane_memo& other) = default;
    Archi_cutplane_memo& operator=(const Archi_cutplane_memo& other);

    bool has_path() const { return path.has_points(); }
    // The cut line once loaded (owned by the memo), else null.
    Archi_path* get_path();
    // A copy of the path's points becomes the cut line; an empty path changes nothing.
    void set_path(const Archi_path& value);
    // `count` points from the memo's cut-line array; false (the line unchanged) for a count below 1,
    // a memo without the array, or an array holding fewer points than the count.
    bool read_from_host_memo(std::int32_t count, const host_element_memo& memo);
    using Archi_memo::write_to_host_memo; // the base form stays visible beside this one
    // The points into a new coordinate handle, their number into `count`; false for an empty line,
    // one longer than `count` can hold, or without memory.
    bool write_to_host_memo(std::int16_t& count, host_element_memo& memo) const;
    // Empties the line and marks it not loaded.
    void clear();

  protected:
    Archi_path path;
};
} // namespace Archi_frame
