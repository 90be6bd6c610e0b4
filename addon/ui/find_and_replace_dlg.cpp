/*
 * Runs the window that finds notes labels by a key and swaps that key for others. On each side a
 * tree and a text box mirror each other: selected notes are written as keys, and typed keys are
 * selected in the tree. A replace run first stores the find note and the replacement notes in
 * members, then passes labels one by one to replace_if_listed, which counts those stored. Labels
 * are listed from the host's current database, so the multi-window runs switch it before each
 * pass. Guards then give the layers and the front window back.
 */
#include "addon/ui/find_and_replace_dlg.h"

#include <cstring>

#include "DG/dg_lists.h"
#include "GS/guid.h"
#include "GS/memory.h"
#include "addon/labels/label_key_replacement.h"
#include "addon/labels/label_parameters.h"
#include "addon/labels/libpart_lookup.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_cut_plane.h"
#include "framework/elements/archi_label.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "framework/model/archi_select.h"
#include "framework/ui/archi_tree_view.h"
#include "host/api_elements.h"
#include "host/api_views.h"

using Archi_frame::Archi_label;
using Archi_frame::host;

namespace
{
// submenu_id and strings_id are base numbers to which language_offset is added at each use; the
// icon numbers are passed on unchanged.
constexpr std::int16_t submenu_id = 32401;
constexpr std::int16_t strings_id = 32430;
constexpr std::int16_t one_label_modified = 13;
constexpr std::int16_t labels_modified = 14;
constexpr std::int16_t replace_keys_title = 27;
constexpr std::int16_t first_window_choice = 41; // 41 to 46, in the pop-up's order
constexpr std::int16_t category_icon = 32413;
constexpr std::int16_t note_icon = 32415;
constexpr std::int32_t label_type = HOST_TYPE_LABEL;
// Compared with neig_id of a selection entry, which is not the element type; the element calls
// take label_type instead.
constexpr std::int32_t selection_kind_label = 32;
constexpr std::uint32_t view_filter = HOST_FILTER_VISIBLE | HOST_FILTER_CURRENT_STORY;

std::string text(std::int16_t index)
{
    return load_localised_string(static_cast<std::int16_t>(strings_id + language_offset), index);
}

Archi_frame::Archi_plan* plan()
{
    return Archi_frame::the_application().get_project(0)->get_plan(0, false);
}

// The label part's index in the loaded libraries, looked up afresh; 0 when it is not loaded.
std::int32_t label_part_index()
{
    Archi_frame::project_context* project = Archi_frame::the_application().get_project(0);
    return project != nullptr ? project->get_library()->search_libpart(label_libpart_name, 0) : 0;
}

// The key of a note item: its text up to the first space.
std::string key_of_item_text(const std::string& item_text)
{
    // "A12 - Concrete" gives "A12"; a text without a space is returned whole, because substr
    // accepts npos as its length.
    return item_text.substr(0, item_text.find(' '));
}

// The type alone is enough for the floor plan, so the id defaults to an empty one; details pass
// the id of their own database.
host_database_info database_record(std::int32_t type_id, const host_database_id& id = {})
{
    host_database_info info{};
    info.type_id = type_id;
    info.database_id = id;
    return info;
}

// Copies the GUID field by field into the GS type because that one can write itself as text. The
// 36 characters and their terminator fit the 40-byte buffer.
std::string guid_text(const host_guid& guid)
{
    GS::Guid copy;
    copy.data1 = guid.data1;
    copy.data2 = guid.data2;
    copy.data3 = guid.data3;
    std::memcpy(copy.data4, guid.data4, sizeof copy.data4);
    char buffer[40] = {};
    copy.ConvertToString(buffer);
    return buffer;
}

// The labels of the current database, on shown layers of the current story when asked.
std::vector<host_guid> list_labels(bool visible_only)
{
    host_guid_list labels;
    if (host().host_element_get_list(label_type, &labels) != NoError)
        return {};
    if (!visible_only)
        return labels.guids;
    // Keeps the host's order and drops the labels that the filter refuses.
    std::vector<host_guid> shown;
    for (const host_guid& guid : labels.guids)
        if (host().host_element_filter(&guid, view_filter, 0))
            shown.push_back(guid);
    return shown;
}

// The label record of a GUID; false when the host cannot read it as a label.
bool read_label(const host_guid& guid, host_label_record& out)
{
    // The host looks the element up by the type and GUID in the head, so both must be set before
    // the call.
    host_element record{};
    record.head.type_id = label_type;
    record.head.guid = guid;
    if (host().host_element_get(&record) != NoError)
        return false;
    // Takes the leading bytes of the general element record as the label record. This holds only
    // while the label layout starts at the first byte of host_element and is no larger than it.
    std::memcpy(&out, &record, sizeof out);
    return true;
}

// Tells a notes label from other labels: it must be a symbol label and use the given library part.
// The part index comes from label_part_index, looked up anew for each operation.
bool is_part_label(const host_label_record& label, std::int32_t part)
{
    return label.kind == HOST_LABEL_SYMBOL && label.library_index == part;
}

// The host's selection entries; false on an error other than an empty selection.
bool read_selection(std::vector<host_neig>& out)
{
    host_selection_info info{};
    GSHandle neigs = nullptr;
    // The host may hand back two handles, the marquee's and the entry list's. Both are released
    // here, whatever the answer was.
    const GSErrCode answer = host().host_selection_get(&info, &neigs);
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    if (answer == NoError && neigs != nullptr)
    {
        // The handle carries no count of its own, so the number of entries follows from its size
        // in bytes.
        const auto count = static_cast<std::size_t>(BMGetHandleSize(neigs)) / sizeof(host_neig);
        out.resize(count);
        if (count > 0)
            std::memcpy(out.data(), *neigs, count * sizeof(host_neig));
    }
    if (neigs != nullptr)
        BMKillHandle(&neigs);
    // With nothing selected the call succeeds and leaves out as it was passed. Callers pass an
    // empty vector, so they see no entries and not a failure.
    return answer == NoError || answer == HOST_ERR_NOTHING_SELECTED;
}

// The element of a GUID as a label wrapper the caller owns; null for anything else.
std::unique_ptr<Archi_label> make_label(const host_guid& guid)
{
    // The first pointer owns the element while its type is checked, so an element that is no label
    // is freed on the early return. Ownership moves to the label pointer only after the check.
    std::unique_ptr<Archi_frame::Archi_element> element(plan()->make_element_by_guid(guid, label_type));
    if (Archi_label::from_element(element.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<Archi_label>(static_cast<Archi_label*>(element.release()));
}

// The replacement notes live for one run: freed when it ends, also when a failure ends it.
struct run_scope
{
    // A reference to the dialog's own member, so the reset empties that member and not a copy.
    std::unique_ptr<notes_list>& list;
    ~run_scope() { list.reset(); }
};

// Gives the front window back when the scope ends, also when a failure ends the run.
struct window_guard
{
    host_database_info window;
    // Stays false until a choice is about to leave the front window; a run in the current view
    // then has nothing to bring back.
    bool armed = false;
    ~window_guard()
    {
        if (armed)
            (void)plan()->set_current_window(window);
    }
};

// Shows and unlocks every layer for the run; gives the layers their recorded state back when the
// scope ends, also when a failure ends the run.
struct layer_guard
{
    Archi_frame::layer_state_snapshot snapshot;
    bool armed = false;
    void show_all()
    {
        // Set before the layers are touched, so that a failure halfway through still leads to a
        // restore.
        armed = true;
        snapshot.show_and_unlock_all_layers();
    }
    ~layer_guard()
    {
        if (!armed)
            return;
        try
        {
            snapshot.restore();
        }
        catch (...)
        {
            // A destructor lets nothing out; what the run raised is what the user is told.
        }
    }
};
} // namespace

// Keeps the notes pointer without owning it; the methods here test it for null before they ask it
// for a list.
find_and_replace_dlg::find_and_replace_dlg(notes_context* notes)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), notes(notes)
{
}

// Defined here and not in the header, where notes_list is only declared: deleting the replacement
// notes needs the complete type.
find_and_replace_dlg::~find_and_replace_dlg() = default;

// ---- as a task

bool find_and_replace_dlg::on_menu_command(Archi_frame::menu_event& event)
{
    // Both the submenu and the position in it must match; false leaves the command to the other
    // tasks.
    if (event.get_menu_id() != submenu_id + language_offset || event.get_item_index() != menu_item)
        return false;
    Archi_frame::undo_scope operation(text(replace_keys_title));
    open();
    return true;
}

bool find_and_replace_dlg::on_selection_change(Archi_frame::selection_event&)
{
    // The counts are items of the window, so there is nothing to refresh while it is closed.
    if (is_open())
        update_label_counts();
    return false;
}

void find_and_replace_dlg::open()
{
    try
    {
        open_modeless(true);
    }
    catch (...)
    {
        // The window stays closed; nothing else depends on it.
    }
}

// ---- as a dialog

void find_and_replace_dlg::on_init(std::intptr_t)
{
    fill_window_choices();
    // One list, owned here, fills both trees and is freed on return. The trees keep only texts, so
    // later lookups fetch the project notes again by key.
    std::unique_ptr<notes_list> copy = notes != nullptr ? notes->get_notes(0) : nullptr;
    if (copy != nullptr)
    {
        fill_notes_tree(find_tree, copy.get(), category_icon, note_icon);
        fill_notes_tree(replace_tree, copy.get(), category_icon, note_icon);
    }
    set_modeless_status(1);
    // Selection changes are ignored while the window is closed, so the counts must be taken once
    // on opening.
    update_label_counts();
}

// A change in a tree rewrites the text box of its side, and a change in a text box reselects the
// rows of its tree.
void find_and_replace_dlg::on_item_change(std::int16_t item, std::intptr_t)
{
    switch (item)
    {
    case find_tree:
        copy_tree_selection_to_text(side::find);
        break;
    case replace_tree:
        copy_tree_selection_to_text(side::replace);
        break;
    case find_text:
        select_keys_in_tree(side::find);
        break;
    case replace_text:
        select_keys_in_tree(side::replace);
        break;
    default:
        break;
    }
}

// The work buttons act first and then still go through the base class; Close returns its own item
// number at once.
std::int16_t find_and_replace_dlg::on_item_click(std::int16_t item, std::intptr_t data)
{
    switch (item)
    {
    case close_button:
        return close_button;
    case replace_button:
        replace_in_selection();
        break;
    case find_button:
        find_labels();
        break;
    case replace_all_button:
        find_and_replace_all();
        break;
    default:
        break;
    }
    return Archi_dialog::on_item_click(item, data);
}

void find_and_replace_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    std::int16_t w6 = 0, h6 = 0, w7 = 0, h7 = 0;
    get_item_size(find_tree, w6, h6);
    get_item_size(replace_tree, w7, h7);
    // Splits the width change between the two trees and gives the narrower one the odd pixel. With
    // dx 5 and widths 100 and 101, left is 2 + 1 = 3 and right is 2, so both become 103. Without
    // the correction, repeated small resizes would let the widths drift apart.
    auto left = static_cast<std::int16_t>(dx / 2 + (w7 > w6 ? 1 : 0) - (w7 < w6 ? 1 : 0));
    const auto right = static_cast<std::int16_t>(dx - left);
    begin_move_grow();
    move_item(5, left, 0);
    grow_item(find_tree, left, dy);
    move_grow_item(replace_tree, left, 0, right, dy);
    move_grow_item(find_text, 0, dy, left, 0);
    move_grow_item(replace_text, left, dy, right, 0);
    for (std::int16_t separator : {10, 14})
        move_grow_item(separator, 0, dy, dx, 0);
    // These items stand under the right-hand tree, so they shift by the left tree's growth and not
    // by the whole of dx.
    for (std::int16_t moved : {11, 12, 13})
        move_item(moved, left, dy);
    for (std::int16_t moved = 15; moved <= 19; ++moved)
        move_item(moved, 0, dy);
    // The three buttons follow the bottom right corner, hence the full dx and dy.
    for (std::int16_t button : {find_button, replace_button, close_button})
        move_item(button, dx, dy);
    end_move_grow();
}

