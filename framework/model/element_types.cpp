/*
 * Maps element type ids to names and back by scanning one table from its first row. Name lookups
 * ignore case, and an id lookup without a match gives an empty name.
 */
#include "framework/model/element_types.h"

#include "framework/core/string_utils.h"

namespace Archi_frame
{
// Rows are not in id order (30 stands before 29), so a binary search would not work; the row with
// id 0 ends both loops and must stay last.
const type_name_entry element_type_table[] = {
    {1, "Wall"},
    {2, "Column"},
    {4, "Window"},
    {5, "Door"},
    {6, "Object"},
    {7, "Lamp"},
    {8, "Slab"},
    {9, "Roof"},
    {10, "Mesh"},
    {11, "Dimension"},
    {12, "RadialDimension"},
    {13, "LevelDimension"},
    {14, "AngleDimension"},
    {15, "Text"},
    {16, "Label"},
    {17, "Zone"},
    {18, "Hatch"},
    {19, "Line"},
    {21, "Arc"},
    {22, "Circle"},
    {23, "Spline"},
    {24, "Hotspot"},
    {25, "CutPlane"},
    {26, "Camera"},
    {28, "Group"},
    {30, "PlacedDrawing"},
    {29, "Section"},
    {20, "PolyLine"},
    {32, "Detail"},
    {35, "Worksheet"},
    {0, ""},
};

std::int32_t element_type_id_from_name(const std::string& name)
{
    const std::string wanted = to_upper_copy(name);
    // The id is tested before the name, so the end row is never compared; polyline matches
    // PolyLine and gives 20.
    for (const type_name_entry* row = element_type_table; row->type_id != 0; ++row)
        if (to_upper_copy(row->name) == wanted)
            return row->type_id;
    return 0;
}

std::string element_type_name(std::int32_t type_id)
{
    for (const type_name_entry* row = element_type_table; row->type_id != 0; ++row)
        if (row->type_id == type_id)
            return row->name;
    return "";
}
} // namespace Archi_frame
