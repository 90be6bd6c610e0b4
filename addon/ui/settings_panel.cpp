/*
 * Runs the notes page of a tool's settings dialog, with the project's notes in a category tree and
 * the notes of the tool's defaults in a list. The panel makes page and observer as a pair; the
 * observer turns item events into changes of the attached notes, refills the list and has its
 * derived class store the result. Tree items and rows carry a position in a parallel vector, not
 * the note itself, so the items and their vector must be cleared and filled together.
 */
#include "addon/ui/settings_panel.h"

#include <new>

#include "GS/exceptions.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/notes_icons.h"
#include "addon/ui/notes_manager_dlg.h"
#include "framework/core/callback_guard.h"
#include "framework/core/own_resources.h"

namespace
{
constexpr std::int16_t texts_list = 32430;
constexpr std::int16_t detail_closed_text = 33, detail_open_text = 34, all_text = 35;
constexpr short category_icon = notes_icons::category, note_icon = notes_icons::note;
// Hiding the details makes the lists and the group box 60 higher alike (88 to 148, 116 to 176), so
// the box stays 28 higher than the list in both states. Change the four values together.
constexpr short shown_height = 88, hidden_height = 148;
constexpr short shown_group_height = 116, hidden_group_height = 176;

// Kept outside the observer so that a page opened later starts in the state the last one was left
// in.
bool details_flag = false;

GS::UniString localised(std::int16_t index)
{
    return GS::UniString(
        load_localised_string(static_cast<std::int16_t>(texts_list + language_offset), index).c_str());
}

GS::UniString row_text(const note_record& note)
{
    return GS::UniString(note.key + u" - " + note.short_description);
}

// The note itself, looked up in `list` by its GUID, else by its key.
bool find_note(notes_list& list, note_record& note)
{
    // Only one of GUID and key is set in the query, so a note with a GUID is not matched by its
    // key. On success the whole record is replaced, its source included; on failure the caller's
    // note stays unchanged.
    note_record query;
    if (!note.guid.empty())
        query.guid = note.guid;
    else
        query.key = note.key;
    if (!list.find(query))
        return false;
    note = query;
    return true;
}

// Runs an observer's handler behind the callback barrier: nothing unwinds into the dialog manager.
template <typename Body> void guarded(Body body)
{
    Archi_frame::guarded_call(
        [&]
        {
            body();
            return 0;
        });
}
} // namespace

// ---- the page

settings_tabpage::settings_tabpage(const DG::TabControl& tab_control, TBUI::APIToolUIData* data,
                                   std::uint8_t attribute_variant)
    : DG::TabPage(tab_control, 1, Archi_frame::get_own_resource_module(),
                  static_cast<short>((attribute_variant == 0 ? 32426 : 32427) + language_offset)),
      manager_button(*this, manager_item), add_button(*this, add_item), remove_button(*this, remove_item),
      detail_button(*this, detail_item), category_popup(*this, category_item), key_text(*this, key_text_item),
      reference_text(*this, reference_text_item), long_text(*this, long_text_item),
      notes_tree(*this, tree_item), group_box(*this, group_item), attached_list(*this, attached_item),
      data(data)
{
}

// ---- the observer: the page's behaviour

settings_observer::settings_observer(settings_tabpage& page, notes_manager_dlg* manager, attach_notes* attach)
    : page(page), manager(manager), attach(attach)
{
}

settings_observer::~settings_observer() = default;

bool settings_observer::details_shown()
{
    return details_flag;
}

void settings_observer::reset_details_shown()
{
    details_flag = false;
}

notes_list& settings_observer::attached_notes_list()
{
    if (attached == nullptr)
        attached = std::make_unique<notes_list>(0);
    return *attached;
}

void settings_observer::PanelResized(const DG::PanelResizeEvent& event)
{
    guarded(
        [&]
        {
            // The page grows horizontally only: the two columns share the growth.
            const short dx = event.GetHorizontalChange();
            // An odd change cannot be halved evenly, so the narrower column gets the larger part.
            // With equal widths and a growth of 7, the tree takes 3 and the group box 4; at the
            // next 7 the box is wider, so the tree takes 4 and the box 3, and they are equal
            // again.
            auto half = static_cast<short>(dx / 2);
            if (page.group_box.GetWidth() > page.notes_tree.GetWidth())
                half = static_cast<short>(dx / 2 + 1);
            else if (page.group_box.GetWidth() < page.notes_tree.GetWidth())
                half = static_cast<short>(half - 1);
            // Taken as the remainder, not as a second half, so that both parts add up to the full
            // change and the right column's edge moves by exactly that much.
            const auto rest = static_cast<short>(dx - half);
            page.notes_tree.Resize(half, 0);
            page.category_popup.Resize(half, 0);
            page.long_text.Resize(dx, 0);
            page.group_box.MoveAndResize(half, 0, rest, 0);
            page.attached_list.MoveAndResize(half, 0, rest, 0);
            page.add_button.Move(half, 0);
            page.remove_button.Move(half, 0);
            page.detail_button.Move(dx, 0);
            page.reference_text.Move(dx, 0);
        });
}

