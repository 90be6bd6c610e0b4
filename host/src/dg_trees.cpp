// Tree views of the headless dialog manager. Calls change the state only; no message is sent.
#include <algorithm>
#include <functional>

#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Keeps each tree view as a set of nodes looked up by id, where a node stores its parent's id and
// the ordered ids of its children. The root is a node too, which lets top-level items be handled
// like any others. Each DG call journals itself first, then looks up the control and the node, and
// answers an unknown one with a neutral result instead of an error. Insertion and deletion must
// keep both directions of the links in step, because walking and selection queries rely on them.
item* tree_of(short dialog_id, short item_number)
{
    return find_item(dialog_id, item_number);
}

// Null if either the control or the id is unknown. The root is found like any other node, so
// callers that must not touch it test for it themselves.
tree_node* node_of(short dialog_id, short item_number, std::int32_t tree_item)
{
    item* it = tree_of(dialog_id, item_number);
    if (it == nullptr)
        return nullptr;
    return it->tree.find(tree_item);
}

// Removes the node and everything below it, children first. The link in the parent's child list is
// left alone, so the caller has to cut that one.
void erase_subtree(item& it, std::int32_t tree_item)
{
    tree_node* node = it.tree.find(tree_item);
    if (node == nullptr)
        return;
    // The list is moved into a local so that nothing is read through node after the recursive
    // calls have begun removing entries from the tree.
    const std::vector<std::int32_t> children = std::move(node->children);
    for (std::int32_t child : children)
        erase_subtree(it, child);
    it.tree.remove(tree_item);
}
} // namespace

// place is DG_TVI_FIRST, DG_TVI_LAST or the id of a sibling to insert behind. Returns the new id,
// or DG_TVI_NONE with the tree unchanged.
std::int32_t DGTreeViewInsertItem(short dialog_id, short item_number, std::int32_t parent, std::int32_t place)
{
    journal("DGTreeViewInsertItem", dialog_id, item_number, parent, place);
    item* it = tree_of(dialog_id, item_number);
    tree_node* p = node_of(dialog_id, item_number, parent);
    if (it == nullptr || p == nullptr)
        return DG_TVI_NONE;
    std::vector<std::int32_t>& siblings = p->children;
    std::vector<std::int32_t>::iterator at;
    if (place == DG_TVI_FIRST)
        at = siblings.begin();
    else if (place == DG_TVI_LAST)
        at = siblings.end();
    else
    {
        at = std::find(siblings.begin(), siblings.end(), place);
        // A place that is not a child of this very parent is refused before an id has been used
        // up.
        if (at == siblings.end())
            return DG_TVI_NONE;
        // insert() puts the new id in front of the iterator, so it steps past the sibling: with
        // children 4, 7, 9 and place 7, new item 10 gives 4, 7, 10, 9.
        ++at;
    }
    // The counter belongs to the control and deletions do not lower it, so a stale id does not
    // come to mean a newer item.
    const std::int32_t made = ++it->last_tree_item;
    // siblings refers into the parent's node, so it is used before add() changes the container
    // that holds that node.
    siblings.insert(at, made);
    it->tree.add(made, parent);
    return made;
}

void DGTreeViewDeleteItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewDeleteItem", dialog_id, item_number, tree_item);
    item* it = tree_of(dialog_id, item_number);
    tree_node* node = node_of(dialog_id, item_number, tree_item);
    if (it == nullptr || node == nullptr)
        return;
    // Handled before the parent lookup below, since the root is in no child list. It stands for
    // deleting all items.
    if (tree_item == DG_TVI_ROOT)
    {
        it->tree.remove_all();
        return;
    }
    tree_node& parent = it->tree.at(node->parent);
    // The id has to leave the parent's list as well: tree_order would still report a leftover one,
    // and DGTreeViewGetSelItems would then look up a node that no longer exists.
    parent.children.erase(std::remove(parent.children.begin(), parent.children.end(), tree_item),
                          parent.children.end());
    erase_subtree(*it, tree_item);
}

