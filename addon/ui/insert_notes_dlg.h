#pragma once
// The notes palette: a dockable palette with the full list, recently used and element notes pages
// and the labelling-mode switch; opened, hidden and shown from its menu items, remembered across
// projects and restarts of the host.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "addon/ui/palette_window.h"
#include "framework/ui/archi_dialog.h"

class select_key;
class notes_manager_dlg;
class notes_context;
class full_list_tabpage_dlg;
class recent_tabpage_dlg;
class element_notes_dlg;

class insert_notes_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32410;
    static constexpr std::int16_t palette_menu = 32402;
    static constexpr std::int32_t submenu_item = 16;
    static constexpr const char* guid_text = "{e79a5643-4ebe-4f84-a39f-7510e4ab0335}";
    static constexpr std::int16_t mode_item = 4;
    static constexpr std::int16_t tab_item = 5;

    insert_notes_dlg(notes_context* notes, select_key* selector, std::uint8_t* preferences);
    ~insert_notes_dlg() override;

    bool on_selection_change(Archi_frame::selection_event& event) override;
    bool on_project_event(Archi_frame::project_event& event) override;
    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string get_name() override { return "Quillmarks Palette"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t item) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;
    void on_before_init(std::intptr_t data) override;

    // The notes manager, and how the full list page's button runs it (modally; true when closed
    // with OK). The add-on's start-up, which makes both, hands in the two.
    void set_notes_manager(notes_manager_dlg* manager_, std::function<bool()> run_manager_)
    {
        manager = manager_;
        run_manager = std::move(run_manager_);
    }
    notes_manager_dlg* get_notes_manager() const { return manager; }
    // The project notes changed: while open, the full list is rebuilt and the recent list checked.
    void refresh();

  private:
    void show_page(std::int16_t page);

    select_key* selector;
    std::uint8_t* preferences;
    notes_manager_dlg* manager = nullptr;
    std::function<bool()> run_manager;
    std::unique_ptr<full_list_tabpage_dlg> full_list;
    std::unique_ptr<recent_tabpage_dlg> recent;
    std::unique_ptr<element_notes_dlg> element_page;
    palette_window window;
};
