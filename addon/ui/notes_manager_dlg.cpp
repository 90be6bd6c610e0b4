/*
 * Moves notes between two trees: on the left those read from a notes file, on the right a working
 * copy of the project's notes. Adding, removing and editing change only the working copy; OK
 * writes it to the store, and the close handler then hands it to the notes context and refreshes
 * the palette and labels. The modified flag decides whether OK writes at all. Slot 0 of
 * category_nodes and tree_order belongs to the file tree, slot 1 to the project tree. An order
 * holds views into its list, so it has to be dropped before the list is replaced or freed. In
 * Teamwork the reservation state decides which buttons can be used.
 */
#include "addon/ui/notes_manager_dlg.h"

#include <algorithm>
#include <array>

#include "DG/dg_lists.h"
#include "DG/file_dialog.h"
#include "GS/unistring.h"
#include "addon/labels/libpart_lookup.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_object_manager.h"
#include "addon/notes/notes_xml_export.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "addon/ui/duplicate_keys_dlg.h"
#include "addon/ui/insert_notes_dlg.h"
#include "addon/ui/note_editor_dlg.h"
#include "addon/ui/notes_manager_texts.h"
#include "addon/ui/notes_tree_order.h"
#include "addon/ui/notes_xml_import.h"
#include "addon/ui/update_labels_dlg.h"
#include "framework/app/addon_application.h"
#include "framework/core/archi_notify.h"
#include "framework/core/string_utils.h"
#include "framework/core/undo_scope.h"
#include "framework/io/archi_file.h"

using Archi_frame::the_application;
using manager_texts::tell;
using manager_texts::tell_keys;

namespace
{
enum item : std::int16_t
{
    ok_button = 1,
    cancel_button = 2,
    separator = 3,
    add_all_button = 4,
    add_button = 5,
    remove_button = 6,
    remove_all_button = 7,
    file_tree = 8,
    project_group = 9,
    project_tree = 10,
    save_button = 11,
    load_button = 12,
    edit_button = 13,
    detail_button = 14,
    long_text = 15,
    key_text = 16,
    reference_text = 17,
    status_icon = 18,
    free_text = 19,
    reserved_text = 20,
    status_title = 21,
    status_separator = 22,
    offline_text = 23,
    reserve_button = 24,
    release_button = 25,
};

constexpr std::int16_t submenu = 32401;
constexpr std::int32_t notes_manager_item = 1;
constexpr std::int16_t alert_list = 32430;
constexpr std::int16_t category_icon = 32413;
constexpr std::int16_t note_icon = 32415;
constexpr std::int16_t status_texts = 32431;
// Longest text given to a category item, and longest root name quoted in a message; longer ones
// are cut.
constexpr std::int16_t tree_text_limit = 255;

// alert_list items
constexpr std::int16_t manager_undo_title = 31;
constexpr std::int16_t detail_closed_text = 33;
constexpr std::int16_t detail_open_text = 34;
constexpr std::int16_t remove_all_question = 51;

// The key of a note item: its text up to the first space.
std::u16string key_of(const std::string& item_text)
{
    // "A1 - Brick wall" gives "A1". This relies on fill_tree() writing the key first with a space
    // after it, and on keys having no space of their own.
    std::u16string key;
    assign_wide(key, string_up_to_char(item_text, ' ', true).c_str());
    return key;
}

} // namespace

notes_manager_dlg::notes_manager_dlg(notes_context* notes, insert_notes_dlg* palette,
                                     update_labels_dlg* update_labels)
    : Archi_dialog(static_cast<std::int16_t>(resource + language_offset), false), notes(notes),
      palette(palette), update_labels(update_labels)
{
}

notes_manager_dlg::~notes_manager_dlg() = default;

std::string notes_manager_dlg::text(std::int16_t index) const
{
    return load_localised_string(static_cast<std::int16_t>(alert_list + language_offset), index);
}

