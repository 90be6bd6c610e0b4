// The element's 3D model.
#include "framework/model/archi_element.h"

namespace Archi_frame
{
Archi_3d_description& Archi_element::get_3d_description()
{
    if (!description_3d.is_loaded())
        (void)description_3d.load(head.index, head.type_id);
    return description_3d;
}
} // namespace Archi_frame
