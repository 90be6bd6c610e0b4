/*
 * Creates camera wrappers from host records and registers that creator for the camera type; a
 * failed allocation gives null, not an exception.
 */
#include "framework/elements/archi_camera.h"

#include <new>

namespace Archi_frame
{
Archi_element* Archi_camera::make_from_host(const host_element& record, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    return new (std::nothrow) Archi_camera(record, drawing, neig);
}

void register_camera_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_CAMERA] = &Archi_camera::make_from_host;
}
} // namespace Archi_frame
