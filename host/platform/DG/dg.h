#pragma once
// The host's dialog manager: dialogs built from the active resource module's dialog resources,
// modeless dialogs and dockable palettes, tab pages, items, pop-ups and alerts. Everything runs
// on the caller's thread; the dialog callback is called synchronously from within these calls.
//
// Every call is safe on an unknown dialog id or item number: it does nothing and answers 0,
// false or an empty text.
#include <cstdint>

#include "DG/dg_lists.h"
#include "GS/guid.h"
#include "host/export.h"

using DGUserData = std::intptr_t;
using DGMessageData = std::intptr_t;
// (message, dialog id, item, user data given at the opening, message data) -> answer
using DGDialCallBack = short (*)(short message, short dialog_id, short item, DGUserData user_data,
                                 DGMessageData message_data);

// Message codes of the dialog callback.
constexpr short DG_MSG_NULL = 0; // idle time, for dialogs that asked for it (DGEnableMessage)
constexpr short DG_MSG_INIT = 1;
constexpr short DG_MSG_CLOSE = 3;
constexpr short DG_MSG_CLICK = 4;
constexpr short DG_MSG_DOUBLECLICK = 5;
constexpr short DG_MSG_CHANGE = 6;
constexpr short DG_MSG_TRACK = 7;
constexpr short DG_MSG_MOUSEMOVE = 8;
constexpr short DG_MSG_FOCUS = 9; // message data 1: gained, else lost
constexpr short DG_MSG_FILTERCHAR = 10;
constexpr short DG_MSG_HOTKEY = 11;
constexpr short DG_MSG_GROW = 12;      // message data: dx in bits 0-15, dy in bits 16-31
constexpr short DG_MSG_TOPSTATUS = 14; // message data 1: on top
constexpr short DG_MSG_UPDATE = 15;
constexpr short DG_MSG_DRAGDROP = 16;
constexpr short DG_MSG_CONTEXTMENU = 17;
constexpr short DG_MSG_DRAW = 21; // message data: the DGUserItemDrawData of a user item
constexpr short DG_MSG_RESERVED_27 = 27;
constexpr short DG_MSG_RESERVED_16383 = 16383;

// Item types of dialog resources and of DGAppendDialogItem.
constexpr short DG_ITEM_BUTTON = 1;
constexpr short DG_ITEM_CHECKBOX = 2;
constexpr short DG_ITEM_RADIO = 3; // the subtype is the radio group
constexpr short DG_ITEM_LISTBOX = 4;
constexpr short DG_ITEM_POPUP = 7;
constexpr short DG_ITEM_EDITTEXT = 12; // the subtype is the most characters the user can type (0: no limit)
constexpr short DG_ITEM_STATICTEXT = 13;
constexpr short DG_ITEM_ICON = 16;
constexpr short DG_ITEM_PUSHMENU = 8;
constexpr short DG_ITEM_PICTURE = 14;
constexpr short DG_ITEM_USERITEM = 17;    // painted by the dialog on the draw message
constexpr short DG_ITEM_USERCONTROL = 18; // an attribute picker of the host's user controls
constexpr short DG_ITEM_LISTVIEW = 22;
constexpr short DG_ITEM_TREEVIEW = 23;
constexpr short DG_ITEM_TABCONTROL = 20;
// A page of the nearest tab control before it: the subtype is the page's own dialog resource
// (0 for an empty page), the rectangle the page panel's place. Pages count from 1 per tab control.
constexpr short DG_ITEM_TABPAGE = 21;

// Pop-up entry indexes: -1 (0xFFFF) is the last entry, or the end when inserting.
constexpr short DG_POPUP_BOTTOM = -1;
// Second argument of DGShowModelessDialog that puts the dialog on top of all others.
constexpr std::int32_t DG_DF_FIRST = 0x8000;

struct DGRect
{
    short left = 0, top = 0, right = 0, bottom = 0;
};

// The message data of DG_MSG_DRAW: the device context (a win/gdi.h HDC) to paint the user item
// on, and the item's edges in the dialog; painting coordinates start at the item's top-left corner.
struct DGUserItemDrawData
{
    void* drawContext = nullptr;
    short left = 0, top = 0, right = 0, bottom = 0;
};

