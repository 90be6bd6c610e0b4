#pragma once
// The notes palette's "Full List" page: every project note in a tree by category; a double-click
// uses the note (attached to the selected elements, or set up in the label tool).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "addon/ui/notes_tree.h"
#include "framework/ui/archi_tabpage.h"

class notes_context;
class recent_tabpage_dlg;
class select_key;

class full_list_tabpage_dlg : public Archi_frame::Archi_tabpage
{
  public:
    static constexpr std::int16_t resource = 32411;
    static constexpr std::int16_t tree_item = 1;

    full_list_tabpage_dlg(notes_context* notes, recent_tabpage_dlg* recent, select_key* selector);
    std::string get_name() override { return "Full List TabPage"; }
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_item_double_click(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // What the notes manager button runs: the notes manager, modally (true: closed with OK). Handed
    // in by the palette from whoever knows the manager, so that the page needs no more of it.
    using notes_manager_runner = std::function<bool()>;
    void set_notes_manager(notes_manager_runner run) { run_manager = std::move(run); }
    // Rebuilds the tree from the project notes; flat categories that were open stay open.
    void fill_tree();
    void clear_tree() { tree.clear(); }

  private:
    select_key* selector;
    recent_tabpage_dlg* recent;
    notes_context* notes;
    notes_manager_runner run_manager;
    notes_tree tree;
};