void settings_observer::ButtonClicked(const DG::ButtonClickEvent& event)
{
    guarded(
        [&]
        {
            const DG::Item* source = event.GetSource();
            if (source == &page.manager_button)
                run_notes_manager();
            else if (source == &page.add_button)
                add_selected_notes();
            else if (source == &page.remove_button)
                remove_selected_notes();
            else if (source == &page.detail_button)
                details_flag ? hide_details() : show_details();
        });
}

void settings_observer::TreeViewSelectionChanged(const DG::TreeViewSelectionEvent& event)
{
    guarded(
        [&]
        {
            if (event.GetSource() == &page.notes_tree)
                show_project_note_details();
        });
}

void settings_observer::ListBoxSelectionChanged(const DG::ListBoxSelectionEvent& event)
{
    guarded(
        [&]
        {
            if (event.GetSource() == &page.attached_list)
                show_attached_details();
        });
}

void settings_observer::PopUpChanged(const DG::PopUpChangeEvent& event)
{
    guarded(
        [&]
        {
            // Refilling the tree rebuilds this pop-up too; the new choice survives because it is
            // read before the entries are deleted.
            if (event.GetSource() == &page.category_popup)
                fill_notes_tree();
        });
}

settings_observer::category_filter settings_observer::fill_category_popup()
{
    // The chosen entry is known by its place: the first is "All", whatever a category is called.
    DG::PopUp& popup = page.category_popup;
    // Must be read before the entries are deleted. Places count from 1 and the first is "All", so
    // place 3 stands for popup_categories[1] and is valid from two categories on. The category is
    // copied, since the vector is cleared below.
    const short chosen = popup.GetSelectedItem();
    const bool had_category = chosen >= 2 && static_cast<std::size_t>(chosen - 1) <= popup_categories.size();
    const std::u16string remembered =
        had_category ? popup_categories[static_cast<std::size_t>(chosen - 2)] : u"";

    std::unique_ptr<notes_list> sorted = the_notes().get_notes(1);
    popup.DeleteAllItems();
    popup_categories.clear();
    const short all = popup.AppendItem();
    popup.SetItemText(all, localised(all_text));
    popup.SetItemIcon(all, category_icon);
    short found = 0;
    std::u16string previous;
    note_record note;
    if (sorted != nullptr)
    {
        sorted->reset_cursor();
        while (sorted->get_next(note))
        {
            // Comparing with the previous note alone gives one entry per category only because the
            // list is sorted, with equal categories side by side. Notes with an empty category at
            // the start match the initial empty value and get no entry.
            if (note.category == previous)
                continue;
            previous = note.category;
            const short entry = popup.AppendItem();
            popup.SetItemText(entry, GS::UniString(note.category));
            popup.SetItemIcon(entry, category_icon);
            popup_categories.push_back(note.category);
            if (had_category && found == 0 && note.category == remembered)
                found = entry;
        }
    }
    // When the remembered category no longer exists, for example after the notes manager changed
    // the notes, the choice falls back to "All" and the default filter lets everything pass.
    popup.SelectItem(found != 0 ? found : all);
    if (found == 0)
        return {};
    return {false, remembered};
}

void settings_observer::fill_notes_tree()
{
    DG::TreeView& tree = page.notes_tree;
    std::unique_ptr<notes_list> sorted = the_notes().get_notes(1);
    tree.DeleteAllItems();
    tree_notes.clear();
    // The pop-up is filled also without notes: it then offers "All" alone.
    const category_filter filter = fill_category_popup();
    if (sorted == nullptr || sorted->empty())
        return;
    auto passes = [&](const std::u16string& category) { return filter.all || category == filter.category; };

    // Starts empty, so leading notes without a category open no chain and hang directly under the
    // root.
    std::u16string current;
    std::int32_t parent = DG::TreeView::RootItem;
    note_record note;
    sorted->reset_cursor();
    while (sorted->get_next(note))
    {
        if (note.category != current)
        {
            current = note.category;
            parent = DG::TreeView::RootItem;
            if (passes(current))
            {
                // One chain of new items per category, its path split at backslashes; the chain
                // ends at the first empty part.
                std::size_t start = 0;
                while (start <= current.size())
                {
                    // Without a further backslash find gives npos, which the minimum turns into
                    // the end of the text. For "Walls\Brick" the parts are 0 to 5 and 6 to 11,
                    // then start becomes 12 and the loop ends. A trailing backslash leaves start
                    // equal to the size, which yields an empty part.
                    const std::size_t end = std::min(current.find(u'\\', start), current.size());
                    const std::u16string part = current.substr(start, end - start);
                    if (part.empty())
                        break;
                    parent = tree.AppendItem(parent);
                    tree.SetItemText(parent, GS::UniString(part));
                    tree.SetItemIcon(parent, category_icon);
                    // Zero marks a category item, which the range checks on item values reject as
                    // a note.
                    tree.SetItemValue(parent, 0);
                    start = end + 1;
                }
            }
        }
        if (!passes(current))
            continue;
        const std::int32_t item = tree.AppendItem(parent);
        tree.SetItemText(item, row_text(note));
        tree.SetItemIcon(item, note_icon);
        tree_notes.push_back(note);
        // Set after the note is pushed, so the first note gets 1 and never the 0 of a category.
        tree.SetItemValue(item, static_cast<std::intptr_t>(tree_notes.size()));
    }
}