void find_and_replace_dlg::fill_window_choices()
{
    // Emptied first, so that the insert order gives the entries positions 1 to 5, the values the
    // choice enum has for them.
    delete_popup_item(window_choice, 0);
    for (std::int16_t i = 0; i < 5; ++i)
        insert_popup_item(window_choice, text(static_cast<std::int16_t>(first_window_choice + i)), -1, 0);
    // The sixth entry, string 46, is offered only when a layout is in front at this moment; the
    // test is not repeated while the window stays open.
    host_database_info front{};
    if (plan()->get_current_window(front) && front.type_id == HOST_DB_LAYOUT)
        insert_popup_item(window_choice, text(first_window_choice + 5), -1, 0);
    // The window opens on "Current View".
    select_popup_item(window_choice, current_view);
}

void find_and_replace_dlg::fill_notes_tree(std::int16_t tree, notes_list* list, std::int16_t category_icon_id,
                                           std::int16_t note_icon_id)
{
    // The trees are filled once, when the window opens, so there are no open categories to keep.
    DGTreeViewDeleteItem(dialog_id, tree, DG_TVI_ROOT);
    // Tested after the old rows are deleted, so a project without notes shows an empty tree and
    // not stale rows.
    if (list == nullptr || list->empty())
        return;
    // The loop starts a new branch whenever the category differs from the previous note's, so
    // notes of one category must follow each other. That is why it walks a sorted copy.
    notes_list sorted(*list, 1);
    std::u16string previous;
    std::int32_t current = DG_TVI_ROOT;
    sorted.reset_cursor();
    note_record note;
    while (sorted.get_next(note))
    {
        // previous starts out empty, so leading notes without a category go straight under the
        // root.
        if (note.category != previous)
        {
            previous = note.category;
            // Every change of category inserts its whole path again from the root.
            current = DG_TVI_ROOT;
            std::u16string rest = note.category;
            // For "Walls\Brick" this inserts Walls under the root and Brick under Walls, and
            // current ends on Brick. An empty component, as after a trailing backslash, ends the
            // path early.
            while (true)
            {
                const std::size_t cut = rest.find(u'\\');
                const std::u16string component = rest.substr(0, cut);
                if (component.empty())
                    break;
                current = insert_tree_item(tree, current, Archi_frame::convert_to_narrow(component),
                                           category_icon_id, DG_TVI_LAST);
                if (cut == std::u16string::npos)
                    break;
                rest = rest.substr(cut + 1);
            }
        }
        // The row must begin with the key and a space, because key_of_item_text reads the key back
        // from this text.
        insert_tree_item(tree, current,
                         Archi_frame::convert_to_narrow(note.key + u" - " + note.short_description),
                         note_icon_id, DG_TVI_LAST);
    }
}

