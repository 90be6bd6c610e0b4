/*
 * Lets the user tie project notes to one attribute and keeps the attribute's user data in step
 * with what the page shows. Choosing an attribute writes the outgoing one's notes, then loads the
 * new one's into `attached`, from which the list box is drawn. Add and Remove change `attached`,
 * redraw the list and write. The tree and the list box each have a lookup beside them,
 * `tree_entries` by item id and `rows` by row number, cleared and refilled together with the
 * widget so that a selection leads back to its record. Project notes are fetched anew for each
 * operation, and stored copies are resolved against them before they are shown or added.
 */
#include "addon/ui/attribute_notes_page.h"

#include "GS/memory.h"
#include "addon/notes/alert_texts.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/notes_icons.h"
#include "addon/ui/notes_manager_dlg.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/ui/archi_tree_view.h"
#include "host/api_attributes.h"
#include "host/api_elements.h"

namespace
{
constexpr std::int16_t category_icon = notes_icons::category;
constexpr std::int16_t note_icon = notes_icons::note;
constexpr std::int16_t detail_more_text = 33; // "Detail >>"
constexpr std::int16_t detail_less_text = 34; // "Detail <<"
constexpr std::int16_t all_text = 35;         // "All"
constexpr std::int32_t append = -65534;       // the host's last position in a tree

// Kept outside the class so that it outlives the page: on_init lays a new page out by the state
// the last one left.
bool details_flag = false;

std::string localised(std::int16_t index)
{
    return load_localised_string(static_cast<std::int16_t>(alert_texts::list_id + language_offset), index);
}

std::string row_text(const note_record& note)
{
    return Archi_frame::convert_to_narrow(note.key) + " - " +
           Archi_frame::convert_to_narrow(note.short_description);
}

// The project's note that `note` names: by GUID when it has one, else by key.
bool resolve(notes_list& project, note_record& note)
{
    // The search runs on a fresh record holding just the GUID and the key, so on a miss the
    // caller's note stays as it was, and on a hit it is replaced whole by the project's present
    // version.
    note_record query;
    query.guid = note.guid;
    query.key = note.key;
    if (!project.find(query))
        return false;
    note = query;
    return true;
}

// A handle the host filled in, freed when it goes.
struct fetched_data
{
    host_user_data data{};
    fetched_data() = default;
    // Two copies would free the same handle twice.
    fetched_data(const fetched_data&) = delete;
    fetched_data& operator=(const fetched_data&) = delete;
    ~fetched_data()
    {
        if (data.data != nullptr)
            BMKillHandle(&data.data);
    }
};

// Splits a category at backslashes; splitting stops at the first empty part.
std::vector<std::u16string> category_parts(const std::u16string& category)
{
    // For "Walls\Fire" the first slash is at 5, giving "Walls" and start 6; then find answers
    // npos, which min turns into the size 10, giving "Fire" and start 11, which ends the loop. A
    // trailing backslash adds nothing, and a leading one gives no parts at all.
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= category.size())
    {
        const std::size_t slash = std::min(category.find(u'\\', start), category.size());
        std::u16string part = category.substr(start, slash - start);
        if (part.empty())
            break;
        parts.push_back(std::move(part));
        start = slash + 1;
    }
    return parts;
}
} // namespace

attribute_tab_dlg::attribute_tab_dlg(notes_context* notes, notes_manager_dlg* manager)
    : Archi_tabpage(static_cast<std::int16_t>(resource + language_offset), tab_control, page_number),
      manager(manager), notes(notes)
{
}

// Defined here, where notes_list is a complete type: the header only declares it, and the
// unique_ptr member cannot delete an incomplete type.
attribute_tab_dlg::~attribute_tab_dlg() = default;

bool attribute_tab_dlg::details_shown()
{
    return details_flag;
}

void attribute_tab_dlg::select_attribute(std::int32_t type, std::int16_t index)
{
    // This has to come before the members change: write_notes takes its target from them, and
    // would otherwise store the old attribute's notes in the new one.
    if (attribute_type != 0 && attribute_index != 0)
        write_notes();
    // A zero in either argument clears both members, so a pair such as (5, 0) becomes (0, 0), for
    // which read_notes and fill_attached_list leave the page empty.
    attribute_type = index != 0 ? type : 0;
    attribute_index = type != 0 ? index : 0;
    read_notes();
    fill_attached_list();
}

void attribute_tab_dlg::write_notes()
{
    if (attribute_type == 0 || attribute_index == 0)
        return;
    // Stands in for a null `attached`, so that removing the last note still overwrites what the
    // attribute stored before.
    notes_list none(0);
    host_attribute_head head{};
    head.type_id = attribute_type;
    head.index = attribute_index;
    // A refusal is not reported: the page keeps what the user chose.
    (void)attached_notes::write_to_attribute(head, attached != nullptr ? *attached : none);
}

