#pragma once
// List boxes, list views, push menus and tree views of the host's dialog manager. Rows, entries
// and tab fields count from 1; tree items are numbered by the dialog manager, 0 being the
// invisible root. Calls made by the add-on change the state and send no messages; only scripted
// user actions (DG/dg_control.h) send them.
//
// Text reads follow two contracts, named at each call: "item text" (without a buffer: length + 1;
// with one: at most size - 1 characters and a terminating zero, answering the characters copied),
// and "entry text" (without a buffer: the length; with one: at most size characters, terminated
// only when fewer were copied, answering the characters copied).
#include <cstdint>

#include "host/export.h"

// Row positions of list boxes and list views: -1 is the last row, or the end when inserting;
// 0 given to a delete means every row.
constexpr short DG_LIST_BOTTOM = -1;
constexpr short DG_LIST_ALL = 0;

// One tab field (column) of a list box, 10 bytes as the dialog manager takes them.
#pragma pack(push, 1)
struct DGListTabData
{
    short begin = 0;
    short end = 0;
    std::uint16_t first_code = 0;
    std::uint16_t second_code = 0;
    std::uint8_t first_flag = 0;
    std::uint8_t second_flag = 0;
};
#pragma pack(pop)
static_assert(sizeof(DGListTabData) == 10, "DGListTabData is 10 bytes");

// ---- list boxes (item type DG_ITEM_LISTBOX; subtype 2 allows multiple selection)
VQHOST_API void DGListInsertItem(short dialog_id, short item, short row); // DG_LIST_BOTTOM appends
VQHOST_API void DGListDeleteItem(short dialog_id, short item, short row); // DG_LIST_ALL: every row
VQHOST_API short DGListGetItemCount(short dialog_id, short item);
VQHOST_API short DGListGetItemWidth(short dialog_id, short item); // the list's width in pixels
VQHOST_API void DGListSetTabFieldCount(short dialog_id, short item, short count);
VQHOST_API short DGListGetTabFieldCount(short dialog_id, short item);
VQHOST_API void DGListSetTabData(short dialog_id, short item, short count, const DGListTabData* tabs);
VQHOST_API void DGListSetTabItemText(short dialog_id, short item, short row, short tab, const char* text);
// Entry text contract.
VQHOST_API short DGListGetTabItemText(short dialog_id, short item, short row, short tab, char* buffer,
                                      short size);
VQHOST_API void DGListSetTabItemIconId(short dialog_id, short item, short row, short tab, short icon_id);
VQHOST_API short DGListGetTabItemIconId(short dialog_id, short item, short row, short tab);
// The first selected row at or after `start`; 0 when none.
VQHOST_API short DGListGetSelected(short dialog_id, short item, short start);
VQHOST_API short DGListGetSelCount(short dialog_id, short item);
// Selects the row; a list without multiple selection first drops its other selected row.
VQHOST_API void DGListSelectItem(short dialog_id, short item, short row);
VQHOST_API void DGListSetItemStatus(short dialog_id, short item, short row, short status);
VQHOST_API short DGListGetItemStatus(short dialog_id, short item, short row);
VQHOST_API std::intptr_t DGListGetItemUserData(short dialog_id, short item, short row);
VQHOST_API void DGListSetItemUserData(short dialog_id, short item, short row, std::intptr_t value);
VQHOST_API void DGListSetItemBackgroundColor(short dialog_id, short item, short row, std::uint16_t red,
                                             std::uint16_t green, std::uint16_t blue);
VQHOST_API void DGListSetItemStyle(short dialog_id, short item, short row, short style);

// ---- list views (item type DG_ITEM_LISTVIEW; subtype 2 allows multiple selection)
VQHOST_API void DGListViewInsertItem(short dialog_id, short item, short row); // DG_LIST_BOTTOM appends
VQHOST_API void DGListViewDeleteItem(short dialog_id, short item, short row); // DG_LIST_ALL: every row
VQHOST_API short DGListViewGetItemCount(short dialog_id, short item);
VQHOST_API short DGListViewGetSelected(short dialog_id, short item, short start); // 0 when none
// DG_LIST_BOTTOM selects the last row.
VQHOST_API void DGListViewSelectItem(short dialog_id, short item, short row);
VQHOST_API void DGListViewDeselectItem(short dialog_id, short item, short row); // DG_LIST_ALL: every row
VQHOST_API void DGListViewSetItemText(short dialog_id, short item, short row, const char* text);
// Item text contract.
VQHOST_API std::int32_t DGListViewGetItemText(short dialog_id, short item, short row, char* buffer,
                                              std::int32_t size);
VQHOST_API std::intptr_t DGListViewGetItemUserData(short dialog_id, short item, short row);
VQHOST_API void DGListViewSetItemUserData(short dialog_id, short item, short row, std::intptr_t value);
// The list view's image strip: its image type and value, how many images it holds and in how many rows.
VQHOST_API void DGListViewSetImage(short dialog_id, short item, short type, std::intptr_t value,
                                   short image_count, short row_count);
VQHOST_API std::intptr_t DGListViewGetImage(short dialog_id, short item); // 0 when none
VQHOST_API void DGListViewGetImageLayout(short dialog_id, short item, short* image_count, short* row_count);
// A row's picture, by type: 1 and 2 a loaded picture (value: its data), 3 and 4 an icon resource,
// strip index and owner drawing as separate calls.
VQHOST_API void DGListViewSetItemImage(short dialog_id, short item, short row, short type,
                                       std::intptr_t value);
