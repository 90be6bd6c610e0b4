/*
 * Shows the project's notes as a tree of categories on a tab page and gives a double-clicked note
 * to the label tool. Filling passes the sorted notes to the tree helper together with the
 * categories that were open before. A double-click reads the key from the row, looks the note up
 * in the project, applies it and then refreshes the recent page.
 */
#include "addon/ui/full_list_tabpage_dlg.h"

#include <memory>

#include "addon/labels/select_key.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/ui/recent_tabpage_dlg.h"

namespace
{
constexpr std::int16_t open_all = 2;
constexpr std::int16_t close_all = 3;
constexpr std::int16_t manager_button = 4;
constexpr std::int16_t tab_control = 5;
constexpr std::int16_t page = 1;
} // namespace

full_list_tabpage_dlg::full_list_tabpage_dlg(notes_context* notes, recent_tabpage_dlg* recent,
                                             select_key* selector)
    : Archi_tabpage(static_cast<std::int16_t>(resource + language_offset), tab_control, page),
      selector(selector), recent(recent), notes(notes), tree(*this, tree_item)
{
}

void full_list_tabpage_dlg::on_init(std::intptr_t)
{
    set_item_icon(open_all, 32426);
    set_item_icon(close_all, 32427);
    set_item_icon(manager_button, 32430);
    fill_tree();
}

void full_list_tabpage_dlg::fill_tree()
{
    // Must be read before clear, which removes the rows that hold this state.
    const std::vector<std::string> open = tree.expanded_top_level();
    tree.clear();
    if (notes == nullptr)
        return;
    std::unique_ptr<notes_list> sorted = notes->get_notes(1);
    if (sorted == nullptr || sorted->empty())
        return;
    tree.fill(*sorted, nullptr, &open);
}

std::int16_t full_list_tabpage_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case open_all:
        tree.set_top_level_expanded(true);
        break;
    case close_all:
        tree.set_top_level_expanded(false);
        break;
    case manager_button:
        // The callback is optional; without one the button does nothing of its own.
        if (run_manager)
            run_manager();
        break;
    default:
        break;
    }
    return Archi_tabpage::on_item_click(item, data);
}

void full_list_tabpage_dlg::on_item_double_click(std::int16_t item, std::intptr_t)
{
    if (item != tree_item || notes == nullptr || selector == nullptr)
        return;
    const std::vector<std::int32_t> chosen = tree.selected();
    // Only the first selected row counts, and the order of the tests matters: front needs a
    // selection, and at is asked only for rows from 1 up. Categories are ignored.
    if (chosen.empty() || chosen.front() < 1 || tree.at(chosen.front()).what != notes_tree::kind::note)
        return;
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    if (project == nullptr)
        return;
    note_record query;
    query.key = notes_tree::key_of_text(get_tree_item_text(tree_item, chosen.front()));
    if (!project->find(query))
        return;
    // The list is no longer needed, as query now holds the found note.
    project.reset();
    apply_note_to_label_tool(*selector, query);
    // Comes after the note is applied, so that the recent page is rebuilt from the newest state.
    if (recent != nullptr)
        recent->fill_list();
}

void full_list_tabpage_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    grow_item(tree_item, dx, dy);
    move_item(open_all, 0, dy);
    move_item(close_all, 0, dy);
    move_item(manager_button, dx, dy);
    end_move_grow();
}