bool notes_manager_dlg::on_menu_command(Archi_frame::menu_event& event)
{
    if (event.get_menu_id() != submenu + language_offset || event.get_item_index() != notes_manager_item)
        return false;
    // Opened around the whole modal run, so what OK, reserving and releasing write belongs to this
    // one operation.
    Archi_frame::undo_scope undo(text(manager_undo_title));
    run();
    return true;
}

bool notes_manager_dlg::run()
{
    // Cleared at each opening, so an earlier OK cannot be reported for a run that ends early or is
    // cancelled.
    ok_pressed = false;
    if (find_libpart_index(schedule_libpart_name) == 0)
        return false;
    // Notes are loaded before the window opens; a damaged store the load reports refuses every
    // write of the window, so its working copy never goes over them.
    if (notes != nullptr && notes->is_project_open())
        notes->load_notes();
    run_modal();
    return ok_pressed;
}

void notes_manager_dlg::on_init(std::intptr_t)
{
    // The tree items of an earlier opening are gone with its window.
    for (auto& nodes : category_nodes)
        nodes.clear();
    tree_order[1].reset(); // it sees into the working copy that goes now
    project_notes.reset();
    // The window owns this list and edits it freely; the context gets its notes back only through
    // on_close() or release().
    project_notes = notes != nullptr ? notes->get_notes(0) : nullptr;
    // The notes of a file read in an earlier opening are still held, so their tree is filled again
    // without reading the file.
    if (external_notes != nullptr)
        fill_tree(file_tree, external_notes.get());
    // Remembers whether the project had any notes at opening; on_close() offers the label update
    // only then.
    had_notes = project_notes != nullptr && fill_tree(project_tree, project_notes.get());
    modified = false;
    if (detail_shown)
        show_detail();
    else
        hide_detail();
    disable_item(edit_button);
    const std::array<std::int16_t, 10> panel_items{
        status_icon,  free_text, reserved_text,  status_title,   status_separator,
        offline_text, 0,         reserve_button, release_button, 0};
    status_panel = std::make_unique<Archi_frame::teamwork_status_panel>(
        dialog_id, panel_items, 32701, 32702, 32703, 32704,
        static_cast<std::int16_t>(status_texts + language_offset));
    // Comes after the panel is made, because the panel's answer decides whether editing is
    // allowed.
    update_teamwork_state();
}