void find_and_replace_dlg::update_label_counts()
{
    std::int32_t selected = 0;
    std::int32_t editable = 0;
    const std::int32_t part = label_part_index();
    // When the part is not loaded no label can be a notes label, and both counts are shown as 0.
    if (part > 0)
    {
        std::vector<host_neig> entries;
        // A failed read leaves the numbers already shown in place.
        if (!read_selection(entries))
            return;
        for (const host_neig& entry : entries)
        {
            host_label_record label{};
            if (entry.neig_id != selection_kind_label || !read_label(entry.guid, label) ||
                !is_part_label(label, part))
                continue;
            // Editable labels are a subset of the selected ones: three selected notes labels, one
            // of them not editable, show as 3 and 2.
            ++selected;
            if (host().host_element_filter(&entry.guid, HOST_FILTER_EDITABLE, 0))
                ++editable;
        }
    }
    set_item_text(selected_count, std::to_string(selected));
    set_item_text(editable_count, std::to_string(editable));
}

void find_and_replace_dlg::copy_tree_selection_to_text(side which)
{
    const std::int16_t tree = which == side::find ? find_tree : replace_tree;
    std::vector<std::int32_t> items;
    get_selected_tree_items(tree, items);
    std::string keys;
    for (std::int32_t item : items)
    {
        // A row with children is a category and has no key of its own.
        if (tree_item_has_children(tree, item))
            continue;
        if (!keys.empty())
            keys += ", ";
        // Selecting the rows "A1 - Brick" and "B2 - Tile" gives the text "A1, B2", the form that
        // select_keys_in_tree takes apart again.
        keys += key_of_item_text(get_tree_item_text(tree, item));
    }
    set_item_text(which == side::find ? find_text : replace_text, keys);
}

