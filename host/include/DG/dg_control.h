#pragma once
// Control surface of the headless dialog manager, for the host program and tests: scripted user
// actions for modal runs, scripted alert answers, and the log of what was shown.
#include <cstdint>
#include <string>
#include <vector>

#include "host/export.h"

namespace vqhost
{
// One scripted user action, consumed in order by modal dialog runs (and by dg_run_modeless_action).
struct dg_action
{
    enum class kind
    {
        click,        // click item `item`
        double_click, // double-click item `item`
        set_text,     // set item `item`'s text to `text` (sends the change message)
        set_value,    // set item `item`'s value to `value` (sends the change message)
        resize,       // grow the dialog by (dx, dy) (sends the resize message)
        close,        // close the dialog as the window's close box does (item -1 click)
        select,       // select `rows` of a list box or list view, the tree items `rows` of a tree
                      // view (all others deselected), or entry rows[0] of a pop-up or push menu
                      // (sends the change message)
        paint,        // the dialog manager paints user item `item` (sends the draw message)
        look,         // no message: the observer's on_look shows the dialog as it is now
        idle,         // the host's idle time: the idle message to every open dialog that enabled it
        mouse         // the mouse rests over item `item` (0: off every dialog); no message
    };
    kind what = kind::click;
    std::int16_t item = 0;
    // 0: the dialog itself; n: its n-th tab page panel in resource order, or the page panel built
    // from dialog resource n (a page id)
    std::int16_t page = 0;
    std::string text;
    std::int32_t value = 0;
    std::int16_t dx = 0, dy = 0;
    std::vector<std::int32_t> rows;
};
VQHOST_API void dg_push_action(const dg_action& action);
VQHOST_API std::size_t dg_pending_actions();
// Plays the next scripted action on an open modeless dialog or palette (a click answered with
// non-zero closes it, as in a modal run). False, with an error, when there is no such dialog or action.
VQHOST_API bool dg_run_modeless_action(std::int16_t dialog_id);
// Plays `action` at once on an open modeless dialog or palette, with the messages
// dg_run_modeless_action sends; the queue is left as it is (a modal dialog the action opens takes
// its actions from it). False, with an error, when there is no such dialog or it is hidden.
VQHOST_API bool dg_play_action(std::int16_t dialog_id, const dg_action& action);

// Alert answers (1-3), consumed in order; when none is queued an alert answers 1.
VQHOST_API void dg_push_alert_answer(std::int16_t answer);

struct dg_alert_record
{
    std::int16_t kind = 0;
    std::string title, large_text, small_text;
    std::string buttons[3]; // empty where no caption was given
    std::int16_t answer = 0;
    bool scripted = false; // false when the default answer was used
};
VQHOST_API const std::vector<dg_alert_record>& dg_alert_log();

struct dg_item_record
{
    std::int16_t number = 0;
    std::int16_t type = 0, subtype = 0;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    std::string text;
    std::int16_t image_id = 0;
    bool visible = true;
    bool enabled = true;
    std::int32_t value = 0;
};
// A snapshot of a dialog, taken right after its init message and again when it closes.
struct dg_dialog_record
{
    std::int16_t dialog_id = 0;
    std::int16_t resource_id = 0;
    bool modal = false;
    std::string title;
    std::int16_t width = 0, height = 0;
    std::vector<dg_item_record> items;
    std::string moment;      // "opened" or "closed"; "now" for dg_dialog_now
    std::int16_t result = 0; // for "closed": the closing item / modal result
    bool palette = false;
    bool visible = true;
    std::int16_t parent = 0;         // a tab page panel's dialog; 0 for a dialog
    std::vector<std::int16_t> pages; // the page panels' ids, in resource order
};
VQHOST_API const std::vector<dg_dialog_record>& dg_dialog_log();
// The open dialog or page panel as it is now (moment "now"); dialog id 0 when there is none.
VQHOST_API dg_dialog_record dg_dialog_now(std::int16_t dialog_id);
// The open dialogs and palettes (not their page panels), in the order they opened.
VQHOST_API std::vector<std::int16_t> dg_open_dialogs();
// The open modeless dialog or palette with this (ANSI) title, the last opened of them; 0 when none.
VQHOST_API std::int16_t dg_find_window(const std::string& title);

// The state of one item, as the user would see it; `found` is false for an unknown item.
struct dg_row_record
{
    std::vector<std::string> texts; // per tab field (a list view's text is field 1)
    std::vector<std::int16_t> icons;
    std::intptr_t user_data = 0;
    bool selected = false;
    std::int16_t status = 0, style = 0;
    bool coloured = false;
    std::uint16_t colour[3] = {};
    std::int16_t image_type = 0;
    std::intptr_t image_value = 0;
    std::int16_t image_id = 0;
    std::intptr_t image_index = -1;
    bool owner_draw = false;
};
struct dg_tree_record
{
    std::int32_t id = 0, parent = 0;
    int depth = 0; // 1 for a top-level item
    std::string text;
    std::int16_t icon = 0; // of icon kind 0
    std::intptr_t user_data = 0;
    bool selected = false, expanded = false;
};
struct dg_entry_record
{
    std::string text;
    std::int16_t icon = 0;
    std::int64_t user_data = 0;
};
struct dg_item_state
{
    bool found = false;
    std::int32_t value = 0;
    std::vector<dg_row_record> rows;
    std::vector<std::int16_t> tab_edges; // begin, end of each tab field handed over
    std::int16_t tab_fields = 0;
    std::vector<dg_entry_record> entries; // pop-up or push-menu entries
    std::vector<dg_tree_record> tree;     // in tree order
    std::int16_t strip_type = 0, strip_images = 0, strip_rows = 0;
    std::vector<std::string> paint; // a user item's drawing calls of its last painting
    std::intptr_t image = 0;        // a picture item's data (DGSetItemImage)
};
VQHOST_API dg_item_state dg_get_item_state(std::int16_t dialog_id, std::int16_t item);

// The screen: monitors as rectangles in screen coordinates (a monitor's top need not be 0).
// DGGetMonitorRectFromRect answers the monitor that holds most of a rectangle, else the first.
// The default is one 1920 x 1080 monitor at the origin; an empty list restores it.
struct dg_monitor
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};
VQHOST_API void dg_set_monitors(const std::vector<dg_monitor>& monitors);

