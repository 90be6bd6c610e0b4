/*
 * Answers for an element from the one polygon it may have: null means no shape, which append
 * accepts as success and the two answers based on the bounding box report as false.
 */
#include "framework/elements/archi_polygon_answers.h"

#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"

namespace Archi_frame::polygon_answers
{
bool append(const Archi_polygon* polygon, Archi_poly_collection& polygons)
{
    if (polygon != nullptr)
        polygons.add(*polygon, -1);
    return true;
}

bool extent(const Archi_polygon* polygon, std::int32_t axis, double& value)
{
    if (polygon == nullptr)
        return false;
    value = polygon->bounding_rect().extent(axis);
    return true;
}

bool centre(const Archi_polygon* polygon, Archi_point& centre)
{
    if (polygon == nullptr)
        return false;
    const Archi_rect box = polygon->bounding_rect();
    // The middle of the box, not the centroid: an L-shape spanning 0 to 4 by 0 to 2 gives (2, 1).
    centre = Archi_segment(box.min, box.max).mid_point();
    return true;
}
} // namespace Archi_frame::polygon_answers
