#pragma once
// The modal dialog in which the user attaches project notes to attributes: the kind of attribute in
// a pop-up, the attribute in the host's picker of that kind, and the notes page under one
// twirl-down section. The page stores every change at once, so OK and Cancel only close.
#include <cstdint>
#include <memory>
#include <string>

#include "addon/ui/twirl_down_dlg.h"

class notes_manager_dlg;
class notes_context;
class attribute_tab_dlg;

class attribute_notes_dlg : public twirldown_dialog
{
  public:
    static constexpr std::int16_t resource = 32421;
    static constexpr std::int16_t menu_id = 32404;
    static constexpr std::int16_t submenu_id = 32401;
    static constexpr std::int32_t submenu_item = 18;
    // Items of the dialog.
    static constexpr std::int16_t ok_button = 1, cancel_button = 2, separator = 3, tab_control = 4;
    static constexpr std::int16_t section_header = 5, kind_popup = 7;
    static constexpr std::int16_t composite_picker = 8, fill_picker = 9, line_type_picker = 10;
    static constexpr std::int16_t material_picker = 11, profile_picker = 12;

    attribute_notes_dlg(notes_context* notes, notes_manager_dlg* manager);
    ~attribute_notes_dlg() override;
    std::string get_name() override { return "Attribute Notes Dialog"; }

    bool on_menu_command(Archi_frame::menu_event& event) override;
    void on_init(std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;

    attribute_tab_dlg* get_page() const { return page.get(); }

  private:
    // Shows the picker of the pop-up's kind and hands its attribute to the page.
    void select_picked_attribute();

    std::unique_ptr<attribute_tab_dlg> page;
};
