// Items of the headless dialog manager. Changes made through these calls send no messages.
#include <algorithm>
#include <cstring>

#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Applies the limits only while they form a range, because std::clamp is undefined when the lower
// bound exceeds the upper. This lets callers set the two limits one at a time: with a maximum of
// 5, a new minimum of 10 leaves the value alone until the maximum is raised to at least 10.
std::int32_t clamp_long(const item& it, std::int32_t value)
{
    return it.min_value <= it.max_value ? std::clamp(value, it.min_value, it.max_value) : value;
}

// The same rule for the separate set of real limits.
double clamp_real(const item& it, double value)
{
    return it.min_real <= it.max_real ? std::clamp(value, it.min_real, it.max_real) : value;
}

// The entry `index` (1-based, DG_POPUP_BOTTOM the last) of a pop-up; null when there is none.
popup_entry* find_entry(short dialog_id, short item_number, short index)
{
    // A missing item and an item without entries give the same null, so the callers need only one
    // check. The emptiness check also protects the call to back().
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr || it->entries.empty())
        return nullptr;
    if (index == DG_POPUP_BOTTOM)
        return &it->entries.back();
    if (index < 1 || static_cast<std::size_t>(index) > it->entries.size())
        return nullptr;
    // Index 1 is element 0. The pointer is good only until an entry is inserted or deleted, so
    // callers use it at once and do not keep it.
    return &it->entries[static_cast<std::size_t>(index - 1)];
}
} // namespace

// Returns the new item's number, or 0 when the dialog does not exist. The data argument is only
// journaled and has no effect on the item.
short DGAppendDialogItem(short dialog_id, short type, short subtype, short data, short left, short top,
                         short width, short height)
{
    journal("DGAppendDialogItem", dialog_id, type, subtype, data, left, top, width, height);
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return 0;
    item made;
    // Numbers start at 1 and follow the order of the list: a dialog that holds 4 items gives the
    // next one number 5.
    made.number = static_cast<short>(d->items.size() + 1);
    made.type = type;
    made.subtype = subtype;
    made.left = left;
    made.top = top;
    made.width = width;
    made.height = height;
    made.visible = false; // appended items show when asked to
    d->items.push_back(made);
    return made.number;
}

// Only journaled: moves and grows between the begin and end calls take effect at once, not as a
// batch.
void DGBeginMoveGrowItems(short dialog_id)
{
    journal("DGBeginMoveGrowItems", dialog_id);
}

void DGEndMoveGrowItems(short dialog_id)
{
    journal("DGEndMoveGrowItems", dialog_id);
}

// The offsets are relative and may be negative. An unknown item changes nothing, but the call is
// still journaled, as in the other setters here.
void DGMoveItem(short dialog_id, short item_number, short dx, short dy)
{
    journal("DGMoveItem", dialog_id, item_number, dx, dy);
    if (item* it = find_item(dialog_id, item_number))
    {
        // The sum is computed as int, so it is cast back to the short that the item stores.
        it->left = static_cast<short>(it->left + dx);
        it->top = static_cast<short>(it->top + dy);
    }
}

// Changes the size by the given amounts and keeps the top left corner where it is. The result is
// not checked against a smallest size.
void DGGrowItem(short dialog_id, short item_number, short dw, short dh)
{
    journal("DGGrowItem", dialog_id, item_number, dw, dh);
    if (item* it = find_item(dialog_id, item_number))
    {
        it->width = static_cast<short>(it->width + dw);
        it->height = static_cast<short>(it->height + dh);
    }
}

void DGMoveGrowItem(short dialog_id, short item_number, short dx, short dy, short dw, short dh)
{
    journal("DGMoveGrowItem", dialog_id, item_number, dx, dy, dw, dh);
    if (item* it = find_item(dialog_id, item_number))
    {
        it->left = static_cast<short>(it->left + dx);
        it->top = static_cast<short>(it->top + dy);
        it->width = static_cast<short>(it->width + dw);
        it->height = static_cast<short>(it->height + dh);
    }
}