// Answers DG_TVI_NONE for an unknown item, an unknown relation and where there is no such
// relative, so callers can loop until they see it.
std::int32_t DGTreeViewGetItem(short dialog_id, short item_number, std::int32_t tree_item, short relation)
{
    journal("DGTreeViewGetItem", dialog_id, item_number, tree_item, relation);
    item* it = tree_of(dialog_id, item_number);
    const tree_node* node = node_of(dialog_id, item_number, tree_item);
    if (it == nullptr || node == nullptr)
        return DG_TVI_NONE;
    switch (relation)
    {
    case DG_TVG_CHILD:
        return node->children.empty() ? DG_TVI_NONE : node->children.front();
    case DG_TVG_PARENT:
        return node->parent;
    case DG_TVG_NEXT:
    case DG_TVG_PREVIOUS:
    {
        // The root has no siblings, and its parent must not be looked up with at().
        if (tree_item == DG_TVI_ROOT)
            return DG_TVI_NONE;
        const std::vector<std::int32_t>& siblings = it->tree.at(node->parent).children;
        const auto at = std::find(siblings.begin(), siblings.end(), tree_item);
        // With children 4, 7, 9 the next of 7 is 9 and the next of 9 is DG_TVI_NONE; in the same
        // way 4 has no previous one.
        if (relation == DG_TVG_NEXT)
            return at + 1 < siblings.end() ? *(at + 1) : DG_TVI_NONE;
        return at != siblings.begin() ? *(at - 1) : DG_TVI_NONE;
    }
    default:
        return DG_TVI_NONE;
    }
}

void DGTreeViewSetItemText(short dialog_id, short item_number, std::int32_t tree_item, const char* text)
{
    journal("DGTreeViewSetItemText", dialog_id, item_number, tree_item, text);
    // Item 0 is refused even if the lookup finds a node, so it never gets a text here. A null text
    // is stored as an empty one.
    if (tree_node* node = node_of(dialog_id, item_number, tree_item); node != nullptr && tree_item != 0)
        node->text = text != nullptr ? text : "";
}

std::int32_t DGTreeViewGetItemText(short dialog_id, short item_number, std::int32_t tree_item, char* buffer,
                                   std::int32_t size)
{
    journal("DGTreeViewGetItemText", dialog_id, item_number, tree_item, size);
    const tree_node* node = node_of(dialog_id, item_number, tree_item);
    // A missing node is passed on as a null text, leaving the answer to copy_item_text.
    // TreeView::GetItemText comes here twice, first with a null buffer for the size.
    return copy_item_text(node != nullptr ? &node->text : nullptr, buffer, size);
}

void DGTreeViewSetItemIconId(short dialog_id, short item_number, std::int32_t tree_item, short kind,
                             short icon_id)
{
    journal("DGTreeViewSetItemIconId", dialog_id, item_number, tree_item, kind, icon_id);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->icons.set(kind, icon_id);
}

short DGTreeViewGetItemIconId(short dialog_id, short item_number, std::int32_t tree_item, short kind)
{
    journal("DGTreeViewGetItemIconId", dialog_id, item_number, tree_item, kind);
    const tree_node* node = node_of(dialog_id, item_number, tree_item);
    // 0 stands for an unknown node and equally for a node without an icon of this kind.
    if (node == nullptr)
        return 0;
    const short* icon = node->icons.find(kind);
    return icon != nullptr ? *icon : short(0);
}

void DGTreeViewSetItemColor(short dialog_id, short item_number, std::int32_t tree_item, std::uint16_t red,
                            std::uint16_t green, std::uint16_t blue)
{
    journal("DGTreeViewSetItemColor", dialog_id, item_number, tree_item, red, green, blue);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
    {
        // The flag tells a black item (0, 0, 0) from one whose colour was never set.
        node->coloured = true;
        node->colour[0] = red;
        node->colour[1] = green;
        node->colour[2] = blue;
    }
}

std::intptr_t DGTreeViewGetItemUserData(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewGetItemUserData", dialog_id, item_number, tree_item);
    const tree_node* node = node_of(dialog_id, item_number, tree_item);
    // 0 is also a value that may have been stored, so it does not prove that the item is missing.
    return node != nullptr ? node->user_data : 0;
}

