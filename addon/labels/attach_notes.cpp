/*
 * Puts labels beside elements to show their notes. A run goes from the menu item through the
 * host's selection to each element: labels already there are found and kept or removed, the notes
 * are gathered, and the number of labels the mode asks for is placed in a column. The answer about
 * existing labels is held in two flags, so that one question serves a whole run; whoever starts a
 * run sets the asking flag again at its end. Labels are linked to their element, or to the model
 * element behind a section element, which is how a later run finds them.
 */
#include "addon/labels/attach_notes.h"

#include <algorithm>
#include <cstring>

#include "addon/labels/label_owner.h"
#include "addon/labels/label_rows.h"
#include "addon/labels/section_parent.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/elements/archi_label.h"
#include "framework/geometry/archi_point.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "framework/model/archi_select.h"
#include "framework/model/archi_specification.h"
#include "host/api_views.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_label;
using Archi_frame::Archi_point;
using Archi_frame::host;
using Archi_frame::the_application;

namespace
{
constexpr std::int16_t submenu_id = 32401;
constexpr std::int16_t texts_id = 32430;
constexpr std::int32_t label_type = 16;
constexpr std::int32_t section_element_type = 29;
constexpr std::int32_t interior_elevation = 11;
// The column of labels: spaced this far apart, pointers this long.
constexpr double label_spacing = 0.5;
constexpr double pointer_middle = 0.5;
constexpr double pointer_end = 0.7;

std::int16_t texts()
{
    // The text list has a German twin 100 higher: 32430 or 32530.
    return static_cast<std::int16_t>(texts_id + language_offset);
}

std::string text(std::int16_t item)
{
    return load_localised_string(texts(), item);
}

Archi_frame::Archi_plan* plan()
{
    return the_application().get_project(0)->get_plan(0, false);
}

std::int32_t label_part_index()
{
    // Looked up by name at each call; callers take 0 to mean that the part was not found.
    return the_application().get_project(0)->get_library()->search_libpart(attach_notes::label_part_name, 0);
}

// A label of the notes part, from the label tool's defaults; null when they cannot be read.
std::unique_ptr<Archi_label> label_from_defaults(std::int32_t part)
{
    return std::unique_ptr<Archi_label>(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part));
}

} // namespace

void attach_notes::set_label_mode(std::int32_t mode)
{
    // Modes 1 to 3 tick exactly one of the three items. Another value clears all three ticks, and
    // label_count then answers 0, so nothing is placed.
    label_mode = mode;
    const auto menu = static_cast<std::int16_t>(submenu_id + language_offset);
    the_application().check_menu_item(menu, label_per_note_item, mode == 1);
    the_application().check_menu_item(menu, label_per_category_item, mode == 2);
    the_application().check_menu_item(menu, single_label_item, mode == 3);
}

bool attach_notes::on_menu_command(Archi_frame::menu_event& event)
{
    // False leaves the command to the other tasks; the offset must be added here because the menu
    // was registered with it.
    if (event.get_menu_id() != submenu_id + language_offset)
        return false;
    switch (event.get_item_index())
    {
    case label_per_note_item:
        set_label_mode(1);
        return true;
    case label_per_category_item:
        set_label_mode(2);
        return true;
    case single_label_item:
        set_label_mode(3);
        return true;
    case attach_notes_item:
    {
        // Spans the whole run and the redraw, so the labels removed and placed for all selected
        // elements belong to one undoable operation.
        Archi_frame::undo_scope undo(text(26));
        // The next run asks again, also when this one ends in an exception.
        struct rearm
        {
            bool& flag;
            ~rearm() { flag = true; }
        } again{ask_existing};
        attach_selected();
        plan()->rebuild_window();
        return true;
    }
    default:
        return false;
    }
}

void attach_notes::attach_selected()
{
    host_database_info window{};
    // The type is looked at only when the window could be read. In an interior elevation the user
    // gets a message and no label is touched.
    if (plan()->get_current_window(window) && window.type_id == interior_elevation)
    {
        Archi_frame::Archi_message("Information").show(text(53));
        return;
    }
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing->element_list_size() == 0)
        return;
    Archi_frame::Archi_select selection(drawing, drawing->element_list_size());
    drawing->for_each_element(selection);
    // The selection is copied and the list closed before the first label is placed, so the drawing
    // does not change while the list is being walked.
    drawing->end_element_list();
    for (std::int32_t i = 0; i < selection.get_count(); ++i)
        if (Archi_element* element = selection.pick_at(i)->element())
            attach_in_run(*element, nullptr);
    // Set here as well as in the menu handler, for callers that start the run directly.
    ask_existing = true;
}

