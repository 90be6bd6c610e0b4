// The one fill of the element factory: every element class adds its creators here, through its
// registration function, once per program run.
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_hotspot.h"
#include "framework/elements/archi_lamp.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/elements/archi_polyline.h"
#include "framework/elements/archi_spline.h"
#include "framework/elements/archi_text.h"
#include "framework/elements/archi_zone.h"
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
    register_column_creators(factory);         // 2
    register_beam_creators(factory);           // 3
    register_object_creators(factory);         // 6
    register_lamp_creators(factory);           // 7
    register_text_creators(factory);           // 15
    register_label_creators(factory);          // 16
    register_zone_creators(factory);           // 17
    register_hatch_creators(factory);          // 18
    register_polyline_creators(factory);       // 20
    register_spline_creators(factory);         // 23
    register_hotspot_creators(factory);        // 24
    register_placed_drawing_creators(factory); // 30
}
} // namespace Archi_frame
