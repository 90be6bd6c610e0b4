/*
 * Folds groups of dialog items open and shut under clickable headers and highlights the header
 * under the mouse. Sections are added first; on_init then collapses those that start closed,
 * on_item_click toggles one and may fold others to make room, and on_idle tracks the mouse and
 * asks for the redraws that draw_section_header paints. Two states run side by side: the open flag
 * holds the section's recorded choice, while expanded() asks the dialog what is really shown, and
 * for a disabled header the two can differ.
 */
#include "addon/ui/twirl_down_dlg.h"

twirldown_dialog::twirldown_dialog(std::int16_t resource_id, bool small_headers)
    : Archi_dialog(resource_id, false), small_headers(small_headers)
{
}

twirldown_dialog::~twirldown_dialog() = default;

void twirldown_dialog::add_section(std::int16_t header, bool open, std::int32_t height, std::int32_t icon,
                                   const std::string& title)
{
    sections.push_back({open, header, height, icon, title});
}

bool twirldown_dialog::is_section_open(std::int16_t header) const
{
    for (const section& s : sections)
        if (s.header == header)
            return s.open;
    return false;
}

twirldown_dialog::section* twirldown_dialog::find_section(std::int32_t header)
{
    // on_idle uses 0 for "no item of this dialog under the mouse", so 0 must not match a section.
    if (header == 0)
        return nullptr;
    for (section& s : sections)
        if (s.header == header)
            return &s;
    return nullptr;
}

std::int16_t twirldown_dialog::toggle(section& s)
{
    return toggle_twirl_section(s.header, static_cast<std::int16_t>(s.height), items_per_toggle,
                                small_headers);
}

bool twirldown_dialog::expanded(const section& s) const
{
    // One item stands for the whole section: header 20 counts as expanded while item 19 is
    // visible.
    return is_item_visible(static_cast<std::int16_t>(s.header - 1));
}

void twirldown_dialog::on_init(std::intptr_t)
{
    height_change = 0;
    for (section& s : sections)
    {
        // The icon item stays hidden until on_idle finds the mouse on its header.
        if (!small_headers)
            hide_item(static_cast<std::int16_t>(s.header + 1));
        // The open flag stays: a section whose header is disabled starts collapsed yet counts as open.
        if (!s.open || !is_item_enabled(s.header))
            height_change = static_cast<std::int16_t>(height_change + toggle(s));
    }
    enable_message(0, 0);
}

std::int16_t twirldown_dialog::on_item_click(std::int16_t item, std::intptr_t data)
{
    height_change = 0;
    section* clicked = find_section(item);
    if (clicked == nullptr)
        return Archi_dialog::on_item_click(item, data);
    height_change = toggle(*clicked);
    clicked->open = !clicked->open;
    // Small headers pass the click on to the base class and fold no other section.
    if (small_headers)
        return Archi_dialog::on_item_click(item, data);
    if (fit_growth_on_screen(true))
        return 0;
    // Fold the other sections, the last first, until the dialog fits. Only sections that are shown
    // open are folded: toggling one that started collapsed would grow the dialog further.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it)
    {
        if (&*it == clicked || !it->open || !expanded(*it))
            continue;
        // Folds add to the same total, so get_height_change reports the net result of the whole
        // click.
        height_change = static_cast<std::int16_t>(height_change + toggle(*it));
        it->open = !it->open;
        if (fit_growth_on_screen(true))
            break;
    }
    return 0;
}

std::int16_t twirldown_dialog::on_idle()
{
    DGMousePosData position;
    get_mouse_position(position);
    std::int32_t item = position.dialog_id == get_dialog_id() ? position.item : 0;
    // The icon counts as part of its header: with header 20, item 21 is turned into 20. Otherwise
    // moving the mouse onto the icon would end the highlight and hide the icon again.
    if (!small_headers)
        for (const section& s : sections)
            if (item == s.header + 1)
                item = s.header;
    // Work is done only on a change. hot_header keeps whatever item is under the mouse, header or
    // not, so both look-ups below may find nothing.
    if (item == hot_header)
        return 0;
    const std::int32_t old = hot_header;
    hot_header = item;
    if (section* s = find_section(old))
    {
        if (!small_headers)
            hide_item(static_cast<std::int16_t>(s->header + 1));
        redraw_item(s->header);
    }
    if (section* s = find_section(item); s != nullptr && is_item_enabled(s->header))
    {
        if (!small_headers)
        {
            show_item(static_cast<std::int16_t>(s->header + 1));
            redraw_item(static_cast<std::int16_t>(s->header + 1));
        }
        redraw_item(s->header);
    }
    return 0;
}

std::int16_t twirldown_dialog::on_item_draw(std::int16_t item, std::intptr_t data)
{
    if (find_section(item) == nullptr)
        return Archi_dialog::on_item_draw(item, data);
    draw_section_header(item, data);
    return item;
}

void twirldown_dialog::draw_section_header(std::int16_t header, std::intptr_t draw_data)
{
    const section* s = find_section(header);
    if (s == nullptr)
        return;
    const bool is_expanded = expanded(*s);
    const bool hot = hot_header == header;
    const bool disabled = !is_item_enabled(header);
    if (small_headers)
        draw_twirl_subheader(draw_data, is_expanded, hot, disabled, s->title);
    else
        draw_twirl_header(draw_data, is_expanded, hot, disabled, s->title, static_cast<std::int16_t>(s->icon),
                          false);
}