void attribute_tab_dlg::read_notes()
{
    // Cleared first, so that an early return cannot leave the previous attribute's notes under the
    // new one.
    attached.reset();
    if (attribute_type == 0 || attribute_index == 0)
        return;
    host_attribute_head head{};
    head.type_id = attribute_type;
    head.index = attribute_index;
    // Owns the handle through every return below, and frees it only after add_attached_notes has
    // read from it.
    fetched_data fetched;
    if (Archi_frame::host().host_attribute_get_user_data(&head, &fetched.data) != NoError ||
        fetched.data.data == nullptr)
        return;
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    if (project == nullptr)
        return;
    auto found = std::make_unique<notes_list>(0);
    notes_list::add_attached_notes(*found, fetched.data.data, fetched.data.version, project.get(),
                                   note_record::source_element);
    found->set_extra_byte(false);
    // An empty result leaves `attached` null, the same state remove_selected_notes restores after
    // taking out the last note.
    if (!found->empty())
        attached = std::move(found);
}

Archi_frame::Archi_list_box attribute_tab_dlg::attached_rows() const
{
    // One column over the list's width; the rows the list box has now.
    Archi_frame::Archi_list_box list(
        get_dialog_id(), attached_list, 1,
        static_cast<std::int16_t>(DGListGetItemCount(get_dialog_id(), attached_list)));
    return list;
}

void attribute_tab_dlg::fill_attached_list()
{
    Archi_frame::Archi_list_box list = attached_rows();
    // Index 0 empties the whole list box; `rows` is cleared with it because row n of the box is
    // read as rows[n - 1].
    list.delete_item(0);
    rows.clear();
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    if (attached == nullptr || project == nullptr)
        return;
    const std::int16_t icon = notes_icons::of_source(element_notes::source_of_attribute(attribute_type));
    attached->reset_cursor();
    note_record note;
    while (attached->get_next(note))
    {
        // A note the project no longer has gets no row but stays in `attached`, so it is still
        // part of the next write. For the others this also brings in the project's current texts.
        if (!resolve(*project, note))
            continue;
        list.insert_item(-1);
        // The row was just appended, so the row count is its number, counted from 1.
        const std::int16_t row = list.get_row_count();
        list.set_icon(icon, row, 1);
        list.set_text(row_text(note), row, 1);
        rows.push_back(note);
    }
}

std::optional<std::u16string> attribute_tab_dlg::fill_category_popup()
{
    // "All" is told apart by its place, so a category named "All" is a category like any other.
    const bool was_all = get_popup_selected(category_popup) <= 1;
    const std::string remembered = get_popup_item_text(category_popup, -1);
    delete_popup_item(category_popup, 0);
    insert_popup_item(category_popup, localised(all_text), -1, 0);
    set_popup_item_icon(category_popup, -1, category_icon);
    // "All" is the starting choice; the loop moves the selection only if the remembered category
    // still exists, so a vanished one falls back to showing everything.
    select_popup_item(category_popup, 1);
    std::optional<std::u16string> filter;
    std::unique_ptr<notes_list> sorted = notes->get_notes(1);
    if (sorted == nullptr)
        return filter;
    std::u16string previous;
    note_record note;
    sorted->reset_cursor();
    while (sorted->get_next(note))
    {
        // Only neighbours are compared, so one entry per category depends on the list bringing
        // equal categories together. As `previous` starts empty, notes without a category at the
        // head of the list add no entry.
        if (note.category == previous)
            continue;
        previous = note.category;
        const std::string text = Archi_frame::convert_to_narrow(note.category);
        insert_popup_item(category_popup, text, -1, 0);
        set_popup_item_icon(category_popup, -1, category_icon);
        // The comparison uses the narrow text the pop-up holds, in which two different categories
        // can look alike; the first match wins. The filter itself keeps the wide category, so the
        // tree is filtered exactly.
        if (!was_all && !filter && text == remembered)
        {
            // The matching entry was just appended, so the item count is its position.
            select_popup_item(category_popup, get_popup_item_count(category_popup));
            filter = note.category;
        }
    }
    return filter;
}

