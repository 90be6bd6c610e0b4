/*
 * Connects dialog objects with the host's dialog manager. Opening a dialog normally hands its
 * address to the host as user data; dialog_callback turns each message back into that object,
 * picks the dialog itself or one of its tab pages by id, and dispatch_message calls the matching
 * handler. A modal dialog run as a task goes through the application services instead. For a
 * dialog that is not a page, dialog_id is 0 while it is closed: the init message sets it and the
 * close message clears it, and the open and close methods rely on that.
 */
#include "framework/ui/archi_dialog.h"

#include "framework/core/application_services.h"
#include "framework/core/callback_guard.h"
#include "framework/core/own_resources.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_control.h"
#include "framework/ui/archi_tabpage.h"

namespace Archi_frame
{
namespace
{

// The host hands this value back with each message, so the object must stay at the same address
// for as long as its dialog is open.
DGUserData address_of(Archi_dialog* dialog)
{
    return reinterpret_cast<DGUserData>(dialog);
}

// Extra height that fit_growth_on_screen adds to the dialog's present height.
constexpr std::int16_t growth_check = 70;
} // namespace

Archi_dialog::Archi_dialog() : Archi_dialog(0, false) {}

// A page takes the given id as its dialog id at once; any other dialog starts with 0, which means
// not open.
Archi_dialog::Archi_dialog(std::int16_t resource_id, bool is_tab_page)
    : dialog_id(is_tab_page ? resource_id : std::int16_t(0)), resource_id(resource_id), tab_page(is_tab_page)
{
}

Archi_dialog::~Archi_dialog()
{
    // A page's panel belongs to its parent: the host closes it with the parent.
    if (dialog_id != 0 && !tab_page)
    {
        // A concrete dialog may already have deleted its pages: the close message that the host
        // sends from here must not reach them.
        tab_pages.clear();
        // The derived parts are already destroyed, so a virtual handler called during this close
        // is the one of this class. A dialog that needs its own on_close must be closed before its
        // destructor finishes.
        close_modeless();
    }
}

// Default handlers.
void Archi_dialog::on_top_status(bool) {}
void Archi_dialog::on_item_change(std::int16_t, std::intptr_t) {}
// The answer goes back to the host through dispatch_message. An override replaces the special
// answer for item -1 too, unless it calls this version.
std::int16_t Archi_dialog::on_item_click(std::int16_t item, std::intptr_t)
{
    return item == -1 ? 2 : 0;
}
void Archi_dialog::on_close(std::int16_t) {}
void Archi_dialog::on_item_double_click(std::int16_t, std::intptr_t) {}
// 0 is also what dispatch_message answers for messages it does not know, so this default looks
// like an unhandled message to the host.
std::int16_t Archi_dialog::on_context_menu(std::int16_t, std::intptr_t)
{
    return 0;
}
std::int16_t Archi_dialog::on_filter_char(std::int16_t, std::intptr_t)
{
    return 0;
}
void Archi_dialog::on_focus(std::int16_t, bool) {}
void Archi_dialog::on_resize(std::int16_t, std::int16_t) {}
bool Archi_dialog::on_hotkey(std::intptr_t)
{
    return false;
}
void Archi_dialog::on_init(std::intptr_t) {}
std::int16_t Archi_dialog::on_item_draw(std::int16_t, std::intptr_t)
{
    return 0;
}
void Archi_dialog::on_before_init(std::intptr_t) {}
std::int16_t Archi_dialog::on_mouse_move(std::int16_t, std::intptr_t)
{
    return 0;
}
std::int16_t Archi_dialog::on_idle()
{
    return 0;
}
void Archi_dialog::on_message_27(std::int16_t, std::intptr_t) {}
void Archi_dialog::on_update(std::intptr_t) {}
void Archi_dialog::on_item_track(std::int16_t) {}
void Archi_dialog::on_drag_drop(std::int16_t, std::intptr_t) {}
std::int16_t Archi_dialog::on_message_16383(std::int16_t, std::intptr_t)
{
    return 0;
}

// Refuses with 0 while the dialog is open, so that one object never stands for two host dialogs.
// The close message resets the id, after which the same object can run again.
std::int16_t Archi_dialog::run_modal()
{
    if (dialog_id != 0)
        return 0;
    // Lives until the modal call returns, and so spans the whole run of the dialog, not just its
    // creation.
    own_resources_active own;
    return DGModalDialog(resource_id, &Archi_dialog::dialog_callback, address_of(this));
}

bool Archi_dialog::open_modeless(bool bring_front)
{
    if (dialog_id == 0)
    {
        own_resources_active own;
        // The id arrives with the init message.
        DGModelessInit(resource_id, &Archi_dialog::dialog_callback, address_of(this), bring_front ? 1 : 0);
    }
    else if (bring_front)
        bring_to_front();
    // The result rests on the init message, which dialog_callback handles while the dialog is
    // being opened; if none arrived, the id is still 0 and the answer is false.
    return dialog_id != 0;
}

bool Archi_dialog::open_palette(bool bring_front, std::int32_t, const GS::Guid* guid)
{
    if (dialog_id == 0)
    {
        own_resources_active own;
        if (guid != nullptr)
        {
            // The id is also taken from the return value here, so a creation that answers 0 leaves
            // the dialog marked as closed even if an init message had set an id.
            dialog_id =
                DGCreateDockablePalette(resource_id, &Archi_dialog::dialog_callback, address_of(this), *guid);
            if (dialog_id != 0)
            {
                // The palette is created first, then its event processing begins, then it is
                // shown. This branch shows the palette whatever bring_front says.
                DGBeginProcessEvents(dialog_id);
                DGShowModelessDialog(dialog_id, DG_DF_FIRST);
            }
        }
        else
            dialog_id = DGModelessInit(resource_id, &Archi_dialog::dialog_callback, address_of(this),
                                       bring_front ? 1 : 0);
    }
    else if (bring_front)
        bring_to_front();
    return dialog_id != 0;
}

void Archi_dialog::close_modeless()
{
    // A page never closes itself at the host: its id is -1, or its parent's panel that the parent's
    // close removes.
    if (dialog_id == 0 || tab_page)
        return;
    // The id must stay set during this call: dialog_callback compares it with the id of the close
    // message and would drop that message if it were already 0.
    DGModelessClose(dialog_id);
    dialog_id = 0;
}

void Archi_dialog::bring_to_front()
{
    if (dialog_id != 0)
        DGShowModelessDialog(dialog_id, resource_id);
}

void Archi_dialog::hide_modeless()
{
    if (dialog_id != 0)
        DGHideModelessDialog(dialog_id);
}

bool Archi_dialog::is_modeless_visible() const
{
    // Only a positive answer counts as visible.
    return DGIsModelessDialogVisible(dialog_id) > 0;
}

bool Archi_dialog::is_dialog_open() const
{
    // A stored id alone is not enough: the host must answer with the same id, which rules out one
    // it no longer has open.
    return dialog_id != 0 && DGIsDialogOpen(dialog_id) == dialog_id;
}

void Archi_dialog::set_modeless_status(std::int16_t status)
{
    DGSetModelessDialogStatus(dialog_id, status);
}

std::int16_t Archi_dialog::get_modeless_status() const
{
    return DGGetModelessDialogStatus(dialog_id);
}

void Archi_dialog::activate_modeless()
{
    DGActivateModelessDialog(dialog_id);
}

void Archi_dialog::abort_modal()
{
    DGAbortModalDialog(dialog_id);
}

std::int16_t Archi_dialog::run_as_task(std::intptr_t user_data, bool modal)
{
    application_services& app = application();
    // Registered before the dialog starts, because the messages of a modal run go to the
    // application services from the first one on. The registration covers this call only and is
    // removed on each return path.
    app.add_borrowed_task(this, modal);
    std::int16_t result = 0;
    if (modal)
    {
        own_resources_active own;
        // The host gets the caller's user data here, not the address of this object, so
        // task_dialog_callback has to be used: dialog_callback would read that value as a dialog
        // pointer.
        result = DGModalDialog(resource_id, &Archi_dialog::task_dialog_callback, user_data);
    }
    else
    {
        // A modeless dialog still opens with dialog_callback and its own address. The answer is 0
        // whether it opened or not; the dialog's id tells the two cases apart.
        if (!is_open() && !open_modeless(false))
        {
            app.remove_task(this);
            return 0;
        }
        bring_to_front();
    }
    app.remove_task(this);
    return result;
}

void Archi_dialog::add_tabpage(Archi_tabpage* page)
{
    // Pages nest one level deep: a page takes no pages, and a null pointer or a dialog that is no
    // page is ignored. Duplicates are not detected, so add each page once, or delete_tabpages
    // would delete it twice.
    if (!tab_page && page != nullptr && page->is_tab_page())
        tab_pages.push_back(page);
}

// Needs pages created with new. The destructor of this class only clears the list, so a dialog
// that owns its pages has to call this itself; afterwards no message can reach a deleted page.
void Archi_dialog::delete_tabpages()
{
    for (Archi_tabpage* page : tab_pages)
        delete page;
    tab_pages.clear();
}

// Compares the ids that pages get during the init message. A page answers null at once, since it
// holds no pages.
Archi_dialog* Archi_dialog::find_tabpage(std::int16_t id) const
{
    if (tab_page)
        return nullptr;
    for (Archi_tabpage* page : tab_pages)
        if (page != nullptr && page->get_dialog_id() == id)
            return page;
    return nullptr;
}

void Archi_dialog::add_control(Archi_control* control, bool create)
{
    if (control == nullptr)
        return;
    // Keyed by the item number the control has at this moment; a second control with the same
    // number replaces the first. The pointer is stored as given, so the control must live as long
    // as messages or look-ups may use it.
    controls[control->get_item()] = control;
    if (create)
        control->create();
}

Archi_control* Archi_dialog::get_control(std::int16_t item) const
{
    auto it = controls.find(item);
    return it == controls.end() ? nullptr : it->second;
}

void Archi_dialog::get_position(std::int16_t& x, std::int16_t& y, std::int16_t kind,
                                std::int16_t reference) const
{
    DGGetDialogPosition(dialog_id, kind, reference, &x, &y);
}

void Archi_dialog::set_position(std::int16_t x, std::int16_t y, std::int16_t kind, std::int16_t reference)
{
    DGSetDialogPosition(dialog_id, kind, reference, x, y);
}

void Archi_dialog::get_size(std::int16_t& width, std::int16_t& height, std::int16_t kind) const
{
    DGGetDialogSize(dialog_id, kind, &width, &height);
}

void Archi_dialog::set_size(std::int16_t width, std::int16_t height, std::int16_t kind)
{
    DGSetDialogSize(dialog_id, kind, width, height, 1, 1);
}

void Archi_dialog::set_min_size(std::int16_t width, std::int16_t height, std::int16_t kind)
{
    DGSetDialogMinSize(dialog_id, kind, width, height);
}

void Archi_dialog::move_dialog(std::int16_t dx, std::int16_t dy)
{
    DGMoveDialog(dialog_id, dx, dy);
}

namespace
{
Archi_rect dialog_rect(std::int16_t dialog_id, std::int16_t size_kind, std::int16_t position_kind,
                       std::int16_t reference)
{
    std::int16_t width = 0, height = 0, x = 0, y = 0;
    DGGetDialogSize(dialog_id, size_kind, &width, &height);
    DGGetDialogPosition(dialog_id, position_kind, reference, &x, &y);
    // The second corner is the last unit inside the dialog: x 100 with width 300 gives 399, not
    // 400.
    return Archi_rect(Archi_point(x, y, 0), Archi_point(x + width - 1, y + height - 1, 0));
}
} // namespace

Archi_rect Archi_dialog::get_rect(bool size_flag, bool position_flag) const
{
    // The flags choose the host's kinds: size_flag turns size kind 0 into 2, and position_flag
    // becomes the reference, 0 or 1. get_rect_kind1 does the same with size kinds 1 and 3 and
    // position kind 1.
    return dialog_rect(dialog_id, size_flag ? 2 : 0, 0, position_flag ? 1 : 0);
}

Archi_rect Archi_dialog::get_rect_kind1(bool size_flag, bool position_flag) const
{
    return dialog_rect(dialog_id, size_flag ? 3 : 1, 1, position_flag ? 1 : 0);
}

std::int16_t Archi_dialog::get_tab_page_width() const
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetTabPageRect(dialog_id, &left, &top, &right, &bottom);
    return static_cast<std::int16_t>(right - left);
}

