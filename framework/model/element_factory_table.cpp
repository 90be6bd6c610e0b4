// The one fill of the element factory: every element class adds its creators here, through its
// registration function, once per program run.
#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_slab.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_label.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
void fill_element_factory()
{
    element_factory_map& factory = element_factory_for_fill();
    if (!factory.empty())
        return;
    // One line per element class, in type order.
    register_object_creators(factory); // 6
    register_slab_creators(factory);   // 8
    register_roof_creators(factory);   // 9
    register_mesh_creators(factory);   // 10
    register_label_creators(factory);  // 16
}
} // namespace Archi_frame
