#pragma once
// A polyline: an open chain of straight and curved segments kept in its memo as a path, its line
// type and short text, and the centre of the chain's bounding box. It has no attribute operations.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_shape_memos.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_polyline : public Archi_memo_element<host_polyline_record>, public Archi_polyline_memo
{
  public:
    // A new polyline from the host's default settings of polylines.
    Archi_polyline();
    Archi_polyline(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The path is copied; the copy of a polyline in the host reads its own on first use.
    Archi_polyline(const Archi_polyline& other);
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
    static Archi_polyline* cast(Archi_element* element) { return dynamic_cast<Archi_polyline*>(element); }

    std::int16_t get_line_type_index() override { return record.line_type; }
    bool get_centre(Archi_point& centre) override;
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;

    // The line-type attribute from the project's attribute cache (owned by it), or null.
    Archi_attribute* get_line_type_attribute() const;
    // Its name, or an empty text.
    std::string get_line_type_name() const;

  protected:
    bool reload_rereads_memo() const override { return true; }
    bool memo_defaults() override { return has_path(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
};

void register_polyline_creators(element_factory_map& factory);
} // namespace Archi_frame