// Rebuilds one tree from its list and answers whether it has any notes. Open categories are noted
// first, the items deleted, the order renewed if needed, and the notes inserted category by
// category. A null or empty list leaves an empty tree and no order.
bool notes_manager_dlg::fill_tree(std::int16_t tree, notes_list* list)
{
    std::vector<category_node>& nodes = category_nodes[tree == file_tree ? 0 : 1];
    // Only category nodes can be expanded: their texts are what a refill reopens.
    std::vector<std::string> expanded;
    for (const category_node& node : nodes)
        if (DGTreeViewIsItemExpanded(dialog_id, tree, node.tree_item))
            expanded.push_back(node.text);
    nodes.clear();
    DGTreeViewDeleteItem(dialog_id, tree, DG_TVI_ROOT);
    // The file's notes do not change once read: their order is kept from one fill to the next.
    // The working copy's order is worked out afresh, as every change of it refills its tree.
    std::unique_ptr<notes_in_tree_order>& order = tree_order[tree == file_tree ? 0 : 1];
    // Only the file tree can keep its order, and only while it is asked to show the very list that
    // order was made from.
    const bool kept =
        tree == file_tree && order != nullptr && list != nullptr && list == external_notes.get();
    if (!kept)
        order.reset();
    if (list == nullptr || list->empty())
        return false;
    if (!kept)
        order = std::make_unique<notes_in_tree_order>(*list);

    // Compares the full category with the texts of the nodes that were open. An open "Walls" is
    // opened again; the node for "Walls\Brick" has the text "Brick", which differs from the full
    // path, so it stays closed. It runs once a category's notes are in, when the node has children
    // to show.
    const auto reopen = [&](std::u16string_view category, std::int32_t node)
    {
        if (!category.empty() && std::find(expanded.begin(), expanded.end(),
                                           to_std_string(std::u16string(category))) != expanded.end())
            DGTreeViewExpandItem(dialog_id, tree, node);
    };
    // A view into the notes the order refers to, so neither order nor list may change while the
    // loop runs.
    std::u16string_view previous;
    std::int32_t parent = DG_TVI_ROOT;
    // One text of each kind for every item: their room is reused.
    std::u16string text;
    std::string shown;
    const std::vector<notes_list::note_view>& shown_notes = order->notes();
    for (std::size_t i = 0; i < shown_notes.size(); ++i)
    {
        // The notes lie where their list keeps them, seldom in this order: each is asked for a few
        // turns ahead.
        constexpr std::size_t ahead = 8;
        if (i + ahead < shown_notes.size())
        {
            const notes_list::note_view& next = shown_notes[i + ahead];
            __builtin_prefetch(next.category.data());
            __builtin_prefetch(next.short_description.data());
        }
        const notes_list::note_view& note = shown_notes[i];
        // The order keeps notes of one category together, so a change of category is the only
        // place where new nodes are needed. Notes with no category at the start match the empty
        // previous and go directly under the root.
        if (note.category != previous)
        {
            reopen(previous, parent);
            previous = note.category;
            parent = DG_TVI_ROOT;
            std::size_t start = 0;
            // Splits the path at backslashes. "Walls\Brick" has 11 characters: the first part runs
            // from 0 to 5 and gives "Walls" under the root, the second from 6 to 11 and gives
            // "Brick" under it, and start 12 ends the loop.
            while (start <= note.category.size())
            {
                // Without a further backslash find() gives npos, which the minimum turns into the
                // end of the text.
                const std::size_t end = std::min(note.category.find(u'\\', start), note.category.size());
                if (end == start)
                    break; // an empty part ends the path
                std::string part = to_std_string(std::u16string(note.category.substr(start, end - start)));
                part.resize(std::min<std::size_t>(part.size(), tree_text_limit));
                parent = insert_tree_item(tree, parent, part, category_icon, DG_TVI_LAST);
                // Remembered so that the next fill can ask which of these nodes are open.
                nodes.push_back({parent, std::move(part)});
                start = end + 1;
            }
        }
        // The item's text: key, " - ", short description.
        text.assign(note.key);
        // key_of() reads the key back from this text, so the key has to come first and be followed
        // by a space.
        text += u" - ";
        text += note.short_description;
        Archi_frame::convert_to_narrow(text, shown);
        insert_tree_item(tree, parent, shown, note_icon, DG_TVI_LAST);
    }
    // No change of category follows the last one, so it is reopened here.
    reopen(previous, parent);
    set_item_text(long_text, "");
    set_item_text(key_text, "");
    set_item_text(reference_text, "");
    disable_item(edit_button);
    return true;
}

void notes_manager_dlg::show_detail()
{
    std::int16_t width = 0, height = 0, group_width = 0, group_height = 0;
    get_item_size(project_tree, width, height);
    get_item_size(project_group, group_width, group_height);
    // Worked out from the group's height, not the tree's own, so repeated calls do not add up. A
    // group 400 high gives a tree of 244 here and 316 in hide_detail(); the 72 between them is the
    // room for the texts.
    set_item_size(project_tree, width, static_cast<std::int16_t>(group_height - 156));
    set_item_text(detail_button, text(detail_open_text));
    for (std::int16_t i : {long_text, key_text, reference_text})
        show_item(i);
    detail_shown = true;
}

void notes_manager_dlg::hide_detail()
{
    for (std::int16_t i : {long_text, key_text, reference_text})
        hide_item(i);
    std::int16_t width = 0, height = 0, group_width = 0, group_height = 0;
    get_item_size(project_tree, width, height);
    get_item_size(project_group, group_width, group_height);
    set_item_size(project_tree, width, static_cast<std::int16_t>(group_height - 84));
    set_item_text(detail_button, text(detail_closed_text));
    detail_shown = false;
}

