// The framework's folders below the application only name what lies above them; what they need of
// it is installed here, from above, while the module loads: the application object itself, the
// element factory's fill, the library-part creators' fill and the stories' levels for the 3D
// descriptions. The build links this folder whole, so this runs before any caller can.
#include "framework/app/addon_application.h"
#include "framework/core/application_services.h"
#include "framework/elements/element_classes.h"
#include "framework/geometry/archi_3d_description.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/element_factory.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
namespace
{
application_services& installed_application()
{
    return the_application();
}

[[maybe_unused]] const bool wired = []
{
    install_application(&installed_application);
    install_element_factory_fill(&register_element_classes);
    install_lib_part_creators_fill(&register_lib_part_classes);
    install_story_level_reader(&read_story_level);
    return true;
}();
} // namespace
} // namespace Archi_frame
