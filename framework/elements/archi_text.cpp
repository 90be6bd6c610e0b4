/*
 * Builds text elements, either from host records or from a description laid over the host's
 * defaults, and works out the plan box they cover. Sizes in the record are paper sizes, so each
 * geometric answer first goes through the scale of the current project's plan. The outline then
 * combines that size with the anchor, the origin and the angle.
 */
#include "framework/elements/archi_text.h"

#include <cmath>
#include <new>
#include <numbers>

#include "framework/core/application_services.h"
#include "framework/geometry/archi_rect.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
namespace
{
// Without a project or a plan the scale is 0, and text width and height come out as 0 too.
double plan_scale()
{
    project_services* project = current_project();
    Archi_drawing* plan = project != nullptr ? project->get_plan(0, false) : nullptr;
    return plan != nullptr ? plan->get_scale() : 0.0;
}
} // namespace

Archi_text::Archi_text() : Archi_memo_element(HOST_TYPE_TEXT, true) {}

Archi_text::Archi_text(const text_description& description, const std::string& text)
    : Archi_memo_element(0, false)
{
    host_element full;
    load_defaults(full, HOST_TYPE_TEXT);
    take_back(full);
    // The description is applied after the defaults are taken over; in the other order the
    // defaults would replace these values.
    record.font = description.font;
    record.second = description.second;
    record.anchor = description.anchor;
    record.third = description.third;
    record.origin = host_coord{description.origin[0], description.origin[1]};
    record.width = description.width;
    // Box height and text size both start from description.size, since the description has no
    // separate height.
    record.height = description.size;
    record.size = description.size;
    record.angle = description.angle;
    record.flag = 0;
    record.mode = 1;
    set_text(text);
}

Archi_text::Archi_text(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_text::Archi_text(const Archi_text& other)
    : Archi_memo(), Archi_memo_element(other), Archi_text_memo(other)
{
}

Archi_element* Archi_text::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_text(record, drawing, neig);
}

void register_text_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_TEXT] = &Archi_text::make_from_host;
}

// ---- memo

bool Archi_text::read_memo_parts(const host_element_memo& memo)
{
    read_text_handle(memo);
    return true;
}

bool Archi_text::write_memo_parts(host_element_memo& memo)
{
    return Archi_text_memo::write_to_host_memo(memo);
}

// ---- geometry

double Archi_text::get_text_width() const
{
    // A paper width of 50 at scale 100 gives 50 * 100 / 1000 = 5 model units.
    return record.width * plan_scale() / 1000.0;
}

double Archi_text::get_text_height() const
{
    return record.height * plan_scale() / 1000.0;
}

bool Archi_text::get_outline(Archi_rect& box)
{
    const double w = get_text_width();
    const double h = get_text_height();
    // The offset from the anchor point to the box's centre in the text's own axes: anchors 0-2
    // are the top row, 3-5 the middle, 6-8 the bottom, each from left to right.
    double dx = 0.0;
    double dy = 0.0;
    // Anchor 5 is column 2, row 1, so the centre lies w / 2 to the left of the anchor point. A
    // value outside 0-8 keeps both offsets at 0 and acts like the middle anchor 4.
    if (record.anchor >= 0 && record.anchor <= 8)
    {
        const std::int32_t column = record.anchor % 3;
        const std::int32_t row = record.anchor / 3;
        dx = column == 0 ? w / 2 : column == 2 ? -w / 2 : 0.0;
        dy = row == 0 ? -h / 2 : row == 2 ? h / 2 : 0.0;
    }
    const double a = std::fmod(record.angle, 2 * std::numbers::pi);
    const double ox = record.origin.x;
    const double oy = record.origin.y;
    Archi_rect outline(Archi_point(ox - w / 2, oy - h / 2, 0.0), Archi_point(ox + w / 2, oy + h / 2, 0.0));
    outline.grow_for_rotation(a);
    // The offset is in the text's axes, so it is turned by the angle before the shift. With w = 4,
    // h = 2, anchor 0 and a quarter turn, (2, -1) becomes (1, 2).
    outline += Archi_point(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0);
    box = outline;
    return true;
}

// ---- attributes

bool Archi_text::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen});
}

bool Archi_text::uses_font(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.font});
}

void Archi_text::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen});
}

void Archi_text::set_font(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.font});
}

void Archi_text::set_font_1(const Archi_attribute* attribute)
{
    set_font(attribute);
}

void Archi_text::set_pen_1(const Archi_attribute* attribute)
{
    set_pen(attribute);
}
} // namespace Archi_frame
