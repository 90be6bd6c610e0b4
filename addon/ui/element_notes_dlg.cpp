/*
 * Fills a palette page with the notes of the element selected last and acts on the rows chosen in
 * its tree. A selection change builds the element, fills the tree from its notes and then hands
 * the element to the selector, whose current element is what removal and label tool preparation
 * work on later. Choosing rows rewrites the label tool's defaults to show those notes; the remove
 * button takes them off the element, writes the rest back and updates its labels. Both steps read
 * the notes afresh and match note rows by the key parsed from the row text.
 */
#include "addon/ui/element_notes_dlg.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "GS/memory.h"
#include "addon/labels/attach_notes.h"
#include "addon/labels/label_parameters.h"
#include "addon/labels/label_rows.h"
#include "addon/labels/label_tool_defaults.h"
#include "addon/labels/section_parent.h"
#include "addon/labels/select_key.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/palette_support.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_label.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_label;
using Archi_frame::host;

namespace
{
// These two place the page in the tab control of its parent and are counted apart from the page's
// own item numbers below, which is why 3 and 5 occur twice.
constexpr std::int16_t tab_control = 5;
constexpr std::int16_t page = 3;
constexpr std::int16_t several_text = 2;
constexpr std::int16_t open_all = 3;
constexpr std::int16_t close_all = 4;
constexpr std::int16_t remove_button = 5;
constexpr std::int16_t element_caption = 6;
constexpr std::int16_t select_button = 7;
constexpr std::int16_t previous_button = 8;
constexpr std::int16_t next_button = 9;
constexpr std::int32_t section_element_type = 29;
using palette_support::label_part_index;
using palette_support::plan;
using palette_support::text;
constexpr std::int32_t label_type = palette_support::label_type;

// The element types whose notes the page shows.
bool shows_notes_of(std::int32_t type)
{
    // Types 11 to 16 are left out; selecting one of them leaves the rows of the tree as they were.
    return (type >= 1 && type <= 10) || (type >= 17 && type <= 22) || type == section_element_type;
}

// The note the list holds under `key` leaves it: by its GUID when it has one, else by its key.
void remove_note(notes_list& list, const std::u16string& key)
{
    note_record query;
    query.key = key;
    // The query starts with the key alone and has to pass the lookup first, so a key the list does
    // not hold removes nothing.
    if (list.find(query))
        list.remove_note(query);
}

// Writes the list as the attached notes of the element, or, for a section element, of the model
// element it was cut from (the floor plan is current only while that one is written).
void write_notes(Archi_element& element, notes_list& list)
{
    if (element.get_type_id() != section_element_type)
    {
        (void)attached_notes::write_to_element(element.get_head(), list);
        return;
    }
    host_guid parent{};
    std::int32_t parent_type = 0;
    // When no parent is found, the notes are written nowhere, not even to the section element.
    if (!section_parent(element, parent, parent_type))
        return;
    Archi_frame::Archi_plan* drawing = plan();
    // The result is kept so that the database is restored only when this call reported a switch.
    const bool switched = drawing->switch_to_plan_database();
    std::unique_ptr<Archi_element> model_element(drawing->make_element_by_guid(parent, parent_type));
    // A parent that cannot be built skips the write but must not skip the restore below, hence no
    // early return.
    if (model_element != nullptr)
        (void)attached_notes::write_to_element(model_element->get_head(), list);
    if (switched)
        drawing->restore_database();
}
} // namespace

// Both pointers are kept but not owned, and either may be null: the methods check them before use.
element_notes_dlg::element_notes_dlg(notes_context* notes, select_key* selector)
    : Archi_tabpage(static_cast<std::int16_t>(resource + language_offset), tab_control, page),
      selector(selector), notes(notes), tree(*this, tree_item)
{
}

// Both step buttons start disabled; a new selection or a step enables them again as far as the
// selector's cursor allows. The text for several elements starts hidden because it takes the
// tree's place only while two or more are selected.
void element_notes_dlg::on_init(std::intptr_t)
{
    set_item_icon(open_all, 32426);
    set_item_icon(close_all, 32427);
    set_item_icon(remove_button, 32431);
    set_item_icon(previous_button, 32521);
    set_item_icon(next_button, 32522);
    hide_item(several_text);
    disable_item(previous_button);
    disable_item(next_button);
}

// dx and dy are changes in size, not the new size. If the page becomes 40 wider and 10 taller, the
// tree grows by both, the remove button moves by both, the open and close buttons move down by 10
// only, and the select button moves down by 10 and widens by 40.
void element_notes_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    begin_move_grow();
    grow_item(tree_item, dx, dy);
    grow_item(several_text, dx, dy);
    move_item(open_all, 0, dy);
    move_item(close_all, 0, dy);
    move_item(element_caption, 0, dy);
    move_item(remove_button, dx, dy);
    move_item(previous_button, dx, dy);
    move_item(next_button, dx, dy);
    move_grow_item(select_button, 0, dy, dx, 0);
    end_move_grow();
}