bool notes_manager_dlg::find_project_note(std::int32_t tree_item, note_record& out)
{
    if (project_notes == nullptr)
        return false;
    // Starts from an empty record with only the key set; find() fills in the rest. On failure the
    // caller is left with just the key.
    out = note_record();
    out.key = key_of(get_tree_item_text(project_tree, tree_item));
    return project_notes->find(out);
}

void notes_manager_dlg::show_selected_note()
{
    if (project_notes != nullptr)
    {
        // With several items selected, the first one that is a note and is found in the working
        // copy is shown. Categories are passed over by their children. If none qualifies, the code
        // after the loop blanks the texts and turns editing off.
        std::vector<std::int32_t> selected;
        get_selected_tree_items(project_tree, selected);
        for (std::int32_t tree_item : selected)
        {
            if (tree_item_has_children(project_tree, tree_item))
                continue;
            note_record note;
            if (!find_project_note(tree_item, note))
                continue;
            set_item_text(key_text, get_tree_item_text(project_tree, tree_item));
            set_item_text(long_text, to_std_string(note.long_description));
            set_item_text(reference_text, to_std_string(note.specification_ref));
            if (editable)
                enable_item(edit_button);
            return;
        }
    }
    set_item_text(long_text, "");
    set_item_text(key_text, "");
    set_item_text(reference_text, "");
    disable_item(edit_button);
}

void notes_manager_dlg::on_item_change(std::int16_t changed, std::intptr_t)
{
    if (changed == project_tree)
        show_selected_note();
}

void notes_manager_dlg::on_item_double_click(std::int16_t, std::intptr_t) {}

std::int16_t notes_manager_dlg::on_item_click(std::int16_t clicked, std::intptr_t data)
{
    switch (clicked)
    {
    case ok_button:
        // A store that refuses the write keeps the window open, so the working copy is not lost.
        if (!write_working_copy())
            return 0;
        ok_pressed = true;
        return ok_button;
    case cancel_button:
        ok_pressed = false;
        return cancel_button;
    case add_all_button:
        add_all();
        // Set without asking whether the add brought anything in; OK then writes the copy even if
        // it is equal to the stored one.
        modified = true;
        break;
    case add_button:
        add_selected();
        modified = true;
        break;
    case remove_button:
        remove_selected();
        modified = true;
        break;
    case remove_all_button:
        remove_all();
        modified = true;
        break;
    case save_button:
    {
        // The exporter takes a reference, so an empty list stands in when there is no working
        // copy.
        notes_list none(0);
        notes_xml_exporter().export_notes_xml(project_notes != nullptr ? *project_notes : none);
        break;
    }
    case load_button:
        load_database();
        break;
    case edit_button:
        // Sets modified itself, and only when the editor reports a change.
        edit_selected();
        break;
    case detail_button:
        if (detail_shown)
            hide_detail();
        else
            show_detail();
        break;
    case reserve_button:
        reserve();
        break;
    case release_button:
        release();
        break;
    default:
        break;
    }
    return Archi_dialog::on_item_click(clicked, data);
}

// Answers false only when the store refuses the notes. Nothing to write, no store, or a Teamwork
// project whose notes this user has not reserved all answer true, so the window can close.
bool notes_manager_dlg::write_working_copy()
{
    if (!modified)
        return true;
    notes_object_manager* store = notes != nullptr ? notes->get_object_manager() : nullptr;
    if (store == nullptr)
        return true;
    std::string member;
    if (the_application().is_teamwork_project() &&
        store->check_reservation(member) != notes_object_manager::reserved_by_user)
        return true;
    // Nested in the menu command's own operation the host refuses a second one; the write then
    // belongs to the enclosing operation.
    Archi_frame::undo_scope undo("Update Notes");
    // One sorted copy serves the store's rows and, at close, the holder. The order the right tree
    // was last filled in is the working copy's sorted order (every change refills the tree): it is
    // not sorted again.
    const std::unique_ptr<notes_in_tree_order>& order = tree_order[1];
    std::unique_ptr<notes_list> sorted;
    // Equal counts are the condition for reusing the tree's order; otherwise the working copy is
    // sorted afresh. Without a working copy, as after removing all notes, sorted stays null and
    // the store is given null.
    if (project_notes != nullptr && order != nullptr &&
        order->notes().size() == static_cast<std::size_t>(project_notes->count()))
        sorted = order->sorted_copy(*project_notes);
    else if (project_notes != nullptr)
        sorted = std::make_unique<notes_list>(*project_notes, 1);
    if (!store->update_notes(sorted.get()))
        return false;
    // Kept only after a successful write; on_close() picks it up from here.
    sorted_at_ok = std::move(sorted);
    return true;
}

