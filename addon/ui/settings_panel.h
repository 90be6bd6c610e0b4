#pragma once
// The notes page in the settings dialogs of element tools.
#include <cstdint>

class notes_manager_dlg;
class attach_notes;

class settings_panel
{
  public:
    settings_panel(std::int32_t ref_con, notes_manager_dlg* manager, attach_notes* attach, bool flag)
        : ref_con(ref_con), manager(manager), attach(attach), flag(flag)
    {
    }
    virtual ~settings_panel() = default;
    settings_panel(const settings_panel&) = delete;
    settings_panel& operator=(const settings_panel&) = delete;

    // Creates the notes page in a tool's settings dialog and stores it through `page`; false when no
    // page can be made.
    virtual bool create_page(void* tab_control, void* data, void** page);
    virtual void destroy_page();

    std::int32_t get_ref_con() const { return ref_con; }

  private:
    std::int32_t ref_con;
    notes_manager_dlg* manager;
    attach_notes* attach;
    bool flag;
};