// Turns the stored position and size into edges: left 10 and width 80 give right 90. Callers may
// pass null for the edges they do not need, and the return value tells whether the item exists.
bool DGGetItemRect(short dialog_id, short item_number, short* left, short* top, short* right, short* bottom)
{
    journal("DGGetItemRect", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    DGRect rect;
    if (it != nullptr)
        rect = DGRect{it->left, it->top, static_cast<short>(it->left + it->width),
                      static_cast<short>(it->top + it->height)};
    if (left != nullptr)
        *left = rect.left;
    if (top != nullptr)
        *top = rect.top;
    if (right != nullptr)
        *right = rect.right;
    if (bottom != nullptr)
        *bottom = rect.bottom;
    return it != nullptr;
}

void DGShowItem(short dialog_id, short item_number)
{
    journal("DGShowItem", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->visible = true;
}

void DGHideItem(short dialog_id, short item_number)
{
    journal("DGHideItem", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->visible = false;
}

// Reports the item's own flag as 1 or 0. An unknown item reads as hidden.
short DGIsItemVisible(short dialog_id, short item_number)
{
    journal("DGIsItemVisible", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr && it->visible ? 1 : 0;
}

void DGEnableItem(short dialog_id, short item_number)
{
    journal("DGEnableItem", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->enabled = true;
}

void DGDisableItem(short dialog_id, short item_number)
{
    journal("DGDisableItem", dialog_id, item_number);
    if (item* it = find_item(dialog_id, item_number))
        it->enabled = false;
}

// An unknown item reads as disabled, so false does not prove that the item exists.
bool DGIsItemEnabled(short dialog_id, short item_number)
{
    journal("DGIsItemEnabled", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr && it->enabled;
}

void DGRedrawItem(short dialog_id, short item_number)
{
    journal("DGRedrawItem", dialog_id, item_number);
}

// The focus moves only to an item that exists; a wrong number leaves it where it was. Visibility
// and the enabled state are not checked.
void DGSetFocus(short dialog_id, short item_number)
{
    journal("DGSetFocus", dialog_id, item_number);
    dialog* d = find_dialog(dialog_id);
    if (d != nullptr && find_item(dialog_id, item_number) != nullptr)
        d->focus = item_number;
}

// Only the idle message of the dialog itself, asked for with item number 0, changes any state.
// Other combinations are just journaled.
void DGEnableMessage(short dialog_id, short item_number, short message, short flag)
{
    journal("DGEnableMessage", dialog_id, item_number, message, flag);
    // The flag is the host's option word; every call asks for the message.
    if (dialog* d = find_dialog(dialog_id); d != nullptr && item_number == 0 && message == DG_MSG_NULL)
        d->idle_enabled = true;
}

// Returns the number of the checked radio item, or 0 when the group has none or the dialog is
// unknown. For radio items the subtype holds the group.
short DGGetCheckedRadio(short dialog_id, short group)
{
    journal("DGGetCheckedRadio", dialog_id, group);
    const dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return 0;
    for (const item& it : d->items)
        if (it.type == DG_ITEM_RADIO && it.subtype == group && it.value != 0)
            return it.number;
    return 0;
}

// Keeps at most one radio item of a group checked. A number that names no radio item is ignored,
// so the group keeps its present choice.
void DGSelectRadio(short dialog_id, short item_number)
{
    journal("DGSelectRadio", dialog_id, item_number);
    dialog* d = find_dialog(dialog_id);
    item* chosen = find_item(dialog_id, item_number);
    if (d == nullptr || chosen == nullptr || chosen->type != DG_ITEM_RADIO)
        return;
    // The loop clears the chosen item along with the others, so its value must be set afterwards.
    for (item& other : d->items)
        if (other.type == DG_ITEM_RADIO && other.subtype == chosen->subtype)
            other.value = 0;
    chosen->value = 1;
}

std::int32_t DGGetItemValLong(short dialog_id, short item_number)
{
    journal("DGGetItemValLong", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->value : 0;
}

// The stored value may differ from the one given, since it is held to the limits. On a radio item
// this does not clear the rest of its group; DGSelectRadio does that.
void DGSetItemValLong(short dialog_id, short item_number, std::int32_t value)
{
    journal("DGSetItemValLong", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
        it->value = clamp_long(*it, value);
}

// Raising the minimum can move the value: with a value of 3 and a maximum of 10, a new minimum of
// 5 makes the value 5.
void DGSetItemMinLong(short dialog_id, short item_number, std::int32_t value)
{
    journal("DGSetItemMinLong", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
    {
        // The limit is stored first because clamp_long reads it from the item.
        it->min_value = value;
        it->value = clamp_long(*it, it->value);
    }
}

// The counterpart for the upper limit: a value of 8 drops to 6 when the maximum becomes 6,
// provided the minimum is not above 6.
void DGSetItemMaxLong(short dialog_id, short item_number, std::int32_t value)
{
    journal("DGSetItemMaxLong", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
    {
        it->max_value = value;
        it->value = clamp_long(*it, it->value);
    }
}

// Reads the real value, which is stored apart from the integer one. Setting either leaves the
// other unchanged.
double DGGetItemValDouble(short dialog_id, short item_number)
{
    journal("DGGetItemValDouble", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->real : 0.0;
}

void DGSetItemValDouble(short dialog_id, short item_number, double value)
{
    journal("DGSetItemValDouble", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
        it->real = clamp_real(*it, value);
}

// As with the integer limits, the current value is adjusted at once if the new range leaves it
// outside.
void DGSetItemMinDouble(short dialog_id, short item_number, double value)
{
    journal("DGSetItemMinDouble", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
    {
        it->min_real = value;
        it->real = clamp_real(*it, it->real);
    }
}

void DGSetItemMaxDouble(short dialog_id, short item_number, double value)
{
    journal("DGSetItemMaxDouble", dialog_id, item_number, value);
    if (item* it = find_item(dialog_id, item_number))
    {
        it->max_real = value;
        it->real = clamp_real(*it, it->real);
    }
}

// Has two uses. Without a usable buffer it returns the room needed, terminator included; with one
// it copies and returns the characters written, terminator excluded. For "Wall" the first gives 5,
// while a buffer of 3 receives "Wa" and gives 2.
std::int32_t DGGetItemText(short dialog_id, short item_number, char* buffer, std::int32_t size)
{
    journal("DGGetItemText", dialog_id, item_number, size);
    const item* it = find_item(dialog_id, item_number);
    if (buffer == nullptr || size <= 0)
        return it != nullptr ? static_cast<std::int32_t>(it->text.size() + 1) : 0;
    // Emptied before the item check, so the caller gets a terminated string even when the item is
    // unknown.
    buffer[0] = '\0';
    if (it == nullptr)
        return 0;
    // One place is held back for the terminator, so a size of 1 yields an empty string.
    // std::string::copy does not write a terminator itself.
    const std::size_t count = std::min(it->text.size(), static_cast<std::size_t>(size - 1));
    it->text.copy(buffer, count);
    buffer[count] = '\0';
    return static_cast<std::int32_t>(count);
}

// A null text empties the item, since a std::string must not be assigned from a null pointer.
void DGSetItemText(short dialog_id, short item_number, const char* text)
{
    journal("DGSetItemText", dialog_id, item_number, text);
    if (item* it = find_item(dialog_id, item_number))
        it->text = text != nullptr ? text : "";
}

void DGSetItemFont(short dialog_id, short item_number, short font)
{
    journal("DGSetItemFont", dialog_id, item_number, font);
    if (item* it = find_item(dialog_id, item_number))
        it->font = font;
}

void DGSetItemImageId(short dialog_id, short item_number, short image_id)
{
    journal("DGSetItemImageId", dialog_id, item_number, image_id);
    if (item* it = find_item(dialog_id, item_number))
        it->image_id = image_id;
}

short DGGetItemImageId(short dialog_id, short item_number)
{
    journal("DGGetItemImageId", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? it->image_id : 0;
}

std::intptr_t DGGetItemImage(short dialog_id, short item_number)
{
    journal("DGGetItemImage", dialog_id, item_number);
    // Images are known by their resource id only: the id serves as the handle.
    const item* it = find_item(dialog_id, item_number);
    // An unknown item gives 0, the same answer as an item whose image id is 0.
    return it != nullptr ? it->image_id : 0;
}

// Adds an empty entry, whose text and icon are set by later calls. With 3 entries, index 2 makes
// the new entry the second and moves the old second to third, while index 4 or more appends. Index
// 0 inserts nothing.
void DGPopUpInsertItem(short dialog_id, short item_number, short index)
{
    journal("DGPopUpInsertItem", dialog_id, item_number, index);
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr)
        return;
    // Negative indexes are raised to 0 before the conversion, because as an unsigned size they
    // would look huge and append by mistake.
    if (index == DG_POPUP_BOTTOM || static_cast<std::size_t>(std::max<short>(index, 0)) > it->entries.size())
        it->entries.emplace_back();
    else if (index >= 1)
        it->entries.insert(it->entries.begin() + (index - 1), popup_entry());
}

// Deletes one entry, the last for DG_POPUP_BOTTOM. An index outside the list returns early and
// leaves the selection alone.
void DGPopUpDeleteItem(short dialog_id, short item_number, short index)
{
    journal("DGPopUpDeleteItem", dialog_id, item_number, index);
    item* it = find_item(dialog_id, item_number);
    // The refusal is checked last, so it is consulted only when the pop-up exists and has entries.
    if (it == nullptr || it->entries.empty() || refused("DGPopUpDeleteItem"))
        return;
    if (index == DG_POPUP_BOTTOM)
        it->entries.pop_back();
    else if (index >= 1 && static_cast<std::size_t>(index) <= it->entries.size())
        it->entries.erase(it->entries.begin() + (index - 1));
    else
        return;
    // The selection stays on an existing entry.
    it->value = std::min(it->value, static_cast<std::int32_t>(it->entries.size()));
}

short DGPopUpGetItemCount(short dialog_id, short item_number)
{
    journal("DGPopUpGetItemCount", dialog_id, item_number);
    const item* it = find_item(dialog_id, item_number);
    return it != nullptr ? static_cast<short>(it->entries.size()) : 0;
}

// The entry must already exist: writing past the end does not add one.
void DGPopUpSetItemText(short dialog_id, short item_number, short index, const char* text)
{
    journal("DGPopUpSetItemText", dialog_id, item_number, index, text);
    if (popup_entry* entry = find_entry(dialog_id, item_number, index))
        entry->text = text != nullptr ? text : "";
}

short DGPopUpGetItemText(short dialog_id, short item_number, short index, char* buffer, short size)
{
    journal("DGPopUpGetItemText", dialog_id, item_number, index, size);
    const popup_entry* entry = find_entry(dialog_id, item_number, index);
    // Without a usable buffer the call asks for the length, counting the terminator: an entry
    // "Wall" gives 5 and a missing entry 0. This must come before the branch below, which writes
    // to the buffer.
    if (buffer == nullptr || size <= 0)
        return entry != nullptr ? static_cast<short>(entry->text.size() + 1) : short(0);
    if (entry == nullptr)
    {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t count = std::min(entry->text.size(), static_cast<std::size_t>(size));
    entry->text.copy(buffer, count);
    if (count < static_cast<std::size_t>(size))
        buffer[count] = '\0';
    return static_cast<short>(count);
}

void DGPopUpSetItemIconId(short dialog_id, short item_number, short index, short icon_id)
{
    journal("DGPopUpSetItemIconId", dialog_id, item_number, index, icon_id);
    if (popup_entry* entry = find_entry(dialog_id, item_number, index))
        entry->icon = icon_id;
}

// Gives 0 for a missing entry as well as for an entry whose icon id is 0, so the two cannot be
// told apart here.
short DGPopUpGetItemIconId(short dialog_id, short item_number, short index)
{
    journal("DGPopUpGetItemIconId", dialog_id, item_number, index);
    const popup_entry* entry = find_entry(dialog_id, item_number, index);
    return entry != nullptr ? entry->icon : short(0);
}