void notes_manager_dlg::on_close(std::int16_t result)
{
    // Moved out before anything is decided, so the member is empty again whichever way the window
    // closes.
    std::unique_ptr<notes_list> sorted = std::move(sorted_at_ok);
    if (result != ok_button || !modified)
        return;
    // With the sorted copy at hand, the context takes it over whole. It is null when nothing was
    // written or there is no working copy, and then the context is given the working copy's
    // pointer, which may itself be null.
    if (notes != nullptr && sorted != nullptr)
        notes->take_notes(std::move(sorted));
    else if (notes != nullptr)
        notes->replace_notes(project_notes.get());
    // Follows the hand-over above, because the palette rebuilds its pages from the context's
    // notes.
    if (palette != nullptr)
        palette->refresh();
    if (had_notes && update_labels != nullptr)
        update_labels->run_modal_ok();
}

void notes_manager_dlg::on_resize(std::int16_t dx, std::int16_t dy)
{
    std::int16_t tree_width = 0, tree_height = 0, group_width = 0, group_height = 0;
    get_item_size(file_tree, tree_width, tree_height);
    get_item_size(project_group, group_width, group_height);
    // Halving loses a unit when dx is odd, so the narrower side gets the odd unit next time. Two
    // trees 200 wide with dx 5 become 202 and 203; at the next dx of 5, left is 2 + 1 = 3 and
    // right is 2, giving 205 and 205.
    const auto left = static_cast<std::int16_t>(dx / 2 + (group_width > tree_width   ? 1
                                                          : group_width < tree_width ? -1
                                                                                     : 0));
    const auto right = static_cast<std::int16_t>(dx - left);
    begin_move_grow();
    move_grow_item(load_button, 0, 0, left, 0);
    move_grow_item(file_tree, 0, 0, left, dy);
    // Group and tree grow by the same dy, so the height difference set by show_detail() or
    // hide_detail() holds after a resize.
    for (std::int16_t i : {project_group, project_tree})
        move_grow_item(i, left, 0, right, dy);
    for (std::int16_t i : {save_button, edit_button, long_text, key_text})
        move_grow_item(i, left, dy, right, 0);
    move_grow_item(separator, 0, dy, dx, 0);
    for (std::int16_t i : {reference_text, detail_button})
        move_item(i, dx, dy);
    move_item(add_all_button, 0, dy);
    for (std::int16_t i : {add_button, remove_button})
        move_item(i, left, dy);
    for (std::int16_t i : {remove_all_button, ok_button, cancel_button})
        move_item(i, dx, dy);
    if (status_panel != nullptr)
        status_panel->move_items(dx, dy);
    end_move_grow();
}

void notes_manager_dlg::update_teamwork_state()
{
    notes_object_manager* store = notes != nullptr ? notes->get_object_manager() : nullptr;
    std::string member;
    // Having no store counts as no Teamwork. The member name filled in by the store is passed on
    // to the panel.
    const std::int32_t state =
        store != nullptr ? store->check_reservation(member) : notes_object_manager::no_teamwork;
    // The panel shows each state as it is: without a store in the notes database (state 5) there is
    // nothing to reserve and nothing may be edited.
    editable = status_panel == nullptr || status_panel->set_state(state, member);
    // The save button is not in this list: exporting only reads the working copy and stays
    // possible in any state.
    for (std::int16_t i :
         {edit_button, load_button, add_button, add_all_button, remove_button, remove_all_button})
        if (editable)
            enable_item(i);
        else
            disable_item(i);
}

