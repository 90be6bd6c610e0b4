// The session command that picks a menu item, as the user does.
#include "GS/unistring.h"
#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

bool has_menu_path(const std::string& path)
{
    // The whole path must match exactly; a part of it is not enough.
    for (const vqhost::menu_record& menu : model().menus)
        if (menu.path_text() == path)
            return true;
    return false;
}

// The menu and item that the words name; false, reported, when either is missing.
bool locate(session& s, const std::string& menu_word, const std::string& item_word, std::int16_t& id,
            std::int32_t& index)
{
    vqhost::host_model& m = model();
    // Added to the messages about a missing menu, as the usual reason is that no add-on is loaded.
    const std::string nothing_loaded = s.loader().is_loaded() ? "" : " (nothing is loaded)";
    std::int64_t menu_id = 0;
    // A word that parses as a number is always taken as a menu id, so a path made of digits only
    // cannot be named here.
    if (!parse_number(menu_word, menu_id))
    {
        // Asked first only to tell the two failures apart: locate_item alone could not say whether
        // the menu or the item is missing.
        if (!has_menu_path(menu_word))
            return s.fail("no menu " + shown(menu_word) + nothing_loaded);
        if (!m.locate_item(menu_word, item_word, id, index))
            return s.fail("no item " + shown(item_word) + " in the menu " + shown(menu_word));
        return true;
    }
    // By menu id: the item is its number within that menu, or its display name.
    id = static_cast<std::int16_t>(menu_id);
    // The comparison catches ids that do not fit 16 bits: 65537 would be cut to 1 and pick the
    // wrong menu, but as it differs from 1 no menu is found.
    const vqhost::menu_record* menu = menu_id == id ? m.find_menu(id) : nullptr;
    if (menu == nullptr)
        return s.fail("no menu with the id " + menu_word + nothing_loaded);
    std::int64_t item_number = 0;
    if (parse_number(item_word, item_number))
    {
        index = static_cast<std::int32_t>(item_number);
        // Items count from 1. The test uses the full 64-bit number, so one too large for index is
        // refused as well, and the caller ignores index after a failure.
        if (item_number < 1 || static_cast<std::size_t>(item_number) > menu->items.size())
            return s.fail("no item " + item_word + " in the menu " + menu_word + " (it has " +
                          std::to_string(menu->items.size()) + " items)");
        return true;
    }
    // Reached only when the word is not a number. The first item with that display name wins, and
    // its position is turned into a number from 1.
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (vqhost::to_utf8(menu->items[i].display_name()) == item_word)
        {
            index = static_cast<std::int32_t>(i + 1);
            return true;
        }
    return s.fail("no item " + shown(item_word) + " in the menu " + menu_word);
}

bool menu(session& s, const arguments& a)
{
    std::int16_t id = 0;
    std::int32_t index = 0;
    if (!locate(s, a[0], a[1], id, index))
        return false;
    vqhost::host_model& m = model();
    const vqhost::menu_item* item = m.find_item(id, index);
    // Printed before the handler runs, so whatever the handler causes to be printed comes after
    // the line that names the item.
    s.out() << "menu " << id << " item " << index << " " << quoted(vqhost::to_utf8(item->display_name()))
            << "\n";
    const GSErrCode result = m.fire_menu_command(id, index);
    // Two answers get words of their own because the host gives them when an item cannot be
    // picked; any other error is shown as a number.
    if (result == HOST_ERR_REFUSED)
        return s.fail("the menu item " + shown(a[1]) + " is disabled");
    if (result == HOST_ERR_BADID)
        return s.fail("the menu item " + shown(a[1]) + " cannot be picked (a separator, or no handler)");
    if (result != NoError)
        return s.fail("the menu handler answered " + hex(static_cast<std::uint32_t>(result)));
    return true;
}

const command_registration commands({
    {"menu",
     {{"PATH|ID"}, {"ITEM"}},
     {},
     repeat::once,
     "picks ITEM (display name or number) in the host menu PATH or the menu with the id ID",
     &menu},
});
} // namespace
} // namespace hostprog
