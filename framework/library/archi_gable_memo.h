#pragma once
// The gable list of a library-part element: the host's 88-byte gable records, kept and copied as
// opaque blocks, read from and written into the gable slot of a host element memo.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/model/archi_memo.h"

namespace Archi_frame
{
using gable_record = std::array<std::uint8_t, 88>;

class Archi_gable_memo : public virtual Archi_memo
{
  public:
    Archi_gable_memo() = default;
    Archi_gable_memo(const Archi_gable_memo& other) = default;
    // Copies the records and the loaded flag.
    Archi_gable_memo& operator=(const Archi_gable_memo& other);
    ~Archi_gable_memo() override = default;

    // An element not yet in the host has no gables.
    bool load_defaults() { return true; }
    // A memo without a gable handle keeps the list as it is.
    bool read_from_host_memo(const host_element_memo& memo);
    // An empty list stores an empty handle, not a missing one.
    bool write_gables_to_host_memo(host_element_memo& memo) const;

    const std::vector<gable_record>& get_gables() const { return gables; }
    void set_gables(std::vector<gable_record> records) { gables = std::move(records); }

  protected:
    std::vector<gable_record> gables;
};
} // namespace Archi_frame