// The mouse, for DGGetMousePosition: a point of the screen (dialogs lie at their position, 100, 100
// unless moved) or off every dialog, as at the start and after dg_reset. DGGetMousePosition answers
// the topmost visible dialog under it (modal dialogs above the others) and its first visible item
// there, a page panel's item with the panel's id, the point in that dialog's or panel's
// coordinates; dialog 0 and item 0 when no dialog lies under it.
VQHOST_API void dg_set_mouse_position(std::int16_t x, std::int16_t y);
VQHOST_API void dg_mouse_away();

// The host's idle time between events: the idle message (DG_MSG_NULL, item 0) to every open dialog
// and page panel that asked for it with DGEnableMessage (item 0, message DG_MSG_NULL), and to no other.
VQHOST_API void dg_idle();

// File dialogs (DG/file_dialog.h): the answers that DG::SystemDialog::Invoke consumes in order.
// A chosen file is a path text in UTF-8, as session scripts write it ("C:\\Notizen\\Hänsel.xml").
// An Invoke without an answer queued, or with a path that names no location, is cancelled and
// reports a script error.
VQHOST_API void dg_push_file_dialog_answer(const std::string& path);
VQHOST_API void dg_push_file_dialog_cancel();

struct dg_file_dialog_filter
{
    std::int32_t type_id = 0;
    std::string description, extension; // of the registered type; empty for an unknown one
    std::int32_t extension_option = 0;
};
struct dg_file_dialog_record
{
    std::int32_t type = 0; // DG::FileDialog::Type
    std::string title;     // ANSI
    std::vector<dg_file_dialog_filter> filters;
    bool cancelled = true;
    std::string chosen; // the chosen file's path (ANSI); empty when cancelled
    // Open dialogs: the names of the files in the chosen file's folder that the dialog listed,
    // after its filters and observers, in the folder's order.
    std::vector<std::string> listed;
    bool scripted = false; // false when no answer was queued
};
VQHOST_API const std::vector<dg_file_dialog_record>& dg_file_dialog_log();

// Script errors (a modal run that ran out of actions, an action on a missing item ...).
VQHOST_API const std::vector<std::string>& dg_errors();

// Journal of every dialog manager call with its arguments, e.g. "DGMoveItem(3, 5, 10, -3)";
// texts stand in double quotes, a null text as null. The list answered holds the calls made up to this call
// of dg_call_log: calls made later join it at the next one.
VQHOST_API const std::vector<std::string>& dg_call_log();
VQHOST_API void dg_clear_call_log();

// Observer called for every alert and dialog record as it is logged (the host program's transcript).
struct dg_observer
{
    virtual ~dg_observer() = default;
    virtual void on_alert(const dg_alert_record&) {}
    virtual void on_dialog(const dg_dialog_record&) {}
    virtual void on_error(const std::string&) {}
    // A look action reached dialog `dialog_id` (dg_dialog_now and dg_get_item_state show it).
    virtual void on_look(std::int16_t) {}
    // The next scripted action is taken from the queue by dialog `dialog_id` (a modal run, or
    // dg_run_modeless_action), before it is played.
    virtual void on_action(std::int16_t, const dg_action&) {}
    // A file dialog ran (its record is logged).
    virtual void on_file_dialog(const dg_file_dialog_record&) {}
};
VQHOST_API void dg_set_observer(dg_observer* observer);

// Fault injection: a refused call (by its name, e.g. "DGPopUpDeleteItem") is journaled and does
// nothing, as a host that will not do it. dg_reset accepts every call again.
VQHOST_API void dg_refuse_call(const std::string& name);

// Forgets actions, answers (file dialog answers too), logs, errors and the call journal; closes nothing.
VQHOST_API void dg_reset();
} // namespace vqhost
