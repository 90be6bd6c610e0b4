// Headless dialog manager: dialogs open from the active resource module, receive their messages
// synchronously through their callback, and modal runs play the scripted user actions.
#include <algorithm>
#include <exception>

#include "GS/resources.h"
#include "dg_state.h"

namespace vqhost::dg
{
// Runs dialogs without a screen by holding them in one shared state and sending messages straight
// to their callbacks. Opening builds a dialog and its tab panels from resources, sends the init
// message and logs a snapshot; closing sends the close message, logs again and then destroys. User
// actions all pass through `apply`, which changes the item first and then tells the handler. A
// handler may itself open or close dialogs, so code looks an id up again after a message instead
// of keeping a pointer.
state& the_state()
{
    static state instance;
    return instance;
}

// Null for an unknown id. The map owns each dialog through a unique pointer, so the address holds
// while others open, until this dialog is destroyed.
dialog* find_dialog(short id)
{
    auto& dialogs = the_state().dialogs;
    auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : it->second.get();
}

// Item numbers count from 1, so item 1 is items[0]. Zero, negative numbers and those past the end
// give null, as does an unknown dialog.
item* find_item(short dialog_id, short item_number)
{
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr || item_number < 1 || static_cast<std::size_t>(item_number) > d->items.size())
        return nullptr;
    return &d->items[static_cast<std::size_t>(item_number - 1)];
}

void report_error(const std::string& text)
{
    state& s = the_state();
    s.errors.push_back(text);
    if (s.observer != nullptr)
        s.observer->on_error(text);
}