std::int16_t Archi_dialog::get_tab_page_height() const
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetTabPageRect(dialog_id, &left, &top, &right, &bottom);
    return static_cast<std::int16_t>(bottom - top);
}

namespace
{
// The monitor that holds the dialog's current rectangle.
DGRect monitor_of(std::int16_t dialog_id)
{
    std::int16_t x = 0, y = 0, w = 0, h = 0;
    DGGetDialogPosition(dialog_id, 1, 0, &x, &y);
    DGGetDialogSize(dialog_id, 1, &w, &h);
    // Here the right and bottom edges lie just past the dialog: x 100 with width 300 gives 400.
    const DGRect rect{x, y, static_cast<short>(x + w), static_cast<short>(y + h)};
    DGRect monitor;
    DGGetMonitorRectFromRect(&rect, &monitor);
    return monitor;
}
} // namespace

void Archi_dialog::get_screen_size(std::int16_t& width, std::int16_t& height) const
{
    const DGRect monitor = monitor_of(dialog_id);
    // The size of one monitor, not of the whole desktop: a monitor from 1920 to 3840 gives a width
    // of 1920.
    width = static_cast<std::int16_t>(monitor.right - monitor.left);
    height = static_cast<std::int16_t>(monitor.bottom - monitor.top);
}

// Tells whether the dialog could grow by growth_check units downwards and, if may_move allows it,
// shifts it up to make room; the size itself is not changed. On a monitor from 0 to 1080, a height
// of 400 gives a grown height of 470: with top 500 the end is 970, which fits; with top 700 it is
// 1170, so the dialog has to move to top 610.
bool Archi_dialog::fit_growth_on_screen(bool may_move)
{
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    DGGetDialogPosition(dialog_id, 1, 0, &left, &top);
    DGGetDialogSize(dialog_id, 1, &width, &height);
    // The monitor's own top and bottom: a monitor above or below the main one does not start at 0.
    const DGRect monitor = monitor_of(dialog_id);
    const std::int32_t screen_height = monitor.bottom - monitor.top;
    const std::int32_t grown = height + growth_check;
    if (top + grown < monitor.bottom)
        return true;
    // Taller than the monitor even at its top edge, so no move could help.
    if (grown > screen_height)
        return false;
    if (!may_move)
        return false;
    // Puts the grown bottom edge exactly on the monitor's bottom edge; the left edge stays.
    DGSetDialogPosition(dialog_id, 1, 0, left, static_cast<std::int16_t>(monitor.bottom - grown));
    return true;
}

