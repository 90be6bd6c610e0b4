/*
 * Keeps a palette and its two menu items in step, with the dialog itself as the only record of
 * whether it is open or visible. Menu commands pass through on_menu_command to toggle, which
 * changes the dialog first and then sets the check marks from what it reports. A change of front
 * window takes its own path, which sets the enabling of the items and shows or hides the dialog.
 */
#include "addon/ui/palette_window.h"

#include "addon/notes/language_offset.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_requests.h"
#include "framework/core/task_event.h"
#include "framework/ui/archi_dialog.h"
#include "host/api_views.h"

namespace
{
constexpr std::int16_t submenu_id = 32401;

std::int16_t with_offset(std::int16_t id)
{
    return static_cast<std::int16_t>(id + language_offset);
}
} // namespace

palette_window::palette_window(Archi_frame::Archi_dialog& dialog, std::int16_t palette_menu,
                               std::int32_t submenu_item, const char* guid_text)
    : dialog(dialog), palette_menu(palette_menu), submenu_item(submenu_item), guid(guid_text)
{
}

bool palette_window::is_own_command(const Archi_frame::menu_event& event) const
{
    if (event.get_menu_id() == with_offset(palette_menu))
        return true;
    // The submenu has other items too, so here the item index must match as well.
    return event.get_menu_id() == with_offset(submenu_id) && event.get_item_index() == submenu_item;
}

void palette_window::open()
{
    if (!dialog.is_open())
        dialog.open_palette(true, 0, &guid);
}

bool palette_window::is_open() const
{
    return dialog.is_open();
}

bool palette_window::is_visible() const
{
    return dialog.is_open() && dialog.is_modeless_visible();
}

void palette_window::toggle()
{
    // Three states: closed opens, visible hides, and open but hidden comes back without being
    // opened again.
    if (!dialog.is_open())
        open();
    else if (dialog.is_modeless_visible())
        dialog.hide_modeless();
    else
        dialog.bring_to_front();
    update_checks();
}

bool palette_window::on_menu_command(const Archi_frame::menu_event& event)
{
    if (!is_own_command(event))
        return false;
    toggle();
    return true;
}

void palette_window::reopen(bool was_open)
{
    // A false flag never closes a palette that is already open.
    if (!dialog.is_open() && was_open)
        open();
    update_checks();
}

void palette_window::update_checks() const
{
    set_checks(is_visible());
}

void palette_window::set_checks(bool checked) const
{
    Archi_frame::addon_application& app = Archi_frame::the_application();
    app.check_menu_item(with_offset(palette_menu), 1, checked);
    app.check_menu_item(with_offset(submenu_id), submenu_item, checked);
}

// Types not listed, such as 4 or 6 to 9, give false.
bool palette_window::available_for(std::int32_t window_type)
{
    switch (window_type)
    {
    case 1:
    case 2:
    case 3:
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
        return true;
    default:
        return false;
    }
}

void palette_window::follow_front_window() const
{
    host_database_info window{};
    if (Archi_frame::host_request::current_window(window) != NoError)
        return;
    const bool available = available_for(window.type_id);
    Archi_frame::addon_application& app = Archi_frame::the_application();
    app.enable_menu_item(with_offset(palette_menu), 1, available);
    app.enable_menu_item(with_offset(submenu_id), submenu_item, available);
    if (!dialog.is_open())
        return;
    // A palette hidden from the menu is still open, so it is shown again here.
    if (available)
        dialog.bring_to_front();
    else
        dialog.hide_modeless();
}