// Exact match against the names dg_refuse_call has added since the last dg_reset.
bool refused(const char* name)
{
    const std::vector<std::string>& names = the_state().refused;
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace
{
// Ids are never handed out twice while the process runs, so a stale id never names a newer dialog.
short next_id()
{
    state& s = the_state();
    // After 32767 the count goes on at 1, which keeps 0 free to mean "no dialog", and ids still in
    // the map are passed over.
    do
        s.last_id = static_cast<short>(s.last_id == 32767 ? 1 : s.last_id + 1);
    while (s.dialogs.count(s.last_id) != 0);
    return s.last_id;
}

item item_from_resource(const RSDialogItem& source, short number)
{
    item made;
    made.number = number;
    made.type = source.type;
    made.subtype = source.subtype;
    made.left = source.left;
    made.top = source.top;
    made.width = source.width;
    made.height = source.height;
    made.text = source.text;
    // For an edit text the subtype is its length limit; zero or less leaves the item's default.
    if (source.type == DG_ITEM_EDITTEXT && source.subtype > 0)
        made.max_length = source.subtype;
    return made;
}

bool load_resource(short resource_id, RSDialog& resource)
{
    if (resource_id == 0)
        return true; // the empty dialog: no title, 0 x 0, no items
    if (RSGetDialog(resource_id, RSGetActiveModule(), resource))
        return true;
    report_error("dialog resource " + std::to_string(resource_id) +
                 " not found in the active resource module");
    return false;
}

short make_page(const dialog& parent, short tab_control_item, short page_index, const item& page_item)
{
    RSDialog resource;
    // A tab page item names the resource of its panel in its subtype. If that resource is missing,
    // the error is reported and the panel is still made, without items, so the pages keep their
    // numbering.
    if (page_item.subtype != 0 && !load_resource(page_item.subtype, resource))
        resource = RSDialog();
    auto page = std::make_unique<dialog>();
    page->id = next_id();
    page->resource_id = page_item.subtype;
    page->title = resource.title;
    // Place and size come from the page item in the parent, not from the panel's own resource, so
    // x and y are relative to the parent.
    page->x = page_item.left;
    page->y = page_item.top;
    page->width = page_item.width;
    page->height = page_item.height;
    for (const RSDialogItem& source : resource.items)
        page->items.push_back(item_from_resource(source, static_cast<short>(page->items.size() + 1)));
    // The panel gets no callback of its own; `send` finds the parent's through this id.
    page->parent = parent.id;
    page->tab_control_item = tab_control_item;
    page->page_index = page_index;
    const short id = page->id;
    the_state().dialogs.emplace(id, std::move(page));
    return id;
}

// Builds the dialog and its tab page panels; answers its id, 0 when the resource is missing.
short create_dialog(short resource_id, bool modal, bool palette, DGDialCallBack callback,
                    DGUserData user_data)
{
    RSDialog resource;
    if (!load_resource(resource_id, resource))
        return 0;
    auto made = std::make_unique<dialog>();
    dialog& d = *made;
    d.id = next_id();
    d.resource_id = resource_id;
    d.modal = modal;
    d.palette = palette;
    d.visible = !palette; // a palette shows once it is asked to
    d.title = resource.title;
    d.width = resource.width;
    d.height = resource.height;
    d.callback = callback;
    d.user_data = user_data;
    d.front = ++the_state().last_front;
    for (const RSDialogItem& source : resource.items)
        d.items.push_back(item_from_resource(source, static_cast<short>(d.items.size() + 1)));
    const short id = d.id;
    the_state().dialogs.emplace(id, std::move(made));

    short tab_control = 0;
    short page_index = 0;
    // Pages belong to the last tab control before them and are numbered from 1 within it. Items 1
    // (tab control), 2 and 3 (pages) give the page indexes 1 and 2; a page item with no tab
    // control before it gets no panel. Adding panels to the map does not move this dialog's items,
    // so the loop may go on.
    for (const item& it : find_dialog(id)->items)
    {
        if (it.type == DG_ITEM_TABCONTROL)
        {
            tab_control = it.number;
            page_index = 0;
        }
        else if (it.type == DG_ITEM_TABPAGE && tab_control != 0)
        {
            const short page = make_page(*find_dialog(id), tab_control, ++page_index, it);
            find_dialog(id)->pages.push_back(page);
        }
    }
    return id;
}

// Sends one message to a dialog or page panel through the callback its dialog was opened with.
short send(short target, short message, short item_number, DGMessageData data)
{
    dialog* d = find_dialog(target);
    if (d == nullptr)
        return 0;
    // A panel's messages go to its parent's callback, with the panel's own id as the target, so
    // the handler can tell the two apart.
    const dialog* root = d->parent != 0 ? find_dialog(d->parent) : d;
    if (root == nullptr || root->callback == nullptr)
        return 0;
    // Copied out first, because the handler may close the dialog; nothing of it is touched after
    // the call.
    const DGDialCallBack callback = root->callback;
    const DGUserData user_data = root->user_data;
    try
    {
        return callback(message, target, item_number, user_data, data);
    }
    catch (...)
    {
        // A real dialog manager would not survive this; the stand-in says so and carries on.
        report_error("an exception escaped the callback of dialog " + std::to_string(target) + " (message " +
                     std::to_string(message) + ")");
        return 0;
    }
}

// Copies the dialog's own items only; panels appear as ids and need snapshots of their own.
dg_dialog_record snapshot(const dialog& d, const char* moment, short result)
{
    dg_dialog_record record;
    record.dialog_id = d.id;
    record.resource_id = d.resource_id;
    record.modal = d.modal;
    record.title = d.title;
    record.width = d.width;
    record.height = d.height;
    record.moment = moment;
    record.result = result;
    record.palette = d.palette;
    record.visible = d.visible;
    record.parent = d.parent;
    record.pages = d.pages;
    for (const item& it : d.items)
    {
        dg_item_record entry;
        entry.number = it.number;
        entry.type = it.type;
        entry.subtype = it.subtype;
        entry.left = it.left;
        entry.top = it.top;
        entry.width = it.width;
        entry.height = it.height;
        entry.text = it.text;
        entry.image_id = it.image_id;
        entry.visible = it.visible;
        entry.enabled = it.enabled;
        entry.value = it.value;
        record.items.push_back(std::move(entry));
    }
    return record;
}

void log_record(short id, const char* moment, short result)
{
    const dialog* d = find_dialog(id);
    if (d == nullptr)
        return;
    state& s = the_state();
    s.records.push_back(snapshot(*d, moment, result));
    if (s.observer != nullptr)
        s.observer->on_dialog(s.records.back());
}

// Sends no message and logs nothing, which is close_dialog's part. The panels go with their
// parent.
void destroy(short id)
{
    dialog* d = find_dialog(id);
    if (d == nullptr)
        return;
    const std::vector<short> pages = d->pages;
    for (short page : pages)
        the_state().dialogs.erase(page);
    the_state().dialogs.erase(id);
}

// Sends the close message with `item_number`, logs the closed dialog and destroys it.
void close_dialog(short id, short item_number)
{
    dialog* d = find_dialog(id);
    // The closing flag stops a close handler that closes its own dialog again from starting a
    // second round. Panels can't be closed by themselves.
    if (d == nullptr || d->closing || d->parent != 0)
        return;
    d->closing = true;
    // The dialog has to exist until the message and the log entry are done: the handler may still
    // read its items, and the record shows them as the handler left them.
    send(id, DG_MSG_CLOSE, item_number, 0);
    log_record(id, "closed", item_number);
    destroy(id);
}

short open_and_init(short resource_id, bool modal, bool palette, DGDialCallBack callback,
                    DGUserData user_data)
{
    const short id = create_dialog(resource_id, modal, palette, callback, user_data);
    if (id == 0)
        return 0;
    // Init comes before the "opened" record, so the snapshot shows what the handler filled in.
    send(id, DG_MSG_INIT, 0, 0);
    if (find_dialog(id) == nullptr)
        return 0; // closed by its own init handler
    log_record(id, "opened", 0);
    return id;
}

// As the transcript names a dialog: its resource and its title.
std::string dialog_name(const dialog& d)
{
    return "dialog " + std::to_string(d.resource_id) + " \"" + d.title + "\"";
}

// Page `page` of the dialog: its n-th page panel, else the one built from that resource; 0 when none.
short page_of(const dialog& d, short page)
{
    // Position goes before resource id: in a dialog with three panels, 2 is the second panel,
    // while 500 is looked up among the panels' resources.
    if (page >= 1 && static_cast<std::size_t>(page) <= d.pages.size())
        return d.pages[static_cast<std::size_t>(page - 1)];
    for (short id : d.pages)
        if (const dialog* p = find_dialog(id); p != nullptr && p->resource_id == page && page > 0)
            return id;
    return 0;
}

// The item a scripted action works on; null (with an error) when the user could not reach it.
item* reachable_item(short target, short item_number, const char* action)
{
    item* it = find_item(target, item_number);
    const dialog* d = find_dialog(target);
    const std::string where = "item " + std::to_string(item_number) + " of " +
                              (d != nullptr ? dialog_name(*d) : "dialog " + std::to_string(target));
    if (it == nullptr)
        report_error(std::string(action) + " on missing " + where);
    else if (!it->visible || !it->enabled)
    {
        report_error(std::string(action) + " on " + (it->visible ? "disabled " : "hidden ") + where);
        it = nullptr;
    }
    return it;
}

void select_radio(dialog& d, item& chosen)
{
    // Radio items with the same subtype in one dialog or panel form a group, in which one is on at
    // a time.
    for (item& other : d.items)
        if (other.type == DG_ITEM_RADIO && other.subtype == chosen.subtype)
            other.value = 0;
    chosen.value = 1;
}

// The user's selection: every listed row or tree item exists, or nothing changes.
bool select_by_user(item& it, const std::vector<std::int32_t>& rows)
{
    // The rows are tree item ids here. All are checked before a node changes, and several at once
    // need subtype 1. An empty list clears the selection.
    if (it.type == DG_ITEM_TREEVIEW)
    {
        for (std::int32_t id : rows)
            if (id == DG_TVI_ROOT || it.tree.find(id) == nullptr)
                return false;
        if (it.subtype != 1 && rows.size() > 1)
            return false;
        it.tree.for_each([&rows](std::int32_t id, tree_node& node)
                         { node.selected = std::find(rows.begin(), rows.end(), id) != rows.end(); });
        return true;
    }
    if (it.type == DG_ITEM_POPUP || it.type == DG_ITEM_PUSHMENU)
    {
        // A menu takes exactly one entry, counted from 1, and stores it as the item's value.
        if (rows.size() != 1 || rows[0] < 1 || static_cast<std::size_t>(rows[0]) > it.entries.size())
            return false;
        it.value = rows[0];
        return true;
    }
    for (std::int32_t row : rows)
        if (row < 1 || static_cast<std::size_t>(row) > it.rows.size())
            return false;
    // For other items, several rows at once need subtype 2; with any other, one row or none is
    // accepted.
    if (it.subtype != 2 && rows.size() > 1)
        return false;
    for (std::size_t i = 0; i < it.rows.size(); ++i)
        it.rows[i].selected =
            std::find(rows.begin(), rows.end(), static_cast<std::int32_t>(i + 1)) != rows.end();
    return true;
}

// Plays one action on dialog `id`; answers the click answer that closes the dialog (0: it stays).
short apply(short id, const dg_action& action)
{
    // The dialog pointer is used only before a message goes out, since the handler may destroy the
    // dialog.
    dialog* d = find_dialog(id);
    if (d == nullptr)
        return 0;
    short target = id;
    if (action.page != 0)
    {
        target = page_of(*d, action.page);
        if (target == 0)
        {
            report_error(dialog_name(*d) + " has no tab page " + std::to_string(action.page));
            return 0;
        }
    }
    switch (action.what)
    {
    case dg_action::kind::click:
    {
        item* it = reachable_item(target, action.item, "click");
        if (it == nullptr)
            return 0;
        // The button is switched before the click is sent, so the handler already reads the new
        // choice.
        if (it->type == DG_ITEM_RADIO)
            select_radio(*find_dialog(target), *it);
        const short answer = send(target, DG_MSG_CLICK, action.item, 0);
        return target == id ? answer : 0; // a page's answer does not end its parent
    }
    case dg_action::kind::double_click:
        if (reachable_item(target, action.item, "double-click") != nullptr)
            send(target, DG_MSG_DOUBLECLICK, action.item, 0);
        return 0;
    case dg_action::kind::set_text:
        if (item* it = reachable_item(target, action.item, "text entry"))
        {
            // The user cannot type past the field's limit; text the add-on sets is kept whole.
            it->text = it->max_length > 0 ? action.text.substr(0, static_cast<std::size_t>(it->max_length))
                                          : action.text;
            send(target, DG_MSG_CHANGE, action.item, 0);
        }
        return 0;
    case dg_action::kind::set_value:
        if (item* it = reachable_item(target, action.item, "value entry"))
        {
            // std::clamp needs its lower bound not to exceed the upper, hence the inner `min`:
            // with limits 5 and 3 the range becomes 3 to 3, and any value ends as 3.
            it->value = std::clamp(action.value, std::min(it->min_value, it->max_value), it->max_value);
            it->real = it->value;
            send(target, DG_MSG_CHANGE, action.item, 0);
        }
        return 0;
    case dg_action::kind::resize:
    {
        d->width = static_cast<short>(d->width + action.dx);
        d->height = static_cast<short>(d->height + action.dy);
        // Width change in the low 16 bits, height change in the high 16. The casts through uint16
        // keep a negative value from spilling into the other half: dx 10 and dy -2 give
        // 0xFFFE000A.
        const auto data = static_cast<DGMessageData>(
            static_cast<std::uint16_t>(action.dx) |
            (static_cast<std::uint32_t>(static_cast<std::uint16_t>(action.dy)) << 16));
        send(id, DG_MSG_GROW, 0, data);
        return 0;
    }
    case dg_action::kind::close:
        // Closing is asked for as a click on item -1, so the handler decides: a 0 answer keeps the
        // dialog open, any other closes it.
        return send(id, DG_MSG_CLICK, -1, 0);
    case dg_action::kind::select:
        if (item* it = reachable_item(target, action.item, "selection"))
        {
            // The change message goes out only after the whole selection was accepted.
            if (!select_by_user(*it, action.rows))
            {
                report_error("selection of rows that " + std::string("item ") + std::to_string(action.item) +
                             " of dialog " + std::to_string(target) + " does not have");
                return 0;
            }
            send(target, DG_MSG_CHANGE, action.item, 0);
        }
        return 0;
    case dg_action::kind::paint:
        if (reachable_item(target, action.item, "painting") != nullptr)
            paint_user_item(target, action.item);
        return 0;
    case dg_action::kind::look:
        if (the_state().observer != nullptr)
            the_state().observer->on_look(target);
        return 0;
    case dg_action::kind::idle:
        // Reaches the dialogs that have idle messages switched on, not just the one the action was
        // played on.
        send_idle();
        return 0;
    case dg_action::kind::mouse:
        if (action.item == 0)
            the_state().mouse_on_screen = false;
        else if (const item* it = reachable_item(target, action.item, "mouse move"))
        {
            const dialog* panel = find_dialog(target);
            const short panel_x = panel->parent != 0 ? panel->x : short(0);
            const short panel_y = panel->parent != 0 ? panel->y : short(0);
            state& s = the_state();
            s.mouse_on_screen = true;
            // The mouse lands on the middle of the item in screen coordinates: a dialog at x 100,
            // a panel at 10 in it and an item at 20 of width 50 give 100 + 10 + 20 + 25 = 155.
            s.mouse_x = static_cast<short>(d->x + panel_x + it->left + it->width / 2);
            s.mouse_y = static_cast<short>(d->y + panel_y + it->top + it->height / 2);
        }
        return 0;
    }
    return 0;
}

// What lies under the mouse: the topmost visible dialog that holds it (modal dialogs above the
// others), and there the first visible item that holds it, of a page panel when it lies on one.
DGMousePosData mouse_target()
{
    DGMousePosData result;
    const state& s = the_state();
    if (!s.mouse_on_screen)
        return result;
    const dialog* top = nullptr;
    for (const auto& [id, made] : s.dialogs)
    {
        const dialog& d = *made;
        // Panels are left out here and searched later inside the dialog that wins. Right and
        // bottom edges lie outside, so two dialogs side by side don't both claim a point.
        if (d.parent != 0 || !d.visible || s.mouse_x < d.x || s.mouse_y < d.y || s.mouse_x >= d.x + d.width ||
            s.mouse_y >= d.y + d.height)
            continue;
        // A modal dialog beats one that is not; between two of the same kind the higher `front`
        // wins, which is the one opened or brought forward last.
        if (top == nullptr || (d.modal && !top->modal) || (d.modal == top->modal && d.front > top->front))
            top = &d;
    }
    if (top == nullptr)
        return result;
    const auto hit = [](const dialog& panel, short x, short y) -> short
    {
        // Tab controls and page items are passed over, as they would hide the controls lying on
        // them. Among overlapping items the first in item order wins.
        for (const item& it : panel.items)
            if (it.visible && it.type != DG_ITEM_TABCONTROL && it.type != DG_ITEM_TABPAGE && x >= it.left &&
                y >= it.top && x < it.left + it.width && y < it.top + it.height)
                return it.number;
        return 0;
    };
    const short x = static_cast<short>(s.mouse_x - top->x);
    const short y = static_cast<short>(s.mouse_y - top->y);
    // A panel counts only if one of its items is hit. Otherwise the search goes on, and at last
    // falls back to the dialog's own items, with item 0 when none lies there.
    for (short page : top->pages)
    {
        const dialog* p = find_dialog(page);
        if (p == nullptr || x < p->x || y < p->y || x >= p->x + p->width || y >= p->y + p->height)
            continue;
        if (const short number = hit(*p, static_cast<short>(x - p->x), static_cast<short>(y - p->y)))
            return DGMousePosData{page, number, static_cast<short>(x - p->x), static_cast<short>(y - p->y)};
    }
    return DGMousePosData{top->id, hit(*top, x, y), x, y};
}

} // namespace

short send_message(short target, short message, short item_number, DGMessageData data)
{
    return send(target, message, item_number, data);
}

void send_idle()
{
    // Ids of the dialogs first: a handler may open or close dialogs.
    std::vector<short> targets;
    for (const auto& [id, d] : the_state().dialogs)
        if (d->idle_enabled)
            targets.push_back(id);
    // Each id is looked up again, since an earlier handler may have closed that dialog or switched
    // its idle messages off. Dialogs opened during the round wait for the next one.
    for (short id : targets)
        if (const dialog* d = find_dialog(id); d != nullptr && d->idle_enabled && !d->closing)
            send(id, DG_MSG_NULL, 0, 0);
}

// The counter only grows, so the latest dialog brought forward has the highest value; mouse_target
// compares these.
void bring_front(short id)
{
    if (dialog* d = find_dialog(id))
        d->front = ++the_state().last_front;
}
} // namespace vqhost::dg