void element_notes_dlg::fill_tree(notes_list* list)
{
    // Cleared before the checks, so that an element without notes does not keep the rows of the
    // one shown before.
    tree.clear();
    if (notes == nullptr || list == nullptr || list->empty())
        return;
    const std::string all = text(35);
    tree.fill(*list, &all, nullptr);
}

// The caption is also the button's state: on_item_click compares it with text 37 to decide between
// deselecting and selecting again. The string numbers must therefore stay the same in both places.
void element_notes_dlg::show_deselect(bool selected)
{
    set_item_text(select_button, text(selected ? 37 : 36));
}

// With nothing selected, only the button's caption changes and the tree keeps its rows. Two or
// more elements swap the tree for a text, and exactly one shows its notes. The answer is false in
// all three cases.
bool element_notes_dlg::on_selection_change(Archi_frame::selection_event&)
{
    std::vector<host_neig> selection;
    if (!palette_support::selection(selection) || selection.empty())
    {
        show_deselect(false);
        return false;
    }
    if (selection.size() >= 2)
    {
        hide_item(tree_item);
        set_item_text(several_text, text(38));
        show_item(several_text);
        show_deselect(true);
        return false;
    }
    // Takes back the swap made for several elements before the type is known, so for a type
    // without notes the tree reappears with its earlier rows.
    hide_item(several_text);
    show_item(tree_item);
    std::int32_t type = 0;
    if (Archi_frame::host_request::element_type_of(selection.front(), type) == NoError &&
        shows_notes_of(type) && selector != nullptr && notes != nullptr)
    {
        std::unique_ptr<Archi_element> element(plan()->make_element_by_guid(selection.front().guid, type));
        if (element != nullptr)
        {
            std::unique_ptr<notes_list> project = notes->get_notes(0);
            std::unique_ptr<notes_list> list = element_notes::notes_of_element(*element, 1, project.get());
            fill_tree(list.get());
            // The move leaves `element` null, so its notes have to be read before this call.
            selector->add_element(std::move(element));
            // The cursor counts from 1: a value above 1 means that there is an earlier element to
            // step back to.
            if (selector->get_cursor() > 1)
                enable_item(previous_button);
        }
    }
    show_deselect(true);
    return false;
}

std::int16_t element_notes_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case open_all:
        tree.set_top_level_expanded(true);
        break;
    case close_all:
        tree.set_top_level_expanded(false);
        break;
    case remove_button:
        remove_selected_notes();
        break;
    case select_button:
        if (selector == nullptr)
            break;
        // Text 37 is the caption for an existing selection, so the click takes that selection
        // away; with the other caption it tries to select the current element again.
        if (get_item_text(select_button) == text(37))
        {
            selector->deselect_all();
            show_deselect(false);
        }
        else if (selector->select_current())
            show_deselect(true);
        else
        {
            // The current element could not be selected, so its rows leave the tree as well.
            tree.clear();
            show_deselect(false);
        }
        break;
    case previous_button:
    case next_button:
    {
        if (selector == nullptr)
            break;
        if (item == previous_button)
            selector->select_previous();
        else
            selector->select_next();
        // Read after the step, since both buttons depend on the new position. With three elements,
        // cursor 1 enables only the next button, 2 enables both and 3 only the previous one;
        // cursor 0, no current element, disables both.
        const std::size_t cursor = selector->get_cursor();
        const std::size_t count = selector->element_count();
        if (cursor > 1)
            enable_item(previous_button);
        else
            disable_item(previous_button);
        if (cursor != 0 && cursor < count)
            enable_item(next_button);
        else
            disable_item(next_button);
        show_deselect(true);
        break;
    }
    default:
        break;
    }
    // Handled clicks go on to the base class too, and its answer is the one returned.
    return Archi_tabpage::on_item_click(item, data);
}

void element_notes_dlg::remove_selected_notes()
{
    // The scope lasts until the method returns, so the changes to the notes and to the labels fall
    // into the same undo step.
    Archi_frame::undo_scope undo(text(32));
    Archi_element* element = selector != nullptr ? selector->current_element() : nullptr;
    const std::vector<std::int32_t> chosen = tree.selected();
    if (element == nullptr || chosen.empty() || notes == nullptr)
        return;
    std::unique_ptr<notes_list> project = notes->get_notes(0);
    // Removal works on this list in memory; the element changes only when write_notes stores what
    // is left.
    std::unique_ptr<notes_list> list = element_notes::notes_of_element(*element, 0, project.get());
    if (list == nullptr || list->empty())
        return;
    for (std::int32_t tree_item_id : chosen)
    {
        const notes_tree::entry& what = tree.at(tree_item_id);
        if (what.what == notes_tree::kind::all)
        {
            // The row for all notes outweighs the other chosen rows, so the loop can end here.
            list->clear();
            break;
        }
        // A chosen category row is passed over: notes leave the list only through their own rows
        // or the row for all.
        if (what.what == notes_tree::kind::note)
            remove_note(*list, notes_tree::key_of_text(get_tree_item_text(tree_item, tree_item_id)));
    }
    // An empty list is not held back here: after the row for all notes, writing it is what takes
    // the last notes off the element.
    write_notes(*element, *list);
    // The labels of the element are rebuilt from the remaining notes in label order: by category,
    // then key.
    std::vector<std::unique_ptr<Archi_label>> labels;
    attach_notes::collect_element_labels(*element, labels);
    // Each label is handed a list of its own in label order, so `list` keeps its order for the
    // tree below.
    for (const std::unique_ptr<Archi_label>& label : labels)
        label_parameters::update_label_parameters(notes, label.get(), std::make_unique<notes_list>(*list, 1));
    // The tree follows the remaining notes in the order of this list.
    fill_tree(list.get());
}

