#pragma once
// Composite structures with their skins, loaded from the host on first use, and the two thickness
// sums of the core.
#include <cstdint>
#include <vector>

#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
// One skin of a composite structure.
class Archi_comp_wall_fill
{
  public:
    Archi_comp_wall_fill() = default;
    explicit Archi_comp_wall_fill(const host_skin_record& skin) : skin(skin) {}
    Archi_comp_wall_fill(const Archi_comp_wall_fill&) = default;
    Archi_comp_wall_fill& operator=(const Archi_comp_wall_fill&) = default;
    virtual ~Archi_comp_wall_fill();

    bool is_core() const { return (skin.flags & HOST_SKIN_CORE) != 0; }
    double thickness() const { return skin.thickness; }
    const host_skin_record& get_record() const { return skin; }

  private:
    host_skin_record skin{};
};

class Archi_comp_wall
    : public Archi_attribute_record<Archi_comp_wall, HOST_ATTR_COMPOSITE, HOST_COMPOSITE_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;

    // Element records keep a composite's index negated.
    std::int32_t index_sign() const override;

    // The record's skin count, without loading.
    std::int16_t skin_count() const { return layout<host_composite_record>().skin_count; }
    // The skin at a 0-based position; loads the skins first. Throws Archi_except_badindex for a
    // position outside the list, Archi_exception when the skins cannot be loaded.
    Archi_comp_wall_fill& fill(std::int32_t position);
    // The sum of the core skins' thicknesses; 0.0 when no skin is a core skin.
    double core_thickness();
    // The sum of the skins before the first core skin; all of them when none is a core skin.
    double thickness_to_core();
    // Loads the skins once; throws Archi_exception when they cannot be loaded.
    bool ensure_skins_loaded();
    // Appends the skins read from the host; false when the host delivers none or a handle that holds
    // fewer skins than the record counts.
    bool load_skins();
    std::size_t loaded_count() const { return skins.size(); }

  private:
    std::vector<Archi_comp_wall_fill> skins;
};
} // namespace Archi_frame
