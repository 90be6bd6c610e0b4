// The tool-settings panel interface of the stand-in: the panel base, the tool data object over the
// element database's tool defaults, and the settings dialog that shows a module's page.
#include <algorithm>

#include "DG/dg.h"
#include "DG/tabpage.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/tool_settings.h"

namespace TBUI
{
IAPIToolUIDataObserver::~IAPIToolUIDataObserver() = default;
APIToolUIData::~APIToolUIData() = default;

APIToolUIPanel::APIToolUIPanel(std::int32_t ref_con) : ref_con(ref_con) {}
APIToolUIPanel::~APIToolUIPanel() = default;

// The base panel has no page; a derived panel overrides this to supply one.
DG::TabPage* APIToolUIPanel::GetTabPage() const
{
    return nullptr;
}
} // namespace TBUI

namespace vqhost
{
namespace
{
// The settings dialog's size around its tab control.
constexpr short dialog_width = 460, dialog_height = 250;
constexpr short tab_left = 8, tab_top = 8;

// Messages of the settings dialog: those of a page go to the page's observers; the dialog's own
// resizing resizes its pages as their grow type allows.
short settings_callback(short message, short dialog_id, short item, DGUserData, DGMessageData data)
{
    // A message that carries a page's own id goes to that page and ends here; what follows deals
    // with the outer dialog.
    if (DG::TabPage* page = DG::TabPage::Find(dialog_id))
    {
        page->NotifyItem(message, item);
        return 0;
    }
    if (message != DG_MSG_GROW || dialog_id != tool_settings().dialog_id())
        return 0;
    DG::TabPage* page = tool_settings().page();
    if (page == nullptr || page->GetId() == 0)
        return 0;
    // The low 16 bits hold the change in width and the next 16 the change in height, both signed:
    // 0x0005FFF6 gives dx = -10 and dy = 5.
    const auto dx = static_cast<short>(data & 0xFFFF);
    const auto dy = static_cast<short>((data >> 16) & 0xFFFF);
    const auto grow = static_cast<short>(page->GetGrowType());
    // Bit 1 of the grow type lets the width follow and bit 2 the height. With grow type 2, a
    // change of -10 by 5 reaches the page as 0 by 5.
    const short page_dx = (grow & 1) != 0 ? dx : short(0);
    const short page_dy = (grow & 2) != 0 ? dy : short(0);
    if (page_dx == 0 && page_dy == 0)
        return 0;
    // The size is set before the page is notified, so its observers already find the new measures.
    page->SetClientSize(static_cast<short>(page->GetWidth() + page_dx),
                        static_cast<short>(page->GetHeight() + page_dy));
    page->NotifyResized(page_dx, page_dy);
    return 0;
}
} // namespace

tool_ui_data::tool_ui_data(std::int32_t type_id, std::int32_t variation)
    : type_id(type_id), variation(variation)
{
}

// Storing and reading user data both use this head, so they address the same defaults for one type
// and variation.
host_element_head tool_ui_data::defaults_head() const
{
    host_element_head head{};
    head.type_id = type_id;
    head.variation_id = variation;
    head.index = HOST_TOOL_DEFAULTS_INDEX;
    return head;
}

// The journal notes the call before the checks, so a null or repeated observer leaves an entry
// too. A repeated one is not added again and hears each change once.
void tool_ui_data::AttachObserver(TBUI::IAPIToolUIDataObserver* observer)
{
    journal.push_back("attach");
    if (observer != nullptr && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

// Detaching an observer that is not in the list changes nothing but the journal.
void tool_ui_data::DetachObserver(TBUI::IAPIToolUIDataObserver* observer)
{
    journal.push_back("detach");
    std::erase(observers, observer);
}

GSErrCode tool_ui_data::StoreUserData(const host_user_data& data)
{
    journal.push_back("store");
    const host_element_head head = defaults_head();
    return vqhost_function_table()->host_element_set_user_data(&head, &data);
}

GSErrCode tool_ui_data::ReadUserData(host_user_data& data)
{
    journal.push_back("read user data");
    const host_element_head head = defaults_head();
    return vqhost_function_table()->host_element_get_user_data(&head, &data, 0);
}

// The element is blanked first, so nothing the caller left in it survives; type and variation tell
// the host function which defaults to fill in.
GSErrCode tool_ui_data::ReadDefaultElement(host_element& element)
{
    journal.push_back("read element");
    element = host_element{};
    element.head.type_id = type_id;
    element.head.variation_id = variation;
    return vqhost_function_table()->host_element_get_defaults(&element, nullptr);
}

void tool_ui_data::notify(std::uint32_t change_mask)
{
    // Observers may attach or detach while being called, which would invalidate iterators into the
    // member list. The loop runs over a copy, and one attached during a round first hears the next
    // change.
    const std::vector<TBUI::IAPIToolUIDataObserver*> copy = observers;
    for (TBUI::IAPIToolUIDataObserver* observer : copy)
        observer->APIElementChanged(change_mask);
}

tool_settings_dialog::tool_settings_dialog() = default;
tool_settings_dialog::~tool_settings_dialog() = default;

// Builds the dialog, its tab control and the data object before asking the module for its page,
// because the create call is handed the latter two. Succeeds only if the module reports no error
// and hands over a page; otherwise the dialog is closed again.
GSErrCode tool_settings_dialog::open(std::int32_t type_id, std::int32_t variation, std::int32_t ref_con)
{
    if (is_open())
        return HOST_ERR_GENERAL;
    dialog = DGModelessInit(0, &settings_callback, 0, 1);
    if (dialog == 0)
        return HOST_ERR_GENERAL;
    DGSetDialogSize(dialog, 0, dialog_width, dialog_height, 0, 0);
    // The control keeps the same margin on both sides: 460 - 2 * 8 = 444 wide and 250 - 2 * 8 =
    // 234 high.
    const short control = DGAppendDialogItem(dialog, DG_ITEM_TABCONTROL, 0, 0, tab_left, tab_top,
                                             static_cast<short>(dialog_width - 2 * tab_left),
                                             static_cast<short>(dialog_height - 2 * tab_top));
    DGShowItem(dialog, control);
    tab_control = std::make_unique<DG::TabControl>(dialog, control);
    data_object = std::make_unique<tool_ui_data>(type_id, variation);
    panel = ref_con;
    handed_page = nullptr;
    const GSErrCode result =
        model().fire_panel_create(ref_con, tab_control.get(), data_object.get(), &handed_page);
    if (result != NoError || handed_page == nullptr)
    {
        // Cleared before close(), so that no destroy call goes out for a creation that failed.
        handed_page = nullptr;
        close();
        return result != NoError ? result : HOST_ERR_GENERAL;
    }
    // The id is kept for later lookups, so page() searches for the page anew each time instead of
    // trusting a stored pointer.
    page_panel = static_cast<DG::TabPage*>(handed_page)->GetId();
    return NoError;
}

// Opening the dialog does not notify the page; this separate step does, and it does nothing when
// there is no page.
void tool_settings_dialog::show_page()
{
    if (DG::TabPage* shown = page())
        shown->NotifyOpened();
}

void tool_settings_dialog::defaults_changed(std::uint32_t change_mask)
{
    if (data_object != nullptr)
        data_object->notify(change_mask);
}

// The module's destroy call comes first, while the tab control and data object still exist, so a
// panel can still detach its observer. The page id is cleared before DGModelessClose, so page()
// answers null from then on. The two objects are freed last.
void tool_settings_dialog::close()
{
    if (!is_open())
        return;
    if (handed_page != nullptr)
        model().fire_panel_destroy(panel, handed_page);
    handed_page = nullptr;
    page_panel = 0;
    const short closing = dialog;
    dialog = 0;
    DGModelessClose(closing);
    tab_control.reset();
    data_object.reset();
}

short tool_settings_dialog::page_id() const
{
    const DG::TabPage* shown = page();
    return shown != nullptr ? shown->GetId() : short(0);
}

DG::TabPage* tool_settings_dialog::page() const
{
    return page_panel != 0 ? DG::TabPage::Find(page_panel) : nullptr;
}

// One dialog serves the whole process and is built on first use.
tool_settings_dialog& tool_settings()
{
    static tool_settings_dialog instance;
    return instance;
}
} // namespace vqhost
