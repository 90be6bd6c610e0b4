#pragma once
// A spline: its pens, line type and short text. Its curve stays the host's: a spline in the host
// is stored with the memo the host holds, and a new spline cannot be created.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_spline_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
class Archi_spline : public Archi_memo_element<host_spline_record>, public Archi_spline_memo
{
  public:
    // A new spline with a zeroed record; no defaults are read.
    Archi_spline();
    Archi_spline(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    Archi_spline(const Archi_spline& other);
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    std::int16_t get_line_type_index() override { return record.line_type; }
    std::string get_short_string() override;
    void set_short_string(const std::string& text) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_line_type(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_line_type(const Archi_attribute* attribute) override;
    virtual void set_line_type_1(const Archi_attribute* attribute);
    virtual void set_pen_2(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);

  protected:
    bool memo_defaults() override { return has_data(); }
    bool read_memo_parts(const host_element_memo& memo) override
    {
        return Archi_spline_memo::read_from_host_memo(memo);
    }
    bool write_memo_parts(host_element_memo& memo) override { return write_part_to_host_memo(memo); }
};

void register_spline_creators(element_factory_map& factory);
} // namespace Archi_frame