void attribute_tab_dlg::fill_notes_tree()
{
    Archi_frame::Archi_tree_view tree(get_dialog_id(), notes_tree);
    tree.delete_item(0);
    // Entries of deleted items must go as well, or an id handed out again could lead to an old
    // note.
    tree_entries.clear();
    // Without project notes the pop-up still offers "All" alone.
    const std::optional<std::u16string> filter = fill_category_popup();
    std::unique_ptr<notes_list> sorted = notes->get_notes(1);
    if (sorted == nullptr)
        return;
    std::u16string current;
    std::int32_t parent = 0;
    note_record note;
    sorted->reset_cursor();
    while (sorted->get_next(note))
    {
        const bool passes = !filter || note.category == *filter;
        // The category is followed even through notes the filter rejects, so a change is noticed
        // in either case. Each new category starts again at the root: for "A\B", A goes under 0, B
        // under A, and the notes that follow under B. Notes without a category at the head of the
        // list hang directly from the root.
        if (note.category != current)
        {
            current = note.category;
            parent = 0;
            if (passes)
                for (const std::u16string& part : category_parts(current))
                {
                    parent = insert_tree_item(notes_tree, parent, Archi_frame::convert_to_narrow(part),
                                              category_icon, append);
                    tree_entries[parent] = tree_entry{};
                }
        }
        if (!passes)
            continue;
        const std::int32_t id = insert_tree_item(notes_tree, parent, row_text(note), note_icon, append);
        // The tree keeps a copy of the record; adding or showing the note resolves it against the
        // project again, so an outdated copy does no more than name it.
        tree_entries[id] = tree_entry{true, note};
    }
}

void attribute_tab_dlg::add_attached(const note_record& note)
{
    // The list is created on the first note, as `attached` is null while the attribute has none.
    if (attached == nullptr)
        attached = std::make_unique<notes_list>(0);
    attached->add(note);
}

void attribute_tab_dlg::add_tree_item(std::int32_t tree_item, notes_list& project)
{
    // Works depth first: a selected category passes the request down through its subcategories to
    // the notes, while a note has no children and goes straight to the lookup below.
    std::vector<std::int32_t> children;
    get_tree_children(notes_tree, tree_item, children);
    for (std::int32_t child : children)
        add_tree_item(child, project);
    // A category adds what lies below it, never a note whose key happens to match its name.
    const auto found = tree_entries.find(tree_item);
    if (found == tree_entries.end() || !found->second.is_note)
        return;
    note_record note = found->second.note;
    if (resolve(project, note))
        add_attached(note);
}

void attribute_tab_dlg::add_selected_notes()
{
    // Without an attribute nothing could be stored: the list must not show notes as attached.
    if (attribute_type == 0 || attribute_index == 0)
        return;
    std::vector<std::int32_t> selected;
    get_selected_tree_items(notes_tree, selected);
    // One project list serves the whole selection and is handed down the recursion, instead of
    // being fetched for each item.
    if (std::unique_ptr<notes_list> project = notes->get_notes(0))
        for (std::int32_t item : selected)
            add_tree_item(item, *project);
    fill_attached_list();
    write_notes();
}

void attribute_tab_dlg::remove_selected_notes()
{
    const Archi_frame::Archi_list_box list = attached_rows();
    // With nothing selected the method ends here, so there is neither a redraw nor a write.
    if (attribute_type == 0 || attribute_index == 0 || attached == nullptr || attached->empty() ||
        list.get_selected(1) <= 0)
        return;
    // Asks for the next selected row from row + 1 on, until the answer is 0 or less. Only
    // `attached` shrinks in the loop; the list box and `rows` stay as they are until
    // fill_attached_list, so the row numbers remain valid throughout.
    for (std::int16_t row = list.get_selected(1); row > 0;
         row = list.get_selected(static_cast<std::int16_t>(row + 1)))
    {
        if (static_cast<std::size_t>(row) > rows.size())
            break;
        // By GUID when the note has one, else by key: a long key is never taken for a GUID.
        const note_record& note = rows[static_cast<std::size_t>(row - 1)];
        if (!note.guid.empty())
            attached->remove(note.guid);
        else
            attached->remove_key(note.key);
    }
    // Back to null for "no notes"; write_notes then stores an empty list.
    if (attached->empty())
        attached.reset();
    fill_attached_list();
    write_notes();
}

const note_record* attribute_tab_dlg::selected_tree_note() const
{
    std::vector<std::int32_t> selected;
    if (get_selected_tree_items(notes_tree, selected) == 0)
        return nullptr;
    const auto found = tree_entries.find(selected.front());
    // The pointer leads into `tree_entries` and is good only until fill_notes_tree clears the map.
    return found != tree_entries.end() && found->second.is_note ? &found->second.note : nullptr;
}

