/*
 * Keeps three note pages, a row of page radios and a labelling-mode switch working together in one
 * modeless window. Items 1 to 3 are the radios, and their numbers double as page numbers, so
 * switching a page means writing that number into the tab item. The mode switch writes through to
 * the shared selector, whose answer decides whether the third page can be reached. Project events
 * save the palette's state, empty or refill its pages, and hide, close or reopen the window.
 */
#include "addon/ui/insert_notes_dlg.h"

#include "addon/labels/select_key.h"
#include "addon/notes/addon_preferences.h"
#include "addon/notes/language_offset.h"
#include "addon/ui/element_notes_dlg.h"
#include "addon/ui/full_list_tabpage_dlg.h"
#include "addon/ui/recent_tabpage_dlg.h"
#include "framework/core/task_event.h"

namespace
{
constexpr std::int16_t full_list_radio = 1;
constexpr std::int16_t element_radio = 3;
constexpr std::int16_t radio_group = 1;
constexpr std::int32_t independent_value = 1;
constexpr std::int32_t attach_value = 2;
constexpr std::int16_t opened_width = 160;
constexpr std::int16_t opened_height = 330;
} // namespace

insert_notes_dlg::insert_notes_dlg(notes_context* notes, select_key* selector, std::uint8_t* preferences)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), selector(selector),
      preferences(preferences), window(*this, palette_menu, submenu_item, guid_text)
{
    // The recent page comes first because the full list page takes a pointer to it.
    recent = std::make_unique<recent_tabpage_dlg>(notes, selector);
    full_list = std::make_unique<full_list_tabpage_dlg>(notes, recent.get(), selector);
    element_page = std::make_unique<element_notes_dlg>(notes, selector);
    // Pages are added in the order of the radios: full list 1, recent 2, element notes 3.
    add_tabpage(full_list.get());
    add_tabpage(recent.get());
    add_tabpage(element_page.get());
}

insert_notes_dlg::~insert_notes_dlg()
{
    // The pages hear the close before they go.
    close_modeless();
    // The page objects go with the unique_ptr members after this body, so the list of pointers to
    // them is emptied first.
    tab_pages.clear();
}

bool insert_notes_dlg::on_menu_command(Archi_frame::menu_event& event)
{
    return window.on_menu_command(event);
}

void insert_notes_dlg::on_before_init(std::intptr_t)
{
    full_list->set_notes_manager(run_manager);
}

void insert_notes_dlg::on_init(std::intptr_t data)
{
    set_item_icon(1, 32432);
    set_item_icon(2, 32433);
    set_item_icon(3, 32434);
    set_item_icon(mode_item, 32428);
    // Without a selector the palette starts in attach mode, with the third radio left enabled.
    const bool independent = selector != nullptr && selector->get_independent_labels();
    set_item_value(mode_item, independent ? independent_value : attach_value);
    if (independent)
        disable_item(element_radio);
    select_radio(full_list_radio);
    set_size(opened_width, opened_height, 0);
    Archi_dialog::on_init(data);
}

void insert_notes_dlg::show_page(std::int16_t page)
{
    set_item_value(tab_item, page);
}

void insert_notes_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    if (item >= 1 && item <= 3)
    {
        show_page(item);
        return;
    }
    if (item != mode_item || selector == nullptr)
        return;
    // The radios below follow what the selector reports after the change, not the value just set.
    selector->set_option(get_item_value(mode_item) == independent_value);
    if (!selector->get_independent_labels())
    {
        enable_item(element_radio);
        return;
    }
    disable_item(element_radio);
    // The third page cannot stay in view once its radio is disabled, so tab and radio both go back
    // to page 1.
    if (get_item_value(tab_item) == element_radio)
    {
        show_page(full_list_radio);
        select_radio(full_list_radio);
    }
}

std::int16_t insert_notes_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    // A click on a page radio shows its page as its change does.
    if (item >= 1 && item <= 3)
        show_page(item);
    return Archi_dialog::on_item_click(item, data);
}

void insert_notes_dlg::on_close(std::int16_t)
{
    // The window is going: its rows give back their pictures, and neither item stays checked.
    recent->clear_list();
    window.set_checks(false);
}

void insert_notes_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    move_item(mode_item, dx, 0);
    grow_item(tab_item, dx, dy);
    end_move_grow();
    full_list->on_resize(dx, dy);
    recent->on_resize(dx, dy);
    element_page->on_resize(dx, dy);
}

bool insert_notes_dlg::on_selection_change(Archi_frame::selection_event& event)
{
    if (is_open())
        element_page->on_selection_change(event);
    return false;
}

void insert_notes_dlg::refresh()
{
    if (!is_open())
        return;
    full_list->fill_tree();
    recent->refresh();
}

bool insert_notes_dlg::on_project_event(Archi_frame::project_event& event)
{
    switch (event.get_event_id())
    {
    case 0x20:
    {
        if (is_open())
        {
            full_list->clear_tree();
            recent->clear_list();
            element_page->clear_tree();
        }
        // The whole block is read, three values are changed and the block is written back, so its
        // other values survive.
        addon_preferences::block values = addon_preferences::get(preferences);
        // Taken before hide_modeless() below, so the saved value tells whether the palette was
        // open when the event came.
        values[addon_preferences::notes_palette_open] = is_open() ? 1 : 0;
        values[addon_preferences::notes_palette_state] =
            static_cast<std::uint16_t>(get_checked_radio(radio_group));
        // 1 means attach mode; independent labels or no selector give 0.
        values[addon_preferences::notes_palette_flag] =
            selector != nullptr && !selector->get_independent_labels() ? 1 : 0;
        addon_preferences::set(preferences, values);
        hide_modeless();
        break;
    }
    case 0x40:
        close_modeless();
        break;
    case 0x10000:
        if (is_open())
        {
            full_list->fill_tree();
            recent->fill_list();
        }
        break;
    case 0x80000:
        window.follow_front_window();
        break;
    case 0x400000:
        window.reopen(addon_preferences::get(preferences)[addon_preferences::notes_palette_open] != 0);
        break;
    default:
        break;
    }
    return false;
}
