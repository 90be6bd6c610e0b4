// List-view, pop-up, push-menu and tree-view services of the dialog.
#include <algorithm>

#include "GS/chars.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/archi_image.h"
#include "framework/ui/ui_text.h"

namespace Archi_frame
{
namespace
{
// Fills, searches and reads the list views, pop-ups, push menus and tree views of a dialog through
// the host's dialog manager. Inserting at the sorted place first compares the new text with the
// entries already there, then inserts at the position found, or at the end. List rows carry an
// Archi_image pointer as user data and own it, so inserting, replacing and deleting rows must go
// through these methods or pictures leak or are freed twice. Pop-up entries carry a plain integer
// and own nothing. Tree views are walked from item to item by asking the host for a relative.
constexpr std::int16_t sorted_index = -2;
// The text getters of lists and pop-ups and the pop-up user data getter turn this into the real
// selected index before calling the host. On insertion the same number means the end instead.
constexpr std::int16_t selected_index = -1;
constexpr std::int16_t all_entries = 0;

// The first of `count` entries whose text the new text sorts before or equals, -1 after all.
template <typename Text> std::int16_t sorted_position(std::int16_t count, const std::string& text, Text entry)
{
    // Assumes the entries are already in order. With Beam, Door and Wall present, "column" sorts
    // after Beam and before Door, so the answer is 2. An equal text also stops the loop, which
    // puts a duplicate before the existing entry. An empty control answers -1, which the insert
    // methods take as the end.
    for (std::int16_t i = 1; i <= count; ++i)
        if (CHCompareTexts(text.c_str(), entry(i).c_str(), CH_IGNORE_CASE) < 1)
            return i;
    return -1;
}

// Finds the first entry equal to the text when both are in lower case, or -1. The whole text must
// match, not just its beginning.
template <typename Text> std::int16_t find_lower(std::int16_t count, const std::string& text, Text entry)
{
    const std::string wanted = convert_to_lower(text);
    for (std::int16_t i = 1; i <= count; ++i)
        if (convert_to_lower(entry(i)) == wanted)
            return i;
    return -1;
}

std::string name_before_dot(const std::string& name)
{
    // Cuts at the first dot, not the last: "door.left.png" becomes "door", and a name without a
    // dot is kept whole.
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

// ---- list views

void Archi_dialog::insert_list_item(std::int16_t item, const std::string& text, Archi_image* picture,
                                    std::int16_t index)
{
    // The position has to be found before the insertion, since the new, still empty row would
    // otherwise take part in the comparison.
    if (index == sorted_index)
        index = find_sorted_list_position(item, text);
    std::string shown = text;
    // A row without text is labelled with its picture's file name; without a picture it stays
    // empty.
    if (shown.empty() && picture != nullptr)
        shown = name_before_dot(picture->get_file_name());
    DGListViewInsertItem(dialog_id, item, index);
    DGListViewSetItemText(dialog_id, item, index, shown.c_str());
    // The row went to the bottom, so its real number is the count after insertion: 4 when three
    // rows existed. set_list_item_image needs that number, because it treats an index below 1 as a
    // missing row and deletes the picture.
    if (index == -1)
        index = get_list_item_count(item);
    set_list_item_image(item, picture, index);
}

// Frees the pictures first, because the pointers can be reached only through the rows' user data
// and are gone once the host deletes the rows. Rows without a picture are harmless here, as
// deleting null does nothing. Pointers obtained earlier from get_list_item_user_data for these
// rows must not be used afterwards.
void Archi_dialog::delete_list_item(std::int16_t item, std::int16_t index)
{
    if (index == all_entries)
    {
        const std::int16_t count = get_list_item_count(item);
        for (std::int16_t row = 1; row <= count; ++row)
            delete get_list_item_user_data(item, row);
    }
    else
        delete get_list_item_user_data(item, index);
    DGListViewDeleteItem(dialog_id, item, index);
}

std::int16_t Archi_dialog::get_list_item_count(std::int16_t item) const
{
    return DGListViewGetItemCount(dialog_id, item);
}

std::int16_t Archi_dialog::get_selected_list_item(std::int16_t item, std::int16_t start) const
{
    return DGListViewGetSelected(dialog_id, item, start);
}

void Archi_dialog::select_list_item(std::int16_t item, std::int16_t index)
{
    // The two checks work in this order: with three rows, 0 becomes 1 and 7 becomes -1. In an
    // empty list, 0 first becomes 1, which then exceeds the count and ends as -1.
    if (index < 1)
        index = 1;
    if (index > get_list_item_count(item))
        index = -1;
    DGListViewSelectItem(dialog_id, item, index);
}

// Compares exactly, including case, unlike find_list_item_by_text, and takes the first of several
// equal rows. The fallback passes through select_list_item, so it is limited in the same way as
// any index.
void Archi_dialog::select_list_item_by_text(std::int16_t item, const std::string& text, std::int16_t fallback)
{
    const std::int16_t count = get_list_item_count(item);
    for (std::int16_t row = 1; row <= count; ++row)
        if (get_list_item_text(item, row) == text)
        {
            select_list_item(item, row);
            return;
        }
    select_list_item(item, fallback);
}

void Archi_dialog::deselect_list_item(std::int16_t item, std::int16_t index)
{
    DGListViewDeselectItem(dialog_id, item, index);
}

std::string Archi_dialog::get_list_item_text(std::int16_t item, std::int16_t index) const
{
    // The search for the selection starts at row 1, so with several selected rows the first one
    // found is read.
    if (index == selected_index)
        index = get_selected_list_item(item, 1);
    return ui_text::read_sized([&](char* buffer, std::int32_t size)
                               { return DGListViewGetItemText(dialog_id, item, index, buffer, size); });
}

std::int16_t Archi_dialog::find_sorted_list_position(std::int16_t item, const std::string& text) const
{
    return sorted_position(get_list_item_count(item), text,
                           [&](std::int16_t row) { return get_list_item_text(item, row); });
}

std::int16_t Archi_dialog::find_list_item_by_text(std::int16_t item, const std::string& text) const
{
    return find_lower(get_list_item_count(item), text,
                      [&](std::int16_t row) { return get_list_item_text(item, row); });
}

// The pointer is only borrowed: the row still owns the picture, and replacing it or deleting the
// row frees it. The index goes to the host as given, without the -1 lookup of get_list_item_text.
Archi_image* Archi_dialog::get_list_item_user_data(std::int16_t item, std::int16_t index) const
{
    return reinterpret_cast<Archi_image*>(DGListViewGetItemUserData(dialog_id, item, index));
}

// Takes ownership of the picture in every case: it is either stored in the row or deleted at once.
// Callers must therefore not delete it afterwards, nor give one picture to two rows, since each
// row would free it.
void Archi_dialog::set_list_item_image(std::int16_t item, Archi_image* picture, std::int16_t index)
{
    if (index < 1 || index > get_list_item_count(item))
    {
        // The row does not exist: the picture handed over has no owner but us.
        delete picture;
        return;
    }
    // Setting the picture a row already holds must not free it, hence the comparison before the
    // delete.
    Archi_image* current = get_list_item_user_data(item, index);
    if (current != picture)
        delete current;
    // Stored before the null check, so that passing null also replaces the old pointer, which has
    // just been freed.
    DGListViewSetItemUserData(dialog_id, item, index, reinterpret_cast<std::intptr_t>(picture));
    if (picture == nullptr)
        return;
    const std::intptr_t strip = DGListViewGetImage(dialog_id, item);
    std::int16_t image_count = 0, row_count = 0;
    DGListViewGetImageLayout(dialog_id, item, &image_count, &row_count);
    std::int16_t type = picture->get_kind();
    // When the list has an image of its own and the resource id falls within its image count, the
    // picture is shown by index. With 12 images, id 7 switches to type 5, while id 13 keeps the
    // picture's own kind.
    if (strip != 0 && picture->get_resource_id() >= 1 && picture->get_resource_id() <= image_count)
        type = 5;
    std::int16_t list_type = 0;
    std::intptr_t value = 0;
    picture->get_list_image(list_type, value);
    // The type decides which host call fits: an image value, a 16-bit resource id, an index into
    // the list's image, or a flag that leaves the drawing to the owner. With any other type the
    // row keeps the picture as user data but no image is set.
    switch (type)
    {
    case -1:
    case 0:
    case 1:
    case 2:
        DGListViewSetItemImage(dialog_id, item, index, type, value);
        break;
    case 3:
    case 4:
        DGListViewSetItemImageId(dialog_id, item, index, type, static_cast<std::int16_t>(value));
        break;
    case 5:
        DGListViewSetItemImageIndex(dialog_id, item, index, value);
        break;
    case 6:
        DGListViewSetItemOwnerDrawFlag(dialog_id, item, index);
        break;
    default:
        break;
    }
}

void Archi_dialog::set_list_image(std::int16_t item, Archi_image* picture, std::int16_t first,
                                  std::int16_t second)
{
    std::int16_t type = 0;
    std::intptr_t value = 0;
    // Null sends type 0 and value 0. The picture is neither stored nor deleted here, so it stays
    // with the caller, unlike one given to set_list_item_image.
    if (picture != nullptr)
        picture->get_list_image(type, value);
    DGListViewSetImage(dialog_id, item, type, value, second, first);
}

std::intptr_t Archi_dialog::get_list_item_image(std::int16_t item, std::int16_t index) const
{
    return DGListViewGetItemImage(dialog_id, item, index);
}

std::int16_t Archi_dialog::get_list_item_image_id(std::int16_t item, std::int16_t index) const
{
    return DGListViewGetItemImageId(dialog_id, item, index);
}

void Archi_dialog::set_list_item_style(std::int16_t item, std::int16_t index, std::int16_t style)
{
    DGListViewSetItemStyle(dialog_id, item, index, style);
}

void Archi_dialog::set_list_item_colour(std::int16_t item, std::int16_t index, std::uint16_t red,
                                        std::uint16_t green, std::uint16_t blue)
{
    DGListViewSetItemColor(dialog_id, item, index, red, green, blue);
}

void Archi_dialog::set_list_item_colour_by_name(std::int16_t item, std::int16_t index,
                                                const std::string& name)
{
    // Channels are 16 bits wide, so 65535 is full intensity. The comparison is case-sensitive:
    // "Red" matches nothing.
    if (name == "black")
        set_list_item_colour(item, index, 0, 0, 0);
    else if (name == "red")
        set_list_item_colour(item, index, 65535, 0, 0);
    else if (name == "green")
        set_list_item_colour(item, index, 0, 65535, 0);
    else if (name == "blue")
        set_list_item_colour(item, index, 0, 0, 65535);
}

void Archi_dialog::set_list_item_size(std::int16_t item, std::int16_t width, std::int16_t height)
{
    DGListViewSetItemSize(dialog_id, item, width, height);
}

void Archi_dialog::get_list_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const
{
    DGListViewGetItemSize(dialog_id, item, &width, &height);
}

// Same effect as set_list_item_size; there is no second size kept, so a call to either one
// overrides the other.
void Archi_dialog::set_list_item_size_2(std::int16_t item, std::int16_t width, std::int16_t height)
{
    set_list_item_size(item, width, height);
}

void Archi_dialog::get_list_item_size_2(std::int16_t item, std::int16_t& width, std::int16_t& height) const
{
    get_list_item_size(item, width, height);
}

// Stays in force until enable_list_draw is called for the same item, so the two belong together
// around a larger change of rows.
void Archi_dialog::disable_list_draw(std::int16_t item)
{
    DGListViewDisableDraw(dialog_id, item);
}

void Archi_dialog::enable_list_draw(std::int16_t item)
{
    DGListViewEnableDraw(dialog_id, item);
}

// ---- pop-ups

void Archi_dialog::insert_popup_item(std::int16_t item, const std::string& text, std::int16_t index,
                                     std::int64_t user_data)
{
    // Found before the insertion, for the same reason as in insert_list_item. An entry equal to an
    // existing one goes before it.
    if (index == sorted_index)
        index = find_sorted_popup_position(item, text);
    DGPopUpInsertItem(dialog_id, item, index);
    DGPopUpSetItemText(dialog_id, item, index, text.c_str());
    // The number is stored as it is; if a caller puts a pointer in it, deleting the entry frees
    // nothing.
    DGPopUpSetItemUserData(dialog_id, item, index, user_data);
}

void Archi_dialog::delete_popup_item(std::int16_t item, std::int16_t index)
{
    if (index != all_entries)
    {
        DGPopUpDeleteItem(dialog_id, item, index);
        return;
    }
    // At most as many deletions as there were entries: a host that refuses must not hang us.
    const std::int16_t first_count = DGPopUpGetItemCount(dialog_id, item);
    for (std::int16_t done = 0; done < first_count; ++done)
    {
        // Read again on each pass, so the loop also ends early if the entries run out before
        // first_count deletions.
        const std::int16_t count = DGPopUpGetItemCount(dialog_id, item);
        if (count <= 0)
            break;
        DGPopUpDeleteItem(dialog_id, item, DG_POPUP_BOTTOM);
    }
}

std::int16_t Archi_dialog::get_popup_item_count(std::int16_t item) const
{
    return DGPopUpGetItemCount(dialog_id, item);
}

std::int16_t Archi_dialog::get_popup_selected(std::int16_t item) const
{
    return DGPopUpGetSelected(dialog_id, item);
}

void Archi_dialog::select_popup_item(std::int16_t item, std::int16_t index)
{
    DGPopUpSelectItem(dialog_id, item, index);
}

// Both sides are trimmed before comparing, but case still matters. The first match wins; without
// one the fallback goes to the host unchecked, not limited as it is for lists.
void Archi_dialog::select_popup_item_by_text(std::int16_t item, const std::string& text,
                                             std::int16_t fallback)
{
    const std::string wanted = ui_text::trim(text);
    const std::int16_t count = get_popup_item_count(item);
    for (std::int16_t index = 1; index <= count; ++index)
        if (ui_text::trim(get_popup_item_text(item, index)) == wanted)
        {
            select_popup_item(item, index);
            return;
        }
    select_popup_item(item, fallback);
}

std::string Archi_dialog::get_popup_item_text(std::int16_t item, std::int16_t index) const
{
    if (index == selected_index)
        index = get_popup_selected(item);
    // The host takes the size as a short. Without the limit, a size of 40000 would turn negative
    // in the cast; with it, such a text is read up to 32767.
    return ui_text::read_sized(
        [&](char* buffer, std::int32_t size) -> std::int32_t
        {
            // The size query answers length + 1; the read copies at most `size`.
            return DGPopUpGetItemText(dialog_id, item, index, buffer,
                                      static_cast<short>(std::min(size, 32767)));
        });
}

std::int16_t Archi_dialog::find_sorted_popup_position(std::int16_t item, const std::string& text) const
{
    return sorted_position(get_popup_item_count(item), text,
                           [&](std::int16_t index) { return get_popup_item_text(item, index); });
}

std::int16_t Archi_dialog::find_popup_item_by_text(std::int16_t item, const std::string& text) const
{
    return find_lower(get_popup_item_count(item), text,
                      [&](std::int16_t index) { return get_popup_item_text(item, index); });
}

std::int64_t Archi_dialog::get_popup_item_user_data(std::int16_t item, std::int16_t index) const
{
    if (index == selected_index)
        index = get_popup_selected(item);
    return DGPopUpGetItemUserData(dialog_id, item, index);
}

// Keeps only the low 32 bits of the user data: 4294967301, which is 2^32 + 5, reads as 5. Use
// get_popup_item_user_data for larger values. An index of -1 is resolved there.
std::int32_t Archi_dialog::get_popup_item_value(std::int16_t item, std::int16_t index) const
{
    return static_cast<std::int32_t>(get_popup_item_user_data(item, index));
}

void Archi_dialog::set_popup_item_icon(std::int16_t item, std::int16_t index, std::int16_t icon_id)
{
    DGPopUpSetItemIconId(dialog_id, item, index, icon_id);
}

// ---- push menus

void Archi_dialog::select_push_menu_item(std::int16_t item, std::int16_t index)
{
    // An index outside 1 to the count leaves the selection as it was, so in an empty menu the call
    // does nothing.
    if (index >= 1 && index <= DGPushMenuGetItemCount(dialog_id, item))
        DGPushMenuSelectItem(dialog_id, item, index);
}

std::int16_t Archi_dialog::get_push_menu_selected(std::int16_t item) const
{
    return DGPushMenuGetSelected(dialog_id, item);
}

// ---- tree views

std::string Archi_dialog::get_tree_item_text(std::int16_t item, std::int32_t tree_item) const
{
    return ui_text::read_sized([&](char* buffer, std::int32_t size)
                               { return DGTreeViewGetItemText(dialog_id, item, tree_item, buffer, size); });
}

// Appends to `items` without clearing it and answers how many were added by this call.
std::int32_t Archi_dialog::get_selected_tree_items(std::int16_t item, std::vector<std::int32_t>& items) const
{
    const std::int32_t count = DGTreeViewGetSelCount(dialog_id, item);
    if (count <= 0)
        return 0;
    std::vector<std::int32_t> buffer(static_cast<std::size_t>(count), -1);
    const std::int32_t delivered = DGTreeViewGetSelItems(dialog_id, item, buffer.data(), count);
    // The host's answer is held between 0 and the buffer's size, as a larger or negative one would
    // put the end of the copied range outside the buffer. With room for 3, an answer of 2 copies
    // two items and -1 copies none.
    const std::int32_t used = std::clamp(delivered, 0, count);
    items.insert(items.end(), buffer.begin(), buffer.begin() + used);
    return used;
}

// Asks for the first child only, so the cost does not grow with the number of children.
bool Archi_dialog::tree_item_has_children(std::int16_t item, std::int32_t tree_item) const
{
    return DGTreeViewGetItem(dialog_id, item, tree_item, DG_TVG_CHILD) > 0;
}

std::int32_t Archi_dialog::get_tree_children(std::int16_t item, std::int32_t tree_item,
                                             std::vector<std::int32_t>& children) const
{
    std::int32_t child = DGTreeViewGetItem(dialog_id, item, tree_item, DG_TVG_CHILD);
    if (child == DG_TVI_NONE)
        return 0;
    // Follows the chain of siblings from the first child until the host answers DG_TVI_NONE.
    // Grandchildren are not visited, and the items found are added after whatever `children`
    // already holds.
    while (child != DG_TVI_NONE)
    {
        children.push_back(child);
        child = DGTreeViewGetItem(dialog_id, item, child, DG_TVG_NEXT);
    }
    return static_cast<std::int32_t>(children.size());
}

// The relative asked for is the parent; there is no way to choose another one here.
std::int32_t Archi_dialog::get_tree_item_relative(std::int16_t item, std::int32_t tree_item) const
{
    return DGTreeViewGetItem(dialog_id, item, tree_item, DG_TVG_PARENT);
}
} // namespace Archi_frame
