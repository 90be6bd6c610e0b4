#pragma once
// The host's tool-settings panel interface: the panel base of a module's pages in the settings
// dialogs of element tools, the tool data object the host hands to a page (the tool's default
// element and its user data) and the observer it notifies when the default element changes.
#include <cstdint>
#include <vector>

#include "GS/types.h"
#include "host/api.h"
#include "host/api_elements.h"
#include "host/export.h"

namespace DG
{
class TabPage;
}

namespace TBUI
{
// The change mask of a default-changed notification.
constexpr std::uint32_t element_changed = 0x1;
// The settings dialog is only showing the defaults (it opens): nothing of them changed in the host.
constexpr std::uint32_t display_only = 0x2;

class VQHOST_API IAPIToolUIDataObserver
{
  public:
    virtual ~IAPIToolUIDataObserver();
    virtual void APIElementChanged(std::uint32_t change_mask) = 0;
};

// The tool data object: one tool's default settings while its settings dialog is open.
class VQHOST_API APIToolUIData
{
  public:
    virtual ~APIToolUIData();
    virtual void AttachObserver(IAPIToolUIDataObserver* observer) = 0;
    virtual void DetachObserver(IAPIToolUIDataObserver* observer) = 0;
    // The record's version, sign, flags and a copy of its handle become the defaults' user data.
    virtual GSErrCode StoreUserData(const host_user_data& data) = 0;
    // Fills a cleared record with the defaults' user data and a new handle the caller frees;
    // HOST_ERR_BADNAME when the defaults carry none.
    virtual GSErrCode ReadUserData(host_user_data& data) = 0;
    // The default element's full record (no memo).
    virtual GSErrCode ReadDefaultElement(host_element& element) = 0;
};

// The base of a module's panel object, known to the host by its reference number.
class VQHOST_API APIToolUIPanel
{
  public:
    explicit APIToolUIPanel(std::int32_t ref_con);
    virtual ~APIToolUIPanel();
    APIToolUIPanel(const APIToolUIPanel&) = delete;
    APIToolUIPanel& operator=(const APIToolUIPanel&) = delete;
    // The page the panel shows now; null when none.
    virtual DG::TabPage* GetTabPage() const;
    std::int32_t GetRefCon() const { return ref_con; }

  private:
    std::int32_t ref_con;
};
} // namespace TBUI
