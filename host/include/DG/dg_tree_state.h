#pragma once
// Folding of tree-view items beside DGTreeViewExpandItem: collapsing an item and asking whether it
// is expanded. Calls change the state only; no message is sent.
#include <cstdint>

#include "host/export.h"

VQHOST_API void DGTreeViewCollapseItem(short dialog_id, short item, std::int32_t tree_item);
// False for an unknown dialog, item or tree item.
VQHOST_API bool DGTreeViewIsItemExpanded(short dialog_id, short item, std::int32_t tree_item);
