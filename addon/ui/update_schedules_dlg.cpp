/*
 * Shows the schedule options and records the answers in public fields for the caller. on_init
 * turns the fields into control states, and on_item_change does the reverse by reading all the
 * controls at once, whichever item is reported. Clicks and OK go through that same method, so the
 * fields and the dialog agree when it closes with OK.
 */
#include "addon/ui/update_schedules_dlg.h"

#include "addon/notes/language_offset.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/model/archi_drawing.h"
#include "host/api_views.h"

namespace
{
enum item : std::int16_t
{
    ok = 1,
    cancel = 2,
    current_layout = 5,
    every_layout = 6,
    always = 8,
    when_found = 9,
    never = 10,
    external = 11,
};
constexpr std::int16_t layout_group = 1;
constexpr std::int16_t creation_group = 2;
} // namespace

update_schedules_dlg::update_schedules_dlg(bool single_mode)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), single_mode(single_mode)
{
}

void update_schedules_dlg::on_init(std::intptr_t)
{
    host_database_info window{};
    Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
    // A window that cannot be read counts as not being a layout. "Every layout" is then the
    // selected choice even in single mode, which disables it only when a layout is in front.
    if (!plan->get_current_window(window) || window.type_id != HOST_DB_LAYOUT)
    {
        select_radio(every_layout);
        disable_item(current_layout);
    }
    else
    {
        select_radio(current_layout);
        if (single_mode)
            disable_item(every_layout);
    }
    switch (creation_mode)
    {
    case always_create:
        select_radio(always);
        break;
    case create_when_notes_found:
        select_radio(when_found);
        break;
    case never_create:
        select_radio(never);
        break;
    default:
        break;
    }
    set_item_value(external, check_external_drawings ? 1 : 0);
}

void update_schedules_dlg::on_item_change(std::int16_t, std::intptr_t)
{
    all_layouts = get_checked_radio(layout_group) == every_layout;
    // Button ids and modes run in opposite directions: button 8 gives mode 2, button 10 gives mode
    // 0. With no known button checked, the earlier mode stays.
    switch (get_checked_radio(creation_group))
    {
    case always:
        creation_mode = always_create;
        break;
    case when_found:
        creation_mode = create_when_notes_found;
        break;
    case never:
        creation_mode = never_create;
        break;
    default:
        break;
    }
    check_external_drawings = get_item_value(external) > 0;
}

std::int16_t update_schedules_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    if (item == ok || item == cancel)
        return item;
    // A click on a choice records it too, whether or not the host also reports a change.
    on_item_change(item, data);
    return 0;
}

void update_schedules_dlg::on_close(std::int16_t result)
{
    // Cancel records nothing further, but changes already recorded remain in the fields.
    if (result == ok)
        on_item_change(0, 0);
}
