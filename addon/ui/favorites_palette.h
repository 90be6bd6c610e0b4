#pragma once
// The favourites palette: a dockable palette with the favourites page; opened, hidden and shown
// from its menu items, remembered across restarts of the host like the notes palette.
#include <cstdint>
#include <memory>
#include <string>

#include "addon/ui/palette_window.h"
#include "framework/ui/archi_dialog.h"

class select_key;
class notes_context;
class favorites_tabpage_dlg;

class favorites_palette : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32414;
    static constexpr std::int16_t palette_menu = 32403;
    static constexpr std::int32_t submenu_item = 17;
    static constexpr const char* guid_text = "{4feb3a61-5afe-4443-84cc-1ebb1ca90155}";
    static constexpr std::int16_t tab_item = 1;

    favorites_palette(notes_context* notes, select_key* selector, std::uint8_t* preferences);
    ~favorites_palette() override;

    bool on_project_event(Archi_frame::project_event& event) override;
    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string get_name() override { return "Quillmark Favorites Palette"; }
    void on_close(std::int16_t item) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;
    std::int16_t on_idle() override;

  private:
    [[maybe_unused]] select_key* selector; // handed over only
    notes_context* notes;
    std::uint8_t* preferences;
    std::unique_ptr<favorites_tabpage_dlg> page;
    palette_window window;
};