void settings_observer::fill_attached_list()
{
    DG::ListBox& list = page.attached_list;
    list.DeleteAllItems();
    // Cleared along with the rows before the early return, so removing the last note also leaves
    // an empty list.
    row_notes.clear();
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    if (attached == nullptr || attached->empty() || project == nullptr)
        return;
    // The attached notes keep their own order; the sorting and the cursor belong to this second
    // list.
    notes_list sorted(*attached, 1);
    auto pass = [&](bool inherited)
    {
        bool appended = false;
        note_record note;
        sorted.reset_cursor();
        while (sorted.get_next(note))
        {
            // Skips the notes of the other group: an element's own note gives false here, which
            // differs from true in the inherited pass and equals false in the own pass.
            if ((note.source != note_record::source_element) != inherited)
                continue;
            // The lookup replaces the record, so it runs on a copy. The row text comes from the
            // project's current note, while the icon and the stored row note keep the attached
            // note's source.
            note_record shown = note;
            if (!find_note(*project, shown))
                continue; // the project no longer has it: kept, not shown
            const short row = list.AppendItem();
            list.SetTabItemText(row, 1, row_text(shown));
            list.SetTabItemIcon(row, 1, inherited ? notes_icons::of_source(note.source) : note_icon);
            row_notes.push_back(note);
            list.SetItemValue(row, static_cast<std::intptr_t>(row_notes.size()));
            appended = true;
        }
        return appended;
    };
    // The separator is added only below inherited rows that were really shown; otherwise the own
    // notes would start with one.
    if (pass(true))
        list.AppendSeparator();
    pass(false);
}

// The heights are absolute, so this and hide_details can be called again for a state already in
// place, as happens when a page opens and takes over the remembered state.
void settings_observer::show_details()
{
    page.long_text.Show();
    page.key_text.Show();
    page.reference_text.Show();
    page.notes_tree.SetHeight(shown_height);
    page.attached_list.SetHeight(shown_height);
    page.group_box.SetHeight(shown_group_height);
    page.detail_button.SetText(localised(detail_open_text));
    details_flag = true;
}

void settings_observer::hide_details()
{
    page.long_text.Hide();
    page.key_text.Hide();
    page.reference_text.Hide();
    page.notes_tree.SetHeight(hidden_height);
    page.attached_list.SetHeight(hidden_height);
    page.group_box.SetHeight(hidden_group_height);
    page.detail_button.SetText(localised(detail_closed_text));
    details_flag = false;
}

void settings_observer::show_project_note_details()
{
    // With several items selected, the first one decides. A category item leaves the texts as they
    // were.
    const std::vector<std::int32_t> selected = page.notes_tree.GetSelectedItems();
    if (selected.empty())
        return;
    // A note item, known by what it stands for, not by its text.
    const std::intptr_t value = page.notes_tree.GetItemValue(selected.front());
    if (value <= 0 || static_cast<std::size_t>(value) > tree_notes.size())
        return;
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    note_record note = tree_notes[static_cast<std::size_t>(value - 1)];
    if (project == nullptr || !find_note(*project, note))
        return;
    page.key_text.SetText(page.notes_tree.GetItemText(selected.front()));
    page.long_text.SetText(GS::UniString(note.long_description));
    page.reference_text.SetText(GS::UniString(note.specification_ref));
}

void settings_observer::show_attached_details()
{
    const std::vector<short> selected = page.attached_list.GetSelectedItems();
    if (selected.empty() || attached == nullptr)
        return;
    const std::intptr_t value = page.attached_list.GetItemValue(selected.front());
    if (value <= 0 || static_cast<std::size_t>(value) > row_notes.size())
        return;
    note_record note = row_notes[static_cast<std::size_t>(value - 1)];
    // Looked up among the attached notes, not in the project, so the texts are those the defaults
    // carry.
    if (!find_note(*attached, note))
        return;
    page.key_text.SetText(page.attached_list.GetTabItemText(selected.front(), 1));
    page.long_text.SetText(GS::UniString(note.long_description));
    page.reference_text.SetText(GS::UniString(note.specification_ref));
}