void find_and_replace_dlg::select_keys_in_tree(side which)
{
    std::string rest = get_item_text(which == side::find ? find_text : replace_text);
    std::set<std::u16string> keys;
    while (!rest.empty())
    {
        // "A1, B2" yields "A1", then " B2" with its leading blank cut off. In "A1,,B2" the empty
        // piece between the commas is skipped.
        const std::size_t comma = rest.find(',');
        const std::string piece = rest.substr(0, comma);
        if (!piece.empty())
            keys.insert(Archi_frame::convert_to_wide(piece));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        // The length is given because the set of blanks contains a null character, which would
        // otherwise end the string after the tab.
        const std::size_t start = rest.find_first_not_of(std::string(" \t\0\r", 4));
        rest = start == std::string::npos ? std::string() : rest.substr(start);
    }
    const std::int16_t tree = which == side::find ? find_tree : replace_tree;
    Archi_frame::Archi_tree_view view(dialog_id, tree);
    // Drawing is off while rows are deselected, expanded and selected, and the tree is redrawn
    // once at the end. An empty text box only clears the selection.
    view.disable_draw();
    view.deselect_all();
    if (!keys.empty())
        select_tree_items_by_key(tree, DG_TVI_ROOT, keys);
    view.enable_draw();
    redraw_item(tree);
}