using namespace vqhost::dg;

// Returns the answer that closed the dialog, or 0 when it could not open, was closed by a handler,
// was aborted or had no action left.
short DGModalDialog(short resource_id, DGDialCallBack callback, DGUserData user_data)
{
    journal("DGModalDialog", resource_id);
    const short id = open_and_init(resource_id, true, false, callback, user_data);
    if (id == 0)
        return 0;
    state& s = the_state();
    for (;;)
    {
        dialog* d = find_dialog(id);
        if (d == nullptr)
            return 0; // closed by code from one of its handlers
        // The abort flag is looked at between actions, so the handler that raised it finishes
        // first.
        if (d->abort_requested)
        {
            close_dialog(id, 0);
            return 0;
        }
        // With no user to wait for, an empty queue would leave the loop without an end, so the
        // dialog is closed and an error logged.
        if (s.actions.empty())
        {
            report_error("modal " + dialog_name(*d) + " ran out of scripted actions");
            close_dialog(id, 0);
            return 0;
        }
        // Copied and removed before it is played: a handler may run a modal dialog of its own,
        // which takes the following actions from the same queue.
        const vqhost::dg_action action = s.actions.front();
        s.actions.pop_front();
        if (s.observer != nullptr)
            s.observer->on_action(id, action);
        const short answer = apply(id, action);
        // If a handler has already closed the dialog, the answer is dropped and the next turn of
        // the loop returns 0.
        if (answer != 0 && find_dialog(id) != nullptr)
        {
            close_dialog(id, answer);
            return answer;
        }
    }
}