void settings_observer::add_tree_item(std::int32_t item, notes_list& project)
{
    DG::TreeView& tree = page.notes_tree;
    const std::int32_t first = tree.GetFirstChild(item);
    // An item with children stands for everything below it, so selecting a category adds the notes
    // of its whole branch. Only items without children are looked up as notes.
    if (first != DG::TreeView::NoItem)
    {
        for (std::int32_t child = first; child != DG::TreeView::NoItem; child = tree.GetNextSibling(child))
            add_tree_item(child, project);
        return;
    }
    const std::intptr_t value = tree.GetItemValue(item);
    if (value <= 0 || static_cast<std::size_t>(value) > tree_notes.size())
        return;
    note_record note = tree_notes[static_cast<std::size_t>(value - 1)];
    if (!find_note(project, note))
        return;
    // Set after the lookup, which overwrites the source. It makes the note the defaults' own, so
    // it is kept when the inherited notes are replaced after a change of the defaults.
    note.source = note_record::source_element;
    attached_notes_list().add(note); // a note already attached is not added twice
}

void settings_observer::add_selected_notes()
{
    const std::vector<std::int32_t> selected = page.notes_tree.GetSelectedItems();
    if (selected.empty())
        return;
    std::unique_ptr<notes_list> project = the_notes().get_notes(0);
    if (project != nullptr)
        for (std::int32_t item : selected)
            add_tree_item(item, *project);
    fill_attached_list();
    store_notes();
}

void settings_observer::remove_selected_notes()
{
    const std::vector<short> selected = page.attached_list.GetSelectedItems();
    if (selected.empty() || attached == nullptr || attached->empty())
        return;
    for (short row : selected)
    {
        const std::intptr_t value = page.attached_list.GetItemValue(row);
        if (value <= 0 || static_cast<std::size_t>(value) > row_notes.size())
            continue; // the separator
        // The reference stays valid during the loop because neither the rows nor row_notes change
        // until fill_attached_list runs afterwards.
        const note_record& note = row_notes[static_cast<std::size_t>(value - 1)];
        // By GUID when the note has one, else by its key, whatever the key's length.
        if (!note.guid.empty())
            attached->remove(note.guid);
        else
            attached->remove_key(note.key);
    }
    // An empty list is dropped, as null stands for no notes; store_notes then writes an empty
    // record.
    if (attached->empty())
        attached.reset();
    fill_attached_list();
    store_notes();
}

void settings_observer::run_notes_manager()
{
    // The manager opens modally over the settings dialog; only OK changes the project's notes.
    if (manager == nullptr || !manager->run())
        return;
    // Both sides depend on the project's notes: the tree lists them, and attached rows take their
    // text from them or disappear with them.
    fill_notes_tree();
    fill_attached_list();
    store_notes();
}

// ---- the panel

settings_panel::settings_panel(std::int32_t ref_con, notes_manager_dlg* manager, attach_notes* attach,
                               std::uint8_t attribute_variant)
    : TBUI::APIToolUIPanel(ref_con), manager(manager), attach(attach), attribute_variant(attribute_variant)
{
    details_flag = false; // the panel is made once, when the add-on loads
}

// Members are destroyed in reverse order of declaration, so the observer goes before the page it
// refers to.
settings_panel::~settings_panel() = default;

bool settings_panel::create_page(const DG::TabControl* tab_control, TBUI::APIToolUIData* data,
                                 DG::TabPage** out_page)
{
    if (tab_control == nullptr || data == nullptr || out_page == nullptr)
        return false;
    destroy_page(); // one page at a time
    const Archi_frame::own_resources_active own;
    std::unique_ptr<settings_tabpage> made(new (std::nothrow)
                                               settings_tabpage(*tab_control, data, attribute_variant));
    if (made == nullptr)
        throw GS::OutOfMemoryException();
    if (made->GetId() == 0)
        return false; // the page's resource is missing
    // The observer attaches itself to the page while being made. Both stay in local owners until
    // they exist, so a failure leaves the panel without a page, and the observer is released
    // before the page.
    std::unique_ptr<settings_observer> watcher(new_elements_observer(*made, manager, attach));
    if (watcher == nullptr)
        throw GS::OutOfMemoryException();
    page = std::move(made);
    observer = std::move(watcher);
    *out_page = page.get();
    return true;
}

void settings_panel::destroy_page()
{
    // The observer goes first because its destructor detaches it from the page and its items,
    // which must still exist.
    observer.reset();
    page.reset();
}

DG::TabPage* settings_panel::GetTabPage() const
{
    return page.get();
}