// ---- adding and removing

void notes_manager_dlg::add_note(const note_record& note, notes_list& new_duplicates,
                                 notes_list& existing_duplicates)
{
    // Sorts an incoming note into one of four outcomes: its GUID belongs to another project note
    // and its key is only reported; its key is free and it is added; its texts match and at most a
    // GUID is taken over; or its texts differ and it is set aside for the user. The callers make
    // sure that project_notes exists.
    note_record found;
    found.key = note.key;
    const bool key_taken = project_notes->find(found);
    // The working copy holds one note per GUID: a note whose GUID another project note carries
    // under another key cannot come in, and would be lost if it were paired for settling.
    if (!note.guid.empty() && (!key_taken || found.guid != note.guid) && project_notes->has_guid(note.guid))
    {
        // With A1 holding GUID g1 in the project, an incoming B1 with g1 ends here. An incoming A1
        // with g1 does not, because the note found under its key carries the same GUID.
        guid_taken.push_back(note.key);
        return;
    }
    if (!key_taken)
    {
        project_notes->add(note);
        return;
    }
    if (note_record::matches(found, note))
    {
        // A project note without a GUID takes the file's by being replaced with its equal. One
        // that has a GUID keeps it, even if the file's differs.
        if (found.guid.empty() && !note.guid.empty())
        {
            project_notes->remove_key(note.key);
            project_notes->add(note);
        }
        return;
    }
    // Both sides of a conflict go in together; finish_adding() lets the user settle them.
    new_duplicates.add(note);
    existing_duplicates.add(found);
}

void notes_manager_dlg::finish_adding(notes_list& new_duplicates, notes_list& existing_duplicates)
{
    // The dialog works on the working copy itself, so the tree is filled only after it has closed.
    if (!new_duplicates.empty())
        duplicate_key_dlg(project_notes.get(), &new_duplicates, &existing_duplicates).run();
    fill_tree(project_tree, project_notes.get());
    if (!guid_taken.empty())
    {
        tell_keys(manager_texts::not_added_title, manager_texts::guid_taken_text, guid_taken);
        // Emptied once told, or the next add would report the same keys again.
        guid_taken.clear();
    }
}

void notes_manager_dlg::add_all()
{
    if (external_notes == nullptr)
        return;
    // Removing all notes, or a project without any, leaves no list, so adding starts a new one.
    if (project_notes == nullptr)
        project_notes = std::make_unique<notes_list>(0);
    notes_list new_duplicates(0), existing_duplicates(0);
    // The cursor is part of the list and may stand where an earlier walk left it.
    external_notes->reset_cursor();
    note_record note;
    while (external_notes->get_next(note))
        add_note(note, new_duplicates, existing_duplicates);
    finish_adding(new_duplicates, existing_duplicates);
}

void notes_manager_dlg::add_selected()
{
    std::vector<std::int32_t> selected;
    get_selected_tree_items(file_tree, selected);
    if (selected.empty() || external_notes == nullptr)
        return;
    if (project_notes == nullptr)
        project_notes = std::make_unique<notes_list>(0);
    // One pair of lists serves the whole selection, so the user settles all conflicts in one
    // dialog.
    notes_list new_duplicates(0), existing_duplicates(0);
    for (std::int32_t tree_item : selected)
        add_tree_item(tree_item, new_duplicates, existing_duplicates);
    finish_adding(new_duplicates, existing_duplicates);
}

// Walks down to the notes below an item. A category adds each of its children and is no note
// itself; an item without children is looked up by the key in its text. A note reached twice,
// through its category and on its own, matches the copy the first pass added and changes nothing.
void notes_manager_dlg::add_tree_item(std::int32_t tree_item, notes_list& new_duplicates,
                                      notes_list& existing_duplicates)
{
    std::vector<std::int32_t> children;
    if (get_tree_children(file_tree, tree_item, children) > 0)
    {
        for (std::int32_t child : children)
            add_tree_item(child, new_duplicates, existing_duplicates);
        return;
    }
    note_record note;
    note.key = key_of(get_tree_item_text(file_tree, tree_item));
    if (external_notes->find(note))
        add_note(note, new_duplicates, existing_duplicates);
}

