/*
 * Reacts to host notifications about the project, the selection and elements by rewriting, placing
 * or moving note labels. An element batch runs from event -1 to event -2: in between, a change
 * rewrites the linked labels at once and queues the element with a copy of its notes, and the end
 * of the batch works through that queue. In a section window, the last selection change supplies
 * the owner and label pairs which that final step refreshes. Rows rewritten here go through
 * refresh_placed_label, which reads the old rows, has the new ones worked out, then stores or
 * removes the label.
 */
#include "addon/notes/note_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "GS/memory.h"
#include "addon/labels/attach_notes.h"
#include "addon/labels/label_owner.h"
#include "addon/labels/section_parent.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/label_note_rows.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_label.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "host/api_elements.h"
#include "host/api_views.h"

using Archi_frame::Archi_label;
using Archi_frame::host;

namespace
{
constexpr std::int32_t label_type = 16;

// Compares raw bytes; comparing with a value-initialised GUID tests for "none".
bool same(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Archi_frame::Archi_drawing* plan()
{
    return Archi_frame::the_application().get_project(0)->get_plan(0, false);
}

// A failed call counts as no links, so callers simply loop over nothing.
std::vector<host_guid> linked_to(const host_guid& element)
{
    host_guid_list list;
    if (host().host_element_get_links(&element, &list) != NoError)
        return {};
    return list.guids;
}

// Builds the element and hands it over as a label. Ownership moves to the returned pointer only
// when the element is a label; without the release, two owners would delete one object. Any other
// element is destroyed here and the result is null, which callers have to expect.
std::unique_ptr<Archi_label> label_by_guid(const host_guid& guid)
{
    std::unique_ptr<Archi_frame::Archi_element> element(plan()->make_element_by_guid(guid, label_type));
    if (Archi_label* label = Archi_label::from_element(element.get()))
    {
        element.release();
        return std::unique_ptr<Archi_label>(label);
    }
    return nullptr;
}

// The selected elements' GUIDs.
std::vector<host_guid> selected_guids()
{
    std::vector<host_guid> out;
    host_selection_info info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = host().host_selection_get(&info, &neigs);
    // The selection call can hand back a marquee handle as well, which is freed whatever the
    // result because only the neigs are used.
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    if (err == NoError && neigs != nullptr)
    {
        // The handle carries no count, so the number of entries follows from its size in bytes.
        // Each entry is copied out, which avoids relying on its alignment inside the handle.
        const auto count = static_cast<std::size_t>(BMGetHandleSize(neigs)) / sizeof(host_neig);
        for (std::size_t i = 0; i < count; ++i)
        {
            host_neig neig;
            std::memcpy(&neig, *neigs + i * sizeof neig, sizeof neig);
            out.push_back(neig.guid);
        }
    }
    if (neigs != nullptr)
        BMKillHandle(&neigs);
    return out;
}
} // namespace

// Both pointers are borrowed and must outlive the manager. The attach task may be null, as its
// uses test for that; the notes holder may not.
note_manager::note_manager(notes_context* notes, attach_notes* attach, bool flag)
    : notes_holder(notes), attach_notes_task(attach), flag(flag)
{
}

note_manager::~note_manager()
{
    clear_pending();
}

bool note_manager::on_project_event(Archi_frame::project_event& event)
{
    switch (event.get_event_id())
    {
    case 0x4:
        notes_holder->set_project_open(true);
        notes_holder->load_notes();
        break;
    case 0x20:
        notes_holder->drop();
        break;
    case 0x80000:
        refresh_window_labels();
        break;
    default:
        break;
    }
    return false;
}

std::int32_t note_manager::find_lib_part_index(const std::u16string& name)
{
    return Archi_frame::the_application().get_project(0)->get_library()->search_libpart(name, 0);
}

bool note_manager::on_element_event(Archi_frame::element_event& event)
{
    switch (event.get_event_id())
    {
    // Start of a batch. Anything left from a batch that never reached its end is dropped, and the
    // selection is recorded now so that follow_element_edit can later tell which labels were
    // selected along with their elements.
    case -1:
        clear_pending();
        selection_snapshot = selected_guids();
        break;
    // End of a batch. The flush reads both pending lists, so it has to run before they are
    // cleared.
    case -2:
        if (!pending_elements.empty())
            flush_pending_changes();
        clear_pending();
        selection_snapshot.clear();
        break;
    case 3:
        handle_element_change(event);
        break;
    case 4:
        follow_element_edit(event);
        break;
    default:
        break;
    }
    return false;
}

void note_manager::clear_pending()
{
    // The two lists are paired by index and must be emptied together.
    pending_elements.clear();
    pending_notes.clear();
}

void note_manager::handle_element_change(const Archi_frame::element_event& event)
{
    const host_element_head head = event.get_head();
    host_element element{};
    // Only the GUID goes into the request; the host fills in the rest, including the type that is
    // queued below. An element the host cannot return is skipped and never queued.
    element.head.guid = head.guid;
    if (host().host_element_get(&element) != NoError)
        return;
    std::unique_ptr<notes_list> project = notes_holder->get_notes(0);
    // The element's wrapper brings the notes of the attributes it uses; a type without a wrapper
    // class of its own still carries notes in its user data.
    std::unique_ptr<Archi_frame::Archi_element> wrapper(plan()->make_element_by_guid(head.guid, 0));
    std::unique_ptr<notes_list> attached;
    if (wrapper != nullptr)
        attached = element_notes::notes_of_element(*wrapper, 1, project.get());
    else
    {
        attached = std::make_unique<notes_list>(1);
        if (project != nullptr)
            element_notes::add_own_notes(*attached, element.head, project.get());
        attached->reset_cursor();
    }
    // Each label gets its own copy of the notes, because the refresh takes a list it may alter,
    // while the attached list is still needed for the next label and for the queue.
    for (const host_guid& guid : linked_to(head.guid))
    {
        std::unique_ptr<Archi_label> label = label_by_guid(guid);
        notes_list copy(*attached, 1);
        update_label_from_notes(label.get(), copy);
    }
    // Both pushes belong together, since flush_pending_changes pairs the lists by index. Entries
    // are not merged: an element changed twice in a batch is queued twice, each time with the
    // notes it had at that moment.
    pending_elements.push_back({head.guid, element.head.type_id});
    pending_notes.push_back(std::make_unique<notes_list>(*attached, 1));
}

void note_manager::flush_pending_changes()
{
    host_database_info window{};
    // With no current window this is false, and the batch is treated as one made outside a
    // section.
    const bool in_section = plan()->get_current_window(window) && window.type_id == HOST_DB_SECTION;
    for (std::size_t i = 0; i < pending_elements.size(); ++i)
    {
        const pending_element& changed = pending_elements[i];
        notes_list& attached = *pending_notes[i];
        // Outside a section the linked labels were already rewritten when the change arrived, so
        // only elements that ask for new labels are left to handle.
        if (!in_section)
        {
            // The tools' notes page asks through the trailing byte for labels on new elements.
            if (!attached.has_extra_byte() || attach_notes_task == nullptr)
                continue;
            std::unique_ptr<Archi_frame::Archi_element> element(
                plan()->make_element_by_guid(changed.guid, changed.type_id));
            if (element != nullptr)
                attach_notes_task->attach_notes_for_element(*element, nullptr);
            continue;
        }
        notes_list copy(attached, 1);
        // Set explicitly on the copy, because update_section_element_labels chooses its path by
        // this byte.
        copy.set_extra_byte(attached.has_extra_byte());
        update_section_element_labels(changed.guid, copy);
    }
}

// Works in one of two ways. Without the trailing byte it refreshes the labels recorded for this
// element by the last selection change; with it, it looks for a section element cut from this
// element and has labels attached there. The result is true when a label's notes changed or when
// the attaching was started, and false when the label part is not loaded.
bool note_manager::update_section_element_labels(const host_guid& element, notes_list& list)
{
    if (find_lib_part_index(label_part_name) == 0)
        return false;
    if (!list.has_extra_byte())
    {
        bool changed = false;
        for (const auto& [owner, label_guid] : section_label_pairs)
            if (same(owner, element))
            {
                std::unique_ptr<Archi_label> label = label_by_guid(label_guid);
                notes_list copy(list, 1);
                // The refresh stands before the "or" on purpose: the other way round, the first
                // changed label would short-circuit the test and the remaining ones would not be
                // refreshed.
                changed = update_label_from_notes(label.get(), copy) || changed;
            }
        return changed;
    }
    host_guid_list sections;
    if (host().host_element_get_list(HOST_TYPE_SECTION_ELEMENT, &sections) != NoError ||
        attach_notes_task == nullptr)
        return false;
    for (const host_guid& guid : sections.guids)
    {
        std::unique_ptr<Archi_frame::Archi_element> section(
            plan()->make_element_by_guid(guid, HOST_TYPE_SECTION_ELEMENT));
        host_guid parent{};
        std::int32_t parent_type = 0;
        // The search stops at the first section element with this parent, so labels are attached
        // once even when several section elements come from the same model element.
        if (section != nullptr && section_parent(*section, parent, parent_type) && same(parent, element))
        {
            attach_notes_task->attach_notes_for_element(*section, &list);
            return true;
        }
    }
    return false;
}

bool note_manager::on_selection_change(Archi_frame::selection_event& event)
{
    host_database_info window{};
    if (!plan()->get_current_window(window) || window.type_id != HOST_DB_SECTION)
        return false;
    // The event is ignored here, and the pairs recorded earlier stay valid for the next batch.
    if (event.get_neig_id() == 0)
        return false;
    const std::int32_t part = find_lib_part_index(label_part_name);
    if (part == 0)
        return false;
    host_selection_info info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = host().host_selection_get(&info, &neigs);
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    // Frees the neigs on every way out below, including the early returns. It holds a reference,
    // so it acts on the very variable the host filled.
    struct release_neigs
    {
        GSHandle& handle;
        ~release_neigs()
        {
            if (handle != nullptr)
                BMKillHandle(&handle);
        }
    } freed{neigs};
    // An empty selection is a proper answer and empties the pairs, whereas any other error leaves
    // the earlier pairs in place.
    if (err == HOST_ERR_NOTHING_SELECTED)
    {
        section_label_pairs.clear();
        return false;
    }
    if (err != NoError || neigs == nullptr)
        return false;
    section_label_pairs.clear();
    const auto count = static_cast<std::size_t>(BMGetHandleSize(neigs)) / sizeof(host_neig);
    for (std::size_t i = 0; i < count; ++i)
    {
        host_neig neig;
        std::memcpy(&neig, *neigs + i * sizeof neig, sizeof neig);
        if (Archi_frame::element_type_of_neig_id(neig.neig_id) != HOST_TYPE_SECTION_ELEMENT)
            continue;
        std::unique_ptr<Archi_frame::Archi_element> section(
            plan()->make_element_by_guid(neig.guid, HOST_TYPE_SECTION_ELEMENT));
        host_guid parent{};
        std::int32_t parent_type = 0;
        if (section == nullptr || !section_parent(*section, parent, parent_type))
            continue;
        std::vector<std::unique_ptr<Archi_label>> labels;
        attach_notes::collect_element_labels(*section, labels);
        // Only symbol labels made from the notes label part are recorded. A parent appears once
        // for each such label, so a section element with three of them adds three pairs with the
        // same first GUID.
        for (const std::unique_ptr<Archi_label>& label : labels)
            if (label->get_kind() == HOST_LABEL_SYMBOL && label->get_library_index() == part)
                section_label_pairs.emplace_back(parent, label->get_guid());
    }
    return false;
}

void note_manager::refresh_window_labels()
{
    host_database_info current{};
    if (!plan()->get_current_database(current))
        return;
    if (current.type_id != HOST_DB_SECTION && current.type_id != HOST_DB_ELEVATION &&
        current.type_id != HOST_DB_INTERIOR_ELEVATION)
        return;
    const std::int32_t part = find_lib_part_index(label_part_name);
    if (part == 0)
        return;
    host_guid_list labels;
    if (host().host_element_get_list(label_type, &labels) != NoError || labels.guids.empty())
        return;
    // One scope spans the whole loop and is opened only once there are labels to go through. Its
    // text comes from resource 32430 in English and 32530 in German, both within the range of a
    // 16-bit id.
    Archi_frame::undo_scope undo(
        load_localised_string(static_cast<std::int16_t>(32430 + language_offset), 30));
    for (const host_guid& guid : labels.guids)
    {
        std::unique_ptr<Archi_label> label = label_by_guid(guid);
        if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL || label->get_library_index() != part)
            continue;
        // The rows must be loaded before the next test, which recognises a label to be left alone
        // by a single row with an empty key.
        label->ensure_loaded();
        // A label prepared to show a note of its own stays as it is.
        if (label->get_dim1("Keys") == 1 && label->get_string("Keys", 0, 0).empty())
            continue;
        const host_guid owner = label_owner::get_label_owner_guid(*label);
        if (same(owner, host_guid{}))
            continue;
        std::unique_ptr<notes_list> project = notes_holder->get_notes(0);
        // The owner is a model element: its notes are read in the floor plan.
        std::unique_ptr<notes_list> attached;
        // The notes are read between switch and restore, so the window's own database is current
        // again before the label is rewritten. If the switch fails, the list stays null and the
        // label is skipped, not mistaken for one whose element has no notes.
        if (plan()->switch_to_plan_database())
        {
            attached = std::make_unique<notes_list>(owner, 1, project.get());
            plan()->restore_database();
        }
        if (attached == nullptr)
            continue;
        notes_list copy(*attached, 1);
        update_label_from_notes(label.get(), copy);
    }
}

