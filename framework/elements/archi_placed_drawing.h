#pragma once
// A drawing placed on a layout sheet: its record, the host's drawing link it shows (link type, GUID,
// value, flag, file location and path, the linked texts), its linked object, and its boundary
// mapped from the sheet back into the coordinates of the drawing's source.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"

namespace IO
{
class Location;
}

namespace Archi_frame
{
class Archi_object;

class Archi_placed_drawing : public Archi_memo_element<host_placed_drawing_record>, public Archi_polygon_memo
{
  public:
    // A new drawing with a zeroed record; no defaults are read.
    Archi_placed_drawing();
    Archi_placed_drawing(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The copy reads its boundary from the host on first use.
    Archi_placed_drawing(const Archi_placed_drawing& other);
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);

    // The only way the boundary reaches the host: store and create send no memo.
    bool change_with_memo(Archi_drawing* drawing);

    // ---- the drawing link, asked of the host at every call
    std::int32_t get_link_type() const;
    host_guid get_link_guid() const;
    std::int32_t get_link_value() const;
    bool get_link_flag() const;
    // The caller owns the location; null on failure or for a link without a file.
    std::unique_ptr<IO::Location> get_link_location() const;
    std::string get_link_path() const;

    // The record's own text unless it names the link as source and the link can be read.
    std::string get_first_text() const;
    std::string get_second_text() const;
    host_guid get_record_guid() const { return record.record_guid; }
    // A new object owned by the caller, or null.
    std::unique_ptr<Archi_object> get_linked_object() const;
    Archi_point get_placement_point() const
    {
        return Archi_point(record.placement.x, record.placement.y, 0.0);
    }
    double get_angle() const { return record.angle; }
    double get_first_scale() const { return record.first_scale; }
    double get_second_scale() const { return record.second_scale; }
    bool has_boundary() const { return record.has_boundary != 0; }
    // The boundary in the source's coordinates; empty without one, and for a scale of 0.
    Archi_polygon get_boundary_polygon();

  protected:
    // Store and create send no memo, so that a drawing with a boundary of its own is refused by
    // the host step rather than changed without it; change_with_memo sends the boundary.
    Archi_memo* memo_part() override { return nullptr; }
    bool memo_defaults() override { return has_polygon(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;

  private:
    std::string link_text(std::int32_t source, const char (&own)[256], bool first) const;
};

void register_placed_drawing_creators(element_factory_map& factory);
} // namespace Archi_frame
