/*
 * Builds a dialog's tree from a notes list and keeps a map from each inserted tree item to what it
 * stands for. Filling clears both tree and map, then walks the list once through its cursor,
 * starting a new category chain whenever the category changes. Lookups by tree item go through
 * that map, while the expansion state is read from the control itself.
 */
#include "addon/ui/notes_tree.h"

#include <algorithm>

#include "DG/dg_lists.h"
#include "addon/notes/notes_list.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_dialog.h"

namespace
{
constexpr std::size_t longest_read_text = 256;

// "A\B" gives "A" and "B". Text without a backslash comes back as one part, and a trailing
// backslash adds an empty last part.
std::vector<std::u16string> split_category(const std::u16string& category)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t slash = category.find(u'\\', start);
        parts.push_back(
            category.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start));
        if (slash == std::u16string::npos)
            return parts;
        start = slash + 1;
    }
}
} // namespace

void notes_tree::clear()
{
    // Tree and map are emptied together, since entries left behind would describe items that no
    // longer exist.
    DGTreeViewDeleteItem(dialog.get_dialog_id(), item, DG_TVI_ROOT);
    entries.clear();
}

std::int32_t notes_tree::insert(std::int32_t parent, const std::string& text, std::int16_t icon,
                                const entry& what)
{
    const std::int32_t made = dialog.insert_tree_item(item, parent, text, icon, DG_TVI_LAST);
    // Only a positive id is a real item; a failed insertion is not remembered, so at() reports it
    // as kind none.
    if (made > 0)
        entries[made] = what;
    return made;
}

void notes_tree::fill(notes_list& notes, const std::string* all_text, const std::vector<std::string>* reopen)
{
    clear();
    std::int32_t parent = DG_TVI_ROOT;
    if (all_text != nullptr)
        parent = insert(DG_TVI_ROOT, *all_text, category_icon, entry{kind::all, {}, {}});
    // The chain that receives notes now: its last item and its category.
    std::int32_t chain_end = 0;
    std::u16string chain_category;
    bool placed = false;
    // Expansion waits until the chain is complete, because only then is it known whether it
    // received notes. Notes outside a category have no chain end, so nothing is expanded for them.
    const auto finish_chain = [&]()
    {
        if (chain_end <= 0)
            return;
        const bool open = reopen == nullptr
                              ? placed
                              : std::find(reopen->begin(), reopen->end(),
                                          Archi_frame::to_narrow(chain_category)) != reopen->end();
        if (open)
            DGTreeViewExpandItem(dialog.get_dialog_id(), item, chain_end);
    };

    std::u16string previous;
    notes.reset_cursor();
    note_record note;
    while (notes.get_next(note))
    {
        // Only neighbouring notes are compared, so the list must come grouped by category: a
        // category that returns later gets a second chain. `previous` starts empty, which keeps
        // leading notes without category under the "All" item, if there is one.
        if (note.category != previous)
        {
            finish_chain();
            chain_end = 0;
            placed = false;
            previous = note.category;
            // Each chain starts again at the root, so "A\B" followed by "A\C" shows two top-level
            // "A" items.
            parent = DG_TVI_ROOT;
            if (!note.category.empty())
            {
                std::u16string path;
                for (const std::u16string& part : split_category(note.category))
                {
                    // The path grows with each part: for "A\B" the first item stores "A" and the
                    // second "A\B".
                    path = path.empty() ? part : path + u'\\' + part;
                    parent = insert(parent, Archi_frame::to_narrow(part), category_icon,
                                    entry{kind::category, path, {}});
                }
                chain_end = parent;
                chain_category = note.category;
            }
        }
        insert(parent, note_text(note.key, note.short_description), note_icon,
               entry{kind::note, note.category, note.key});
        placed = true;
    }
    // The loop finishes a chain only when the next one begins, so the last one is finished here.
    finish_chain();
    notes.reset_cursor();
}

std::vector<std::string> notes_tree::expanded_top_level() const
{
    std::vector<std::string> texts;
    std::vector<std::int32_t> top;
    dialog.get_tree_children(item, DG_TVI_ROOT, top);
    for (std::int32_t t : top)
        if (DGTreeViewIsItemExpanded(dialog.get_dialog_id(), item, t))
        {
            std::string text = dialog.get_tree_item_text(item, t);
            if (text.size() > longest_read_text)
                text.resize(longest_read_text);
            texts.push_back(text);
        }
    return texts;
}

void notes_tree::set_top_level_expanded(bool expanded)
{
    const std::int16_t id = dialog.get_dialog_id();
    // Drawing must be enabled again after the loop, so an early return added in between would
    // leave the tree frozen.
    DGTreeViewDisableDraw(id, item);
    std::vector<std::int32_t> top;
    dialog.get_tree_children(item, DG_TVI_ROOT, top);
    for (std::int32_t t : top)
    {
        if (!dialog.tree_item_has_children(item, t))
            continue; // a note item has nothing to show or hide
        const bool is_expanded = DGTreeViewIsItemExpanded(id, item, t);
        if (expanded && !is_expanded)
            DGTreeViewExpandItem(id, item, t);
        else if (!expanded && is_expanded)
            DGTreeViewCollapseItem(id, item, t);
    }
    DGTreeViewEnableDraw(id, item);
    dialog.redraw_item(item);
}

const notes_tree::entry& notes_tree::at(std::int32_t tree_item) const
{
    // Static, so that the reference returned for an unknown item stays valid. A reference to a
    // found entry lasts only until the next clear or fill.
    static const entry none;
    const auto found = entries.find(tree_item);
    return found == entries.end() ? none : found->second;
}

std::vector<std::int32_t> notes_tree::selected() const
{
    std::vector<std::int32_t> items;
    dialog.get_selected_tree_items(item, items);
    return items;
}

std::string notes_tree::note_text(const std::u16string& key, const std::u16string& short_description)
{
    return Archi_frame::to_narrow(key + u" - " + short_description);
}

std::u16string notes_tree::key_of_text(const std::string& text)
{
    // "W12 - Wall" gives "W12"; without a space, find returns npos and the whole text is taken as
    // the key.
    return Archi_frame::convert_to_wide(text.substr(0, text.find(' ')));
}
