#pragma once
// One dialog of the host's dialog manager (modal, modeless, dockable palette or tab page): opened
// from the add-on's dialog resources, with every host message of it turned into one virtual handler
// call. Concrete dialogs override the handlers they need.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "GS/guid.h"
#include "framework/core/archi_task.h"
#include "framework/core/task_event.h"
#include "framework/geometry/archi_rect.h"

namespace Archi_frame
{
class Archi_control;
class Archi_tabpage;

class Archi_dialog : public Archi_task, public Archi_pane
{
  public:
    // 0xFFFF: no tab control, no page index.
    static constexpr std::uint16_t no_tab = 0xFFFF;

    Archi_dialog();
    Archi_dialog(std::int16_t resource_id, bool is_tab_page);
    ~Archi_dialog() override;
    Archi_dialog(const Archi_dialog&) = delete;
    Archi_dialog& operator=(const Archi_dialog&) = delete;

    // Handlers, one per host message (see dispatch_message).
    virtual void on_top_status(bool on_top);
    virtual void on_item_change(std::int16_t item, std::intptr_t data);
    // Answers 2 for the close box (item -1), else 0; a non-zero answer ends a modal run with it.
    virtual std::int16_t on_item_click(std::int16_t item, std::intptr_t data);
    virtual void on_close(std::int16_t item);
    virtual void on_item_double_click(std::int16_t item, std::intptr_t data);
    virtual std::int16_t on_context_menu(std::int16_t item, std::intptr_t data);
    virtual std::int16_t on_filter_char(std::int16_t item, std::intptr_t data);
    virtual void on_focus(std::int16_t item, bool gained);
    virtual void on_resize(std::int16_t dx, std::int16_t dy);
    virtual bool on_hotkey(std::intptr_t data);
    virtual void on_init(std::intptr_t data);
    virtual std::int16_t on_item_draw(std::int16_t item, std::intptr_t data);
    virtual void on_before_init(std::intptr_t data);
    virtual std::int16_t on_mouse_move(std::int16_t item, std::intptr_t data);
    virtual std::int16_t on_idle();
    virtual void on_message_27(std::int16_t item, std::intptr_t data);
    virtual void on_update(std::intptr_t data);
    virtual void on_item_track(std::int16_t item);
    virtual void on_drag_drop(std::int16_t item, std::intptr_t data);
    virtual std::int16_t on_message_16383(std::int16_t item, std::intptr_t data);

    // Opening, running and closing. None throws; each does nothing when there is nothing to do.
    std::int16_t run_modal();
    bool open_modeless(bool bring_front);
    // `palette_code` is not used; `guid` may be null (the palette then opens as a modeless dialog).
    bool open_palette(bool bring_front, std::int32_t palette_code, const GS::Guid* guid);
    void close_modeless();
    void bring_to_front();
    void hide_modeless();
    bool is_open() const { return dialog_id != 0; }
    bool is_modeless_visible() const;
    bool is_dialog_open() const;
    void set_modeless_status(std::int16_t status);
    std::int16_t get_modeless_status() const;
    void activate_modeless();
    void abort_modal();
    // Runs the dialog as a listening task of the application; answers the modal result (0 modeless).
    std::int16_t run_as_task(std::intptr_t user_data, bool modal);

    // Tab pages (not owned) and control wrappers (not owned).
    void add_tabpage(Archi_tabpage* page);
    void delete_tabpages();
    Archi_dialog* find_tabpage(std::int16_t id) const;
    void add_control(Archi_control* control, bool create);
    Archi_control* get_control(std::int16_t item) const;
    bool is_tab_page() const { return tab_page; }
    std::int16_t get_dialog_id() const { return dialog_id; }
    std::int16_t get_resource_id() const { return resource_id; }
    const std::vector<Archi_tabpage*>& get_tab_pages() const { return tab_pages; }

