// The one fill of the element factory: every element class adds its creators here, through its
// registration function, once per program run.
#include "framework/model/element_factory.h"

#include "framework/library/archi_object.h"

namespace Archi_frame
{
void fill_element_factory()
{
    element_factory_map& factory = element_factory_for_fill();
    if (!factory.empty())
        return;
    // the element classes register here, each through its registration function
    register_object_creators();
}
} // namespace Archi_frame
