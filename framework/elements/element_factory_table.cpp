// The one fill of the element factory and of the library-part creators: every element class adds
// its creators here, through its registration function, once per program run. The application
// installs both fills in the factory and the creator map (framework/app/frame_wiring.cpp).
#include "framework/elements/archi_arc.h"
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_camera.h"
#include "framework/elements/archi_circle.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_cut_plane.h"
#include "framework/elements/archi_dimension.h"
#include "framework/elements/archi_group_type.h"
#include "framework/elements/archi_hatch.h"
#include "framework/elements/archi_hotspot.h"
#include "framework/elements/archi_joinery.h"
#include "framework/elements/archi_label.h"
#include "framework/elements/archi_lamp.h"
#include "framework/elements/archi_line.h"
#include "framework/elements/archi_mesh.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/elements/archi_polyline.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_section_element.h"
#include "framework/elements/archi_slab.h"
#include "framework/elements/archi_spline.h"
#include "framework/elements/archi_text.h"
#include "framework/elements/archi_wall.h"
#include "framework/elements/archi_worksheet.h"
#include "framework/elements/archi_zone.h"
#include "framework/elements/element_classes.h"
#include "framework/library/archi_object.h"
#include "framework/library/lib_part_creators.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
void register_element_classes(element_factory_map& factory)
{
    // One line per element class, in type order.
    register_wall_creators(factory);            // 1, by wall kind
    register_column_creators(factory);          // 2
    register_beam_creators(factory);            // 3
    register_joinery_creators(factory);         // 4, 5
    register_object_creators(factory);          // 6
    register_lamp_creators(factory);            // 7
    register_slab_creators(factory);            // 8
    register_roof_creators(factory);            // 9
    register_mesh_creators(factory);            // 10
    register_dimension_creators(factory);       // 11 to 14
    register_text_creators(factory);            // 15
    register_label_creators(factory);           // 16
    register_zone_creators(factory);            // 17
    register_hatch_creators(factory);           // 18
    register_line_creators(factory);            // 19
    register_polyline_creators(factory);        // 20
    register_arc_creators(factory);             // 21, by ratio
    register_circle_creators(factory);          // 22, by ratio
    register_spline_creators(factory);          // 23
    register_hotspot_creators(factory);         // 24
    register_cut_plane_creators(factory);       // 25
    register_camera_creators(factory);          // 26
    register_group_type_creators(factory);      // 28
    register_section_element_creators(factory); // 29
    register_placed_drawing_creators(factory);  // 30
    register_detail_creators(factory);          // 32
    register_elevation_creators(factory);       // 33
    register_worksheet_creators(factory);       // 35
}

void register_lib_part_classes()
{
    // Windows, doors, lamps and zones register theirs here with their classes.
    register_lib_part_creator(HOST_LIBPART_WINDOW, &Archi_window::create_from_lib_part);
    register_lib_part_creator(HOST_LIBPART_DOOR, &Archi_door::create_from_lib_part);
    register_lib_part_creator(HOST_LIBPART_OBJECT, &Archi_object::create_from_lib_part);
    register_lib_part_creator(HOST_LIBPART_LAMP, &Archi_lamp::create_from_lib_part);
    register_lib_part_creator(HOST_LIBPART_ROOM, &Archi_zone::create_from_lib_part);
}
} // namespace Archi_frame