void attach_notes::attach_notes_for_element(Archi_element& element, notes_list* given)
{
    attach_in_run(element, given);
    // A call from outside a run is a run of its own: the next one asks again.
    ask_existing = true;
}

void attach_notes::attach_in_run(Archi_element& element, notes_list* given)
{
    std::vector<std::unique_ptr<Archi_label>> existing;
    // Elements without labels never cause the question. Of five selected elements, three with
    // labels, the first of the three asks and the other two follow its answer; the remaining two
    // get labels either way.
    if (collect_element_labels(element, existing) > 0)
    {
        if (ask_existing)
        {
            const std::int16_t answer =
                the_application().alert(-2, text(9), text(10), text(11), text(12), "");
            // Button 1 keeps the existing labels and gives this element no new ones; the other
            // answers replace them. The answer stays in the member for the later elements of the
            // run.
            leave_existing = answer == 1;
            ask_existing = false;
        }
        if (leave_existing)
            return;
        for (const std::unique_ptr<Archi_label>& label : existing)
            label->remove();
    }
    // Declared outside the block because given points into it until the labels are placed. A list
    // passed in by the caller remains the caller's.
    std::unique_ptr<notes_list> built;
    if (given == nullptr)
    {
        std::unique_ptr<notes_list> project = notes->get_notes(0);
        built = element_notes::notes_of_element(element, 1, project.get());
        given = built.get();
    }
    if (given->count() > 0)
        place_labels(element, *given);
}

std::int32_t attach_notes::collect_element_labels(Archi_element& element,
                                                  std::vector<std::unique_ptr<Archi_label>>& out)
{
    // The caller's vector may already hold labels; only those added here are counted.
    const std::size_t before = out.size();
    Archi_frame::Archi_plan* drawing = plan();
    // Turns an id into a label at the end of out, or answers null and lets the element go when it
    // is not a label. The release comes before out takes the pointer, so the object has one owner.
    auto keep_label = [&](const host_guid& guid) -> Archi_label*
    {
        std::unique_ptr<Archi_element> made(drawing->make_element_by_guid(guid, label_type));
        Archi_label* label = Archi_label::from_element(made.get());
        if (label == nullptr)
            return nullptr;
        made.release();
        out.emplace_back(label);
        return label;
    };
    // Ordinary elements are asked for their links. Section elements take the longer way below,
    // through every label the host lists, because their labels name the model element as owner.
    if (element.get_type_id() != section_element_type)
    {
        host_guid_list links;
        const host_guid guid = element.get_guid();
        if (host().host_element_get_links(&guid, &links) != NoError)
            return 0;
        for (const host_guid& linked : links.guids)
            keep_label(linked);
        return static_cast<std::int32_t>(out.size() - before);
    }
    host_guid parent{};
    std::int32_t parent_type = 0;
    if (!section_parent(element, parent, parent_type))
        return 0;
    host_guid_list labels;
    if (host().host_element_get_list(label_type, &labels) != NoError)
        return 0;
    // The label has to be built before its owner can be read, so it is added first and taken out
    // again when the owner differs. At that moment it is the last entry, which makes pop_back the
    // right undo.
    for (const host_guid& guid : labels.guids)
        if (Archi_label* label = keep_label(guid))
        {
            const host_guid owner = label_owner::get_label_owner_guid(*label);
            if (std::memcmp(&owner, &parent, sizeof owner) != 0)
                out.pop_back();
        }
    return static_cast<std::int32_t>(out.size() - before);
}

std::int32_t attach_notes::label_count(notes_list& list) const
{
    // For notes in categories A, A, B the modes give 3, 2 and 1 labels. Mode 2 counts changes from
    // one note to the next, so it relies on the list being sorted: A, B, A would count 3.
    switch (label_mode)
    {
    case 1:
        return list.count();
    case 2:
    {
        std::int32_t groups = 0;
        std::u16string previous;
        note_record note;
        // The cursor belongs to the list, not to the caller, so each walk has to start by putting
        // it back.
        list.reset_cursor();
        while (list.get_next(note))
            if (!same_category(note.category, previous))
            {
                ++groups;
                previous = note.category;
            }
        return groups;
    }
    case 3:
        return 1;
    default:
        return 0;
    }
}

