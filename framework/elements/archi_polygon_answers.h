#pragma once
// The geometric answers of the elements whose shape is one polygon of their memo (slabs, roofs,
// meshes): the polygon itself, its plan extents and the centre of its bounding box.
#include <cstdint>

namespace Archi_frame
{
class Archi_point;
class Archi_poly_collection;
class Archi_polygon;

namespace polygon_answers
{
// Appends a copy of the polygon when there is one; true either way.
bool append(const Archi_polygon* polygon, Archi_poly_collection& polygons);
// The extent of the polygon's bounding box along the axis (0 x, 1 y); false, value unchanged,
// without a polygon.
bool extent(const Archi_polygon* polygon, std::int32_t axis, double& value);
// The midpoint of the bounding box's corners, x, y and z; false, centre unchanged, without a
// polygon.
bool centre(const Archi_polygon* polygon, Archi_point& centre);
} // namespace polygon_answers
} // namespace Archi_frame
