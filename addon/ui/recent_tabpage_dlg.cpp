/*
 * Shows the recently used notes as list rows and uses one again on a double-click. The rows are
 * built from the stored recent list, and a row's text is the only link back to its note: the key
 * is taken out of the text and looked up in the project's notes. Refreshing prunes and saves the
 * stored list before the rows are rebuilt.
 */
#include "addon/ui/recent_tabpage_dlg.h"

#include <memory>

#include "addon/labels/select_key.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/ui/notes_tree.h"
#include "framework/ui/archi_image.h"

namespace
{
constexpr std::int16_t tab_control = 5;
constexpr std::int16_t page = 2;
constexpr std::int16_t all_rows = 0;
} // namespace

recent_tabpage_dlg::recent_tabpage_dlg(notes_context* notes, select_key* selector)
    : Archi_tabpage(static_cast<std::int16_t>(resource + language_offset), tab_control, page),
      selector(selector), notes(notes)
{
}

void recent_tabpage_dlg::on_init(std::intptr_t)
{
    fill_list();
}

void recent_tabpage_dlg::clear_list()
{
    delete_list_item(list_item, all_rows);
}

void recent_tabpage_dlg::fill_list()
{
    if (notes == nullptr)
        return;
    const std::vector<std::string> entries = notes->recent_notes();
    // Drawing stays off while the rows are cleared and refilled, so the half-built list is not
    // painted.
    disable_list_draw(list_item);
    clear_list();
    // Each entry goes in at the top, so the newest ends up first.
    for (const std::string& entry : entries)
        insert_list_item(list_item, entry, new Archi_frame::Archi_image(row_image), 1);
    enable_list_draw(list_item);
    redraw_item(list_item);
}

void recent_tabpage_dlg::refresh()
{
    if (notes == nullptr)
        return;
    std::vector<std::string> entries = notes->recent_notes();
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    const std::size_t before = entries.size();
    // The pruning works on a copy and the sizes are compared afterwards, so nothing is saved or
    // redrawn when every note still exists. Without a project list every entry counts as gone.
    std::erase_if(entries,
                  [&](const std::string& entry)
                  {
                      note_record query;
                      query.key = notes_tree::key_of_text(entry);
                      return project == nullptr || !project->find(query);
                  });
    if (entries.size() == before)
        return;
    notes->recent_notes() = entries;
    notes->save_recent();
    fill_list();
}

void recent_tabpage_dlg::on_item_double_click(std::int16_t item, std::intptr_t)
{
    if (item != list_item || notes == nullptr || selector == nullptr)
        return;
    // Rows count from 1, so a lower number means that no row is selected.
    const std::int16_t row = get_selected_list_item(list_item, 0);
    if (row < 1)
        return;
    note_record query;
    query.key = notes_tree::key_of_text(get_list_item_text(list_item, row));
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    if (project == nullptr || !project->find(query))
        return;
    // The lookup has filled the query with the whole note, so the project list can go before the
    // note is applied.
    project.reset();
    apply_note_to_label_tool(*selector, query);
    fill_list();
}

void recent_tabpage_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    grow_item(list_item, dx, dy);
}
