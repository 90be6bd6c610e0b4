// The one fill of the element factory: every element class adds its creators here, through its
// registration function, once per program run.
#include "framework/elements/archi_joinery.h"
#include "framework/elements/archi_wall.h"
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
    register_wall_creators(factory);    // 1 (wall kinds 0 to 2)
    register_joinery_creators(factory); // 4, 5
    register_object_creators(factory);  // 6
    register_label_creators(factory);   // 16
}
} // namespace Archi_frame