short DGModelessInit(short resource_id, DGDialCallBack callback, DGUserData user_data, short show)
{
    journal("DGModelessInit", resource_id, show);
    return open_and_init(resource_id, false, false, callback, user_data);
}

short DGCreateDockablePalette(short resource_id, DGDialCallBack callback, DGUserData user_data,
                              const GS::Guid& guid)
{
    char text[40] = {};
    guid.ConvertToString(text);
    journal("DGCreateDockablePalette", resource_id, text);
    // A palette starts hidden and becomes visible through DGShowModelessDialog.
    return open_and_init(resource_id, false, true, callback, user_data);
}

void DGBeginProcessEvents(short dialog_id)
{
    journal("DGBeginProcessEvents", dialog_id);
}

void DGShowModelessDialog(short dialog_id, std::int32_t behind)
{
    journal("DGShowModelessDialog", dialog_id, behind);
    if (dialog* d = find_dialog(dialog_id))
    {
        d->visible = true;
        bring_front(dialog_id);
    }
}

void DGHideModelessDialog(short dialog_id)
{
    journal("DGHideModelessDialog", dialog_id);
    // The dialog stays open with its items and still receives idle messages if they are on.
    if (dialog* d = find_dialog(dialog_id))
        d->visible = false;
}

void DGModelessClose(short dialog_id)
{
    journal("DGModelessClose", dialog_id);
    // Runs the full close: the handler gets the close message with item 0 before the dialog goes.
    // An unknown id, a panel or a dialog already closing is ignored.
    close_dialog(dialog_id, 0);
}