// Turns the chosen rows into defaults of the label tool: it builds a label of the notes part from
// defaults, sets its view type, works out one flag for each note and stores the label as the new
// default. An early return leaves the stored defaults alone, although the host may already have
// been asked to change the tool.
void element_notes_dlg::prepare_label_tool()
{
    Archi_element* element = selector != nullptr ? selector->current_element() : nullptr;
    if (element == nullptr || notes == nullptr)
        return;
    const std::vector<std::int32_t> chosen = tree.selected();
    if (chosen.empty())
        return;
    host_toolbox_item tool{};
    tool.type_id = label_type;
    if (host().host_interface_request(host_fourcc("STOL"), &tool, nullptr) != NoError)
        return;
    const std::int32_t part = label_part_index();
    // Index 0 stands for no part, and then there is nothing to build the label from.
    if (part == 0)
        return;
    std::unique_ptr<Archi_label> label(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part));
    if (label == nullptr)
        return;
    label->ensure_loaded();
    raise_text_size(*label);

    // The values serve as indexes into view_types below, custom 0 to single_key 3, so both must
    // keep the same order.
    enum class choice
    {
        custom,
        all_keys,
        single_category,
        single_key,
    };
    choice how = choice::custom;
    std::u16string wanted;
    std::vector<note_record> picked;
    // Two or more rows always give the custom view, and rows that are not notes are dropped: a
    // category row chosen together with two notes picks just those two.
    if (chosen.size() >= 2)
    {
        std::unique_ptr<notes_list> project = notes->get_notes(0);
        for (std::int32_t id : chosen)
        {
            if (tree.at(id).what != notes_tree::kind::note || project == nullptr)
                continue;
            note_record query;
            query.key = notes_tree::key_of_text(get_tree_item_text(tree_item, id));
            // Only keys the project knows are picked. The whole record is kept because the custom
            // view compares GUIDs as well as keys.
            if (project->find(query))
                picked.push_back(query);
        }
    }
    else
    {
        const notes_tree::entry& one = tree.at(chosen.front());
        if (one.what == notes_tree::kind::all)
            how = choice::all_keys;
        else if (one.what == notes_tree::kind::category)
        {
            how = choice::single_category;
            wanted = one.category;
        }
        else
        {
            how = choice::single_key;
            wanted = notes_tree::key_of_text(get_tree_item_text(tree_item, chosen.front()));
        }
    }
    static const char16_t* const view_types[] = {u"Custom", u"All Keys", u"Single Category", u"Single Key"};
    label->set_string("viewType", view_types[static_cast<int>(how)]);

    std::unique_ptr<notes_list> project = notes->get_notes(0);
    std::unique_ptr<notes_list> list = element_notes::notes_of_element(*element, 1, project.get());
    std::vector<bool> shown;
    // The read position belongs to the list, so it is rewound first. `shown` then gets exactly one
    // flag per note in the list's order, which ties flags to notes in write_label_rows: for
    // categories A, A, B with A chosen it becomes true, true, false.
    list->reset_cursor();
    note_record note;
    while (list->get_next(note))
    {
        switch (how)
        {
        case choice::single_key:
            shown.push_back(note.key == wanted);
            break;
        case choice::single_category:
            shown.push_back(same_category(note.category, wanted));
            break;
        case choice::all_keys:
            shown.push_back(true);
            break;
        case choice::custom:
            shown.push_back(std::any_of(picked.begin(), picked.end(),
                                        [&](const note_record& p)
                                        { return p.key == note.key && p.guid == note.guid; }));
            break;
        }
    }
    write_label_rows(*label, *list, shown);
    label->store_as_default(plan());
    // Has to follow the store: it edits the stored defaults, and storing the label afterwards
    // would put its own values over that edit.
    set_default_label_update_notes();
}

void element_notes_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    // A change in the tree sets up the label tool at once, with no button in between.
    if (item == tree_item)
        prepare_label_tool();
}

void element_notes_dlg::set_default_label_update_notes()
{
    (void)::set_default_label_update_notes(label_part_index()); // a failure leaves the defaults as stored
}