// Walks the tree depth first and returns whether a key was matched at or below the item.
// Categories are expanded on the way down and collapsed again when nothing below them matched, so
// the branches left open are those with a match.
bool find_and_replace_dlg::select_tree_items_by_key(std::int16_t tree, std::int32_t item,
                                                    const std::set<std::u16string>& keys)
{
    if (tree_item_has_children(tree, item))
    {
        std::vector<std::int32_t> children;
        get_tree_children(tree, item, children);
        if (item != DG_TVI_ROOT)
            DGTreeViewExpandItem(dialog_id, tree, item);
        // The recursive call stands to the left of the "or", so the remaining children are still
        // visited after a first match. The other way round, later keys would stay unselected.
        bool any = false;
        for (std::int32_t child : children)
            any = select_tree_items_by_key(tree, child, keys) || any;
        if (!any && item != DG_TVI_ROOT)
            DGTreeViewCollapseItem(dialog_id, tree, item);
        return any;
    }
    // Compares whole keys, so typing "A1" does not select "A10".
    const std::u16string key = Archi_frame::convert_to_wide(key_of_item_text(get_tree_item_text(tree, item)));
    if (keys.count(key) == 0)
        return false;
    DGTreeViewSelectItem(dialog_id, tree, item);
    return true;
}

// Takes the whole text as one key. An empty box gives a note without key and GUID, which callers
// read as nothing to do.
note_record find_and_replace_dlg::get_find_note()
{
    note_record note;
    const std::string typed = get_item_text(find_text);
    if (typed.empty())
        return note;
    note.key = Archi_frame::convert_to_wide(typed);
    if (std::unique_ptr<notes_list> project = notes != nullptr ? notes->get_notes(0) : nullptr)
    {
        // The lookup works on a copy: when the project has no such note, the result still carries
        // the typed key, so labels with a key unknown to the project can be searched for.
        note_record query = note;
        if (project->find(query))
            note = query;
    }
    return note;
}

// Builds the list from the rows selected in the replace tree, not from its text box, and fetches
// each full record from the project by key. Keys the project no longer has are left out. The list
// can be empty but is never null.
std::unique_ptr<notes_list> find_and_replace_dlg::get_replacement_notes()
{
    auto result = std::make_unique<notes_list>(0);
    std::unique_ptr<notes_list> project = notes != nullptr ? notes->get_notes(0) : nullptr;
    std::vector<std::int32_t> items;
    get_selected_tree_items(replace_tree, items);
    for (std::int32_t item : items)
    {
        if (tree_item_has_children(replace_tree, item))
            continue;
        const std::string key = key_of_item_text(get_tree_item_text(replace_tree, item));
        if (key.empty() || project == nullptr)
            continue;
        note_record query;
        query.key = Archi_frame::convert_to_wide(key);
        if (project->find(query))
            result->add(query);
    }
    return result;
}

// ---- the buttons