void notes_manager_dlg::remove_selected()
{
    std::vector<std::int32_t> selected;
    get_selected_tree_items(project_tree, selected);
    if (selected.empty() || project_notes == nullptr)
        return;
    // The tree is left alone until every selected item is done, because a refill deletes the items
    // these numbers refer to. A note already removed through its category is not found again and
    // is skipped.
    for (std::int32_t tree_item : selected)
        remove_tree_item(tree_item);
    fill_tree(project_tree, project_notes.get());
    show_selected_note();
}

void notes_manager_dlg::remove_tree_item(std::int32_t tree_item)
{
    std::vector<std::int32_t> children;
    if (get_tree_children(project_tree, tree_item, children) > 0)
    {
        for (std::int32_t child : children)
            remove_tree_item(child);
        return;
    }
    note_record note;
    if (find_project_note(tree_item, note))
        project_notes->remove_note(note);
}

void notes_manager_dlg::remove_all()
{
    if (!Archi_frame::Archi_confirm(-2, "Proceed?").ask(text(remove_all_question)))
        return;
    tree_order[1].reset();
    // Leaves no list rather than an empty one; the other methods test for null.
    project_notes.reset();
    fill_tree(project_tree, nullptr);
    show_selected_note();
}

void notes_manager_dlg::edit_selected()
{
    std::vector<std::int32_t> selected;
    get_selected_tree_items(project_tree, selected);
    if (selected.empty() || project_notes == nullptr)
        return;
    note_record note;
    // Only the first selected item is edited, and nothing happens if its key is not in the working
    // copy.
    if (!find_project_note(selected.front(), note))
        return;
    // The editor changes the working copy directly and holds its own copy of the note, so only a
    // refill of the tree is needed here.
    if (edit_note_dlg(project_notes.get(), note).run())
    {
        fill_tree(project_tree, project_notes.get());
        modified = true;
    }
}

// ---- Teamwork

void notes_manager_dlg::reserve()
{
    notes_object_manager* store = notes != nullptr ? notes->get_object_manager() : nullptr;
    if (store == nullptr)
        return;
    {
        Archi_frame::undo_scope undo("Reserve Quillmarks");
        // Once the notes are reserved, the working copy is read again from the store, so editing
        // starts from what is stored now and not from what was loaded at opening.
        if (store->reserve_notes())
        {
            // A store that cannot be read back leaves the working copy as it was rather than empty.
            if (std::unique_ptr<notes_list> reserved = store->load_notes())
            {
                // Dropped before the assignment below frees the list it refers to.
                tree_order[1].reset();
                project_notes = std::move(reserved);
                fill_tree(project_tree, project_notes.get());
            }
            show_selected_note();
        }
    }
    // Asked again whether or not reserving worked, so panel and buttons show the state the store
    // reports now.
    update_teamwork_state();
}

void notes_manager_dlg::release()
{
    notes_object_manager* store = notes != nullptr ? notes->get_object_manager() : nullptr;
    if (store == nullptr)
        return;
    {
        Archi_frame::undo_scope undo("Release Quillmarks");
        if (store->release_notes(project_notes.get()))
        {
            // The working copy went to the store with the release, so the context and the palette
            // are brought to the same notes now and do not wait for OK.
            notes->replace_notes(project_notes.get());
            if (palette != nullptr)
                palette->refresh();
        }
        else if (!store->store_was_damaged()) // a damaged store has told the user itself
        {
            // The notes stay reserved; the working copy is written again at OK.
            modified = true;
            tell(manager_texts::not_released_title, manager_texts::not_released_text);
        }
    }
    update_teamwork_state();
}

// ---- reading a notes file

