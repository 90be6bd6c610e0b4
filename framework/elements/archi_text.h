#pragma once
// A text element: its record (pen, font, anchor, angle, origin, box size on paper), its characters
// in the memo, and the plan box its text block covers at the plan's drawing scale.
#include <cstdint>
#include <string>

#include "framework/elements/archi_record_element.h"
#include "framework/model/archi_text_memo.h"
#include "framework/model/element_factory.h"

namespace Archi_frame
{
// What a text is built from (the fields before the font are not read).
struct text_description
{
    std::int32_t reserved = 0;
    std::int16_t font = 0;
    std::int16_t second = 0;
    std::int32_t anchor = 0;
    std::int32_t third = 0;
    double origin[2] = {0.0, 0.0};
    double size = 0.0;
    double width = 0.0;
    double angle = 0.0;
};

class Archi_text : public Archi_memo_element<host_text_record>, public Archi_text_memo
{
  public:
    // A new text from the host's default settings of texts.
    Archi_text();
    // A new text from the defaults, the description and the characters (an empty text is ignored).
    Archi_text(const text_description& description, const std::string& text);
    Archi_text(const host_element& record, Archi_drawing* drawing, const host_neig* neig);
    // The characters are copied; the copy of a text in the host reads its own on first use.
    Archi_text(const Archi_text& other);
    static Archi_element* make_from_host(const host_element& record, Archi_drawing* drawing,
                                         const host_neig* neig);

    bool write_to_host_memo(host_element_memo& memo) override
    {
        return Archi_memo_element::write_to_host_memo(memo);
    }
    bool get_outline(Archi_rect& box) override;
    bool uses_pen(const Archi_attribute* attribute) override;
    bool uses_font(const Archi_attribute* attribute) override;
    void set_pen(const Archi_attribute* attribute) override;
    void set_font(const Archi_attribute* attribute) override;
    virtual void set_font_1(const Archi_attribute* attribute);
    virtual void set_pen_1(const Archi_attribute* attribute);

    // The box size in model units at the plan's drawing scale.
    double get_text_width() const;
    double get_text_height() const;
    host_coord& get_origin() { return record.origin; }
    double& get_angle() { return record.angle; }

  protected:
    bool reload_rereads_memo() const override { return true; }
    bool memo_defaults() override { return has_text(); }
    bool read_memo_parts(const host_element_memo& memo) override;
    bool write_memo_parts(host_element_memo& memo) override;
};

void register_text_creators(element_factory_map& factory);
} // namespace Archi_frame
