#pragma once
// The attribute wrappers that keep only their host record: pen, line type, fill type, material,
// city, zone category and font. (Layers and layer combinations are in archi_layer.h, composite
// structures in archi_comp_wall.h.)
#include <cstdint>
#include <string>

#include "framework/model/archi_attribute.h"

namespace Archi_frame
{
class Archi_pen : public Archi_attribute_record<Archi_pen, HOST_ATTR_PEN, HOST_PEN_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_line_type
    : public Archi_attribute_record<Archi_line_type, HOST_ATTR_LINE_TYPE, HOST_LINE_TYPE_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_fill_type : public Archi_attribute_record<Archi_fill_type, HOST_ATTR_FILL, HOST_FILL_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_city : public Archi_attribute_record<Archi_city, HOST_ATTR_CITY, HOST_CITY_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_zone_cat
    : public Archi_attribute_record<Archi_zone_cat, HOST_ATTR_ZONE_CATEGORY, HOST_ZONE_CATEGORY_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_font : public Archi_attribute_record<Archi_font, HOST_ATTR_FONT, HOST_FONT_RECORD_SIZE>
{
  public:
    using Archi_attribute_record::Archi_attribute_record;
};

class Archi_material
    : public Archi_attribute_record<Archi_material, HOST_ATTR_MATERIAL, HOST_MATERIAL_RECORD_SIZE>
{
  public:
    // A zero-filled record whose own head carries the material type.
    Archi_material();
    using Archi_attribute_record::Archi_attribute_record;

    // The index of the record's own head (unchanged by a store until the wrapper is reloaded).
    std::int32_t get_record_index() const;
    // The name of the record's own head.
    std::string get_name() const;
    // The texture file's path; empty when there is none or it cannot be written as a path.
    std::string get_texture_path() const;
    // Each component times 255, truncated.
    void get_colour(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
};
} // namespace Archi_frame
