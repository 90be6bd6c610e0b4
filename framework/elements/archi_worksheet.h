#pragma once
// The wrappers of the host's worksheets and details: twins that carry a polygon in their memo,
// own a drawing database of their own, and can be created together with a marker object.
#include <cstdint>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_polygon_memo.h"
#include "framework/model/element_factory.h"
#include "host/api_views.h"

namespace Archi_frame
{
class Archi_object;

// What the two share; each twin gives its element type and the type of the database it owns.
class Archi_view_sheet : public Archi_memo_element<host_worksheet_record>, public Archi_polygon_memo
{
  public:
    using Archi_element::get_polygon;
    using Archi_polygon_memo::get_polygon;
    using Archi_polygon_memo::write_to_host_memo;
    bool write_to_host_memo(host_element_memo& memo) override
    {
        return Archi_memo_element::write_to_host_memo(memo);
    }

    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;

    // ---- single fields
    virtual void set_line_type_1(const Archi_attribute* attribute) { set_line_type(attribute); }
    virtual void set_pen_1(const Archi_attribute* attribute) { set_pen(attribute); }

    // The caller's record, zero-filled, with the type and id of the database the element owns.
    host_database_info& get_database_info(host_database_info& info) const;
    // Whether the record names that database (the id's second 16-bit part and 32-bit part).
    bool is_own_database(const host_database_info& info) const;
    // Creates the element in the host together with `marker` as its marker; false, with nothing
    // sent to the host, when the element's or the marker's memo cannot be had.
    bool create_with_marker(Archi_drawing* drawing, Archi_object& marker);

  protected:
    Archi_view_sheet(std::int32_t type_id, std::int32_t database_type);
    Archi_view_sheet(const host_element& record, Archi_drawing* drawing, const host_neig* neig,
                     std::int32_t database_type);
    // The polygon is not copied: the copy reads it from the host on first use.
    Archi_view_sheet(const Archi_view_sheet& other);

    bool memo_defaults() override { return has_polygon(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
    // A record without coordinates goes to the host without a memo.
    bool sends_memo() const override { return record.polygon.coordinates >= 1; }

  private:
    std::int32_t database_type;
};

class Archi_worksheet : public Archi_view_sheet
{
  public:
    // From the host's default settings of worksheets.
    Archi_worksheet();
    Archi_worksheet(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_worksheet(const Archi_worksheet& other) : Archi_memo(), Archi_view_sheet(other) {}

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
};

class Archi_detail : public Archi_view_sheet
{
  public:
    // From the host's default settings of details.
    Archi_detail();
    Archi_detail(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_detail(const Archi_detail& other) : Archi_memo(), Archi_view_sheet(other) {}

    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);
};

void register_detail_creators(element_factory_map& factory);
void register_worksheet_creators(element_factory_map& factory);
} // namespace Archi_frame
