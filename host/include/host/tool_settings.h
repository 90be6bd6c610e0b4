#pragma once
// The stand-in host's settings dialog of an element tool, for the host program and tests: a
// modeless host dialog with a tab control, the tool data object of the tool's defaults, and the
// page a module's panel builds on it. It opens the dialog and asks the panel for its page, shows
// the page (the panel-opened notification), tells the data object's observers that the defaults
// changed (with a change mask of host/tool_ui.h), and closes: the panel's page is destroyed first,
// then the dialog. One settings dialog is open at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/export.h"
#include "host/tool_ui.h"

namespace DG
{
class TabControl;
class TabPage;
} // namespace DG

namespace vqhost
{
// The tool data object of one tool's defaults (type id, variation): its user data and default
// element are those of the element database's tool defaults (host/elements.h).
class VQHOST_API tool_ui_data : public TBUI::APIToolUIData
{
  public:
    tool_ui_data(std::int32_t type_id, std::int32_t variation);
    void AttachObserver(TBUI::IAPIToolUIDataObserver* observer) override;
    void DetachObserver(TBUI::IAPIToolUIDataObserver* observer) override;
    GSErrCode StoreUserData(const host_user_data& data) override;
    GSErrCode ReadUserData(host_user_data& data) override;
    GSErrCode ReadDefaultElement(host_element& element) override;

    // Tells every attached observer, in the order they attached.
    void notify(std::uint32_t change_mask);
    std::size_t observer_count() const { return observers.size(); }
    // The calls received, in order ("store", "read user data", "read element", "attach", "detach").
    const std::vector<std::string>& calls() const { return journal; }
    host_element_head defaults_head() const;

  private:
    std::int32_t type_id;
    std::int32_t variation;
    std::vector<TBUI::IAPIToolUIDataObserver*> observers;
    std::vector<std::string> journal;
};

class VQHOST_API tool_settings_dialog
{
  public:
    tool_settings_dialog();
    ~tool_settings_dialog();
    // Opens the settings dialog of the tool and asks panel `ref_con` for its page; answers the
    // panel's result (the dialog is closed again when it fails). HOST_ERR_GENERAL when one is open.
    GSErrCode open(std::int32_t type_id, std::int32_t variation, std::int32_t ref_con = 1);
    bool is_open() const { return dialog != 0; }
    // The user brings the page to the front: its panel observers hear that it opened.
    void show_page();
    // The host changed the tool's defaults (or shows them): the data object's observers hear it.
    void defaults_changed(std::uint32_t change_mask);
    // The page's destroy call, then the dialog closes. Nothing when none is open.
    void close();

    short dialog_id() const { return dialog; }
    short page_id() const;     // the page's panel id, 0 when none
    DG::TabPage* page() const; // the page the panel handed back; null once it has gone
    tool_ui_data* data() const { return data_object.get(); }

  private:
    short dialog = 0;
    std::int32_t panel = 0;
    std::unique_ptr<DG::TabControl> tab_control;
    std::unique_ptr<tool_ui_data> data_object;
    void* handed_page = nullptr; // handed back to the panel's destroy call, never looked into
    short page_panel = 0;        // the page is found by its panel id, so a page gone is seen as gone
};

VQHOST_API tool_settings_dialog& tool_settings();
} // namespace vqhost