void notes_manager_dlg::load_database()
{
    DG::FileDialog dialog(DG::FileDialog::OpenFile);
    file_type_registry registry(notes_file_creator_code, notes_file_manager_name);
    const FTM::GroupID group = add_file_type_group(registry, notes_file_group_name, FTM::RootGroup);
    const file_type_record record{notes_file_description, notes_file_extension, four_char_code("TEXT"),
                                  notes_file_type_number};
    FTM::TypeID type = 0;
    add_file_type(registry, type, record, group);
    // The filter needs the type number that add_file_type() has just filled in.
    dialog.AddFilter(type, 0);
    // Held in a member, so the observer is still there for as long as the dialog is.
    file_observer = std::make_unique<file_dialog_observer>();
    dialog.Attach(*file_observer);
    // Cancelling leaves the notes of an earlier file in place.
    if (!dialog.Invoke())
        return;

    GS::UniString path;
    dialog.GetSelectedFile(0).ToPath(&path);
    notes_xml_import reader;
    if (read_notes_document(reader, path.ToU16()))
    {
        // Files are mostly written in the tree's order: the order is worked out from the file's.
        tree_order[0] = std::make_unique<notes_in_tree_order>(*external_notes, reader.take_file_order());
        fill_tree(file_tree, external_notes.get());
    }
    else
    {
        // A failed read also drops the notes of the file read before, so the tree does not show
        // one file after a message about another. The order goes first, as it refers to those
        // notes.
        tree_order[0].reset();
        external_notes.reset();
        fill_tree(file_tree, nullptr);
        tell_why_not_read(path.ToU16(), reader);
    }
}

void notes_manager_dlg::tell_why_not_read(const std::u16string& path, const notes_xml_import& reader)
{
    using namespace manager_texts;
    const std::string shown = to_std_string(path);
    if (reader.get_outcome() == notes_xml_import::outcome::wrong_root)
    {
        std::string name = to_std_string(reader.root_name());
        // The name comes from the file and can have any length, so it is cut before it goes into
        // the message.
        name.resize(std::min<std::size_t>(name.size(), tree_text_limit));
        tell_file_not_read(shown, wrong_root, name);
    }
    else if (reader.get_outcome() == notes_xml_import::outcome::not_well_formed)
        tell_file_not_read(shown, not_well_formed, reader.rejection());
    else
    {
        // The reader gives no closer reason here, so the path itself is examined. The folder test
        // comes first because a folder can exist as well, and would then be reported as a file
        // that cannot be read.
        const Archi_frame::Archi_file file(path);
        tell_file_not_read(shown,
                           file.is_folder() ? is_a_folder
                           : file.exists()  ? cannot_be_read
                                            : no_such_file,
                           "");
    }
}

// Puts the file's notes in place of the earlier ones and tells the user which keys or GUIDs cause
// trouble. On failure it changes nothing and answers false; clearing the old notes is left to the
// caller.
bool notes_manager_dlg::read_notes_document(notes_xml_import& reader, const std::u16string& path)
{
    std::unique_ptr<notes_list> read = reader.read_notes_file(path);
    if (read == nullptr)
        return false;
    tree_order[0].reset(); // it sees into the notes that go now
    external_notes = std::move(read);
    if (!reader.refused_guid_keys().empty())
        tell_keys(manager_texts::file_read_title, manager_texts::bad_guid_text, reader.refused_guid_keys());
    // A key of the full entry length is cut only in its variation, which an add makes when the
    // working copy holds that key with other texts.
    std::vector<std::u16string> cut = reader.long_keys();
    // Such a key joins the report only if adding it now would need a variation: both lists hold it
    // and the texts differ.
    for (const std::u16string& key : reader.full_length_keys())
    {
        // Both start with the key alone. Each find() in the condition fills its record, so the
        // comparison has to come last.
        note_record incoming, held;
        incoming.key = held.key = key;
        if (project_notes != nullptr && external_notes->find(incoming) && project_notes->find(held) &&
            !held.matches(incoming))
            cut.push_back(key);
    }
    if (!cut.empty())
        tell_keys(manager_texts::file_read_title, manager_texts::long_keys_text, cut);
    return true;
}