void Archi_dialog::get_mouse_position(DGMousePosData& point) const
{
    DGGetMousePosition(dialog_id, &point);
}

void Archi_dialog::set_title(const std::string& text)
{
    DGSetDialogTitle(dialog_id, text.c_str());
}

std::string Archi_dialog::get_title() const
{
    char buffer[1024] = {};
    // An answer of 0 from the host yields an empty title, whatever the buffer holds.
    if (DGGetDialogTitle(dialog_id, buffer, sizeof(buffer)) == 0)
        return std::string();
    return std::string(buffer);
}

DGUnitData Archi_dialog::get_unit() const
{
    DGUnitData unit;
    DGGetUnit(dialog_id, &unit);
    return unit;
}

short Archi_dialog::dialog_callback(short message, short dialog_id, short item, DGUserData user_data,
                                    DGMessageData message_data)
{
    // No exception may unwind into the host's dialog manager.
    return static_cast<short>(guarded_call(
        [&]() -> int
        {
            auto* dialog = reinterpret_cast<Archi_dialog*>(user_data);
            if (dialog == nullptr)
                return 0;
            // Must come before the comparison below: the id is still 0 when a dialog opens, and
            // without this the init message would be taken for one of an unknown page and dropped.
            if (message == DG_MSG_INIT)
                dialog->dialog_id = dialog_id;
            Archi_dialog* target = dialog;
            if (dialog->dialog_id != dialog_id)
            {
                // A message of one of its pages.
                target = dialog->find_tabpage(dialog_id);
                // Neither the dialog nor one of its known pages: answered with 0, and no handler
                // runs.
                if (target == nullptr)
                    return 0;
            }
            const dialog_item_event event(message, dialog_id, item, user_data, message_data);
            return target->dispatch_message(event);
        },
        0));
}