bool find_and_replace_dlg::begin_run()
{
    find_note = get_find_note();
    replacement_notes = get_replacement_notes();
    // Only the find note decides whether the run starts; an empty replacement list does not stop
    // it.
    return !find_note.key.empty() || !find_note.guid.empty();
}

// Accepts the null that make_label returns for other elements. The label stays the caller's, and
// replacement is tried only after the label is known to list the find note.
void find_and_replace_dlg::replace_if_listed(Archi_label* label)
{
    if (label != nullptr && label_key_replacement::label_has_note(label, find_note) &&
        label_key_replacement::replace_in_label(*label, find_note, replacement_notes.get(), notes))
        ++modified_count; // only labels the host stored
}

void find_and_replace_dlg::find_labels()
{
    // Uses a local note, so a search leaves the find note stored by the last replace run
    // untouched.
    const note_record note = get_find_note();
    if (note.key.empty() && note.guid.empty())
        return;
    const std::vector<host_guid> labels = list_labels(true);
    if (labels.empty())
        return;
    // Sized for the case that every listed label matches.
    Archi_frame::Archi_select found(plan(), static_cast<std::int32_t>(labels.size()));
    for (const host_guid& guid : labels)
    {
        std::unique_ptr<Archi_label> label = make_label(guid);
        // release hands the label to the selection, so it must not be used or freed here
        // afterwards.
        if (label != nullptr && label_key_replacement::label_has_note(label.get(), note))
            found.add_element(label.release(), false);
    }
    // Without a match the user's present selection is left as it is.
    if (found.get_count() > 0)
        found.select_all();
    update_label_counts();
}

void find_and_replace_dlg::replace_in_selection()
{
    // Without the loaded part no selected label could pass is_part_label, so the run ends before
    // anything is read.
    const std::int32_t part = label_part_index();
    if (part <= 0)
        return;
    // Stands before begin_run, so the notes taken there are freed on each of the returns below.
    const run_scope run{replacement_notes};
    if (!begin_run())
        return;
    // An empty or unreadable selection returns before the undo scope opens.
    std::vector<host_neig> entries;
    if (!read_selection(entries) || entries.empty())
        return;
    Archi_frame::undo_scope operation(text(replace_keys_title));
    for (const host_neig& entry : entries)
    {
        if (entry.neig_id != selection_kind_label)
            continue;
        host_label_record record{};
        if (!read_label(entry.guid, record))
            break;
        // Labels of other kinds or parts and labels that are not editable are passed over, and the
        // loop goes on.
        if (!is_part_label(record, part) || !host().host_element_filter(&entry.guid, HOST_FILTER_EDITABLE, 0))
            continue;
        std::unique_ptr<Archi_label> label = make_label(entry.guid);
        replace_if_listed(label.get());
    }
}

void find_and_replace_dlg::replace_in_current_database(bool visible_only)
{
    // Tested again because this method is public and can be called without begin_run.
    if (find_note.key.empty() && find_note.guid.empty())
        return;
    // Taken in full before the first replacement, so the loop walks a fixed set of GUIDs while
    // labels change. An empty database returns before an undo scope is opened for it.
    const std::vector<host_guid> labels = list_labels(visible_only);
    if (labels.empty())
        return;
    // Each database gets its own undoable operation.
    Archi_frame::undo_scope operation(text(replace_keys_title));
    for (const host_guid& guid : labels)
    {
        std::unique_ptr<Archi_label> label = make_label(guid);
        replace_if_listed(label.get());
    }
}

void find_and_replace_dlg::replace_in_floor_plan()
{
    // Only the database is switched, not the window. The argument false takes the labels of all
    // stories and layers, not just the visible ones.
    if (plan()->set_current_database(database_record(HOST_DB_FLOOR_PLAN)))
        replace_in_current_database(false);
}

void find_and_replace_dlg::replace_in_details()
{
    std::vector<host_database_id> ids;
    if (!plan()->list_detail_databases(ids))
        return;
    // A detail whose window cannot be opened is skipped, so its labels are not mixed up with those
    // of the database still current.
    for (const host_database_id& id : ids)
        if (plan()->set_current_window(database_record(HOST_DB_DETAIL, id)))
            replace_in_current_database(false);
}

