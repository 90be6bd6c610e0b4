// Collapsing tree items.
#include "DG/dg_tree_state.h"

#include "dg_state.h"

using namespace vqhost::dg;

namespace
{
// Collapses one tree item by clearing its expanded flag; a missing control, an unknown id or the
// id 0 leaves the state as it is.
tree_node* node_of(short dialog_id, short item_number, std::int32_t tree_item)
{
    item* it = find_item(dialog_id, item_number);
    if (it == nullptr || tree_item == 0)
        return nullptr;
    auto found = it->tree.find(tree_item);
    return found == it->tree.end() ? nullptr : &found->second;
}
} // namespace

void DGTreeViewCollapseItem(short dialog_id, short item_number, std::int32_t tree_item)
{
    // Journalled before the lookup, so calls that change nothing are recorded too.
    journal("DGTreeViewCollapseItem", dialog_id, item_number, tree_item);
    if (tree_node* node = node_of(dialog_id, item_number, tree_item))
        node->expanded = false;
}
