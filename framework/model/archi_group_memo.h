#pragma once
// The memo part of group elements: it carries no data, so it never counts as loaded and a group
// always goes back to the host with the memo the host keeps for it.
#include "framework/model/archi_memo.h"
#include "host/api.h"

namespace Archi_frame
{
class Archi_group_memo : public virtual Archi_memo
{
  public:
    Archi_group_memo() = default;
    Archi_group_memo(const Archi_group_memo& other) = default;
    Archi_group_memo& operator=(const Archi_group_memo& other) = default;

  protected:
    // The three answers of the part: no default content, nothing read, nothing to write.
    static bool group_defaults() { return false; }
    static bool read_group_memo(const host_element_memo&) { return false; }
    static bool write_group_memo(host_element_memo&) { return true; }
};
} // namespace Archi_frame
