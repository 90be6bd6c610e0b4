/*
 * Reads a menu item's flags from the host and changes one bit by reading, altering and writing
 * back the whole value. A failure on either host call comes back as false.
 */
#include "framework/core/menu_item_flags.h"
#include "framework/core/host_requests.h"

#include "framework/core/host_binding.h"

namespace Archi_frame
{
bool read_menu_item_flags(std::int16_t menu_id, std::int32_t item_index, std::int32_t& flags)
{
    host_menu_item_ref ref{menu_id, 0, item_index};
    std::int32_t read = 0;
    if (host_request::menu_item_flags(ref, read) != NoError)
        return false;
    flags = read;
    return true;
}

bool change_menu_item_flag(std::int16_t menu_id, std::int32_t item_index, std::int32_t bit, bool set)
{
    std::int32_t flags = 0;
    if (!read_menu_item_flags(menu_id, item_index, flags))
        return false;
    // With flags 5 and bit 4, clearing gives 1 and setting leaves 5.
    flags = set ? (flags | bit) : (flags & ~bit);
    host_menu_item_ref ref{menu_id, 0, item_index};
    return host_request::set_menu_item_flags(ref, flags) == NoError;
}
} // namespace Archi_frame
