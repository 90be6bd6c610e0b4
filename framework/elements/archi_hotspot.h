#pragma once
// The wrapper of the host's hotspots: a single point on the plan with its pen.
#include <cstdint>

#include "framework/elements/archi_record_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_hotspot : public Archi_record_element<host_hotspot_record>
{
  public:
    // From the hotspot tool's defaults.
    Archi_hotspot();
    Archi_hotspot(const host_element& record, Archi_drawing* owner, const host_neig* neig);
    Archi_hotspot(const Archi_hotspot& other) = default;
    ~Archi_hotspot() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* owner,
                                         const host_neig* neig);

    bool uses_pen(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    // The position with z 0.
    bool get_centre(Archi_point& centre) override;

    virtual void set_pen_1(const Archi_attribute* attribute);
};

void register_hotspot_creators(element_factory_map& factory);
} // namespace Archi_frame