struct DGMousePosData
{
    short dialog_id = 0;
    short item = 0;
    short x = 0, y = 0;
};

// The dialog's measuring units.
struct DGUnitData
{
    std::int32_t pixels_per_unit_x = 1;
    std::int32_t pixels_per_unit_y = 1;
    std::int32_t screen_dpi_x = 96;
    std::int32_t screen_dpi_y = 96;
    std::int32_t reserved[10] = {};
};
static_assert(sizeof(DGUnitData) == 56, "DGUnitData is 56 bytes");

// Opening and running. Each opening sends the init message before it returns.
VQHOST_API short DGModalDialog(short resource_id, DGDialCallBack callback, DGUserData user_data);
VQHOST_API short DGModelessInit(short resource_id, DGDialCallBack callback, DGUserData user_data, short show);
VQHOST_API short DGCreateDockablePalette(short resource_id, DGDialCallBack callback, DGUserData user_data,
                                         const GS::Guid& guid);
VQHOST_API void DGBeginProcessEvents(short dialog_id);
VQHOST_API void DGShowModelessDialog(short dialog_id, std::int32_t behind);
VQHOST_API void DGHideModelessDialog(short dialog_id);
VQHOST_API void DGModelessClose(short dialog_id);            // sends the close message (item 0)
VQHOST_API short DGIsModelessDialogVisible(short dialog_id); // 1 visible, 0 hidden or unknown
VQHOST_API short DGIsDialogOpen(short dialog_id);            // the id when open, else 0
VQHOST_API void DGSetModelessDialogStatus(short dialog_id, short status);
VQHOST_API short DGGetModelessDialogStatus(short dialog_id);
VQHOST_API void DGActivateModelessDialog(short dialog_id);
VQHOST_API void DGAbortModalDialog(short dialog_id); // the modal run ends with result 0
VQHOST_API short DGTabControlGetTabPageId(short dialog_id, short tab_control_item, short page_index);

// Dialog geometry and title. Position and size kinds are accepted and treated alike.
VQHOST_API bool DGGetDialogPosition(short dialog_id, short kind, short reference, short* x, short* y);
VQHOST_API bool DGSetDialogPosition(short dialog_id, short kind, short reference, short x, short y);
VQHOST_API bool DGGetDialogSize(short dialog_id, short kind, short* width, short* height);
VQHOST_API bool DGSetDialogSize(short dialog_id, short kind, short width, short height, short anchor,
                                short redraw);
VQHOST_API bool DGSetDialogMinSize(short dialog_id, short kind, short width, short height);
VQHOST_API bool DGMoveDialog(short dialog_id, short dx, short dy);
// A tab page panel's place in its parent; a dialog's own client area otherwise.
VQHOST_API bool DGGetTabPageRect(short dialog_id, short* left, short* top, short* right, short* bottom);
// The screen that holds `rect` (one 1920 x 1080 screen at the origin).
VQHOST_API bool DGGetMonitorRectFromRect(const DGRect* rect, DGRect* monitor);
VQHOST_API bool DGGetMousePosition(short dialog_id, DGMousePosData* position);
VQHOST_API void DGSetDialogTitle(short dialog_id, const char* title);
// Copies at most size - 1 characters and a terminating zero; answers the characters copied.
VQHOST_API short DGGetDialogTitle(short dialog_id, char* buffer, short size);
VQHOST_API bool DGGetUnit(short dialog_id, DGUnitData* unit);

// Items. Item numbers count from 1 in resource order; appended items follow.
VQHOST_API short DGAppendDialogItem(short dialog_id, short type, short subtype, short data, short left,
                                    short top, short width,
                                    short height); // the new item's number, 0 on failure
VQHOST_API void DGBeginMoveGrowItems(short dialog_id);
VQHOST_API void DGEndMoveGrowItems(short dialog_id);
VQHOST_API void DGMoveItem(short dialog_id, short item, short dx, short dy);
VQHOST_API void DGGrowItem(short dialog_id, short item, short dw, short dh);
VQHOST_API void DGMoveGrowItem(short dialog_id, short item, short dx, short dy, short dw, short dh);
// right = left + width, bottom = top + height.
VQHOST_API bool DGGetItemRect(short dialog_id, short item, short* left, short* top, short* right,
                              short* bottom);