short DGIsModelessDialogVisible(short dialog_id)
{
    journal("DGIsModelessDialogVisible", dialog_id);
    const dialog* d = find_dialog(dialog_id);
    return d != nullptr && d->visible ? 1 : 0;
}

short DGIsDialogOpen(short dialog_id)
{
    journal("DGIsDialogOpen", dialog_id);
    // Answers the id itself rather than 1. A dialog in the middle of closing still counts as open.
    return find_dialog(dialog_id) != nullptr ? dialog_id : 0;
}

void DGSetModelessDialogStatus(short dialog_id, short status)
{
    journal("DGSetModelessDialogStatus", dialog_id, status);
    if (dialog* d = find_dialog(dialog_id))
        d->status = status;
}

short DGGetModelessDialogStatus(short dialog_id)
{
    journal("DGGetModelessDialogStatus", dialog_id);
    const dialog* d = find_dialog(dialog_id);
    return d != nullptr ? d->status : 0;
}

void DGActivateModelessDialog(short dialog_id)
{
    journal("DGActivateModelessDialog", dialog_id);
    bring_front(dialog_id);
}

void DGAbortModalDialog(short dialog_id)
{
    journal("DGAbortModalDialog", dialog_id);
    dialog* d = find_dialog(dialog_id);
    // Only sets a flag, which the loop in DGModalDialog acts on; dialogs of other kinds are left
    // alone.
    if (d != nullptr && d->modal)
        d->abort_requested = true;
}

