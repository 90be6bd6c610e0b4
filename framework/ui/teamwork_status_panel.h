#pragma once
// A block of dialog items that shows the Teamwork reservation state of the data a dialog edits
// (status icon, one or two status texts) and tells the dialog whether editing is allowed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GS/unistring.h"

namespace Archi_frame
{
class teamwork_status_panel
{
  public:
    enum state_code : std::int32_t
    {
        none = 0,
        no_teamwork = 1,
        free_for_reservation = 2,
        reserved_by_me = 3,
        reserved_by_other = 4,
        no_access_right = 5,
        offline = 6,
        hidden = 7,
        reserved_by_me_too = 8
    };

    // Items 1 to 10 (0 or less: the dialog has no such item), the icons of the free, mine, other's
    // and no-access states, and the string list of the panel's texts.
    teamwork_status_panel(std::int16_t dialog_id, const std::array<std::int16_t, 10>& items,
                          std::int16_t free_icon, std::int16_t mine_icon, std::int16_t other_icon,
                          std::int16_t no_access_icon, std::int16_t string_list);
    // Takes over the dialog, items, icons and string list; the state starts at 0.
    teamwork_status_panel(const teamwork_status_panel& other);
    teamwork_status_panel& operator=(const teamwork_status_panel&) = delete;

    // Shows the state (only when it changed) and answers whether editing is allowed.
    bool set_state(std::int32_t state, const std::string& member_name);
    // Works the state out from the host's Teamwork state and the reservation code.
    bool update(std::int32_t reservation_code, const std::vector<GS::UniString>& user_names);
    // Follows a growth of the dialog by (dx, dy); the caller brackets it in a move-grow batch.
    void move_items(std::int16_t dx, std::int16_t dy);
    // Hides items 1, 2, 3 and 5 to 10 and sets state 7.
    void hide_all();

    std::int32_t get_state() const { return state; }

  private:
    std::int16_t item(int role) const { return items[static_cast<std::size_t>(role - 1)]; }
    void show(int role) const;
    void hide(int role) const;
    void set_text(int role, std::int16_t text_index, const std::string& name = std::string()) const;
    std::string text(std::int16_t index) const;

    std::int16_t dialog_id;
    std::array<std::int16_t, 10> items;
    std::int16_t free_icon, mine_icon, other_icon, no_access_icon;
    std::int16_t string_list;
    std::int32_t state = none;
};
} // namespace Archi_frame