VQHOST_API void DGShowItem(short dialog_id, short item);
VQHOST_API void DGHideItem(short dialog_id, short item);
VQHOST_API short DGIsItemVisible(short dialog_id, short item); // 1 visible, 0 hidden or unknown
VQHOST_API void DGEnableItem(short dialog_id, short item);
VQHOST_API void DGDisableItem(short dialog_id, short item);
VQHOST_API bool DGIsItemEnabled(short dialog_id, short item);
VQHOST_API void DGRedrawItem(short dialog_id, short item);
VQHOST_API void DGSetFocus(short dialog_id, short item);
// Asks for a message the host sends only on request: item 0 and DG_MSG_NULL give the dialog (or
// page panel) the idle message at the host's idle time. The flag is the host's option word.
VQHOST_API void DGEnableMessage(short dialog_id, short item, short message, short flag);
VQHOST_API short DGGetCheckedRadio(short dialog_id, short group); // 0 when none is checked
VQHOST_API void DGSelectRadio(short dialog_id, short item);
VQHOST_API std::int32_t DGGetItemValLong(short dialog_id, short item);
VQHOST_API void DGSetItemValLong(short dialog_id, short item, std::int32_t value); // kept within min and max
VQHOST_API void DGSetItemMinLong(short dialog_id, short item, std::int32_t value);
VQHOST_API void DGSetItemMaxLong(short dialog_id, short item, std::int32_t value);
VQHOST_API double DGGetItemValDouble(short dialog_id, short item);
VQHOST_API void DGSetItemValDouble(short dialog_id, short item, double value); // kept within min and max
VQHOST_API void DGSetItemMinDouble(short dialog_id, short item, double value);
VQHOST_API void DGSetItemMaxDouble(short dialog_id, short item, double value);
// Without a buffer (or with size 0): answers the size needed, the text's length + 1 (0 when the
// item is unknown). With a buffer: copies at most size - 1 characters and a terminating zero and
// answers the characters copied.
VQHOST_API std::int32_t DGGetItemText(short dialog_id, short item, char* buffer, std::int32_t size);
VQHOST_API void DGSetItemText(short dialog_id, short item, const char* text);
VQHOST_API void DGSetItemFont(short dialog_id, short item, short font);
VQHOST_API void DGSetItemImageId(short dialog_id, short item, short image_id);
VQHOST_API short DGGetItemImageId(short dialog_id, short item);
VQHOST_API std::intptr_t DGGetItemImage(short dialog_id, short item); // the image's handle; 0 when none
// A picture item shows the picture whose data handle `picture` points to (a GSHandle*, 0 for none).
VQHOST_API void DGSetItemImage(short dialog_id, short item, std::intptr_t picture);
// The font (a win/gdi.h HFONT) of a host font type: 0 the small plain font, 16 the large bold one.
VQHOST_API void* DGFontTypeToFont(short font_type);

// Pop-up entries, counted from 1; the pop-up's long value is its selected entry.
VQHOST_API void DGPopUpInsertItem(short dialog_id, short item, short index); // DG_POPUP_BOTTOM appends
VQHOST_API void DGPopUpDeleteItem(short dialog_id, short item, short index); // DG_POPUP_BOTTOM: the last
VQHOST_API short DGPopUpGetItemCount(short dialog_id, short item);
VQHOST_API void DGPopUpSetItemText(short dialog_id, short item, short index, const char* text);
// Without a buffer: the size needed (length + 1). With one: copies at most `size` characters,
// adds a terminating zero only when fewer were copied, and answers the characters copied.
VQHOST_API short DGPopUpGetItemText(short dialog_id, short item, short index, char* buffer, short size);
VQHOST_API void DGPopUpSetItemIconId(short dialog_id, short item, short index, short icon_id);
VQHOST_API short DGPopUpGetItemIconId(short dialog_id, short item, short index);

// Alert of `kind` with a title, a large and a small text and up to three buttons (null: no such
// button); answers the pressed button's number, 1 to 3.
VQHOST_API short DGAlert(short kind, const char* title, const char* large_text, const char* small_text,
                         const char* button1, const char* button2, const char* button3);
