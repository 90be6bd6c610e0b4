#pragma once
// The window handling both notes palettes share: their two menu items (the palette's own menu and
// an item of the add-on's submenu), opening under a GUID, hiding and showing from the menu with
// check marks, and following the front window.
#include <cstdint>

#include "GS/guid.h"

namespace Archi_frame
{
class Archi_dialog;
class menu_event;
} // namespace Archi_frame

class palette_window
{
  public:
    // The palette menu list and the submenu item, both without the language offset.
    palette_window(Archi_frame::Archi_dialog& dialog, std::int16_t palette_menu, std::int32_t submenu_item,
                   const char* guid_text);

    // The command names any item of the palette's menu or the palette's item of the submenu.
    bool is_own_command(const Archi_frame::menu_event& event) const;
    // Opens the palette when it is not open, else hides a shown one and shows a hidden one; then
    // both check marks follow its visibility.
    void toggle();
    // The palette's own command toggles it; true for its own commands.
    bool on_menu_command(const Archi_frame::menu_event& event);
    // All input of a project is in: a palette that was open when the last project closed (the
    // stored flag) opens when it is not open; the check marks follow.
    void reopen(bool was_open);
    // Opens it under its GUID when it is not open.
    void open();
    bool is_open() const;
    bool is_visible() const;
    // Both check marks show whether the palette is visible.
    void update_checks() const;
    void set_checks(bool checked) const;
    // The front window changed: both menu items are enabled where the palette is available and an
    // open palette is shown there and hidden elsewhere. Nothing changes when the host cannot tell.
    void follow_front_window() const;
    // The host window types the palettes are offered for.
    static bool available_for(std::int32_t window_type);

  private:
    Archi_frame::Archi_dialog& dialog;
    std::int16_t palette_menu;
    std::int32_t submenu_item;
    GS::Guid guid;
};
