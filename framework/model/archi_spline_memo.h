#pragma once
// The memo part of a spline: it keeps none of the curve, so a spline's memo always travels between
// reading and storing as the host's own, unread.
#include "framework/model/archi_memo.h"
#include "host/api.h"

namespace Archi_frame
{
class Archi_spline_memo : public virtual Archi_memo
{
  public:
    Archi_spline_memo() = default;
    Archi_spline_memo(const Archi_spline_memo& other) = default;

    // The part holds nothing: no defaults, nothing read, nothing written.
    bool has_data() const { return false; }
    bool read_from_host_memo(const host_element_memo&) { return false; }
    // The part's own share of the element's write_to_host_memo.
    bool write_part_to_host_memo(host_element_memo&) const { return false; }
};
} // namespace Archi_frame
