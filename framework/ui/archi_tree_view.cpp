/*
 * Wraps the host's tree view calls for one dialog item and builds walks, sorted insertion and data
 * filling on top of them. Tree items are plain host numbers; nothing about them is stored here, so
 * each query asks the host again. The recursive walks start at the root and get each level from
 * children. Sorted insertion, both in the tree view and in the dialog's own tree operations at the
 * end, shares sorted_place, which picks the sibling to insert after; the item is then created
 * first and given its text, data or icon afterwards.
 */
#include "framework/ui/archi_tree_view.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "DG/dg.h"
#include "framework/core/string_utils.h"
#include "framework/io/project_data_item.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/ui_text.h"

namespace Archi_frame
{
namespace
{
// The walk of find_sorted_position: the child after which `text` belongs, first or last.
template <typename Text, typename Less>
std::int32_t sorted_place(const std::vector<std::int32_t>& children, const std::string& text, Text text_of,
                          Less less, bool last_when_none_greater)
{
    // Relies on the children being in order already, as it stops at the first greater one. Among
    // A, C and E, the text D yields C, and a text before A yields DG_TVI_FIRST. Because the
    // comparison is strict, a text equal to existing ones goes after them.
    std::int32_t place = DG_TVI_FIRST;
    for (std::int32_t child : children)
    {
        if (less(text, text_of(child)))
            return place;
        place = child;
    }
    // Reached when no child is greater, which includes a parent without children: then the answer
    // is DG_TVI_LAST or, without the flag, DG_TVI_FIRST.
    return last_when_none_greater ? DG_TVI_LAST : place;
}
} // namespace

// Takes the first child, then follows the next-sibling links until the host answers DG_TVI_NONE.
// The list is complete before a caller acts on any of the items.
std::vector<std::int32_t> Archi_tree_view::children(std::int32_t parent) const
{
    std::vector<std::int32_t> found;
    for (std::int32_t child = get_item(parent, DG_TVG_CHILD); child != DG_TVI_NONE;
         child = get_item(child, DG_TVG_NEXT))
        found.push_back(child);
    return found;
}

std::int32_t Archi_tree_view::get_item(std::int32_t tree_item, std::int16_t relation) const
{
    return DGTreeViewGetItem(dialog_id, item, tree_item, relation);
}

std::string Archi_tree_view::get_item_text(std::int32_t tree_item) const
{
    char buffer[1000] = {};
    DGTreeViewGetItemText(dialog_id, item, tree_item, buffer, sizeof(buffer));
    // At most 999 characters are taken, so the last byte of the zeroed buffer is never part of the
    // text.
    return ui_text::bounded(buffer, sizeof(buffer) - 1);
}

void Archi_tree_view::set_item_text(std::int32_t tree_item, const std::string& text)
{
    DGTreeViewSetItemText(dialog_id, item, tree_item, text.c_str());
}

std::int16_t Archi_tree_view::get_item_icon(std::int32_t tree_item, std::int16_t kind) const
{
    return DGTreeViewGetItemIconId(dialog_id, item, tree_item, kind);
}

void Archi_tree_view::set_item_icon(std::int32_t tree_item, std::int16_t icon_id, std::int16_t kind)
{
    // The host expects the icon kind before the icon id, the reverse of this method's own
    // parameters.
    DGTreeViewSetItemIconId(dialog_id, item, tree_item, kind, icon_id);
}

void Archi_tree_view::set_item_color(std::int32_t tree_item, std::uint16_t red, std::uint16_t green,
                                     std::uint16_t blue)
{
    DGTreeViewSetItemColor(dialog_id, item, tree_item, red, green, blue);
}

// Keeps only 32 bits of the stored value. Where pointers are wider, a value stored as a pointer
// must be read with get_item_user_pointer.
std::int32_t Archi_tree_view::get_item_user_data(std::int32_t tree_item) const
{
    return static_cast<std::int32_t>(DGTreeViewGetItemUserData(dialog_id, item, tree_item));
}

void* Archi_tree_view::get_item_user_pointer(std::int32_t tree_item) const
{
    return reinterpret_cast<void*>(DGTreeViewGetItemUserData(dialog_id, item, tree_item));
}

void Archi_tree_view::set_item_user_data(std::int32_t tree_item, std::int32_t value)
{
    DGTreeViewSetItemUserData(dialog_id, item, tree_item, static_cast<std::intptr_t>(value));
}

void Archi_tree_view::set_item_user_data(std::int32_t tree_item, void* value)
{
    DGTreeViewSetItemUserData(dialog_id, item, tree_item, reinterpret_cast<std::intptr_t>(value));
}

void Archi_tree_view::delete_item(std::int32_t tree_item)
{
    DGTreeViewDeleteItem(dialog_id, item, tree_item);
}

void Archi_tree_view::select_item(std::int32_t tree_item)
{
    DGTreeViewSelectItem(dialog_id, item, tree_item);
}

void Archi_tree_view::expand_item(std::int32_t tree_item)
{
    DGTreeViewExpandItem(dialog_id, item, tree_item);
}

void Archi_tree_view::disable_draw()
{
    DGTreeViewDisableDraw(dialog_id, item);
}

void Archi_tree_view::enable_draw()
{
    DGTreeViewEnableDraw(dialog_id, item);
}

std::int32_t Archi_tree_view::get_selection_count() const
{
    return DGTreeViewGetSelCount(dialog_id, item);
}

std::int32_t Archi_tree_view::get_selected_items(std::vector<std::int32_t>& out) const
{
    const std::int32_t n = get_selection_count();
    out.clear();
    if (n <= 0)
        return 0;
    std::vector<std::int32_t> array(static_cast<std::size_t>(n), DG_TVI_NONE);
    // The count and the items come from two separate host calls, so the answer is held between 0
    // and n before it is used as a length. If 3 were announced and 2 delivered, the unfilled third
    // entry is left out.
    const std::int32_t delivered = std::clamp(DGTreeViewGetSelItems(dialog_id, item, array.data(), n), 0, n);
    out.assign(array.begin(), array.begin() + delivered);
    return static_cast<std::int32_t>(out.size());
}

std::int32_t Archi_tree_view::get_depth(std::int32_t tree_item) const
{
    std::int32_t depth = 0;
    // Bounded by the walk itself: each step goes one parent up until the root or an unknown item.
    for (std::int32_t up = get_item(tree_item, DG_TVG_PARENT); up != DG_TVI_NONE && depth < 100000;
         up = get_item(up, DG_TVG_PARENT))
    {
        // The root counts as a step: an item directly below it has depth 1 and that item's child
        // depth 2. An item for which the host names no parent has depth 0.
        ++depth;
        if (up == DG_TVI_ROOT)
            break;
    }
    return depth;
}

void Archi_tree_view::deselect_all()
{
    // Held in a std::function so that the lambda can call itself by name; the walk reaches items
    // at every depth, not just the top level.
    std::function<void(std::int32_t)> walk = [&](std::int32_t parent)
    {
        for (std::int32_t child : children(parent))
        {
            walk(child);
            DGTreeViewDeselectItem(dialog_id, item, child);
        }
    };
    walk(DG_TVI_ROOT);
}

void Archi_tree_view::expand_all()
{
    std::function<void(std::int32_t)> walk = [&](std::int32_t parent)
    {
        for (std::int32_t child : children(parent))
        {
            // Each item is expanded before its children are visited, so the tree opens from the
            // top down.
            expand_item(child);
            walk(child);
        }
    };
    walk(DG_TVI_ROOT);
}

// Level 1 means the items directly below the root. For level 2, each of those is entered with
// remaining = 1, and its children's values are added in tree order. A level of 0 or less adds
// nothing. Values are appended to out, which is not cleared first, unlike in get_selected_items.
void Archi_tree_view::collect_user_data(std::int32_t level, std::vector<std::int32_t>& out) const
{
    std::function<void(std::int32_t, std::int32_t)> walk = [&](std::int32_t parent, std::int32_t remaining)
    {
        for (std::int32_t child : children(parent))
        {
            if (remaining == 1)
                out.push_back(get_item_user_data(child));
            else if (remaining >= 2)
                walk(child, remaining - 1);
        }
    };
    walk(DG_TVI_ROOT, level);
}

// Each new item goes to the front, so inserting A and then B leaves B above A.
std::int32_t Archi_tree_view::insert_top_item(const std::string& text, std::int32_t user_data)
{
    const std::int32_t made = DGTreeViewInsertItem(dialog_id, item, DG_TVI_ROOT, DG_TVI_FIRST);
    set_item_text(made, text);
    set_item_user_data(made, user_data);
    return made;
}

// Sorts without regard to case by lowering both sides, while the item keeps the text as given:
// "beam" goes between "Arc" and "Column". A branch filled this way should not also be filled
// through find_sorted_position, whose order is different and would break the sorting that
// sorted_place relies on.
std::int32_t Archi_tree_view::insert_sorted(std::int32_t parent, const std::string& text,
                                            std::int32_t user_data)
{
    const std::string lower = convert_to_lower(text);
    const std::int32_t place = sorted_place(
        children(parent), lower, [&](std::int32_t child) { return convert_to_lower(get_item_text(child)); },
        [](const std::string& a, const std::string& b) { return a < b; }, false);
    const std::int32_t made = DGTreeViewInsertItem(dialog_id, item, parent, place);
    set_item_text(made, text);
    set_item_user_data(made, user_data);
    return made;
}

// Compares the texts as they are, so capitals come before small letters: "Zone" sorts before
// "beam".
std::int32_t Archi_tree_view::find_sorted_position(std::int32_t parent, const std::string& text) const
{
    return sorted_place(
        children(parent), text, [&](std::int32_t child) { return get_item_text(child); },
        [](const std::string& a, const std::string& b) { return a < b; }, true);
}

std::int32_t Archi_tree_view::insert_item(std::int32_t parent, const std::string& text,
                                          std::int32_t user_data, std::int32_t place, std::int16_t icon_id)
{
    // A place of 0 asks for the sorted position; any other value goes to the host as the item or
    // marker to insert after.
    if (place == 0)
        place = find_sorted_position(parent, text);
    const std::int32_t made = DGTreeViewInsertItem(dialog_id, item, parent, place);
    set_item_text(made, text);
    set_item_user_data(made, user_data);
    DGTreeViewSetItemIconId(dialog_id, item, made, 0, icon_id);
    return made;
}

// ---- the dialog's own tree operations

std::int32_t Archi_dialog::find_tree_position(std::int16_t item, std::int32_t parent,
                                              const std::string& text) const
{
    // Works from an item number through the dialog's own tree queries, with the same
    // case-sensitive order as Archi_tree_view::find_sorted_position.
    std::vector<std::int32_t> children;
    get_tree_children(item, parent, children);
    return sorted_place(
        children, text, [&](std::int32_t child) { return get_tree_item_text(item, child); },
        [](const std::string& a, const std::string& b) { return a < b; }, true);
}

std::int32_t Archi_dialog::insert_tree_item(std::int16_t item, std::int32_t parent, const std::string& text,
                                            std::int16_t icon_id, std::int32_t place)
{
    if (place == 0)
        place = find_tree_position(item, parent, text);
    const std::int32_t made = DGTreeViewInsertItem(dialog_id, item, parent, place);
    DGTreeViewSetItemText(dialog_id, item, made, text.c_str());
    DGTreeViewSetItemIconId(dialog_id, item, made, 0, icon_id);
    return made;
}

// Adds one leaf per string or number and one branch per vector, calling itself for the vector's
// sub-items. DG_TVI_LAST keeps the order of the list instead of sorting.
void Archi_dialog::fill_tree_from_data(std::int16_t item, const project_data_item_list* list, bool show_names,
                                       std::int32_t parent, std::int16_t branch_icon, std::int16_t leaf_icon)
{
    // A parent of 0 marks the outermost call, which empties the tree first; nested calls pass
    // their branch and so keep what is already there. This comes before the list test, so a null
    // or empty list still leaves an empty tree.
    if (parent == 0)
        DGTreeViewDeleteItem(dialog_id, item, 0);
    if (list == nullptr || list->empty())
        return;
    for (std::int32_t i = 0; i < list->count(); ++i)
    {
        const project_data_item* entry = list->at(i);
        if (entry == nullptr)
            continue;
        // With names shown, an entry "Width" of 2.5 reads "Width - 2.5", otherwise just "2.5". The
        // prefix is for leaves; a branch shows its name in either case.
        std::string leaf = show_names ? entry->get_name() + " - " : std::string();
        switch (entry->get_kind())
        {
        case pd_string:
            insert_tree_item(item, parent, leaf + entry->text_value(), leaf_icon, DG_TVI_LAST);
            break;
        case pd_number:
        case pd_decimal:
        {
            char number[64];
            // Fourteen significant digits hide binary rounding noise, so the sum of 0.1 and 0.2
            // reads 0.3, and a whole number such as 3 is shown without a decimal point.
            std::snprintf(number, sizeof(number), "%.14g", entry->numeric_value());
            insert_tree_item(item, parent, leaf + number, leaf_icon, DG_TVI_LAST);
            break;
        }
        case pd_vector:
        {
            const std::int32_t branch =
                insert_tree_item(item, parent, entry->get_name(), branch_icon, DG_TVI_LAST);
            fill_tree_from_data(item, entry->sub_items(), show_names, branch, branch_icon, leaf_icon);
            break;
        }
        // Entries of other kinds are left out of the tree without a placeholder.
        default:
            break;
        }
    }
}
} // namespace Archi_frame
