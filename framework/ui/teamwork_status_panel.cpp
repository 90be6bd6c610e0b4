/*
 * Shows a reservation state through up to ten dialog items and answers whether editing is allowed.
 * A call to update turns the host's connection state and a reservation code into one state, and
 * set_state then remembers that state, redraws the items if it changed and gives the answer. The
 * remembered state is what ties the calls together: hide_all overwrites it, so the next update
 * draws again. Items are addressed by role, 1 to 10, and a role whose item number is 0 or less is
 * skipped.
 */
#include "framework/ui/teamwork_status_panel.h"

#include "DG/dg.h"
#include "framework/core/host_binding.h"
#include "framework/core/own_resources.h"
#include "framework/ui/ui_text.h"

namespace Archi_frame
{
teamwork_status_panel::teamwork_status_panel(std::int16_t dialog_id,
                                             const std::array<std::int16_t, 10>& items,
                                             std::int16_t free_icon, std::int16_t mine_icon,
                                             std::int16_t other_icon, std::int16_t no_access_icon,
                                             std::int16_t string_list)
    : dialog_id(dialog_id), items(items), free_icon(free_icon), mine_icon(mine_icon), other_icon(other_icon),
      no_access_icon(no_access_icon), string_list(string_list)
{
}

// The state is left out of the initialisers and so falls back to none; the first known state set
// on the copy therefore counts as a change and is drawn.
teamwork_status_panel::teamwork_status_panel(const teamwork_status_panel& other)
    : dialog_id(other.dialog_id), items(other.items), free_icon(other.free_icon), mine_icon(other.mine_icon),
      other_icon(other.other_icon), no_access_icon(other.no_access_icon), string_list(other.string_list)
{
}

void teamwork_status_panel::show(int role) const
{
    if (item(role) > 0)
        DGShowItem(dialog_id, item(role));
}

void teamwork_status_panel::hide(int role) const
{
    if (item(role) > 0)
        DGHideItem(dialog_id, item(role));
}

std::string teamwork_status_panel::text(std::int16_t index) const
{
    char buffer[256] = {};
    GSErrCode err = NoError;
    {
        // The inner block ends this object's life right after the lookup, before the error text is
        // built.
        own_resources_active own;
        err = host().host_resource_get_string(buffer, string_list, index, HOST_STRING_LOCALISED);
    }
    if (err != NoError)
        return "Failed to load localised string resource (id = " + std::to_string(string_list) +
               ", index = " + std::to_string(index) + ")";
    // Reads at most 255 bytes, so the text ends inside the buffer even if the host filled it
    // without a terminator.
    return ui_text::bounded(buffer, sizeof(buffer) - 1);
}

void teamwork_status_panel::set_text(int role, std::int16_t text_index, const std::string& name) const
{
    if (item(role) <= 0)
        return;
    std::string shown = text(text_index);
    // The member's name goes in as it is: no formatting of what the name holds.
    const std::size_t at = shown.find("%s");
    // Only the first marker is replaced. With the default empty name the marker simply disappears,
    // and a text without one is shown unchanged.
    if (at != std::string::npos)
        shown.replace(at, 2, name);
    DGSetItemText(dialog_id, item(role), shown.c_str());
}

bool teamwork_status_panel::set_state(std::int32_t new_state, const std::string& member_name)
{
    const bool changed = new_state != state;
    state = new_state;
    // True for 2 to 6 and for 8. States 0 and 7 are stored but leave the items as they are.
    const bool known =
        (new_state >= free_for_reservation && new_state <= offline) || new_state == reserved_by_me_too;
    if (changed && new_state == no_teamwork)
        for (int role = 1; role <= 10; ++role)
            hide(role);
    else if (changed && known)
    {
        for (int role : {1, 4, 5})
            show(role);
        // Clears what the previous state showed; the switch below then brings back just the roles
        // the new state needs.
        for (int role : {2, 3, 6, 7, 8, 9, 10})
            hide(role);
        // Stays in place for no_access_right and offline, which have no icon of their own.
        std::int16_t icon = no_access_icon;
        if (new_state == free_for_reservation)
            icon = free_icon;
        else if (new_state == reserved_by_me || new_state == reserved_by_me_too)
            icon = mine_icon;
        else if (new_state == reserved_by_other)
            icon = other_icon;
        if (item(1) > 0)
            DGSetItemImageId(dialog_id, item(1), icon);
        switch (new_state)
        {
        case free_for_reservation:
            show(2);
            show(8);
            set_text(2, 6);
            break;
        case reserved_by_me:
        case reserved_by_me_too:
            show(2);
            show(9);
            show(10);
            set_text(2, 2);
            break;
        case reserved_by_other:
            show(3);
            show(6);
            show(7);
            set_text(3, 1);
            if (member_name.empty())
                set_text(6, 4);
            else
                set_text(6, 5, member_name);
            break;
        case no_access_right:
            show(2);
            set_text(2, 7);
            break;
        case offline:
            show(3);
            show(6);
            set_text(3, 3);
            set_text(6, 9);
            break;
        default:
            break;
        }
    }
    // Worked out on every call, changed or not. States outside these four, including no_teamwork
    // and both reserved-by-me states, allow editing.
    switch (new_state)
    {
    case free_for_reservation:
    case reserved_by_other:
    case no_access_right:
    case offline:
        return false;
    default:
        return true;
    }
}

bool teamwork_status_panel::update(std::int32_t reservation_code,
                                   const std::vector<GS::UniString>& user_names)
{
    // Without a dialog the host is not asked and the remembered state stays untouched.
    if (dialog_id == 0)
        return true;
    std::int32_t new_state = free_for_reservation;
    if (!host().host_teamwork_has_connection())
        new_state = no_teamwork;
    // Tested second, so offline wins when the connection is missing too.
    if (!host().host_teamwork_is_online())
        new_state = offline;
    // The code counts only while connected and online. Code 3 gives reserved_by_other, so editing
    // is refused; a code outside 0 to 4, such as 7, leaves free_for_reservation, which also
    // refuses it.
    if (new_state == free_for_reservation && reservation_code >= 0 && reservation_code <= 4)
    {
        static constexpr std::int32_t by_code[] = {no_teamwork, free_for_reservation, reserved_by_me,
                                                   reserved_by_other, no_access_right};
        new_state = by_code[reservation_code];
    }
    const std::string name = user_names.empty() ? std::string() : user_names.front().ToCStr();
    return set_state(new_state, name);
}

void teamwork_status_panel::move_items(std::int16_t dx, std::int16_t dy)
{
    const auto move = [&](int role, std::int16_t x, std::int16_t y)
    {
        if (item(role) > 0)
            DGMoveItem(dialog_id, item(role), x, y);
    };
    // Moves the item down by dy and widens it by dx, keeping its left edge and height.
    const auto move_grow = [&](int role)
    {
        if (item(role) > 0)
            DGMoveGrowItem(dialog_id, item(role), 0, dy, dx, 0);
    };
    move(1, 0, dy);
    for (int role : {2, 3, 4, 6})
        move_grow(role);
    move(5, dx, dy);
    move(10, dx, dy);
    for (int role : {7, 8, 9})
    {
        // With item 5 present these roles keep their width and shift along with it; without it
        // they stretch instead. For dx 20, dy 10 they move by (20, 10), or move down 10 and grow
        // 20 wider.
        if (item(5) > 0)
            move(role, dx, dy);
        else
            move_grow(role);
    }
}

void teamwork_status_panel::hide_all()
{
    for (int role : {1, 2, 3, 5, 6, 7, 8, 9, 10})
        hide(role);
    // No state that update produces equals hidden, so its next call with a dialog always redraws.
    state = hidden;
}
} // namespace Archi_frame
