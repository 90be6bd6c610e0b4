// The dialog manager's object interface: panels, tab pages built on a host dialog's tab control,
// and the dispatch of their messages to the observers of the panel and of its item objects.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "DG/tabpage.h"
#include "DG/tabpage_items.h"
#include "GS/resources.h"
#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Connects dialog state to the objects that watch it. A TabPage turns a dialog resource into a
// page dialog, stored in the shared state under a new id, linked to its parent dialog and entered
// in a map from id to object. Messages reach a panel through its Notify methods, which tell the
// panel's observers or, for an item message, find the Item objects bound to that number and call
// the handler that fits message and item type. Items must be bound, and observers attached, before
// a message can reach them.
std::map<short, DG::TabPage*>& pages()
{
    // Built on first call, so a TabPage made during static initialisation still finds a working
    // map.
    static std::map<short, DG::TabPage*> instance;
    return instance;
}

// Ids are never handed out twice while the process runs (as for every dialog of the manager).
short new_panel_id()
{
    state& s = the_state();
    // Counts up from the last id, goes from 32767 back to 1 so that the id stays positive, and
    // skips ids that are still in the dialog table.
    do
        s.last_id = static_cast<short>(s.last_id == 32767 ? 1 : s.last_id + 1);
    while (s.dialogs.count(s.last_id) != 0);
    return s.last_id;
}

// The handler's signature fixes both template arguments. The cast picks out the observers that
// implement that interface; the others attached to the same item are passed over.
template <typename Observer, typename Event>
void tell(DG::Item* source, void (Observer::*handler)(const Event&))
{
    // A handler may detach observers: work on a copy.
    const std::vector<DG::ItemObserver*> observers = source->GetObservers();
    for (DG::ItemObserver* observer : observers)
        if (auto* wanted = dynamic_cast<Observer*>(observer))
            (wanted->*handler)(Event(source));
}
} // namespace

namespace DG
{
PanelObserver::~PanelObserver() = default;
void PanelObserver::PanelOpened(const PanelOpenEvent&) {}
void PanelObserver::PanelResized(const PanelResizeEvent&) {}
void PanelObserver::PanelClosed(const PanelCloseEvent&) {}

Panel::~Panel() = default;

void Panel::Attach(PanelObserver& observer)
{
    // Attaching twice has no effect, so an observer gets one call per event and a single Detach is
    // enough.
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
        observers.push_back(&observer);
}

void Panel::Detach(PanelObserver& observer)
{
    std::erase(observers, &observer);
}

// Reaches the items bound at this moment; an Item created later has to be attached separately.
void Panel::AttachToAllItems(ItemObserver& observer)
{
    for (Item* item : items)
        item->Attach(observer);
}

void Panel::DetachFromAllItems(ItemObserver& observer)
{
    for (Item* item : items)
        item->Detach(observer);
}

short Panel::GetWidth() const
{
    // Starts at 0, which is the result if the call writes nothing.
    short width = 0;
    DGGetDialogSize(id, 0, &width, nullptr);
    return width;
}

short Panel::GetHeight() const
{
    short height = 0;
    DGGetDialogSize(id, 0, nullptr, &height);
    return height;
}

void Panel::SetClientSize(short width, short height)
{
    DGSetDialogSize(id, 0, width, height, 0, 0);
}

void Panel::NotifyOpened()
{
    // The loop runs over a copy because a handler may attach or detach observers, which would
    // invalidate iterators into the member. An observer attached meanwhile hears of the next
    // event, not this one.
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy)
        observer->PanelOpened(PanelOpenEvent(this));
}

void Panel::NotifyResized(short dx, short dy)
{
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy)
        observer->PanelResized(PanelResizeEvent(this, dx, dy));
}

void Panel::NotifyClosed()
{
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy)
        observer->PanelClosed(PanelCloseEvent(this));
}

// Does nothing if the dialog has no such item. Several Item objects may be bound to one number,
// and each has its own observers told.
void Panel::NotifyItem(short message, short item_number)
{
    const vqhost::dg::item* it = find_item(id, item_number);
    if (it == nullptr)
        return;
    // Taken before any handler runs: a handler may change or close the dialog, and the pointer
    // from find_item is not used after this.
    const short type = it->type;
    // Handlers may create or destroy Item objects, which changes the member list through Bind and
    // Unbind.
    const std::vector<Item*> bound = items;
    for (Item* source : bound)
    {
        if (source->GetId() != item_number)
            continue;
        switch (message)
        {
        // A check box reports its change on a click as well as on a change message, while a radio
        // button reports on a click alone.
        case DG_MSG_CLICK:
            if (type == DG_ITEM_BUTTON)
                tell(source, &ButtonItemObserver::ButtonClicked);
            else if (type == DG_ITEM_CHECKBOX)
                tell(source, &CheckItemObserver::CheckItemChanged);
            else if (type == DG_ITEM_RADIO)
                tell(source, &RadioItemObserver::RadioItemChanged);
            else if (type == DG_ITEM_LISTBOX)
                tell(source, &ListBoxObserver::ListBoxClicked);
            break;
        case DG_MSG_DOUBLECLICK:
            if (type == DG_ITEM_LISTBOX)
                tell(source, &ListBoxObserver::ListBoxDoubleClicked);
            break;
        case DG_MSG_CHANGE:
            if (type == DG_ITEM_CHECKBOX)
                tell(source, &CheckItemObserver::CheckItemChanged);
            else if (type == DG_ITEM_LISTBOX)
                tell(source, &ListBoxObserver::ListBoxSelectionChanged);
            else if (type == DG_ITEM_POPUP)
                tell(source, &PopUpObserver::PopUpChanged);
            else if (type == DG_ITEM_TREEVIEW)
                tell(source, &TreeViewObserver::TreeViewSelectionChanged);
            break;
        default:
            break;
        }
    }
}