// The user data is the value given to run_as_task and need not be a dialog address, so it is
// passed on without a cast and the application services route the message.
short Archi_dialog::task_dialog_callback(short message, short dialog_id, short item, DGUserData user_data,
                                         DGMessageData message_data)
{
    return static_cast<short>(guarded_call(
        [&]() -> int
        { return application().dispatch_dialog_event(message, dialog_id, item, user_data, message_data); },
        0));
}

// Runs on the dialog or page that the message is for. Handlers with a result pass it to the host;
// after the others the answer is 0.
std::int16_t Archi_dialog::dispatch_message(const dialog_item_event& event)
{
    const std::int16_t item = event.get_item();
    const std::intptr_t data = event.get_data();
    switch (event.get_message())
    {
    case DG_MSG_NULL:
        return on_idle();
    case DG_MSG_INIT:
    {
        // A dialog run as a task learns its id here: its messages do not pass dialog_callback.
        if (dialog_id == 0 && !tab_page)
            dialog_id = event.dialog_id;
        // Handlers may add or remove pages: walk the pages as they were when the message came.
        const std::vector<Archi_tabpage*> pages = tab_pages;
        // The order is fixed: the dialog's on_before_init, then for each page its id and its
        // on_before_init, then the dialog's on_init, then the pages' on_init. The dialog's on_init
        // can therefore use the page ids. The copy holds plain pointers: a page removed by a
        // handler is still called, so it must not be deleted before the init ends, and a page
        // added meanwhile gets no init call.
        on_before_init(data);
        for (Archi_tabpage* page : pages)
        {
            // Both values must lie below no_tab, meaning that the page has a place in a tab
            // control; otherwise it keeps the id it already has.
            if (page->tab_control_item < no_tab && page->page_index < no_tab)
                page->dialog_id =
                    DGTabControlGetTabPageId(event.dialog_id, static_cast<short>(page->tab_control_item),
                                             static_cast<short>(page->page_index));
            page->on_before_init(data);
        }
        on_init(data);
        for (Archi_tabpage* page : pages)
            page->on_init(data);
        return 0;
    }
    case DG_MSG_CLOSE:
    {
        // Copied for the same reason as in the init case, so pages must not be deleted while their
        // on_close calls are still running.
        const std::vector<Archi_tabpage*> pages = tab_pages;
        for (Archi_tabpage* page : pages)
            page->on_close(item);
        on_close(item);
        // Cleared after the handlers, so that they can still use the id for host calls. on_close
        // must not delete the dialog, because this line writes to it afterwards.
        dialog_id = 0;
        return 0;
    }
    case DG_MSG_CLICK:
        return on_item_click(item, data);
    case DG_MSG_DOUBLECLICK:
        on_item_double_click(item, data);
        return 0;
    case DG_MSG_CHANGE:
        on_item_change(item, data);
        return 0;
    case DG_MSG_TRACK:
        on_item_track(item);
        return 0;
    case DG_MSG_MOUSEMOVE:
        return on_mouse_move(item, data);
    case DG_MSG_FOCUS:
        on_focus(item, data == 1);
        return 0;
    case DG_MSG_FILTERCHAR:
        return on_filter_char(item, data);
    case DG_MSG_HOTKEY:
        return on_hotkey(data) ? 1 : 0;
    case DG_MSG_GROW:
        // Two signed 16-bit values packed into one: the low half is the first argument, the high
        // half the second. 0x0014000A gives 10 and 20, and a half of 0xFFFB becomes -5 through the
        // cast.
        on_resize(static_cast<std::int16_t>(data & 0xFFFF), static_cast<std::int16_t>((data >> 16) & 0xFFFF));
        return 0;
    case DG_MSG_TOPSTATUS:
        // Only the value 1 counts as true, as with the focus message.
        on_top_status(data == 1);
        return 0;
    case DG_MSG_UPDATE:
        on_update(data);
        return 0;
    case DG_MSG_DRAGDROP:
        on_drag_drop(item, data);
        return 0;
    case DG_MSG_CONTEXTMENU:
        return on_context_menu(item, data);
    case DG_MSG_DRAW:
        return on_item_draw(item, data);
    case DG_MSG_RESERVED_27:
        on_message_27(item, data);
        return 0;
    case DG_MSG_RESERVED_16383:
        return on_message_16383(item, data);
    default:
        return 0;
    }
}

std::string Archi_dialog::format_real(double value)
{
    return real_to_string(value);
}
} // namespace Archi_frame
