#pragma once
// Menu item flags through the host ('GMIF' / 'SMIF'): the one way the framework reads and changes
// them, shared by the menu events and the application's menu services.
#include <cstdint>

namespace Archi_frame
{
// The item's flags (HOST_MENU_DISABLED, HOST_MENU_CHECKED); false when the host cannot read them.
bool read_menu_item_flags(std::int16_t menu_id, std::int32_t item_index, std::int32_t& flags);
// Sets or clears one flag bit and writes the flags back. A failed read writes nothing, so the
// item's other flags are never wiped; true when the flags were written.
bool change_menu_item_flag(std::int16_t menu_id, std::int32_t item_index, std::int32_t bit, bool set);
} // namespace Archi_frame