// Called from the Item constructor. The list holds plain pointers and owns nothing; the Item
// destructor takes its entry out again.
void Panel::Bind(Item* item)
{
    items.push_back(item);
}

void Panel::Unbind(Item* item)
{
    std::erase(items, item);
}

TabPage::TabPage(const TabControl& tab_control, short page_index, GSResModule module, short resource_id)
    : page_index(page_index), resource_id(resource_id)
{
    journal("TabPage", tab_control.GetDialogId(), tab_control.GetItem(), page_index, resource_id);
    dialog* parent = find_dialog(tab_control.GetDialogId());
    const item* control = find_item(tab_control.GetDialogId(), tab_control.GetItem());
    // The control must exist and really be a tab control. This failure and a missing resource are
    // reported without an exception: the object is constructed, but no page is added to the state.
    if (parent == nullptr || control == nullptr || control->type != DG_ITEM_TABCONTROL)
    {
        report_error("a tab page needs the tab control of an open dialog");
        return;
    }
    RSDialog resource;
    if (!RSGetDialog(resource_id, module, resource))
    {
        report_error("dialog resource " + std::to_string(resource_id) + " of a tab page not found");
        return;
    }
    auto page = std::make_unique<dialog>();
    page->id = new_panel_id();
    page->resource_id = resource_id;
    page->title = resource.title;
    // The page sits at the control's top left corner but takes its size from its own resource, not
    // from the control.
    page->x = control->left;
    page->y = control->top;
    page->width = resource.width;
    page->height = resource.height;
    for (const RSDialogItem& source : resource.items)
    {
        vqhost::dg::item made;
        // Numbers follow resource order from 1: with two items already made, the next becomes 3.
        // NotifyItem compares these numbers with Item::GetId.
        made.number = static_cast<short>(page->items.size() + 1);
        made.type = source.type;
        made.subtype = source.subtype;
        made.left = source.left;
        made.top = source.top;
        made.width = source.width;
        made.height = source.height;
        made.text = source.text;
        page->items.push_back(made);
    }
    // The parent is kept as an id, not a pointer, so the destructor can look it up and cope if it
    // has gone.
    page->parent = parent->id;
    page->tab_control_item = tab_control.GetItem();
    page->page_index = page_index;
    id = page->id;
    parent->pages.push_back(id);
    the_state().dialogs.emplace(id, std::move(page));
    pages()[id] = this;
}

TabPage::~TabPage()
{
    // The map entry goes first and in every case, so Find cannot return this object once its page
    // dialog is gone.
    pages().erase(id);
    const dialog* page = find_dialog(id);
    if (page == nullptr)
        return; // its dialog has gone with it
    // The parent's list is cleaned before the page is erased, because the parent's id is read from
    // the page itself.
    if (dialog* parent = find_dialog(page->parent))
        std::erase(parent->pages, id);
    the_state().dialogs.erase(id);
}

// Gives null for an id that belongs to no TabPage, such as that of an ordinary dialog.
TabPage* TabPage::Find(short panel_id)
{
    const auto it = pages().find(panel_id);
    return it != pages().end() ? it->second : nullptr;
}

// ---- item observers: the defaults do nothing

ItemObserver::~ItemObserver() = default;
void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}
void CheckItemObserver::CheckItemChanged(const CheckItemChangeEvent&) {}
void TreeViewObserver::TreeViewSelectionChanged(const TreeViewSelectionEvent&) {}
void TreeViewDragSourceObserver::TreeViewDragStarting(const DragEvent&) {}
void TreeViewDropTargetObserver::TreeViewDropped(const DragEvent&) {}
void ListBoxObserver::ListBoxSelectionChanged(const ListBoxSelectionEvent&) {}
void ListBoxObserver::ListBoxClicked(const ListBoxClickEvent&) {}
void ListBoxObserver::ListBoxDoubleClicked(const ListBoxClickEvent&) {}
void ListBoxDragSourceObserver::ListBoxDragStarting(const DragEvent&) {}
void ListBoxDropTargetObserver::ListBoxDropped(const DragEvent&) {}
void PopUpObserver::PopUpChanged(const PopUpChangeEvent&) {}
void RadioItemObserver::RadioItemChanged(const RadioItemChangeEvent&) {}
void RadioDragSourceObserver::RadioDragStarting(const DragEvent&) {}
void RadioDropTargetObserver::RadioDropped(const DragEvent&) {}
} // namespace DG
