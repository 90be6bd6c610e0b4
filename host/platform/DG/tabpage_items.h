#pragma once
// Item objects of the dialog manager's object interface and their observers: each object stands
// for one item of a panel (by item number) and forwards to the dialog manager's calls on it, so
// what an object does is what DG/dg.h and DG/dg_lists.h do. Texts are in the ANSI code page.
#include <cstdint>
#include <vector>

#include "DG/tabpage.h"
#include "GS/unistring.h"
#include "host/export.h"

namespace DG
{
class VQHOST_API ItemEvent
{
  public:
    explicit ItemEvent(Item* source) : source(source) {}
    Item* GetSource() const { return source; }

  private:
    Item* source;
};
using ButtonClickEvent = ItemEvent;
using CheckItemChangeEvent = ItemEvent;
using TreeViewSelectionEvent = ItemEvent;
using ListBoxSelectionEvent = ItemEvent;
using ListBoxClickEvent = ItemEvent;
using PopUpChangeEvent = ItemEvent;
using RadioItemChangeEvent = ItemEvent;
using DragEvent = ItemEvent;

// Every item observer is one of these (a virtual base, so an observer of many kinds is attached
// once as any of them).
class VQHOST_API ItemObserver
{
  public:
    virtual ~ItemObserver();
};

class VQHOST_API ButtonItemObserver : public virtual ItemObserver
{
  public:
    virtual void ButtonClicked(const ButtonClickEvent& event);
};
class VQHOST_API CheckItemObserver : public virtual ItemObserver
{
  public:
    virtual void CheckItemChanged(const CheckItemChangeEvent& event);
};
class VQHOST_API TreeViewObserver : public virtual ItemObserver
{
  public:
    virtual void TreeViewSelectionChanged(const TreeViewSelectionEvent& event);
};
class VQHOST_API TreeViewDragSourceObserver : public virtual ItemObserver
{
  public:
    virtual void TreeViewDragStarting(const DragEvent& event);
};
class VQHOST_API TreeViewDropTargetObserver : public virtual ItemObserver
{
  public:
    virtual void TreeViewDropped(const DragEvent& event);
};
class VQHOST_API ListBoxObserver : public virtual ItemObserver
{
  public:
    virtual void ListBoxSelectionChanged(const ListBoxSelectionEvent& event);
    virtual void ListBoxClicked(const ListBoxClickEvent& event);
    virtual void ListBoxDoubleClicked(const ListBoxClickEvent& event);
};
class VQHOST_API ListBoxDragSourceObserver : public virtual ItemObserver
{
  public:
    virtual void ListBoxDragStarting(const DragEvent& event);
};
class VQHOST_API ListBoxDropTargetObserver : public virtual ItemObserver
{
  public:
    virtual void ListBoxDropped(const DragEvent& event);
};
class VQHOST_API PopUpObserver : public virtual ItemObserver
{
  public:
    virtual void PopUpChanged(const PopUpChangeEvent& event);
};
class VQHOST_API RadioItemObserver : public virtual ItemObserver
{
  public:
    virtual void RadioItemChanged(const RadioItemChangeEvent& event);
};
class VQHOST_API RadioDragSourceObserver : public virtual ItemObserver
{
  public:
    virtual void RadioDragStarting(const DragEvent& event);
};
class VQHOST_API RadioDropTargetObserver : public virtual ItemObserver
{
  public:
    virtual void RadioDropped(const DragEvent& event);
};
// An observer of several items of a panel at once (Panel::AttachToAllItems).
class VQHOST_API CompoundItemObserver : public virtual ItemObserver
{
};

class VQHOST_API Item
{
  public:
    Item(Panel& panel, short item);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Panel* GetPanel() const { return panel; }
    short GetId() const { return item; }
    short GetPanelId() const;

    void Attach(ItemObserver& observer);
    void Detach(ItemObserver& observer);
    const std::vector<ItemObserver*>& GetObservers() const { return observers; }

    void Show();
    void Hide();
    void SetVisibility(bool visible);
    bool IsVisible() const;
    void Enable();
    void Disable();
    bool IsEnabled() const;