void note_manager::follow_element_edit(const Archi_frame::element_event& event)
{
    const host_element_head head = event.get_head();
    host_edit_operation operation{};
    if (host().host_notify_get_transformation(&operation) != NoError)
        return;
    // Any other edit, a stretch for instance, leaves the linked labels where they are.
    if (operation.type_id != host_fourcc("DRAG") && operation.type_id != host_fourcc("ROTZ") &&
        operation.type_id != host_fourcc("MIRR"))
        return;
    for (const host_guid& guid : linked_to(head.guid))
    {
        std::unique_ptr<Archi_label> label = label_by_guid(guid);
        if (label == nullptr)
            continue;
        // A label selected with its element has moved with it already.
        const bool moved = std::any_of(selection_snapshot.begin(), selection_snapshot.end(),
                                       [&](const host_guid& g) { return same(g, guid); });
        // Applying the edit to a label that was selected too would move it twice: a drag by 2 m
        // would carry it 4 m.
        if (!moved)
            label->apply_active_transformation(event);
    }
}

// The result answers only whether the label's notes changed. False also covers a label that does
// not qualify, one that could not be loaded and one that was removed, so it does not prove that
// the label still exists.
bool refresh_placed_label(notes_context& holder, Archi_label* label, notes_list& rows_from)
{
    notes_context* notes = &holder;
    const std::int32_t part = note_manager::find_lib_part_index(note_manager::label_part_name);
    if (part == 0 || label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL ||
        label->get_library_index() != part)
        return false;
    // Notes that are there but could not be read must not make every label look orphaned.
    if (notes->notes_unreadable())
        return false;
    if (!label->ensure_loaded())
        return false;
    std::unique_ptr<notes_list> project = notes->get_notes(0);

    // The three arrays run in parallel, one entry per note, with the row count of "Keys" governing
    // all of them. They are copied out before anything is resized, since resizing would disturb
    // the rows that the new ones are worked out from.
    label_note_rows old_rows;
    for (std::int32_t r = 0; r < label->get_dim1("Keys"); ++r)
    {
        old_rows.keys.push_back(label->get_string("Keys", r, 0));
        old_rows.guids.push_back(label->get_string("Guids", r, 0));
        old_rows.key_on.push_back(label->get_boolean("key_on", r, 0));
    }
    const label_refresh result =
        refresh_label_rows(label->get_string("viewType", 0, 0), old_rows, project.get(), rows_from);
    const auto n = static_cast<std::int32_t>(result.rows.keys.size());
    // All three parameters get the same row count before any row is written, so every index below
    // n exists in each of them.
    label->resize_parameter("Keys", n, 1);
    label->resize_parameter("Guids", n, 1);
    label->resize_parameter("key_on", n, 1);
    // Ends here without storing, as there is no label left to write rows to.
    if (result.remove)
    {
        label->remove();
        return false;
    }
    for (std::int32_t r = 0; r < n; ++r)
    {
        const auto row = static_cast<std::size_t>(r);
        label->set_string("Keys", result.rows.keys[row], r, 0);
        label->set_string("Guids", result.rows.guids[row], r, 0);
        label->set_boolean("key_on", result.rows.key_on[row], r, 0);
    }
    // Has to precede the store, or the turned symbol would not be part of what is stored.
    label->set_symbol_angle(label->get_pointer_angle());
    // Stores even when the notes are unchanged, so the rows and the symbol angle are written on
    // each refresh that gets this far.
    label->store(nullptr, nullptr);
    return result.changed;
}