void attach_notes::place_labels(Archi_element& element, notes_list& list)
{
    const std::int32_t part = label_part_index();
    if (part == 0)
        return;
    const std::int32_t n = label_count(list);
    if (n == 0)
        return;
    Archi_point centre;
    element.get_centre(centre);
    // Centres the column on the element: three labels start at 0.25 * 2 = 0.5 above the centre
    // and, moving down by 0.5 each time, stand at +0.5, 0 and -0.5.
    Archi_point p = centre + Archi_point(0, label_spacing / 2 * (n - 1), 0);
    // Asked once before the loop, so a refusal leaves no half-finished column and the user sees at
    // most one question per element.
    if (!check_label_layer())
        return;
    host_guid parent{};
    std::int32_t parent_type = 0;
    // The parent is looked up only for section elements; when none is found the labels are still
    // placed, but without an owner.
    const bool on_section =
        element.get_type_id() == section_element_type && section_parent(element, parent, parent_type);
    static const char16_t* const view_types[] = {u"Single Key", u"Single Category", u"All Keys"};
    for (std::int32_t i = 0; i < n; ++i)
    {
        std::unique_ptr<Archi_label> label = label_from_defaults(part);
        if (label == nullptr)
            return;
        label->ensure_loaded();
        raise_text_size(*label);
        // The index is in range because any mode outside 1 to 3 has already left through a label
        // count of 0.
        label->set_string("viewType", view_types[label_mode - 1]);
        // Every label carries all the element's notes; key_on picks those it shows.
        std::vector<bool> shown;
        std::int32_t category = -1;
        std::u16string previous;
        std::int32_t row = 0;
        note_record note;
        list.reset_cursor();
        while (list.get_next(note))
        {
            // Must group exactly as label_count does, since the loop index is compared with this
            // category number.
            if (!same_category(note.category, previous))
            {
                ++category;
                previous = note.category;
            }
            // For notes A, A, B and the second label (i = 1), mode 1 gives no, yes, no and mode 2
            // gives no, no, yes. In mode 3 there is only i = 0, which shows them all.
            shown.push_back(label_mode == 1 ? row == i : label_mode == 2 ? category == i : i == 0);
            ++row;
        }
        write_label_rows(*label, list, shown);
        label->set_pointer(p, Archi_point(pointer_middle, 0, 0), Archi_point(pointer_end, 0, 0));
        // The label has to exist in the plan before its id can be linked. When creation fails the
        // column ends here, and labels placed earlier stay.
        if (!label->create(plan()))
            return;
        element.attach_observer(true);
        const host_guid label_guid = label->get_guid();
        const host_guid element_guid = element.get_guid();
        // Linked in both directions; collect_element_labels later finds the labels of ordinary
        // elements through the host's links.
        host().host_element_link(&label_guid, &element_guid);
        host().host_element_link(&element_guid, &label_guid);
        // For section elements this owner is what collect_element_labels compares, so without it
        // the next run would not recognise the label.
        if (on_section)
            label_owner::set_label_owner_guid(*label, parent);
        p = p - Archi_point(0, label_spacing, 0);
    }
}

bool attach_notes::check_label_layer()
{
    const std::int32_t part = label_part_index();
    if (part == 0)
        return false;
    // Made only to learn which layer new labels would get; it is never created in the plan.
    std::unique_ptr<Archi_label> label = label_from_defaults(part);
    if (label == nullptr)
        return false;
    Archi_frame::project_context* project = the_application().get_project(0);
    // Read afresh: the user may have changed the layer since the last run.
    std::unique_ptr<Archi_frame::Archi_attribute> attribute(
        project->get_specification()->make_attribute(label->get_layer(), HOST_ATTR_LAYER));
    // A cast of a null pointer is null as well, so one test covers a missing attribute and one of
    // another kind.
    auto* layer = dynamic_cast<Archi_frame::Archi_layer*>(attribute.get());
    if (layer == nullptr)
        return false;
    const std::uint16_t flags = layer->get_flags();
    if (flags == 0)
        return true;
    std::int16_t message = 3;
    std::string third;
    // Locked is tested before hidden, so a layer that is both is reported as locked.
    if ((flags & HOST_LAYER_LOCKED) != 0)
    {
        message = 2;
        third = text(5);
    }
    else if ((flags & HOST_LAYER_HIDDEN) != 0)
    {
        message = 1;
        third = text(4);
    }
    const std::string body = load_localised_string(texts(), message, layer->get_head_name());
    switch (the_application().alert(-2, text(8), body, text(6), text(7), third))
    {
    case 1:
    {
        // Sends the host a request for the label tool and goes on with placing.
        host_toolbox_item tool{};
        tool.type_id = label_type;
        host().host_interface_request(host_fourcc("TSET"), &tool, nullptr);
        return true;
    }
    case 2:
        return false;
    case 3:
        // Clears every flag, not just the one reported, and stores the layer, so the next check
        // passes without asking.
        layer->set_flags(0);
        layer->store(project->get_specification());
        return true;
    default:
        return true;
    }
}