short DGTabControlGetTabPageId(short dialog_id, short tab_control_item, short page_index)
{
    journal("DGTabControlGetTabPageId", dialog_id, tab_control_item, page_index);
    const dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return 0;
    for (short page : d->pages)
    {
        const dialog* p = find_dialog(page);
        // Page indexes count from 1 within their tab control, so both the control and the index
        // have to match.
        if (p != nullptr && p->tab_control_item == tab_control_item && p->page_index == page_index)
            return page;
    }
    return 0;
}

bool DGGetDialogPosition(short dialog_id, short kind, short reference, short* x, short* y)
{
    journal("DGGetDialogPosition", dialog_id, kind, reference);
    const dialog* d = find_dialog(dialog_id);
    // Either pointer may be null when that value isn't wanted. For an unknown dialog the outputs
    // become 0 and the answer is false.
    if (x != nullptr)
        *x = d != nullptr ? d->x : 0;
    if (y != nullptr)
        *y = d != nullptr ? d->y : 0;
    return d != nullptr;
}

bool DGSetDialogPosition(short dialog_id, short kind, short reference, short x, short y)
{
    journal("DGSetDialogPosition", dialog_id, kind, reference, x, y);
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return false;
    d->x = x;
    d->y = y;
    return true;
}

bool DGGetDialogSize(short dialog_id, short kind, short* width, short* height)
{
    journal("DGGetDialogSize", dialog_id, kind);
    const dialog* d = find_dialog(dialog_id);
    if (width != nullptr)
        *width = d != nullptr ? d->width : 0;
    if (height != nullptr)
        *height = d != nullptr ? d->height : 0;
    return d != nullptr;
}

bool DGSetDialogSize(short dialog_id, short kind, short width, short height, short anchor, short redraw)
{
    journal("DGSetDialogSize", dialog_id, kind, width, height, anchor, redraw);
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return false;
    // Sends no grow message to the handler, unlike a resize played as a user action.
    d->width = width;
    d->height = height;
    return true;
}

bool DGSetDialogMinSize(short dialog_id, short kind, short width, short height)
{
    journal("DGSetDialogMinSize", dialog_id, kind, width, height);
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return false;
    // Stored only; the present size is not adjusted to it.
    d->min_width = width;
    d->min_height = height;
    return true;
}

bool DGMoveDialog(short dialog_id, short dx, short dy)
{
    journal("DGMoveDialog", dialog_id, dx, dy);
    dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return false;
    d->x = static_cast<short>(d->x + dx);
    d->y = static_cast<short>(d->y + dy);
    return true;
}

bool DGGetTabPageRect(short dialog_id, short* left, short* top, short* right, short* bottom)
{
    journal("DGGetTabPageRect", dialog_id);
    const dialog* d = find_dialog(dialog_id);
    DGRect rect;
    if (d != nullptr)
    {
        // A page panel lies at its place in the parent; a dialog's client area starts at 0, 0.
        rect.left = d->parent != 0 ? d->x : short(0);
        rect.top = d->parent != 0 ? d->y : short(0);
        rect.right = static_cast<short>(rect.left + d->width);
        rect.bottom = static_cast<short>(rect.top + d->height);
    }
    if (left != nullptr)
        *left = rect.left;
    if (top != nullptr)
        *top = rect.top;
    if (right != nullptr)
        *right = rect.right;
    if (bottom != nullptr)
        *bottom = rect.bottom;
    return d != nullptr;
}