    // Dialog geometry and title.
    void get_position(std::int16_t& x, std::int16_t& y, std::int16_t kind, std::int16_t reference) const;
    void set_position(std::int16_t x, std::int16_t y, std::int16_t kind, std::int16_t reference);
    void get_size(std::int16_t& width, std::int16_t& height, std::int16_t kind) const;
    void set_size(std::int16_t width, std::int16_t height, std::int16_t kind);
    void set_min_size(std::int16_t width, std::int16_t height, std::int16_t kind);
    void move_dialog(std::int16_t dx, std::int16_t dy);
    Archi_rect get_rect(bool size_flag, bool position_flag) const;
    Archi_rect get_rect_kind1(bool size_flag, bool position_flag) const;
    std::int16_t get_tab_page_width() const;
    std::int16_t get_tab_page_height() const;
    void get_screen_size(std::int16_t& width, std::int16_t& height) const;
    // Whether the dialog, made 70 pixels taller, fits on the screen (moving it up when allowed).
    bool fit_growth_on_screen(bool may_move);
    void get_mouse_position(DGMousePosData& point) const;
    void set_title(const std::string& text);
    std::string get_title() const;
    DGUnitData get_unit() const;

    // The host callbacks. The user data of dialog_callback is the dialog's address.
    static short dialog_callback(short message, short dialog_id, short item, DGUserData user_data,
                                 DGMessageData message_data);
    static short task_dialog_callback(short message, short dialog_id, short item, DGUserData user_data,
                                      DGMessageData message_data);
    // Turns one dialog message into a handler call and answers what the host receives.
    std::int16_t dispatch_message(const dialog_item_event& event);

    // Item services on this dialog's own items.
    std::int16_t append_item(std::int16_t type, std::int16_t subtype, std::int16_t data, std::int16_t left,
                             std::int16_t top, std::int16_t width, std::int16_t height);
    void begin_move_grow();
    void end_move_grow();
    void begin_end_move_grow(bool end);
    void move_item(std::int16_t item, std::int16_t dx, std::int16_t dy);
    void grow_item(std::int16_t item, std::int16_t dw, std::int16_t dh);
    void move_grow_item(std::int16_t item, std::int16_t dx, std::int16_t dy, std::int16_t dw,
                        std::int16_t dh);
    Archi_rect get_item_rect(std::int16_t item) const;
    void get_item_edges(std::int16_t item, std::int16_t& left, std::int16_t& top, std::int16_t& right,
                        std::int16_t& bottom) const;
    void move_item_to(std::int16_t item, std::int16_t x, std::int16_t y);
    void set_item_rect(std::int16_t item, std::int16_t x, std::int16_t y, std::int16_t width,
                       std::int16_t height);
    void get_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const;
    void set_item_size(std::int16_t item, std::int16_t width, std::int16_t height);
    void show_item(std::int16_t item);
    void hide_item(std::int16_t item);
    bool is_item_visible(std::int16_t item) const;
    void enable_item(std::int16_t item);
    void disable_item(std::int16_t item);
    bool is_item_enabled(std::int16_t item) const;
    void redraw_item(std::int16_t item);
    void set_focus(std::int16_t item);
    void enable_message(std::int16_t item, std::int16_t message);
    std::int16_t get_checked_radio(std::int16_t group) const;
    void select_radio(std::int16_t item);
    std::int32_t get_item_value(std::int16_t item) const;
    void set_item_value(std::int16_t item, std::int32_t value);
    void set_item_min(std::int16_t item, std::int32_t value);
    void set_item_max(std::int16_t item, std::int32_t value);
    void set_item_range(std::int16_t item, std::int32_t minimum, std::int32_t maximum);
    double get_item_double(std::int16_t item) const;
    void set_item_double(std::int16_t item, double value);
    void set_item_min_double(std::int16_t item, double value);
    void set_item_max_double(std::int16_t item, double value);
    std::string get_item_text(std::int16_t item) const;
    void set_item_text(std::int16_t item, const std::string& text);
    void set_item_font(std::int16_t item, std::int16_t font);
    void set_item_icon(std::int16_t item, std::int16_t icon_id);
    std::intptr_t get_item_image(std::int16_t item) const;

    static std::string format_real(double value);

  protected:
    std::map<std::int16_t, Archi_control*> controls;
    std::int16_t dialog_id = 0; // 0 while closed; -1 for a tab page until its parent's init
    std::int16_t resource_id = 0;
    std::vector<Archi_tabpage*> tab_pages;
    bool tab_page = false;
    std::uint16_t tab_control_item = no_tab;
    std::uint16_t page_index = no_tab;
};
} // namespace Archi_frame