void attribute_tab_dlg::show_note(const note_record& shown)
{
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    note_record note = shown;
    // If the note cannot be resolved, the detail texts keep what they showed before.
    if (project == nullptr || !resolve(*project, note))
        return;
    set_item_text(key_text, row_text(note));
    set_item_text(long_text, Archi_frame::convert_to_narrow(note.long_description));
    set_item_text(reference_text, Archi_frame::convert_to_narrow(note.specification_ref));
}

void attribute_tab_dlg::show_details()
{
    for (std::int16_t item : {long_text, key_text, reference_text})
        show_item(item);
    std::int16_t width = 0, height = 0;
    // These heights are absolute and belong with those in hide_details: 88 against 146 and 116
    // against 174, 58 apart each time, which is the room the detail texts take. Change them in
    // pairs. The width is read first so that it keeps what resizing gave it.
    for (auto [item, tall] : {std::pair{notes_tree, 88}, {attached_group, 116}, {attached_list, 88}})
    {
        get_item_size(item, width, height);
        set_item_size(item, width, static_cast<std::int16_t>(tall));
    }
    // The button names what the next click does, so it offers "<<" while the details are visible.
    set_item_text(detail_button, localised(detail_less_text));
    details_flag = true;
}

void attribute_tab_dlg::hide_details()
{
    for (std::int16_t item : {long_text, key_text, reference_text})
        hide_item(item);
    std::int16_t width = 0, height = 0;
    for (auto [item, tall] : {std::pair{notes_tree, 146}, {attached_group, 174}, {attached_list, 146}})
    {
        get_item_size(item, width, height);
        set_item_size(item, width, static_cast<std::int16_t>(tall));
    }
    set_item_text(detail_button, localised(detail_more_text));
    details_flag = false;
}

void attribute_tab_dlg::on_init(std::intptr_t)
{
    // Both branches set heights, visibility and button text, so the page agrees with the flag
    // whatever the resource's own layout is.
    if (details_flag)
        show_details();
    else
        hide_details();
    fill_notes_tree();
    // Has to precede fill_attached_list, which draws from `attached`.
    read_notes();
    fill_attached_list();
}

std::int16_t attribute_tab_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case manager_button:
        if (manager != nullptr && manager->run())
        {
            // The manager works on the project notes that both the tree and the list rows are
            // drawn from, so both are rebuilt when it reports success.
            fill_notes_tree();
            fill_attached_list();
            write_notes();
        }
        break;
    case add_button:
        add_selected_notes();
        break;
    case remove_button:
        remove_selected_notes();
        break;
    case detail_button:
        if (details_flag)
            hide_details();
        else
            show_details();
        break;
    default:
        break;
    }
    // Handled items go on to the base class as well, whose answer is the one returned.
    return Archi_tabpage::on_item_click(item, data);
}

void attribute_tab_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    // This also rebuilds the pop-up the user has just changed; fill_category_popup finds the
    // choice again by its text.
    if (item == category_popup)
        fill_notes_tree();
    else if (item == notes_tree)
    {
        // Selecting a category leaves the details of the last note in place.
        if (const note_record* note = selected_tree_note())
            show_note(*note);
    }
    else if (item == attached_list)
    {
        const std::int16_t row = attached_rows().get_selected(1);
        if (row > 0 && static_cast<std::size_t>(row) <= rows.size())
            show_note(rows[static_cast<std::size_t>(row - 1)]);
    }
}

void attribute_tab_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    std::int16_t tree_width = 0, group_width = 0, height = 0;
    get_item_size(notes_tree, tree_width, height);
    get_item_size(attached_group, group_width, height);
    // The tree's column grows by `half`, the attached list's by `rest`, together exactly dx. With
    // equal widths and dx = 5 that is 2 and 3; the group is then a pixel wider, so the next 5
    // split as 3 and 2 and the widths are equal again. Without the correction the odd pixels would
    // pile up on one side.
    auto half = static_cast<std::int16_t>(dx / 2);
    if (group_width > tree_width)
        half = static_cast<std::int16_t>(dx / 2 + 1);
    else if (group_width < tree_width)
        half = static_cast<std::int16_t>(half - 1);
    const auto rest = static_cast<std::int16_t>(dx - half);
    move_item(manager_button, 0, dy);
    move_item(add_button, half, dy);
    move_item(remove_button, half, dy);
    move_item(detail_button, dx, dy);
    // The details and buttons keep their height and move down by dy, while the tree, the group and
    // the list above take up the added height.
    move_grow_item(long_text, 0, dy, dx, 0);
    grow_item(notes_tree, half, dy);
    move_grow_item(attached_group, half, 0, rest, dy);
    move_grow_item(attached_list, half, 0, rest, dy);
    grow_item(category_popup, half, 0);
    move_item(key_text, 0, dy);
    move_item(reference_text, dx, dy);
}
