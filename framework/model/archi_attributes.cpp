/*
 * Answers a material's index, name, texture path and colour from the record bytes the wrapper
 * keeps. Each getter lays the host's material layout over those bytes, so a later change in the
 * host shows only after a reload.
 */
#include "framework/model/archi_attributes.h"

#include "IO/location.h"

namespace Archi_frame
{
Archi_material::Archi_material()
{
    layout<host_material_record>().head.type_id = HOST_ATTR_MATERIAL;
}

std::int32_t Archi_material::get_record_index() const
{
    return layout<host_material_record>().head.index;
}

std::string Archi_material::get_name() const
{
    const auto& name = layout<host_material_record>().head.name;
    // A name that fills the whole array has no terminator, and strnlen then stops at the array's
    // end.
    return std::string(name, strnlen(name, sizeof name));
}

std::string Archi_material::get_texture_path() const
{
    const IO::Location* texture = layout<host_material_record>().texture;
    if (texture == nullptr)
        return {};
    IO::CString<256> path;
    if (texture->ToPath(&path) != NoError)
        return {};
    return path.Get();
}

namespace
{
// Components outside 0.0 to 1.0 are held at the nearest end, so the conversion stays defined.
std::uint8_t colour_byte(double component)
{
    const double scaled = component * 255.0;
    // The negated test also catches NaN, which compares false with everything. A component of 0.5
    // gives 127.5 and is cut to 127.
    if (!(scaled > 0.0))
        return 0;
    return scaled >= 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}
} // namespace

void Archi_material::get_colour(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const
{
    const double* colour = layout<host_material_record>().colour;
    red = colour_byte(colour[0]);
    green = colour_byte(colour[1]);
    blue = colour_byte(colour[2]);
}
} // namespace Archi_frame