VQHOST_API void DGListViewSetItemImageId(short dialog_id, short item, short row, short type, short image_id);
VQHOST_API void DGListViewSetItemImageIndex(short dialog_id, short item, short row, std::intptr_t index);
VQHOST_API void DGListViewSetItemOwnerDrawFlag(short dialog_id, short item, short row);
VQHOST_API std::intptr_t DGListViewGetItemImage(short dialog_id, short item, short row);
VQHOST_API short DGListViewGetItemImageId(short dialog_id, short item, short row);
VQHOST_API void DGListViewSetItemStyle(short dialog_id, short item, short row, short style);
VQHOST_API void DGListViewSetItemColor(short dialog_id, short item, short row, std::uint16_t red,
                                       std::uint16_t green, std::uint16_t blue);
VQHOST_API void DGListViewSetItemSize(short dialog_id, short item, short width, short height);
VQHOST_API void DGListViewGetItemSize(short dialog_id, short item, short* width, short* height);
VQHOST_API void DGListViewDisableDraw(short dialog_id, short item);
VQHOST_API void DGListViewEnableDraw(short dialog_id, short item);

// ---- pop-ups: entry user data and selection (the entries themselves: DG/dg.h)
VQHOST_API void DGPopUpSetItemUserData(short dialog_id, short item, short index, std::int64_t value);
VQHOST_API std::int64_t DGPopUpGetItemUserData(short dialog_id, short item, short index);
VQHOST_API short DGPopUpGetSelected(short dialog_id, short item); // 0 when the pop-up has no entries
VQHOST_API void DGPopUpSelectItem(short dialog_id, short item, short index);

// ---- push menus (item type DG_ITEM_PUSHMENU): entries counted from 1
VQHOST_API void DGPushMenuInsertItem(short dialog_id, short item, short index, const char* text);
VQHOST_API short DGPushMenuGetItemCount(short dialog_id, short item);
VQHOST_API void DGPushMenuSelectItem(short dialog_id, short item, short index);
VQHOST_API short DGPushMenuGetSelected(short dialog_id, short item);

// ---- tree views (item type DG_ITEM_TREEVIEW; subtype 1 allows multiple selection)
constexpr std::int32_t DG_TVI_ROOT = 0;
constexpr std::int32_t DG_TVI_NONE = -1;
constexpr std::int32_t DG_TVI_FIRST = -65535; // insert place: first among the parent's children
constexpr std::int32_t DG_TVI_LAST = -65534;  // insert place: last
// Relations of DGTreeViewGetItem.
constexpr short DG_TVG_NEXT = 1;
constexpr short DG_TVG_PREVIOUS = 2;
constexpr short DG_TVG_PARENT = 3;
constexpr short DG_TVG_CHILD = 4;

// After the item `place` among the parent's children, or DG_TVI_FIRST / DG_TVI_LAST; answers the
// new tree item, DG_TVI_NONE when the parent or the place is not there.
VQHOST_API std::int32_t DGTreeViewInsertItem(short dialog_id, short item, std::int32_t parent,
                                             std::int32_t place);
// DG_TVI_ROOT deletes every tree item; a deleted item takes its descendants along.
VQHOST_API void DGTreeViewDeleteItem(short dialog_id, short item, std::int32_t tree_item);
// The related tree item; DG_TVI_NONE when there is none. The parent of a top-level item is the root.
VQHOST_API std::int32_t DGTreeViewGetItem(short dialog_id, short item, std::int32_t tree_item,
                                          short relation);
VQHOST_API void DGTreeViewSetItemText(short dialog_id, short item, std::int32_t tree_item, const char* text);
// Item text contract.
VQHOST_API std::int32_t DGTreeViewGetItemText(short dialog_id, short item, std::int32_t tree_item,
                                              char* buffer, std::int32_t size);
VQHOST_API void DGTreeViewSetItemIconId(short dialog_id, short item, std::int32_t tree_item, short kind,
                                        short icon_id);
VQHOST_API short DGTreeViewGetItemIconId(short dialog_id, short item, std::int32_t tree_item, short kind);
VQHOST_API void DGTreeViewSetItemColor(short dialog_id, short item, std::int32_t tree_item, std::uint16_t red,
                                       std::uint16_t green, std::uint16_t blue);
VQHOST_API std::intptr_t DGTreeViewGetItemUserData(short dialog_id, short item, std::int32_t tree_item);
VQHOST_API void DGTreeViewSetItemUserData(short dialog_id, short item, std::int32_t tree_item,
                                          std::intptr_t value);
// A tree without multiple selection first drops its other selected item.
VQHOST_API void DGTreeViewSelectItem(short dialog_id, short item, std::int32_t tree_item);
VQHOST_API void DGTreeViewDeselectItem(short dialog_id, short item, std::int32_t tree_item);
VQHOST_API void DGTreeViewExpandItem(short dialog_id, short item, std::int32_t tree_item);
VQHOST_API void DGTreeViewCollapseItem(short dialog_id, short item, std::int32_t tree_item);
// False also for an unknown tree item.
VQHOST_API bool DGTreeViewIsItemExpanded(short dialog_id, short item, std::int32_t tree_item);
VQHOST_API void DGTreeViewDisableDraw(short dialog_id, short item);
VQHOST_API void DGTreeViewEnableDraw(short dialog_id, short item);
VQHOST_API std::int32_t DGTreeViewGetSelCount(short dialog_id, short item);
// Fills at most `count` selected tree items, in tree order; answers how many it wrote.
VQHOST_API std::int32_t DGTreeViewGetSelItems(short dialog_id, short item, std::int32_t* buffer,
                                              std::int32_t count);
