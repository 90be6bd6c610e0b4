#include "addon/ui/update_labels_dlg.h"

#include <cstdlib>

#include "addon/notes/language_offset.h"
#include "framework/core/progress_window.h"
#include "framework/core/task_event.h"
#include "framework/model/archi_element.h"

bool update_labels_dlg::reserve_required::needs_reservation(std::int16_t owner, std::int16_t user_id)
{
    return std::abs(owner) != std::abs(user_id);
}

bool update_labels_dlg::reserve_required::screen(Archi_frame::Archi_element* element)
{
    return element != nullptr && needs_reservation(element->get_owner_user(), user_id);
}

update_labels_dlg::update_labels_dlg(notes_context* notes)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), notes(notes)
{
}

update_labels_dlg::~update_labels_dlg() = default;

bool update_labels_dlg::on_menu_command(Archi_frame::menu_event&)
{
    return false;
}
void update_labels_dlg::on_item_change(std::int16_t, std::intptr_t) {}
std::int16_t update_labels_dlg::on_item_click(std::int16_t item, std::intptr_t)
{
    return item == 1 || item == 2 ? item : std::int16_t(0);
}
void update_labels_dlg::on_close(std::int16_t) {}
void update_labels_dlg::on_init(std::intptr_t) {}
void update_labels_dlg::update_labels() {}
void update_labels_dlg::update_current_database(Archi_frame::progress_window) {}
bool update_labels_dlg::update_floor_plan(const host_database_info&)
{
    return false;
}
bool update_labels_dlg::update_layout_and_drawings(const host_database_info&)
{
    return false;
}
bool update_labels_dlg::update_views_of_type(std::int32_t)
{
    return false;
}
update_labels_dlg::layer_state update_labels_dlg::save_and_clear_layer_flags()
{
    return {};
}
void update_labels_dlg::restore_layer_flags(layer_state& layers)
{
    layers.clear();
}
