/*
 * Forwards the operations of control objects to the host's dialog item calls, using the stored
 * dialog id and item number. Geometry arrives as floating-point rectangles and vectors and is cut
 * to 16-bit values; absolute placement is turned into a relative move and growth. The text
 * controls pass cell accesses through is_valid_cell first in most methods and keep row and column
 * counts of their own, which the host does not see. The pop-up replaces the plain text and icon
 * calls with ones that address a single entry.
 */
#include "framework/ui/archi_control.h"

#include <cstring>

#include "DG/dg.h"

namespace Archi_frame
{
namespace
{
// Cuts toward zero: 10.9 gives 10 and -10.9 gives -10. The cut value must fit into 16 bits, since
// the conversion is undefined beyond that.
std::int16_t truncated(double value)
{
    return static_cast<std::int16_t>(value);
}
} // namespace

void Archi_control::show()
{
    DGShowItem(dialog_id, item);
}

void Archi_control::hide()
{
    DGHideItem(dialog_id, item);
}

void Archi_control::disable()
{
    DGDisableItem(dialog_id, item);
}

void Archi_control::enable()
{
    DGEnableItem(dialog_id, item);
}

void Archi_control::set_rect(Archi_rect rect)
{
    const std::int16_t new_left = truncated(rect.min_coordinate(0));
    const std::int16_t new_top = truncated(rect.min_coordinate(1));
    // The difference is cut, not the two edges: from 10.6 to 20.5 the width is 9, while cut edges
    // would give 10.
    const std::int16_t new_width = truncated(rect.max_coordinate(0) - rect.min_coordinate(0));
    const std::int16_t new_height = truncated(rect.max_coordinate(1) - rect.min_coordinate(1));
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
    // The host calls take changes, so the present rectangle is subtracted. An item at 10, 20 to
    // 110, 40 that is to cover 15, 20 to 115, 50 gets dx 5, dy 0, dw 0 and dh 10, and so both
    // moves and grows.
    const auto dx = static_cast<std::int16_t>(new_left - left);
    const auto dy = static_cast<std::int16_t>(new_top - top);
    const auto dw = static_cast<std::int16_t>(new_width - (right - left));
    const auto dh = static_cast<std::int16_t>(new_height - (bottom - top));
    const bool moves = dx != 0 || dy != 0;
    const bool grows = dw != 0 || dh != 0;
    if (!moves && !grows)
        return;
    DGBeginMoveGrowItems(dialog_id);
    if (moves && grows)
        DGMoveGrowItem(dialog_id, item, dx, dy, dw, dh);
    else if (moves)
        DGMoveItem(dialog_id, item, dx, dy);
    else
        DGGrowItem(dialog_id, item, dw, dh);
    DGEndMoveGrowItems(dialog_id);
}

Archi_rect Archi_control::get_rect() const
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
    return Archi_rect(Archi_point(left, top, 0), Archi_point(right, bottom, 0));
}

// Each component is cut on its own, so a step below one unit, such as 0.9, moves nothing; many
// small steps do not add up.
void Archi_control::move(Archi_point vector)
{
    DGBeginMoveGrowItems(dialog_id);
    DGMoveItem(dialog_id, item, truncated(vector.x), truncated(vector.y));
    DGEndMoveGrowItems(dialog_id);
}

void Archi_control::grow(Archi_point vector)
{
    DGBeginMoveGrowItems(dialog_id);
    DGGrowItem(dialog_id, item, truncated(vector.x), truncated(vector.y));
    DGEndMoveGrowItems(dialog_id);
}

bool Archi_control::is_enabled() const
{
    return DGIsItemEnabled(dialog_id, item);
}

// Accepts every cell. The check is virtual, so a derived control that narrows it also narrows the
// inherited text and icon methods that ask it.
bool Archi_text_control::is_valid_cell(std::int16_t, std::int16_t) const
{
    return true;
}

void Archi_text_control::set_size(std::int16_t new_rows, std::int16_t new_columns)
{
    if (new_rows >= 0)
        rows = new_rows;
    if (new_columns >= 0)
        columns = new_columns;
}

// Only the count changes here and in delete_item; no call goes to the host.
void Archi_text_control::insert_item(std::int16_t)
{
    ++rows;
}

void Archi_text_control::delete_item(std::int16_t position)
{
    if (position == 0)
        rows = 0;
    else
        --rows;
}

void Archi_text_control::set_icon(std::int16_t icon_id, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGSetItemImageId(dialog_id, item, icon_id);
}

void Archi_text_control::set_text(std::string text, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGSetItemText(dialog_id, item, text.c_str());
}

void Archi_text_control::get_icon(std::int16_t& icon_id, std::int16_t row, std::int16_t column) const
{
    icon_id = is_valid_cell(row, column) ? DGGetItemImageId(dialog_id, item) : std::int16_t(0);
}

void Archi_text_control::get_text(std::string& text, std::int16_t row, std::int16_t column) const
{
    // The caller's text stays as it was for a refused cell, whereas the pop-up's version clears it
    // first.
    if (!is_valid_cell(row, column))
        return;
    char buffer[256] = {};
    DGGetItemText(dialog_id, item, buffer, sizeof(buffer));
    buffer[sizeof(buffer) - 1] = '\0';
    text = buffer;
}

std::int16_t Archi_static_text::create()
{
    return DGAppendDialogItem(dialog_id, 13, 0, 0, 0, 0, 0, 0);
}

std::int16_t Archi_popup::create()
{
    return DGAppendDialogItem(dialog_id, DG_ITEM_POPUP, 0, 0, 0, 0, 0, 0);
}

void Archi_popup::set_text(std::string text, std::int16_t index, std::int16_t column)
{
    // The column takes part in the check only; the host call addresses the entry by its index.
    if (is_valid_cell(index, column))
        DGPopUpSetItemText(dialog_id, item, index, text.c_str());
}

void Archi_popup::get_text(std::string& text, std::int16_t index, std::int16_t column) const
{
    text.clear();
    if (!is_valid_cell(index, column))
        return;
    char buffer[255] = {};
    const short count = DGPopUpGetItemText(dialog_id, item, index, buffer, 254);
    if (count <= 0)
        return;
    // The count may exceed what was asked for, so the terminator goes to index 254 at most, the
    // last of the 255 bytes.
    buffer[count < 254 ? count : 254] = '\0';
    text = buffer;
}

void Archi_popup::set_icon(std::int16_t icon_id, std::int16_t index, std::int16_t column)
{
    if (is_valid_cell(index, column))
        DGPopUpSetItemIconId(dialog_id, item, index, icon_id);
}

void Archi_popup::get_icon(std::int16_t& icon_id, std::int16_t index, std::int16_t) const
{
    icon_id = DGPopUpGetItemIconId(dialog_id, item, index);
}

// The item's value is the selected entry, so there is a single answer and the start index plays no
// part.
std::int16_t Archi_popup::get_selected(std::int16_t) const
{
    return static_cast<std::int16_t>(DGGetItemValLong(dialog_id, item));
}

bool Archi_popup::is_selected(std::int16_t index) const
{
    return is_valid_cell(index, 1) && index == get_selected(1);
}

void Archi_popup::select(std::int16_t index)
{
    if (is_valid_cell(index, 1))
        DGSetItemValLong(dialog_id, item, index);
}
} // namespace Archi_frame
