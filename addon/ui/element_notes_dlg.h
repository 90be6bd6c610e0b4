#pragma once
// The notes palette's "Element Notes" page: the notes of the element selected last, by category;
// stepping back and forth through the elements selected one after the other, removing notes from
// the element, and preparing the label tool to show chosen notes of it.
#include <cstdint>
#include <string>

#include "addon/ui/notes_tree.h"
#include "framework/ui/archi_tabpage.h"

class notes_context;
class notes_list;
class select_key;

class element_notes_dlg : public Archi_frame::Archi_tabpage
{
  public:
    static constexpr std::int16_t resource = 32413;
    static constexpr std::int16_t tree_item = 1;

    element_notes_dlg(notes_context* notes, select_key* selector);
    bool on_selection_change(Archi_frame::selection_event& event) override;
    std::string get_name() override { return "Element Notes TabPage"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Rebuilds the tree from the list (its order); empty without a list or notes.
    void fill_tree(notes_list* list);
    void clear_tree() { tree.clear(); }

    // The label tool's defaults get `updateNotes` 1 through the host's parameter editing (the one
    // operation that applying a note uses too), so that the part's script rebuilds their rows.
    static void set_default_label_update_notes();

  private:
    void remove_selected_notes();
    void prepare_label_tool();
    void show_deselect(bool selected);

    select_key* selector;
    notes_context* notes;
    notes_tree tree;
};
