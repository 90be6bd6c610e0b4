/*
 * Shows an internal error in a dialog that grows and shrinks to reveal the failure's message.
 * on_init() builds the items and keeps their numbers, which on_item_click() compares with the
 * clicked item, so clicks make sense only after it has run. toggle_details() changes the height,
 * the button's caption and the shown flag together.
 */
#include "framework/app/archi_exception_dlg.h"

#include <utility>

#include "framework/app/addon_application.h"

namespace Archi_frame
{
namespace
{
constexpr std::int16_t dialog_width = 500;
constexpr std::int16_t collapsed_height = 70;
constexpr std::int16_t expanded_height = 210;
} // namespace

Archi_exception_dlg::Archi_exception_dlg(std::string message)
    : Archi_dialog(0, false), message(std::move(message))
{
}

void Archi_exception_dlg::on_init(std::intptr_t)
{
    set_size(dialog_width, collapsed_height, 0);
    set_title(the_application().get_addon_name() + " - Internal Error");

    icon_item = append_item(16, 0, 0, 17, 10, 32, 32);
    close_button = append_item(1, 1, 0, 420, 10, 70, 20);
    details_button = append_item(1, 1, 0, 420, 40, 70, 20);
    explanation_item = append_item(13, 0, 0, 64, 10, 342, 50);
    // Starts at 71, just below the collapsed height of 70, and ends at 71 + 139 = 210, the
    // expanded height. Changing one of these means changing the others.
    details_item = append_item(12, 10, 0, 0, 71, 500, 139);

    set_item_icon(static_cast<std::int16_t>(icon_item), 0);
    set_item_text(static_cast<std::int16_t>(close_button), "Close");
    set_item_text(static_cast<std::int16_t>(details_item), message);
    set_item_text(static_cast<std::int16_t>(explanation_item), explanation_text);

    for (std::int32_t item : {icon_item, close_button, details_button, explanation_item, details_item})
        show_item(static_cast<std::int16_t>(item));

    std::int16_t width = 0;
    std::int16_t height = 0;
    get_size(width, height, 0);
    // Read from the height the dialog really has: 70 gives false, 210 gives true.
    details_shown = height > collapsed_height;
    set_item_text(static_cast<std::int16_t>(details_button), details_shown ? "Details <<" : "Details >>");
}

std::int16_t Archi_exception_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    if (item == close_button)
        return item;
    if (item == details_button)
    {
        toggle_details();
        return Archi_dialog::on_item_click(item, data);
    }
    return Archi_dialog::on_item_click(item, data);
}

void Archi_exception_dlg::toggle_details()
{
    // Caption and height are both chosen from the old state, so the flag is flipped last.
    set_item_text(static_cast<std::int16_t>(details_button), details_shown ? "Details >>" : "Details <<");
    set_size(dialog_width, details_shown ? collapsed_height : expanded_height, 0);
    details_shown = !details_shown;
}
} // namespace Archi_frame
