#pragma once
// The dialog manager's object interface for pages that another module builds on a host dialog's tab
// control: the tab control, panels (a tab page is one) and the observers that receive a panel's
// notifications. A page is a panel of the dialog manager (DG/dg.h calls work on its id); its items
// are objects bound by item number (DG/tabpage_items.h). Notifications come only from user actions
// and from the host dialog that shows the page; the page's own calls send none.
#include <cstdint>
#include <vector>

#include "GS/types.h"
#include "host/export.h"

namespace DG
{
class Item;
class Panel;
class PanelObserver;
class ItemObserver;

// A tab control item of an open host dialog.
class VQHOST_API TabControl
{
  public:
    TabControl(short dialog_id, short item) : dialog_id(dialog_id), item(item) {}
    short GetDialogId() const { return dialog_id; }
    short GetItem() const { return item; }

  private:
    short dialog_id;
    short item;
};

class VQHOST_API PanelOpenEvent
{
  public:
    explicit PanelOpenEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

  private:
    Panel* source;
};

class VQHOST_API PanelResizeEvent
{
  public:
    PanelResizeEvent(Panel* source, short dx, short dy) : source(source), dx(dx), dy(dy) {}
    Panel* GetSource() const { return source; }
    short GetHorizontalChange() const { return dx; }
    short GetVerticalChange() const { return dy; }

  private:
    Panel* source;
    short dx, dy;
};

class VQHOST_API PanelCloseEvent
{
  public:
    explicit PanelCloseEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

  private:
    Panel* source;
};

// Receives a panel's notifications; each does nothing unless overridden.
class VQHOST_API PanelObserver
{
  public:
    virtual ~PanelObserver();
    virtual void PanelOpened(const PanelOpenEvent& event);
    virtual void PanelResized(const PanelResizeEvent& event);
    virtual void PanelClosed(const PanelCloseEvent& event);
};

// A panel of the dialog manager: its id, its observers and the item objects bound to it.
class VQHOST_API Panel
{
  public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // The panel's id for the dialog manager's calls; 0 once its dialog has gone.
    short GetId() const { return id; }

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);
    // The observer joins (leaves) every item object bound to the panel.
    void AttachToAllItems(ItemObserver& observer);
    void DetachFromAllItems(ItemObserver& observer);

    short GetWidth() const;
    short GetHeight() const;
    void SetClientSize(short width, short height);

    // ---- for the dialog manager: the notifications of the panel and of its items
    void NotifyOpened();
    void NotifyResized(short dx, short dy);
    void NotifyClosed();
    // A message of DG/dg.h about one of its items, handed to the observers of that item's object.
    void NotifyItem(short message, short item);
    // Its dialog has gone: the panel and its items answer nothing more.
    void Forget() { id = 0; }

    const std::vector<Item*>& GetItems() const { return items; }

  protected:
    Panel() = default;
    short id = 0;

  private:
    friend class Item;
    void Bind(Item* item);
    void Unbind(Item* item);
    std::vector<PanelObserver*> observers;
    std::vector<Item*> items;
};

// A page of a host dialog's tab control, built from a dialog resource of the given module.
class VQHOST_API TabPage : public Panel
{
  public:
    enum class GrowType : short
    {
        none = 0,
        horizontal = 1,
        vertical = 2,
        both = 3,
    };
    TabPage(const TabControl& tab_control, short page_index, GSResModule module, short resource_id);
    ~TabPage() override;

    void SetGrowType(GrowType type) { grow = type; }
    GrowType GetGrowType() const { return grow; }
    short GetPageIndex() const { return page_index; }
    short GetResourceId() const { return resource_id; }

    // The page of the panel id, null when none: how the dialog manager finds a page to notify.
    static TabPage* Find(short panel_id);

  private:
    short page_index;
    short resource_id;
    GrowType grow = GrowType::none;
};
} // namespace DG
