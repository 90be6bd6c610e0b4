// Item objects of the dialog manager's object interface: each forwards to the dialog manager's calls
// on its panel's item.
#include <algorithm>
#include <string>

#include "DG/tabpage_items.h"
#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Gives callers typed objects for dialog items while the values themselves stay in the dialog
// manager. An Item holds its panel and item number, binds itself to the panel for message
// dispatch, and passes nearly every call on with the panel's current id and that number. Text goes
// out as a narrow string and comes back through a size query followed by a read. The panel must
// outlive its items, since they use it on each call and again when they are destroyed.
std::string ansi(const GS::UniString& text)
{
    return text.ToCStr();
}

// Item-text contract reads (DG/dg_lists.h): ask for the size, then the text.
template <typename Read> GS::UniString read_text(Read read)
{
    // The null buffer asks for the size alone; zero or less means there is no text to fetch.
    const std::int32_t size = read(nullptr, 0);
    if (size <= 0)
        return GS::UniString();
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const std::int32_t copied = read(buffer.data(), size);
    // A negative count becomes 0 before the cast, since -1 as size_t would be an enormous length.
    // The result is then built from a C string, so it ends at the first zero byte.
    buffer.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return GS::UniString(buffer.c_str());
}
} // namespace

namespace DG
{
// Binding makes this object reachable from Panel::NotifyItem. Nothing here checks that the panel
// has an item with this number.
Item::Item(Panel& panel, short item) : panel(&panel), item(item)
{
    panel.Bind(this);
}

Item::~Item()
{
    // Without this the panel would keep a pointer to a destroyed object and use it at the next
    // message.
    panel->Unbind(this);
}

short Item::GetPanelId() const
{
    return panel->GetId();
}

void Item::Attach(ItemObserver& observer)
{
    // A second Attach of the same observer is ignored, so each event reaches it once.
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
        observers.push_back(&observer);
}

void Item::Detach(ItemObserver& observer)
{
    std::erase(observers, &observer);
}

void Item::Show()
{
    DGShowItem(GetPanelId(), item);
}

void Item::Hide()
{
    DGHideItem(GetPanelId(), item);
}

void Item::SetVisibility(bool visible)
{
    visible ? Show() : Hide();
}

bool Item::IsVisible() const
{
    return DGIsItemVisible(GetPanelId(), item) != 0;
}

void Item::Enable()
{
    DGEnableItem(GetPanelId(), item);
}

void Item::Disable()
{
    DGDisableItem(GetPanelId(), item);
}

bool Item::IsEnabled() const
{
    return DGIsItemEnabled(GetPanelId(), item);
}

short Item::GetX() const
{
    // The call reports all four edges together, so each getter reads the whole rectangle and keeps
    // what it needs.
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(GetPanelId(), item, &left, &top, &right, &bottom);
    return left;
}

short Item::GetY() const
{
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(GetPanelId(), item, &left, &top, &right, &bottom);
    return top;
}

short Item::GetWidth() const
{
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(GetPanelId(), item, &left, &top, &right, &bottom);
    // Width is the difference of the edges: left 10 and right 110 give 100.
    return static_cast<short>(right - left);
}

short Item::GetHeight() const
{
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(GetPanelId(), item, &left, &top, &right, &bottom);
    return static_cast<short>(bottom - top);
}

void Item::Move(short dx, short dy)
{
    DGMoveItem(GetPanelId(), item, dx, dy);
}

void Item::Resize(short dw, short dh)
{
    DGGrowItem(GetPanelId(), item, dw, dh);
}

void Item::MoveAndResize(short dx, short dy, short dw, short dh)
{
    DGMoveGrowItem(GetPanelId(), item, dx, dy, dw, dh);
}

void Item::SetWidth(short width)
{
    // Resize takes a change, not a size, so the current width is read first: going from 100 to 80
    // passes -20. The height is left alone with 0.
    Resize(static_cast<short>(width - GetWidth()), 0);
}

void Item::SetHeight(short height)
{
    Resize(0, static_cast<short>(height - GetHeight()));
}

void Item::SetText(const GS::UniString& text)
{
    // The temporary string lives until the end of the full expression, so the pointer is valid
    // during the call but not beyond it.
    DGSetItemText(GetPanelId(), item, ansi(text).c_str());
}

GS::UniString Item::GetText() const
{
    return read_text([&](char* buffer, std::int32_t size)
                     { return DGGetItemText(GetPanelId(), item, buffer, size); });
}

bool PushCheck::IsChecked() const
{
    // Any value other than 0 counts as checked, although SetState writes just 1 or 0.
    return DGGetItemValLong(GetPanelId(), GetId()) != 0;
}

void PushCheck::SetState(bool checked)
{
    DGSetItemValLong(GetPanelId(), GetId(), checked ? 1 : 0);
}

bool RadioButton::IsSelected() const
{
    return DGGetItemValLong(GetPanelId(), GetId()) != 0;
}

void RadioButton::Select()
{
    DGSelectRadio(GetPanelId(), GetId());
}

// ---- pop-ups

short PopUp::AppendItem()
{
    DGPopUpInsertItem(GetPanelId(), GetId(), DG_POPUP_BOTTOM);
    // The new entry is at the bottom and indexes start at 1, so the count is also its index: a
    // pop-up with 3 entries returns 4.
    return GetItemCount();
}

void PopUp::DeleteAllItems()
{
    // Stops when a delete takes nothing away (a host that refuses it).
    for (short count = GetItemCount(); count > 0;)
    {
        DGPopUpDeleteItem(GetPanelId(), GetId(), DG_POPUP_BOTTOM);
        // The count is read again instead of being assumed, so the loop ends either at 0 or at the
        // first delete that changes nothing.
        const short left = GetItemCount();
        if (left >= count)
            break;
        count = left;
    }
}

short PopUp::GetItemCount() const
{
    return DGPopUpGetItemCount(GetPanelId(), GetId());
}

void PopUp::SetItemText(short index, const GS::UniString& text)
{
    DGPopUpSetItemText(GetPanelId(), GetId(), index, ansi(text).c_str());
}

GS::UniString PopUp::GetItemText(short index) const
{
    // Same two steps as read_text, with the short lengths of the pop-up calls.
    const short length = DGPopUpGetItemText(GetPanelId(), GetId(), index, nullptr, 0);
    if (length <= 0)
        return GS::UniString();
    std::string buffer(static_cast<std::size_t>(length), '\0');
    const short copied = DGPopUpGetItemText(GetPanelId(), GetId(), index, buffer.data(), length);
    // The template argument is spelled out because copied is a short and 0 an int, and std::max
    // needs one type for both.
    buffer.resize(static_cast<std::size_t>(std::max<short>(copied, 0)));
    return GS::UniString(buffer.c_str());
}

void PopUp::SetItemIcon(short index, short icon_id)
{
    DGPopUpSetItemIconId(GetPanelId(), GetId(), index, icon_id);
}

short PopUp::GetItemIcon(short index) const
{
    return DGPopUpGetItemIconId(GetPanelId(), GetId(), index);
}

void PopUp::SetItemValue(short index, std::int64_t value)
{
    DGPopUpSetItemUserData(GetPanelId(), GetId(), index, value);
}

std::int64_t PopUp::GetItemValue(short index) const
{
    return DGPopUpGetItemUserData(GetPanelId(), GetId(), index);
}

short PopUp::GetSelectedItem() const
{
    return DGPopUpGetSelected(GetPanelId(), GetId());
}

void PopUp::SelectItem(short index)
{
    DGPopUpSelectItem(GetPanelId(), GetId(), index);
}

// ---- list boxes

short ListBox::AppendItem()
{
    DGListInsertItem(GetPanelId(), GetId(), DG_LIST_BOTTOM);
    return GetItemCount();
}

// A separator is an ordinary row marked by its status value, so it takes up a row number and
// counts in GetItemCount. IsSeparator recognises it by that same value.
short ListBox::AppendSeparator()
{
    const short row = AppendItem();
    DGListSetItemStatus(GetPanelId(), GetId(), row, separator_status);
    return row;
}

bool ListBox::IsSeparator(short row) const
{
    return DGListGetItemStatus(GetPanelId(), GetId(), row) == separator_status;
}

void ListBox::DeleteAllItems()
{
    // One call with DG_LIST_ALL clears the list, where PopUp has to delete entry by entry.
    DGListDeleteItem(GetPanelId(), GetId(), DG_LIST_ALL);
}

short ListBox::GetItemCount() const
{
    return DGListGetItemCount(GetPanelId(), GetId());
}

void ListBox::SetTabItemText(short row, short tab, const GS::UniString& text)
{
    DGListSetTabItemText(GetPanelId(), GetId(), row, tab, ansi(text).c_str());
}

GS::UniString ListBox::GetTabItemText(short row, short tab) const
{
    return read_text([&](char* buffer, std::int32_t size)
                     { return DGListGetTabItemText(GetPanelId(), GetId(), row, tab, buffer, size); });
}

void ListBox::SetTabItemIcon(short row, short tab, short icon_id)
{
    DGListSetTabItemIconId(GetPanelId(), GetId(), row, tab, icon_id);
}

short ListBox::GetTabItemIcon(short row, short tab) const
{
    return DGListGetTabItemIconId(GetPanelId(), GetId(), row, tab);
}

void ListBox::SetItemValue(short row, std::intptr_t value)
{
    DGListSetItemUserData(GetPanelId(), GetId(), row, value);
}

std::intptr_t ListBox::GetItemValue(short row) const
{
    return DGListGetItemUserData(GetPanelId(), GetId(), row);
}

std::vector<short> ListBox::GetSelectedItems() const
{
    std::vector<short> rows;
    // Each search starts one row after the last hit, and a result of 0 or less ends it. With rows
    // 2 and 5 selected the searches start at 1, 3 and 6, and the result is 2, 5.
    for (short row = DGListGetSelected(GetPanelId(), GetId(), 1); row > 0;
         row = DGListGetSelected(GetPanelId(), GetId(), static_cast<short>(row + 1)))
        rows.push_back(row);
    return rows;
}

// ---- tree views

std::int32_t TreeView::AppendItem(std::int32_t parent)
{
    // Returns the new item's id, which the other methods take as tree_item, or DG_TVI_NONE if the
    // parent is not in the tree. DG_TVI_ROOT as parent makes a top-level item.
    return DGTreeViewInsertItem(GetPanelId(), GetId(), parent, DG_TVI_LAST);
}

void TreeView::DeleteAllItems()
{
    // Deleting the root is the manager's way of emptying the whole tree.
    DGTreeViewDeleteItem(GetPanelId(), GetId(), DG_TVI_ROOT);
}

std::int32_t TreeView::GetItemCount() const
{
    const vqhost::dg::item* it = find_item(GetPanelId(), GetId());
    // Reads the state directly, so no call is journalled. The root has an entry of its own and is
    // taken off: 4 entries mean 3 items. A missing control counts as 0.
    return it != nullptr ? static_cast<std::int32_t>(it->tree.size()) - 1 : 0;
}

void TreeView::SetItemText(std::int32_t tree_item, const GS::UniString& text)
{
    DGTreeViewSetItemText(GetPanelId(), GetId(), tree_item, ansi(text).c_str());
}

GS::UniString TreeView::GetItemText(std::int32_t tree_item) const
{
    return read_text([&](char* buffer, std::int32_t size)
                     { return DGTreeViewGetItemText(GetPanelId(), GetId(), tree_item, buffer, size); });
}

void TreeView::SetItemIcon(std::int32_t tree_item, short icon_id)
{
    // Icons are stored by kind; this class writes and reads kind 0 throughout.
    DGTreeViewSetItemIconId(GetPanelId(), GetId(), tree_item, 0, icon_id);
}

short TreeView::GetItemIcon(std::int32_t tree_item) const
{
    return DGTreeViewGetItemIconId(GetPanelId(), GetId(), tree_item, 0);
}

void TreeView::SetItemValue(std::int32_t tree_item, std::intptr_t value)
{
    DGTreeViewSetItemUserData(GetPanelId(), GetId(), tree_item, value);
}

std::intptr_t TreeView::GetItemValue(std::int32_t tree_item) const
{
    return DGTreeViewGetItemUserData(GetPanelId(), GetId(), tree_item);
}

std::int32_t TreeView::GetFirstChild(std::int32_t tree_item) const
{
    // Together with GetNextSibling this walks a level: take the first child, then follow siblings
    // until DG_TVI_NONE.
    return DGTreeViewGetItem(GetPanelId(), GetId(), tree_item, DG_TVG_CHILD);
}

std::int32_t TreeView::GetNextSibling(std::int32_t tree_item) const
{
    return DGTreeViewGetItem(GetPanelId(), GetId(), tree_item, DG_TVG_NEXT);
}

std::vector<std::int32_t> TreeView::GetSelectedItems() const
{
    const std::int32_t count = DGTreeViewGetSelCount(GetPanelId(), GetId());
    // The buffer is sized from the count first, because the manager writes straight into it.
    std::vector<std::int32_t> selected(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0)
        selected.resize(
            static_cast<std::size_t>(DGTreeViewGetSelItems(GetPanelId(), GetId(), selected.data(), count)));
    return selected;
}
} // namespace DG
