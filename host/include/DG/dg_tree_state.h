#pragma once
// Collapsing a tree-view item, beside DGTreeViewExpandItem. It changes the state only; no message
// is sent.
#include <cstdint>

#include "host/export.h"

VQHOST_API void DGTreeViewCollapseItem(short dialog_id, short item, std::int32_t tree_item);
