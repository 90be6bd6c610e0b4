/*
 * Wraps the favourites page in a palette and passes idle time, resizing and project events on to
 * it. One project event stores in the preferences whether the palette is open and hides it;
 * another reopens it from that stored value. Menu commands and following the front window are left
 * to the palette window helper.
 */
#include "addon/ui/favorites_palette.h"

#include "addon/notes/addon_preferences.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/ui/favorites_tabpage_dlg.h"
#include "framework/core/task_event.h"

favorites_palette::favorites_palette(notes_context* notes, select_key* selector, std::uint8_t* preferences)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), selector(selector),
      notes(notes), preferences(preferences), window(*this, palette_menu, submenu_item, guid_text)
{
    page = std::make_unique<favorites_tabpage_dlg>(notes);
    add_tabpage(page.get());
}

favorites_palette::~favorites_palette()
{
    // Closing comes first because on_close still uses the page; the tab list then lets go of its
    // pointer before the member frees the page.
    close_modeless();
    tab_pages.clear();
}

bool favorites_palette::on_menu_command(Archi_frame::menu_event& event)
{
    return window.on_menu_command(event);
}

void favorites_palette::on_init(std::intptr_t data)
{
    enable_message(0, DG_MSG_NULL);
    Archi_dialog::on_init(data);
}

std::int16_t favorites_palette::on_idle()
{
    return page->on_idle();
}

void favorites_palette::on_close(std::int16_t)
{
    // The rows give back their pictures with the window.
    page->clear_list();
    window.set_checks(false);
}

void favorites_palette::on_resize(std::int16_t dx, std::int16_t dy)
{
    grow_item(tab_item, dx, dy);
    page->on_resize(dx, dy);
}

bool favorites_palette::on_project_event(Archi_frame::project_event& event)
{
    switch (event.get_event_id())
    {
    case 0x20:
    {
        if (is_open())
            page->clear_list();
        addon_preferences::block values = addon_preferences::get(preferences);
        // Read before hide_modeless can change the answer. The whole block is fetched and written
        // back so that the other preferences keep their values.
        values[addon_preferences::favorites_palette_open] = is_open() ? 1 : 0;
        addon_preferences::set(preferences, values);
        hide_modeless();
        break;
    }
    case 0x40:
        close_modeless();
        break;
    case 0x10000:
        if (is_open() && notes != nullptr)
        {
            // Loaded first, since fill_list takes its rows from `notes`.
            notes->load_favourites();
            page->fill_list();
        }
        break;
    case 0x80000:
        window.follow_front_window();
        break;
    case 0x400000:
        window.reopen(addon_preferences::get(preferences)[addon_preferences::favorites_palette_open] != 0);
        break;
    default:
        break;
    }
    return false;
}