void DGTreeViewSetItemUserData(short dialog_id, short item_number, std::int32_t tree_item,
                               std::intptr_t value)
{
    journal("DGTreeViewSetItemUserData", dialog_id, item_number, tree_item, value);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->user_data = value;
}

void DGTreeViewSelectItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewSelectItem", dialog_id, item_number, tree_item);
    item* it = tree_of(dialog_id, item_number);
    tree_node* node = node_of(dialog_id, item_number, tree_item);
    // Leaves before the clearing step, so a bad id or the root does not cost the user the present
    // selection.
    if (it == nullptr || node == nullptr || tree_item == DG_TVI_ROOT)
        return;
    // Subtype 1 allows several selected items. With 4 selected, selecting 7 leaves both selected
    // there; in any other subtype 4 is cleared first and 7 remains alone.
    if (it->subtype != 1)
        it->tree.for_each([](std::int32_t, tree_node& other) { other.selected = false; });
    node->selected = true;
}

void DGTreeViewDeselectItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewDeselectItem", dialog_id, item_number, tree_item);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->selected = false;
}

void DGTreeViewExpandItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewExpandItem", dialog_id, item_number, tree_item);
    // Changes this node's flag alone; its ancestors and descendants keep theirs.
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->expanded = true;
}

void DGTreeViewCollapseItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewCollapseItem", dialog_id, item_number, tree_item);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->expanded = false;
}

bool DGTreeViewIsItemExpanded(short dialog_id, short item_number, std::int32_t tree_item)
{
    journal("DGTreeViewIsItemExpanded", dialog_id, item_number, tree_item);
    const tree_node* node = node_of(dialog_id, item_number, tree_item);
    return node != nullptr && node->expanded;
}

void DGTreeViewDisableDraw(short dialog_id, short item_number)
{
    journal("DGTreeViewDisableDraw", dialog_id, item_number);
    // A plain flag, not a counter: one DGTreeViewEnableDraw undoes any number of these calls.
    if (item* it = tree_of(dialog_id, item_number))
        it->draw_disabled = true;
}

void DGTreeViewEnableDraw(short dialog_id, short item_number)
{
    journal("DGTreeViewEnableDraw", dialog_id, item_number);
    if (item* it = tree_of(dialog_id, item_number))
        it->draw_disabled = false;
}

namespace vqhost::dg
{
// The tree items below the root in tree order (each item before its descendants).
std::vector<std::int32_t> tree_order(const item& it)
{
    std::vector<std::int32_t> order;
    // Held in a std::function because the lambda has to call itself, which it does through the
    // captured reference.
    std::function<void(std::int32_t)> walk = [&](std::int32_t parent)
    {
        const tree_node* found = it.tree.find(parent);
        if (found == nullptr)
            return;
        for (std::int32_t child : found->children)
        {
            // Added before its own children are walked. If the root has children 1 and 2, and 1
            // has child 3, the order is 1, 3, 2. The root itself is left out.
            order.push_back(child);
            walk(child);
        }
    };
    walk(DG_TVI_ROOT);
    return order;
}
} // namespace vqhost::dg

std::int32_t DGTreeViewGetSelCount(short dialog_id, short item_number)
{
    journal("DGTreeViewGetSelCount", dialog_id, item_number);
    const item* it = tree_of(dialog_id, item_number);
    if (it == nullptr)
        return 0;
    std::int32_t count = 0;
    // The root cannot add to the count, since DGTreeViewSelectItem refuses it.
    it->tree.for_each([&count](std::int32_t, const tree_node& node) { count += node.selected ? 1 : 0; });
    return count;
}

// Writes the selected ids in tree order, not in the order of selection, and returns how many. The
// buffer must have room for count ids.
std::int32_t DGTreeViewGetSelItems(short dialog_id, short item_number, std::int32_t* buffer,
                                   std::int32_t count)
{
    journal("DGTreeViewGetSelItems", dialog_id, item_number, count);
    const item* it = tree_of(dialog_id, item_number);
    if (it == nullptr || buffer == nullptr || count <= 0)
        return 0;
    std::int32_t written = 0;
    for (std::int32_t id : tree_order(*it))
        if (written < count && it->tree.at(id).selected)
            buffer[written++] = id;
    return written;
}
