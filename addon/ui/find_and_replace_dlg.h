#pragma once
// The modeless "Find & Replace Keys" window: the user names one note by its key and picks
// replacement notes; the window finds the labels of the current window that show the key, replaces
// it in the selected labels, or in every label of a chosen set of windows, and shows how many of the
// selected elements are notes labels and how many of those are editable.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addon/notes/note_record.h"
#include "framework/ui/archi_dialog.h"

class notes_context;
class notes_list;
namespace Archi_frame
{
class Archi_label;
}

class find_and_replace_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32405;
    static constexpr std::int16_t menu_item = 13; // of the add-on's submenu
    // Items.
    static constexpr std::int16_t close_button = 1;
    static constexpr std::int16_t replace_button = 2;
    static constexpr std::int16_t find_button = 3;
    static constexpr std::int16_t find_tree = 6;
    static constexpr std::int16_t replace_tree = 7;
    static constexpr std::int16_t find_text = 8;
    static constexpr std::int16_t replace_text = 9;
    static constexpr std::int16_t replace_all_button = 11;
    static constexpr std::int16_t window_choice = 13;
    static constexpr std::int16_t selected_count = 17;
    static constexpr std::int16_t editable_count = 18;
    // Entries of the window choice.
    enum choice : std::int16_t
    {
        current_view = 1,
        all_plans = 2,
        all_sections_and_elevations = 3,
        all_details = 4,
        all_views = 5,
        current_layout_views = 6,
    };
    enum class side
    {
        find,
        replace,
    };

    explicit find_and_replace_dlg(notes_context* notes);
    ~find_and_replace_dlg() override;
    std::string get_name() override { return "Find and Replace Dialog"; }

    // ---- as a task
    bool on_menu_command(Archi_frame::menu_event& event) override;
    // Refreshes the counts; the event goes on to the other tasks.
    bool on_selection_change(Archi_frame::selection_event& event) override;

    // ---- as a dialog
    void on_init(std::intptr_t data) override;
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t) override {}
    void on_item_double_click(std::int16_t, std::intptr_t) override {}
    void on_resize(std::int16_t dx, std::int16_t dy) override;

    // Opens the window, or brings it to the front; a failure to open is dropped.
    void open();
    void fill_window_choices();
    void fill_notes_tree(std::int16_t tree, notes_list* notes, std::int16_t category_icon,
                         std::int16_t note_icon);
    void update_label_counts();
    void copy_tree_selection_to_text(side which);
    void select_keys_in_tree(side which);
    bool select_tree_items_by_key(std::int16_t tree, std::int32_t item, const std::set<std::u16string>& keys);
    note_record get_find_note();
    std::unique_ptr<notes_list> get_replacement_notes();

    // ---- the buttons
    void find_labels();
    void replace_in_selection();
    void find_and_replace_all();
    // The window choices.
    void replace_in_current_database(bool visible_only);
    void replace_in_floor_plan();
    void replace_in_sections_and_elevations();
    void replace_in_details();
    void replace_in_layout_views();

    std::uint32_t get_modified_count() const { return modified_count; }
    const note_record& get_stored_find_note() const { return find_note; }

  private:
    // Takes the find note and the replacement notes for Replace or Find & Replace All; false when
    // there is no find key.
    bool begin_run();
    // Replaces in the label when it lists the find note; counts it when the host stored it.
    void replace_if_listed(Archi_frame::Archi_label* label);

    std::uint32_t modified_count = 0;
    note_record find_note;
    std::unique_ptr<notes_list> replacement_notes;
    notes_context* notes;
};
