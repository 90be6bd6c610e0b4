/*
 * Moves a cut line between a path and the host's memo. Reading takes the points from the cut-line
 * handle, while writing allocates and fills the general coordinate handle. get_path and set_path
 * ask the base for a load before they touch the path.
 */
#include "framework/model/archi_cutplane_memo.h"

#include <limits>

#include "framework/geometry/archi_point.h"
#include "framework/model/memo_handles.h"
#include "host/api_elements.h"

namespace Archi_frame
{
Archi_cutplane_memo& Archi_cutplane_memo::operator=(const Archi_cutplane_memo& other)
{
    if (this != &other)
    {
        Archi_memo::operator=(other);
        path = other.path;
    }
    return *this;
}

Archi_path* Archi_cutplane_memo::get_path()
{
    return ensure_loaded() ? &path : nullptr;
}

void Archi_cutplane_memo::set_path(const Archi_path& value)
{
    if (!value.has_points())
        return;
    (void)ensure_loaded();
    // Assigned after the load, so the given path replaces whatever was read; a failed load does
    // not prevent it.
    path = value;
}

bool Archi_cutplane_memo::read_from_host_memo(std::int32_t count, const host_element_memo& memo)
{
    if (count < 1)
        return false;
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_CUT_COORDS]);
    // A count the array cannot back would read beyond the host's handle.
    if (!coords.present() || !coords.holds(count))
        return false;
    // The old points go only once the count and the array have been checked, which keeps the line
    // intact on a refused read.
    path.clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    {
        const memo_coord c = coords.get(i);
        path.add_point(Archi_point(c.x, c.y, 0.0), -1, false);
    }
    return has_path();
}

bool Archi_cutplane_memo::write_to_host_memo(std::int16_t& count, host_element_memo& memo) const
{
    const std::int32_t n = path.point_count();
    // The host's count has 16 bits: 32767 points still fit, while 32768 are refused before the
    // cast could change the number.
    if (n < 1 || n > std::numeric_limits<std::int16_t>::max())
        return false;
    count = static_cast<std::int16_t>(n);
    if (!allocate_memo_array<memo_coord>(memo, HOST_MEMO_COORDS, n))
        return false;
    memo_array<memo_coord> coords(memo.handles[HOST_MEMO_COORDS]);
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_path_point& p = path.point(i);
        coords.set(static_cast<std::size_t>(i), memo_coord{p.x, p.y});
    }
    return true;
}

void Archi_cutplane_memo::clear()
{
    path.clear();
    set_loaded(false);
}
} // namespace Archi_frame
