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
class Archi_image;
class Archi_tabpage;
class project_data_item_list;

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
    // run_modal, true when the dialog ended with item 1.
    bool run_modal_ok() { return run_modal() == 1; }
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

    // List views. A row owns its picture (the row's user data): replaced or deleted with the row.
    // Rows count from 1; -2 inserts at the sorted place, -1 reads the selected row, 0 deletes all.
    void insert_list_item(std::int16_t item, const std::string& text, Archi_image* picture,
                          std::int16_t index);
    void delete_list_item(std::int16_t item, std::int16_t index);
    std::int16_t get_list_item_count(std::int16_t item) const;
    std::int16_t get_selected_list_item(std::int16_t item, std::int16_t start) const;
    void select_list_item(std::int16_t item, std::int16_t index);
    void select_list_item_by_text(std::int16_t item, const std::string& text, std::int16_t fallback);
    void deselect_list_item(std::int16_t item, std::int16_t index);
    std::string get_list_item_text(std::int16_t item, std::int16_t index) const;
    std::int16_t find_sorted_list_position(std::int16_t item, const std::string& text) const;
    std::int16_t find_list_item_by_text(std::int16_t item, const std::string& text) const;
    Archi_image* get_list_item_user_data(std::int16_t item, std::int16_t index) const;
    void set_list_item_image(std::int16_t item, Archi_image* picture, std::int16_t index);
    void set_list_image(std::int16_t item, Archi_image* picture, std::int16_t first, std::int16_t second);
    std::intptr_t get_list_item_image(std::int16_t item, std::int16_t index) const;
    std::int16_t get_list_item_image_id(std::int16_t item, std::int16_t index) const;
    void set_list_item_style(std::int16_t item, std::int16_t index, std::int16_t style);
    // Red, green, blue.
    void set_list_item_colour(std::int16_t item, std::int16_t index, std::uint16_t red, std::uint16_t green,
                              std::uint16_t blue);
    // "black", "red", "green" or "blue"; any other name changes nothing.
    void set_list_item_colour_by_name(std::int16_t item, std::int16_t index, const std::string& name);
    void set_list_item_size(std::int16_t item, std::int16_t width, std::int16_t height);
    void get_list_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const;
    void set_list_item_size_2(std::int16_t item, std::int16_t width, std::int16_t height);
    void get_list_item_size_2(std::int16_t item, std::int16_t& width, std::int16_t& height) const;
    void disable_list_draw(std::int16_t item);
    void enable_list_draw(std::int16_t item);

    // Pop-ups: entries count from 1; -2 inserts sorted, -1 reads the selected entry, 0 deletes all.
    void insert_popup_item(std::int16_t item, const std::string& text, std::int16_t index,
                           std::int64_t user_data);
    void delete_popup_item(std::int16_t item, std::int16_t index);
    std::int16_t get_popup_item_count(std::int16_t item) const;
    std::int16_t get_popup_selected(std::int16_t item) const;
    void select_popup_item(std::int16_t item, std::int16_t index);
    void select_popup_item_by_text(std::int16_t item, const std::string& text, std::int16_t fallback);
    std::string get_popup_item_text(std::int16_t item, std::int16_t index) const;
    std::int16_t find_sorted_popup_position(std::int16_t item, const std::string& text) const;
    std::int16_t find_popup_item_by_text(std::int16_t item, const std::string& text) const;
    std::int64_t get_popup_item_user_data(std::int16_t item, std::int16_t index) const;
    std::int32_t get_popup_item_value(std::int16_t item, std::int16_t index) const;
    void set_popup_item_icon(std::int16_t item, std::int16_t index, std::int16_t icon_id);

    // Push menus.
    void select_push_menu_item(std::int16_t item, std::int16_t index);
    std::int16_t get_push_menu_selected(std::int16_t item) const;

    // Tree views (tree items are the host's numbers; -1 none).
    std::string get_tree_item_text(std::int16_t item, std::int32_t tree_item) const;
    std::int32_t get_selected_tree_items(std::int16_t item, std::vector<std::int32_t>& items) const;
    bool tree_item_has_children(std::int16_t item, std::int32_t tree_item) const;
    std::int32_t get_tree_children(std::int16_t item, std::int32_t tree_item,
                                   std::vector<std::int32_t>& children) const;
    std::int32_t get_tree_item_relative(std::int16_t item, std::int32_t tree_item) const;
    // Place 0: the sorted place among the parent's children.
    std::int32_t find_tree_position(std::int16_t item, std::int32_t parent, const std::string& text) const;
    std::int32_t insert_tree_item(std::int16_t item, std::int32_t parent, const std::string& text,
                                  std::int16_t icon_id, std::int32_t place);
    // One tree item per value of the list, in order; vectors become branches. Parent 0 empties the tree.
    void fill_tree_from_data(std::int16_t item, const project_data_item_list* list, bool show_names,
                             std::int32_t parent, std::int16_t branch_icon, std::int16_t leaf_icon);

    // Attribute pickers: the host's user controls on user items of the dialog (call from on_init).
    void init_fill_picker(std::int16_t item, std::int16_t kind);
    void init_line_type_picker(std::int16_t item, bool option);
    void init_material_picker(std::int16_t item, bool option);
    void init_profile_picker(std::int16_t item, std::int16_t kind);
    void init_type1_picker(std::int16_t item, bool flag);
    void init_type12_picker(std::int16_t item);
    void init_type13_picker(std::int16_t item);
    // The material picker offers only these materials (index 0: the general entry; none: all).
    void attach_material_list(std::int16_t item, const std::vector<std::int32_t>& materials);
    void detach_material_list(std::int16_t item);
    static void material_list_callback(void* record);
    // Pop-ups of the project's font names (family names, or with their variants when `full`) and
    // of one family's variants, from the project's specification cache.
    void fill_font_popup(std::int16_t item, const std::string& selected, bool full);
    void fill_font_variant_popup(std::int16_t item, const std::string& family);

    // Owner-drawn twirl-down section headers, painted from on_item_draw with its message data.
    void draw_twirl_header(std::intptr_t draw_data, bool expanded, bool highlighted, bool disabled,
                           const std::string& text, std::int16_t icon_id, bool no_triangle);
    void draw_twirl_subheader(std::intptr_t draw_data, bool expanded, bool highlighted, bool disabled,
                              const std::string& text);
    // Opens or closes the section whose header is `header`; answers the change of the dialog's height.
    std::int16_t toggle_twirl_section(std::int16_t header, std::int16_t height, std::int16_t count,
                                      bool keep_size);

    // Pictures.
    void set_item_picture(std::int16_t item, Archi_image* image);
    void set_item_image(std::int16_t item, std::int32_t value);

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