void find_and_replace_dlg::replace_in_sections_and_elevations()
{
    Archi_frame::Archi_plan* drawing = plan();
    // The markers are listed from the current database, so the floor plan must be made current
    // first.
    if (!drawing->set_current_database(database_record(HOST_DB_FLOOR_PLAN)))
        return;
    // The views are collected before the first one is opened, because opening a window changes the
    // database that the marker listing reads.
    std::vector<host_database_info> views;
    for (const std::int32_t marker : {HOST_TYPE_CUT_PLANE, HOST_TYPE_ELEVATION})
    {
        host_guid_list markers;
        if (host().host_element_get_list(marker, &markers) != NoError)
            continue;
        for (const host_guid& guid : markers.guids)
        {
            std::unique_ptr<Archi_frame::Archi_element> element(drawing->make_element_by_guid(guid, marker));
            if (auto* line = dynamic_cast<Archi_frame::Archi_cut_plane*>(element.get()))
            {
                // An elevation marker's view is an elevation database: opened as a section it
                // would never be found.
                host_database_info view{};
                line->get_database_info(view);
                views.push_back(view);
            }
        }
    }
    for (const host_database_info& view : views)
        if (drawing->set_current_window(view))
            replace_in_current_database(false);
}

void find_and_replace_dlg::replace_in_layout_views()
{
    Archi_frame::Archi_plan* drawing = plan();
    host_guid_list placed;
    if (host().host_element_get_list(HOST_TYPE_PLACED_DRAWING, &placed) != NoError)
        return;
    // Filled completely before the first view is opened, since the placed drawings belong to the
    // layout that is current now.
    std::vector<std::string> views;
    for (const host_guid& guid : placed.guids)
    {
        std::unique_ptr<Archi_frame::Archi_element> element(
            drawing->make_element_by_guid(guid, HOST_TYPE_PLACED_DRAWING));
        auto* placed_drawing = dynamic_cast<Archi_frame::Archi_placed_drawing*>(element.get());
        if (placed_drawing != nullptr && placed_drawing->get_link_type() == 1)
            views.push_back(guid_text(placed_drawing->get_link_guid()));
    }
    // The request takes the view's GUID as text, hence guid_text above. Only visible labels are
    // replaced, because this choice leaves the layers as each view shows them. A view that does
    // not open is skipped.
    for (std::string& view : views)
        if (host().host_environment_request(host_fourcc("GOVW"), view.data(), nullptr) == NoError)
            replace_in_current_database(true);
}

void find_and_replace_dlg::find_and_replace_all()
{
    const run_scope run{replacement_notes};
    if (!begin_run())
        return;
    // Read before anything moves, as this is the window to return to; if it cannot be read, the
    // run does not start.
    host_database_info front{};
    if (!plan()->get_current_window(front))
        return;
    // Starts at zero so that the report covers this run alone.
    modified_count = 0;
    {
        // Destroyed in reverse order: the front window comes back first, then the layers.
        layer_guard layers;
        window_guard window{front};
        switch (get_popup_selected(window_choice))
        {
        case current_view:
            replace_in_current_database(true);
            break;
        case all_plans:
            layers.show_all();
            // From the floor plan this choice never leaves the front window, so there is nothing
            // to bring back.
            window.armed = front.type_id != HOST_DB_FLOOR_PLAN;
            replace_in_floor_plan();
            break;
        case all_sections_and_elevations:
            layers.show_all();
            // Armed before the first window is opened, so a failure on the way still brings the
            // front window back.
            window.armed = true;
            replace_in_sections_and_elevations();
            break;
        case all_details:
            layers.show_all();
            window.armed = true;
            replace_in_details();
            break;
        case all_views:
            layers.show_all();
            window.armed = true;
            replace_in_floor_plan();
            replace_in_sections_and_elevations();
            replace_in_details();
            break;
        case current_layout_views:
            window.armed = true;
            replace_in_layout_views();
            break;
        default:
            break;
        }
    }
    // Built after the guards have ended, so the message appears over the restored window. The
    // singular text serves exactly 1; 0 and 2 or more use the plural text with the number put in.
    const std::string report =
        modified_count == 1 ? text(one_label_modified)
                            : load_localised_string(static_cast<std::int16_t>(strings_id + language_offset),
                                                    labels_modified, static_cast<int>(modified_count));
    Archi_frame::Archi_message("Information").show(report);
}
