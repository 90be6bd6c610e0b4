#pragma once
// Section elements (type 29): the drawn copy of a floor-plan element in a section or elevation
// window, placed by the cut of its parent's 3D model with the plane of that window's cut line.
#include <cstdint>

#include "framework/elements/archi_record_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_3d_description;
class Archi_plane;
class Archi_poly_collection;

class Archi_section_element : public Archi_record_element<host_section_element_record>
{
  public:
    // From the host's default settings of section elements.
    Archi_section_element();
    Archi_section_element(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_section_element(const Archi_section_element& other) = default;
    ~Archi_section_element() override;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    // In the section's own coordinates (along the line, height): the centre of the parent's cut
    // regions when the line's plane cuts it, else of its extent seen in that plane. False, the point
    // untouched, when the front window has no cut line or the parent or its model is missing.
    bool get_centre(Archi_point& centre) override;
    // The parent's regions cut by the plane of the front window's cut line; replaces the
    // collection's content, which stays as it was on a false answer.
    bool get_cut_regions(Archi_poly_collection& regions);
    // A new wrapper of the parent read from the floor plan (the caller owns it), or null.
    Archi_element* get_parent_element();

    host_guid get_parent_guid() const { return record.parent_guid; }
    std::int32_t get_parent_type() const { return record.parent_type; }

  private:
    // The common steps: the front window's cut line, the floor plan current, the parent's model,
    // the plane of the line's first edge and the shift of the slices; then `step` with the model,
    // the plane and the shift. The database that was current is current again afterwards.
    template <class Step> bool with_parent_cut(Step&& step);
};

void register_section_element_creators(element_factory_map& factory);
} // namespace Archi_frame
