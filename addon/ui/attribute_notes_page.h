#pragma once
// The page of the attribute notes dialog: the project notes as a tree filtered by category, the
// notes attached to the chosen attribute, the details of a selected note, and Add and Remove, each
// change written at once into the attribute's user data.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addon/notes/note_record.h"
#include "framework/ui/archi_list_box.h"
#include "framework/ui/archi_tabpage.h"

class notes_context;
class notes_list;
class notes_manager_dlg;

class attribute_tab_dlg : public Archi_frame::Archi_tabpage
{
  public:
    static constexpr std::int16_t resource = 32427;
    static constexpr std::uint16_t tab_control = 4;
    static constexpr std::uint16_t page_number = 1;
    // Items of the page.
    static constexpr std::int16_t manager_button = 1, add_button = 2, remove_button = 3, detail_button = 4;
    static constexpr std::int16_t category_popup = 5, key_text = 6, reference_text = 7, long_text = 8;
    static constexpr std::int16_t notes_tree = 9, attached_group = 10, attached_list = 11;

    attribute_tab_dlg(notes_context* notes, notes_manager_dlg* manager);
    ~attribute_tab_dlg() override;
    std::string get_name() override { return "Attribute Notes TabPage"; }

    void on_init(std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;

    // Writes the notes of the current attribute, then makes (type, index) current and lists its
    // notes. Type 0 or index 0: no attribute.
    void select_attribute(std::int32_t type, std::int16_t index);
    std::int32_t get_attribute_type() const { return attribute_type; }
    std::int16_t get_attribute_index() const { return attribute_index; }

    // Stores the attached notes in the current attribute's user data (one zero byte for none).
    void write_notes();
    // The current attribute's notes that the project still has.
    void read_notes();
    void fill_attached_list();
    // Answers the category to filter by; none for "All".
    std::optional<std::u16string> fill_category_popup();
    void fill_notes_tree();
    void add_selected_notes();
    void remove_selected_notes();
    void show_details();
    void hide_details();

    // Whether the details are shown; one state for every run until the add-on is unloaded.
    static bool details_shown();

  private:
    // What a tree item stands for: a category, or a note.
    struct tree_entry
    {
        bool is_note = false;
        note_record note;
    };

    void add_tree_item(std::int32_t tree_item, notes_list& project);
    // The attached notes' list box (one column) as it stands.
    Archi_frame::Archi_list_box attached_rows() const;
    void add_attached(const note_record& note);
    void show_note(const note_record& note);
    // The tree's first selected item when it stands for a note.
    const note_record* selected_tree_note() const;

    std::int16_t attribute_index = 0;
    std::int32_t attribute_type = 0;
    notes_manager_dlg* manager;
    notes_context* notes;
    std::unique_ptr<notes_list> attached; // null while the attribute has none
    std::map<std::int32_t, tree_entry> tree_entries;
    std::vector<note_record> rows; // the attached list's rows, in order
};