bool DGGetMonitorRectFromRect(const DGRect* rect, DGRect* monitor)
{
    journal("DGGetMonitorRectFromRect", rect != nullptr ? rect->left : short(0),
            rect != nullptr ? rect->top : short(0), rect != nullptr ? rect->right : short(0),
            rect != nullptr ? rect->bottom : short(0));
    if (monitor == nullptr)
        return false;
    const std::vector<vqhost::dg_monitor>& monitors = the_state().monitors;
    if (monitors.empty())
    {
        *monitor = DGRect{0, 0, 1920, 1080};
        return true;
    }
    // The monitor with the largest overlap; the first when none overlaps.
    std::size_t best = 0;
    long best_area = 0;
    // Without a rectangle the loop doesn't run and the first monitor is answered.
    for (std::size_t i = 0; rect != nullptr && i < monitors.size(); ++i)
    {
        const vqhost::dg_monitor& m = monitors[i];
        const long w = std::min<long>(rect->right, m.right) - std::max<long>(rect->left, m.left);
        const long h = std::min<long>(rect->bottom, m.bottom) - std::max<long>(rect->top, m.top);
        // Both sides have to be positive, or two negative ones would multiply to a false overlap.
        // On equal areas the earlier monitor stays. A rectangle from x 1800 to 2200 overlaps a
        // monitor ending at 1920 by 120 and its right neighbour by 280, so the neighbour wins.
        if (w > 0 && h > 0 && w * h > best_area)
        {
            best_area = w * h;
            best = i;
        }
    }
    const vqhost::dg_monitor& m = monitors[best];
    *monitor = DGRect{m.left, m.top, m.right, m.bottom};
    return true;
}

bool DGGetMousePosition(short dialog_id, DGMousePosData* position)
{
    journal("DGGetMousePosition", dialog_id);
    if (position == nullptr)
        return false;
    *position = DGMousePosData();
    // The id only has to belong to an open dialog; the position is that of whichever dialog lies
    // under the mouse. With the mouse off screen the answer is still true, with a default
    // position.
    if (find_dialog(dialog_id) == nullptr)
        return false;
    *position = mouse_target();
    return true;
}

void DGSetDialogTitle(short dialog_id, const char* title)
{
    journal("DGSetDialogTitle", dialog_id, title);
    if (dialog* d = find_dialog(dialog_id))
        d->title = title != nullptr ? title : "";
}

short DGGetDialogTitle(short dialog_id, char* buffer, short size)
{
    journal("DGGetDialogTitle", dialog_id, size);
    const dialog* d = find_dialog(dialog_id);
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (d == nullptr)
        return 0;
    // Room is kept for the closing zero, which the returned count leaves out: "Settings" with size
    // 5 gives "Sett" and 4.
    const std::size_t count = std::min(d->title.size(), static_cast<std::size_t>(size - 1));
    d->title.copy(buffer, count);
    buffer[count] = '\0';
    return static_cast<short>(count);
}

bool DGGetUnit(short dialog_id, DGUnitData* unit)
{
    journal("DGGetUnit", dialog_id);
    if (unit == nullptr)
        return false;
    *unit = DGUnitData();
    return find_dialog(dialog_id) != nullptr;
}