    short GetX() const;
    short GetY() const;
    short GetWidth() const;
    short GetHeight() const;
    void Move(short dx, short dy);
    void Resize(short dw, short dh);
    void MoveAndResize(short dx, short dy, short dw, short dh);
    void SetWidth(short width);
    void SetHeight(short height);

    void SetText(const GS::UniString& text);
    GS::UniString GetText() const;

  private:
    Panel* panel;
    short item;
    std::vector<ItemObserver*> observers;
};

class VQHOST_API Button : public Item
{
  public:
    using Item::Item;
};
class VQHOST_API GroupBox : public Item
{
  public:
    using Item::Item;
};
class VQHOST_API LeftText : public Item
{
  public:
    using Item::Item;
};
class VQHOST_API RightText : public Item
{
  public:
    using Item::Item;
};
class VQHOST_API PushCheck : public Item
{
  public:
    using Item::Item;
    bool IsChecked() const;
    void SetState(bool checked);
};
class VQHOST_API RadioButton : public Item
{
  public:
    using Item::Item;
    bool IsSelected() const;
    void Select();
};

// Entries count from 1; GetSelectedItem answers 0 when there are none.
class VQHOST_API PopUp : public Item
{
  public:
    using Item::Item;
    short AppendItem(); // answers the new entry's index
    void DeleteAllItems();
    short GetItemCount() const;
    void SetItemText(short index, const GS::UniString& text);
    GS::UniString GetItemText(short index) const;
    void SetItemIcon(short index, short icon_id);
    short GetItemIcon(short index) const;
    void SetItemValue(short index, std::int64_t value);
    std::int64_t GetItemValue(short index) const;
    short GetSelectedItem() const;
    void SelectItem(short index);
};

// Rows count from 1; a separator row is not selectable and holds no text.
class VQHOST_API ListBox : public Item
{
  public:
    static constexpr short separator_status = 2;
    using Item::Item;
    short AppendItem(); // answers the new row
    short AppendSeparator();
    bool IsSeparator(short row) const;
    void DeleteAllItems();
    short GetItemCount() const;
    void SetTabItemText(short row, short tab, const GS::UniString& text);
    GS::UniString GetTabItemText(short row, short tab) const;
    void SetTabItemIcon(short row, short tab, short icon_id);
    short GetTabItemIcon(short row, short tab) const;
    void SetItemValue(short row, std::intptr_t value);
    std::intptr_t GetItemValue(short row) const;
    std::vector<short> GetSelectedItems() const; // in row order
};
class VQHOST_API SingleSelListBox : public ListBox
{
  public:
    using ListBox::ListBox;
};
class VQHOST_API MultiSelListBox : public ListBox
{
  public:
    using ListBox::ListBox;
};

// Tree items are numbered by the dialog manager; RootItem is the invisible root.
class VQHOST_API TreeView : public Item
{
  public:
    static constexpr std::int32_t RootItem = 0;
    static constexpr std::int32_t NoItem = -1;
    using Item::Item;
    std::int32_t AppendItem(std::int32_t parent); // NoItem when the parent is not there
    void DeleteAllItems();
    std::int32_t GetItemCount() const;
    void SetItemText(std::int32_t tree_item, const GS::UniString& text);
    GS::UniString GetItemText(std::int32_t tree_item) const;
    void SetItemIcon(std::int32_t tree_item, short icon_id);
    short GetItemIcon(std::int32_t tree_item) const;
    void SetItemValue(std::int32_t tree_item, std::intptr_t value);
    std::intptr_t GetItemValue(std::int32_t tree_item) const;
    std::int32_t GetFirstChild(std::int32_t tree_item) const; // NoItem when it has none
    std::int32_t GetNextSibling(std::int32_t tree_item) const;
    std::vector<std::int32_t> GetSelectedItems() const; // in tree order
};
class VQHOST_API SingleSelTreeView : public TreeView
{
  public:
    using TreeView::TreeView;
};
class VQHOST_API MultiSelTreeView : public TreeView
{
  public:
    using TreeView::TreeView;
};
} // namespace DG
