#pragma once
// The wrapper of the host's cameras: the camera record carried whole between host and object.
#include "framework/elements/archi_record_element.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_camera : public Archi_record_element<host_camera_record>
{
  public:
    // The element part of type 26 only: no host defaults are read.
    Archi_camera() : Archi_record_element(HOST_TYPE_CAMERA, false) {}
    Archi_camera(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
        : Archi_record_element(record, drawing, neig)
    {
    }
    Archi_camera(const Archi_camera& other) = default;

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
};

void register_camera_creators(element_factory_map& factory);
} // namespace Archi_frame