// The control surface.
namespace vqhost
{
void dg_push_action(const dg_action& action)
{
    // One queue serves every dialog; actions are played in the order they were pushed.
    the_state().actions.push_back(action);
}

std::size_t dg_pending_actions()
{
    return the_state().actions.size();
}

bool dg_run_modeless_action(std::int16_t dialog_id)
{
    state& s = the_state();
    const dialog* d = find_dialog(dialog_id);
    // The checks come before the queue is touched, so a refused call leaves the action for the
    // next one.
    if (d == nullptr || d->modal || d->parent != 0)
    {
        report_error("no modeless dialog " + std::to_string(dialog_id) + " to act on");
        return false;
    }
    if (s.actions.empty())
    {
        report_error("modeless " + dialog_name(*d) + " has no scripted action to play");
        return false;
    }
    const dg_action action = s.actions.front();
    s.actions.pop_front();
    if (s.observer != nullptr)
        s.observer->on_action(dialog_id, action);
    const short answer = apply(dialog_id, action);
    if (answer != 0)
        close_dialog(dialog_id, answer);
    // True means an action was taken and played, even if `apply` reported an error for it.
    return true;
}

// Plays the given action directly: the queue stays as it is and the observer gets no on_action
// call. Unlike dg_run_modeless_action, it refuses a hidden dialog.
bool dg_play_action(std::int16_t dialog_id, const dg_action& action)
{
    const dialog* d = find_dialog(dialog_id);
    if (d == nullptr || d->modal || d->parent != 0)
    {
        report_error("no modeless dialog " + std::to_string(dialog_id) + " to act on");
        return false;
    }
    if (!d->visible)
    {
        // The user cannot reach a hidden window.
        report_error("action on hidden " + dialog_name(*d));
        return false;
    }
    const short answer = apply(dialog_id, action);
    if (answer != 0)
        close_dialog(dialog_id, answer);
    return true;
}

dg_dialog_record dg_dialog_now(std::int16_t dialog_id)
{
    const dialog* d = find_dialog(dialog_id);
    if (d == nullptr)
        return {};
    // The snapshot is handed out without entering the log or reaching the observer.
    return snapshot(*d, "now", 0);
}

std::vector<std::int16_t> dg_open_dialogs()
{
    std::vector<std::int16_t> ids;
    for (const auto& [id, d] : the_state().dialogs)
        if (d->parent == 0 && !d->closing)
            ids.push_back(id);
    // Ids are handed out in opening order, until they wrap after 32767.
    return ids;
}

// Needs the exact title and skips panels, modal dialogs and those closing. If several match, the
// last one visited is answered; 0 means none.
std::int16_t dg_find_window(const std::string& title)
{
    std::int16_t found = 0;
    for (const auto& [id, d] : the_state().dialogs)
        if (d->parent == 0 && !d->modal && !d->closing && d->title == title)
            found = id;
    return found;
}

void dg_set_mouse_position(std::int16_t x, std::int16_t y)
{
    state& s = the_state();
    s.mouse_on_screen = true;
    // Screen coordinates, the same space as the dialogs' own positions.
    s.mouse_x = x;
    s.mouse_y = y;
}

void dg_mouse_away()
{
    the_state().mouse_on_screen = false;
}

void dg_idle()
{
    send_idle();
}

void dg_set_monitors(const std::vector<dg_monitor>& monitors)
{
    // An empty list brings back the single default monitor of DGGetMonitorRectFromRect.
    the_state().monitors = monitors;
}

dg_item_state dg_get_item_state(std::int16_t dialog_id, std::int16_t item_number)
{
    dg_item_state result;
    const item* it = find_item(dialog_id, item_number);
    // For an unknown dialog or item the caller gets a default state, on which `found` is not set.
    if (it == nullptr)
        return result;
    result.found = true;
    result.value = it->value;
    for (const list_row& r : it->rows)
    {
        dg_row_record row;
        row.texts = r.texts;
        row.icons = r.icons;
        row.user_data = r.user_data;
        row.selected = r.selected;
        row.status = r.status;
        row.style = r.style;
        row.coloured = r.coloured;
        std::copy(std::begin(r.colour), std::end(r.colour), row.colour);
        row.image_type = r.image_type;
        row.image_value = r.image_value;
        row.image_id = r.image_id;
        row.image_index = r.image_index;
        row.owner_draw = r.owner_draw;
        result.rows.push_back(std::move(row));
    }
    for (const DGListTabData& tab : it->tabs)
    {
        result.tab_edges.push_back(tab.begin);
        result.tab_edges.push_back(tab.end);
    }
    result.tab_fields = it->tab_fields;
    for (const popup_entry& e : it->entries)
        result.entries.push_back({e.text, e.icon, e.user_data});
    for (std::int32_t id : tree_order(*it))
    {
        const tree_node& node = it->tree.at(id);
        dg_tree_record record;
        record.id = id;
        record.parent = node.parent;
        // Adds one for each ancestor and then one for the node itself, so a child of a top-level
        // item adds 2.
        for (std::int32_t up = node.parent; up > 0; up = it->tree.at(up).parent)
            ++record.depth;
        ++record.depth;
        record.text = node.text;
        const short* icon = node.icons.find(0);
        record.icon = icon != nullptr ? *icon : std::int16_t(0);
        record.user_data = node.user_data;
        record.selected = node.selected;
        record.expanded = node.expanded;
        result.tree.push_back(std::move(record));
    }
    result.strip_type = it->strip_type;
    result.strip_images = it->strip_images;
    result.strip_rows = it->strip_rows;
    result.paint = it->paint;
    result.image = it->image;
    return result;
}

const std::vector<dg_dialog_record>& dg_dialog_log()
{
    return the_state().records;
}

const std::vector<std::string>& dg_errors()
{
    return the_state().errors;
}

const std::vector<std::string>& dg_call_log()
{
    state& s = the_state();
    // Calls are journaled as one long text with the end of each call, and cut into strings only
    // when asked for. Ends 5 and 12 give the ranges 0 to 5 and 5 to 12. Strings cut earlier are
    // kept, so only new calls are added.
    for (std::size_t i = s.calls.size(); i < s.journal_ends.size(); ++i)
    {
        const std::size_t begin = i == 0 ? 0 : s.journal_ends[i - 1];
        s.calls.emplace_back(s.journal_text, begin, s.journal_ends[i] - begin);
    }
    return s.calls;
}

void dg_clear_call_log()
{
    the_state().clear_journal();
}

void dg_set_observer(dg_observer* observer)
{
    // Held as a plain pointer, so the observer has to stay alive until another or null is set.
    the_state().observer = observer;
}

void dg_reset()
{
    // Clears scripts and logs, but leaves open dialogs, the id counter and the observer in place,
    // so dialogs from before the reset can still be used.
    state& s = the_state();
    s.actions.clear();
    s.alert_answers.clear();
    s.alerts.clear();
    s.records.clear();
    s.errors.clear();
    s.clear_journal();
    s.file_answers.clear();
    s.file_dialogs.clear();
    s.monitors.clear();
    s.refused.clear();
    s.mouse_on_screen = false;
}

void dg_refuse_call(const std::string& name)
{
    the_state().refused.push_back(name);
}
} // namespace vqhost
