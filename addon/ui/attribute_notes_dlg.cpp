/*
 * Runs a modal dialog in which the user picks an attribute and sees its notes on an embedded page.
 * A pop-up chooses the kind, and one picker per kind, shown one at a time, chooses the attribute.
 * on_init fills these controls and gives the page its first attribute; later changes go through
 * on_item_change to select_picked_attribute, which turns the picker's value into a type and index
 * for the page. The type and index 0, 0 tell the page that nothing is selected.
 */
#include "addon/ui/attribute_notes_dlg.h"

#include <iterator>

#include "addon/notes/element_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/attribute_notes_page.h"
#include "framework/core/task_event.h"

namespace
{
constexpr std::int16_t width = 460, height = 370;
constexpr std::int16_t section_icon = 32414;
constexpr std::int32_t section_height = 226;

// One entry of the kind pop-up: its picker and the host attribute type handed to the page.
struct attribute_kind
{
    std::int16_t picker;
    std::int32_t type;
    std::int16_t icon;
};
// The order is that of the pop-up's entries and of the names in the string list, so a new kind
// needs its row and its text at the same place. The loops over the pickers also rely on
// consecutive item ids from composite_picker to profile_picker.
constexpr attribute_kind kinds[] = {
    {attribute_notes_dlg::composite_picker, element_notes::composite_attribute, 32416},
    {attribute_notes_dlg::fill_picker, element_notes::fill_attribute, 32517},
    {attribute_notes_dlg::line_type_picker, element_notes::line_type_attribute, 32518},
    {attribute_notes_dlg::material_picker, element_notes::material_attribute, 32519},
    {attribute_notes_dlg::profile_picker, element_notes::profile_attribute, 32520},
};
} // namespace

// The dialog keeps ownership of the page; add_tabpage gets a plain pointer to it.
attribute_notes_dlg::attribute_notes_dlg(notes_context* notes, notes_manager_dlg* manager)
    : twirldown_dialog(static_cast<std::int16_t>(resource + language_offset), false),
      page(std::make_unique<attribute_tab_dlg>(notes, manager))
{
    add_section(section_header, true, section_height, section_icon, "Attribute Notes:");
    add_tabpage(page.get());
}

// Defaulted here because attribute_tab_dlg is a complete type in this file, which deleting the
// page needs.
attribute_notes_dlg::~attribute_notes_dlg() = default;

// Two ways lead in: any item of the dialog's own menu, or the one item submenu_item of the shared
// submenu. Other events answer false and open nothing.
bool attribute_notes_dlg::on_menu_command(Archi_frame::menu_event& event)
{
    const std::int16_t menu = event.get_menu_id();
    if (menu != static_cast<std::int16_t>(menu_id + language_offset) &&
        (menu != static_cast<std::int16_t>(submenu_id + language_offset) ||
         event.get_item_index() != submenu_item))
        return false;
    run_modal();
    return true;
}

void attribute_notes_dlg::on_init(std::intptr_t data)
{
    set_size(width, height, 1);
    twirldown_dialog::on_init(data);
    // The kind pop-up's entries: the string list that shares the dialog's id.
    delete_popup_item(kind_popup, 0);
    const auto names = static_cast<std::int16_t>(resource + language_offset);
    for (std::int16_t entry = 1; entry <= static_cast<std::int16_t>(std::size(kinds)); ++entry)
    {
        // Entries count from 1 as the string list does, the table from 0: entry 2 takes the second
        // text and kinds[1].icon.
        insert_popup_item(kind_popup, load_localised_string(names, entry), -1, 0);
        set_popup_item_icon(kind_popup, -1, kinds[entry - 1].icon);
    }
    // The first entry, the one picker left visible and the attribute given to the page at the end
    // must name the same kind, here composites.
    select_popup_item(kind_popup, 1);
    init_fill_picker(composite_picker, 7);
    set_item_value(composite_picker, -1); // the combined picker shows composites as negative numbers
    init_fill_picker(fill_picker, 1);
    set_item_value(fill_picker, 1);
    init_line_type_picker(line_type_picker, true);
    set_item_value(line_type_picker, 1);
    init_material_picker(material_picker, true);
    set_item_value(material_picker, 1);
    init_profile_picker(profile_picker, 0);
    set_item_value(profile_picker, 1);
    for (std::int16_t item = fill_picker; item <= profile_picker; ++item)
        hide_item(item);
    if (page != nullptr)
        page->select_attribute(element_notes::composite_attribute, 1);
}

std::int16_t attribute_notes_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    // The page has stored every change already: both buttons only close. The section header does
    // not fold here, so the base's toggle is not asked.
    if (item == ok_button || item == cancel_button)
        return item;
    return Archi_dialog::on_item_click(item, data);
}

void attribute_notes_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    if (item == kind_popup)
    {
        // Hides the pickers without asking which one was shown; select_picked_attribute then shows
        // the one that belongs to the new kind.
        for (std::int16_t picker = composite_picker; picker <= profile_picker; ++picker)
            hide_item(picker);
        select_picked_attribute();
    }
    else if (item >= composite_picker && item <= profile_picker)
        select_picked_attribute();
    else if (page != nullptr)
        page->select_attribute(0, 0);
}

// Entry 4 leads to kinds[3], the materials, and a picker value of 12 selects material 12. The
// picker is shown before its value is checked, so it stays usable when the value selects nothing.
void attribute_notes_dlg::select_picked_attribute()
{
    if (page == nullptr)
        return;
    const std::int16_t chosen = get_popup_selected(kind_popup);
    if (chosen < 1 || chosen > static_cast<std::int16_t>(std::size(kinds)))
    {
        page->select_attribute(0, 0);
        return;
    }
    const attribute_kind& kind = kinds[chosen - 1];
    show_item(kind.picker);
    std::int32_t index = get_item_value(kind.picker);
    // A composite picker value of -12 becomes index 12, while a fill shown there as 5 becomes -5
    // and fails the range test below.
    if (kind.type == element_notes::composite_attribute)
        index = -index;
    // A value that names no attribute of the kind (a fill in the composites' picker) selects none.
    if (index < 1 || index > 0x7FFF)
    {
        page->select_attribute(0, 0);
        return;
    }
    page->select_attribute(kind.type, static_cast<std::int16_t>(index));
}

void attribute_notes_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    // Hidden pickers grow as well, so that each has the right width when its kind is chosen later.
    for (std::int16_t picker = composite_picker; picker <= profile_picker; ++picker)
        grow_item(picker, dx, 0);
    grow_item(section_header, dx, 0);
    grow_item(tab_control, dx, dy);
    move_grow_item(separator, 0, dy, dx, 0);
    move_item(ok_button, dx, dy);
    move_item(cancel_button, dx, dy);
    // The page gets the same change in size as the tab control that holds it.
    if (page != nullptr)
        page->on_resize(dx, dy);
    end_move_grow();
    redraw_item(section_header);
}
