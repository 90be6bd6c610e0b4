// The dialog's item services: thin calls of the host's dialog manager on this dialog's own items,
// and the composites that place and size an item from its rectangle.
#include <vector>

#include "framework/ui/archi_dialog.h"

namespace Archi_frame
{
// Places, sizes, shows and reads the items of one dialog by passing dialog_id and an item number
// to the host's dialog manager, so the calls need a dialog that is open. The host moves and grows
// items by differences, while some callers want absolute places and sizes. The composites
// therefore read the current rectangle first and send only the difference. Nothing about an item
// is cached here, so a getter asks the host afresh and sees changes made elsewhere.
std::int16_t Archi_dialog::append_item(std::int16_t type, std::int16_t subtype, std::int16_t data,
                                       std::int16_t left, std::int16_t top, std::int16_t width,
                                       std::int16_t height)
{
    return DGAppendDialogItem(dialog_id, type, subtype, data, left, top, width, height);
}

// Opens a bracket around a series of moves and grows; end_move_grow, or begin_end_move_grow(true),
// has to close it once the items are placed.
void Archi_dialog::begin_move_grow()
{
    DGBeginMoveGrowItems(dialog_id);
}

void Archi_dialog::end_move_grow()
{
    DGEndMoveGrowItems(dialog_id);
}

// One entry for both halves of the bracket: call it with false before the moves and with true
// after them.
void Archi_dialog::begin_end_move_grow(bool end)
{
    if (end)
        DGEndMoveGrowItems(dialog_id);
    else
        DGBeginMoveGrowItems(dialog_id);
}

void Archi_dialog::move_item(std::int16_t item, std::int16_t dx, std::int16_t dy)
{
    DGMoveItem(dialog_id, item, dx, dy);
}

void Archi_dialog::grow_item(std::int16_t item, std::int16_t dw, std::int16_t dh)
{
    DGGrowItem(dialog_id, item, dw, dh);
}

void Archi_dialog::move_grow_item(std::int16_t item, std::int16_t dx, std::int16_t dy, std::int16_t dw,
                                  std::int16_t dh)
{
    DGMoveGrowItem(dialog_id, item, dx, dy, dw, dh);
}

Archi_rect Archi_dialog::get_item_rect(std::int16_t item) const
{
    // The zeros remain if the host writes nothing, which gives an empty rectangle at the origin
    // instead of stray values.
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
    return Archi_rect(Archi_point(left, top, 0), Archi_point(right, bottom, 0));
}

// Unlike get_item_rect, this presets nothing: an edge the host does not write keeps the caller's
// value.
void Archi_dialog::get_item_edges(std::int16_t item, std::int16_t& left, std::int16_t& top,
                                  std::int16_t& right, std::int16_t& bottom) const
{
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
}

void Archi_dialog::move_item_to(std::int16_t item, std::int16_t x, std::int16_t y)
{
    const Archi_rect rect = get_item_rect(item);
    // The host takes an offset, not a target: with the left edge at 20 and x at 50, dx is 30.
    const double dx = x - rect.get_start().x;
    const double dy = y - rect.get_start().y;
    DGMoveItem(dialog_id, item, static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
}

void Archi_dialog::set_item_rect(std::int16_t item, std::int16_t x, std::int16_t y, std::int16_t width,
                                 std::int16_t height)
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
    // Move and growth go out in one call, both measured from the rectangle just read. An item with
    // edges 10, 20, 110, 45 asked to be at 15, 20 with size 80 by 25 gets dx 5, dy 0, a width
    // change of 80 - 100 = -20 and a height change of 0. The casts are needed because the
    // subtractions are done in int.
    DGMoveGrowItem(dialog_id, item, static_cast<std::int16_t>(x - left), static_cast<std::int16_t>(y - top),
                   static_cast<std::int16_t>(width - (right - left)),
                   static_cast<std::int16_t>(height - (bottom - top)));
}

void Archi_dialog::get_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const
{
    const Archi_rect rect = get_item_rect(item);
    // A size is end minus start, so edges at 10 and 110 give a width of 100.
    width = static_cast<std::int16_t>(rect.get_end().x - rect.get_start().x);
    height = static_cast<std::int16_t>(rect.get_end().y - rect.get_start().y);
}

void Archi_dialog::set_item_size(std::int16_t item, std::int16_t width, std::int16_t height)
{
    const Archi_rect rect = get_item_rect(item);
    const double current_width = rect.get_end().x - rect.get_start().x;
    const double current_height = rect.get_end().y - rect.get_start().y;
    // The host wants the change, which may be negative: 80 asked of an item 100 wide sends -20.
    DGGrowItem(dialog_id, item, static_cast<std::int16_t>(width - current_width),
               static_cast<std::int16_t>(height - current_height));
}

void Archi_dialog::show_item(std::int16_t item)
{
    DGShowItem(dialog_id, item);
}

void Archi_dialog::hide_item(std::int16_t item)
{
    DGHideItem(dialog_id, item);
}

// Just the answer 1 counts as visible; any other value reads as not visible.
bool Archi_dialog::is_item_visible(std::int16_t item) const
{
    return DGIsItemVisible(dialog_id, item) == 1;
}

void Archi_dialog::enable_item(std::int16_t item)
{
    DGEnableItem(dialog_id, item);
}

void Archi_dialog::disable_item(std::int16_t item)
{
    DGDisableItem(dialog_id, item);
}

bool Archi_dialog::is_item_enabled(std::int16_t item) const
{
    return DGIsItemEnabled(dialog_id, item);
}

void Archi_dialog::redraw_item(std::int16_t item)
{
    DGRedrawItem(dialog_id, item);
}

void Archi_dialog::set_focus(std::int16_t item)
{
    DGSetFocus(dialog_id, item);
}

void Archi_dialog::enable_message(std::int16_t item, std::int16_t message)
{
    DGEnableMessage(dialog_id, item, message, 0);
}

std::int16_t Archi_dialog::get_checked_radio(std::int16_t group) const
{
    return DGGetCheckedRadio(dialog_id, group);
}

void Archi_dialog::select_radio(std::int16_t item)
{
    DGSelectRadio(dialog_id, item);
}

std::int32_t Archi_dialog::get_item_value(std::int16_t item) const
{
    return DGGetItemValLong(dialog_id, item);
}

void Archi_dialog::set_item_value(std::int16_t item, std::int32_t value)
{
    DGSetItemValLong(dialog_id, item, value);
}

void Archi_dialog::set_item_min(std::int16_t item, std::int32_t value)
{
    DGSetItemMinLong(dialog_id, item, value);
}

void Archi_dialog::set_item_max(std::int16_t item, std::int32_t value)
{
    DGSetItemMaxLong(dialog_id, item, value);
}

void Archi_dialog::set_item_range(std::int16_t item, std::int32_t minimum, std::int32_t maximum)
{
    DGSetItemMinLong(dialog_id, item, minimum);
    DGSetItemMaxLong(dialog_id, item, maximum);
}

double Archi_dialog::get_item_double(std::int16_t item) const
{
    return DGGetItemValDouble(dialog_id, item);
}

void Archi_dialog::set_item_double(std::int16_t item, double value)
{
    DGSetItemValDouble(dialog_id, item, value);
}

void Archi_dialog::set_item_min_double(std::int16_t item, double value)
{
    DGSetItemMinDouble(dialog_id, item, value);
}

void Archi_dialog::set_item_max_double(std::int16_t item, double value)
{
    DGSetItemMaxDouble(dialog_id, item, value);
}

std::string Archi_dialog::get_item_text(std::int16_t item) const
{
    // With no buffer and size 0 the call only asks how much room the text needs.
    const std::int32_t size = DGGetItemText(dialog_id, item, nullptr, 0);
    // A failed size query leaves nothing to read; a buffer of no bytes would read as a second query.
    if (size <= 0)
        return std::string();
    // One byte more than the host is told about, all zero, so the text is terminated even if the
    // host fills every byte offered: a size of 5 gets a buffer of 6.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (DGGetItemText(dialog_id, item, buffer.data(), size) == 0)
        return std::string();
    // Built from the pointer, so the string ends at the first zero byte and carries no padding
    // from the buffer.
    return std::string(buffer.data());
}

void Archi_dialog::set_item_text(std::int16_t item, const std::string& text)
{
    // The host receives a C string, so text after an embedded zero byte is not passed on.
    DGSetItemText(dialog_id, item, text.c_str());
}

void Archi_dialog::set_item_font(std::int16_t item, std::int16_t font)
{
    DGSetItemFont(dialog_id, item, font);
}

void Archi_dialog::set_item_icon(std::int16_t item, std::int16_t icon_id)
{
    DGSetItemImageId(dialog_id, item, icon_id);
}

std::intptr_t Archi_dialog::get_item_image(std::int16_t item) const
{
    return DGGetItemImage(dialog_id, item);
}
} // namespace Archi_frame
