/*
 * Brings notes onto labels along two paths, chosen by the labelling mode. With linked labels, a
 * notes label is tied to the current element as it is placed, and a double-clicked note is written
 * into the data of the selected elements, whose labels are then rebuilt from it. With independent
 * labels, the note goes into the defaults of the label tool instead, and no element is touched.
 * set_option changes the mode and rewrites those defaults to suit it.
 */
#include "addon/labels/select_key.h"

#include <cmath>
#include <cstring>

#include "GS/memory.h"
#include "addon/labels/attach_notes.h"
#include "addon/labels/label_owner.h"
#include "addon/labels/label_parameters.h"
#include "addon/labels/label_rows.h"
#include "addon/labels/label_tool_defaults.h"
#include "addon/labels/section_parent.h"
#include "addon/notes/attached_notes.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/element_notes.h"
#include "addon/notes/label_settings.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/wide_text.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/core/string_utils.h"
#include "framework/core/task_event.h"
#include "framework/core/undo_scope.h"
#include "framework/library/archi_library.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"
#include "framework/model/archi_select.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_label;
using Archi_frame::host;
using Archi_frame::the_application;

namespace
{
constexpr std::int16_t texts_id = 32430;
constexpr std::int32_t label_type = 16;
constexpr std::int32_t section_element_type = 29;
constexpr double pi = 3.14159265358979323846;

std::string text(std::int16_t item)
{
    return load_localised_string(static_cast<std::int16_t>(texts_id + language_offset), item);
}

Archi_frame::Archi_plan* plan()
{
    return the_application().get_project(0)->get_plan(0, false);
}

// Looked up anew on each call; callers take 0 to mean that the part is not loaded and leave the
// label tool or the label alone.
std::int32_t label_part_index()
{
    return the_application().get_project(0)->get_library()->search_libpart(attach_notes::label_part_name, 0);
}

// The link is recorded twice, once in each direction, from the label to the element and back.
void link(const Archi_element& label, const Archi_element& element)
{
    const host_guid label_guid = label.get_guid();
    const host_guid element_guid = element.get_guid();
    host().host_element_link(&label_guid, &element_guid);
    host().host_element_link(&element_guid, &label_guid);
}

// Elements of these types carry notes in their own user data.
bool carries_notes(std::int32_t type)
{
    // Labels (16) and section elements (29) fall outside both ranges;
    // add_note_to_selected_elements deals with section elements before it asks here.
    return (type >= 1 && type <= 10) || (type >= 17 && type <= 22);
}
} // namespace

select_key::select_key(notes_context* notes, bool independent) : notes(notes), independent_labels(independent)
{
}

select_key::~select_key() = default;

// The cursor is 1-based: with three elements, cursor 3 answers elements[2]. Cursor 0, an empty
// list or a cursor past the end answers null, which callers must check. The task keeps ownership.
Archi_element* select_key::current_element() const
{
    if (cursor == 0 || elements.empty() || cursor > elements.size())
        return nullptr;
    return elements[cursor - 1].get();
}

void select_key::add_element(std::unique_ptr<Archi_element> element)
{
    elements.push_back(std::move(element));
    cursor = elements.size();
}

// Without a current element the host's selection is not touched. The host takes its items in a
// handle, so the single neig is copied into one, which is freed here whatever the host answered.
bool select_key::select_current()
{
    Archi_element* element = current_element();
    if (element == nullptr)
        return false;
    host_neig neig{};
    element->get_neig(neig);
    host().host_element_select(nullptr, 0, true);
    GSHandle one = BMAllocateHandle(sizeof neig, 0, 0);
    if (one == nullptr)
        return false;
    std::memcpy(*one, &neig, sizeof neig);
    const bool added = host().host_element_select(one, 1, true) == NoError;
    BMKillHandle(&one);
    return added;
}

// True means that the cursor moved, even if the host then refused the selection. From cursor 0 the
// first step lands on element 1, and at the last element the cursor stays put.
bool select_key::select_next()
{
    if (elements.empty() || cursor >= elements.size())
        return false;
    ++cursor;
    select_current();
    return true;
}

bool select_key::select_previous()
{
    // Stops at the first element, so stepping back never reaches 0, the state without a current
    // element.
    if (cursor < 2)
        return false;
    --cursor;
    select_current();
    return true;
}

bool select_key::deselect_all()
{
    return host().host_element_select(nullptr, 0, false) == NoError;
}

void select_key::set_option(bool independent)
{
    independent_labels = independent;
    const std::int32_t part = label_part_index();
    if (part == 0)
        return;
    std::unique_ptr<Archi_label> label(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part));
    if (label == nullptr)
        return;
    label->ensure_loaded();
    if (independent)
    {
        label->resize_parameter("Keys", 1, 1);
        label->resize_parameter("key_on", 1, 1);
        label->set_string("Keys", u"", 0, 0);
        // Leaves no current element, though the elements stay in the list. Going back to linked
        // labels starts at the first one, not where the user had been.
        cursor = 0;
    }
    else
    {
        // With both counts at 0, a note that apply_note_to_label_tool put into the defaults no
        // longer counts as the label's own.
        label->set_integer("own_ncat", 0);
        label->set_integer("own_nkeys", 0);
        if (!elements.empty())
            cursor = 1;
    }
    label->store_as_default(plan());
}

bool select_key::on_element_event(Archi_frame::element_event& event)
{
    if (event.get_event_id() != 1 || event.get_type_id() != label_type)
        return false;
    const host_element_head head = event.get_head();
    std::unique_ptr<Archi_element> made(plan()->make_element_by_guid(head.guid, label_type));
    Archi_label* label = Archi_label::from_element(made.get());
    const std::int32_t part = label_part_index();
    // The separate test for 0 matters when the notes part is not loaded: a label without a library
    // part would otherwise match, 0 against 0.
    if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL || label->get_library_index() == 0 ||
        label->get_library_index() != part)
        return false;
    label->set_symbol_angle(label->get_pointer_angle());
    label->store(nullptr, nullptr);
    Archi_element* element = current_element();
    if (!independent_labels && element != nullptr)
    {
        element->attach_observer(false);
        link(*label, *element);
        host_guid parent{};
        std::int32_t parent_type = 0;
        // The label is linked to the section element itself, but its owner is set to the model
        // element behind it, since that is where the notes are kept.
        if (element->get_type_id() == section_element_type && section_parent(*element, parent, parent_type))
            label_owner::set_label_owner_guid(*label, parent);
        select_current();
    }
    return false;
}

bool apply_note_to_label_tool(select_key& task, note_record note)
{
    notes_context& notes = *task.get_notes();
    // Recorded before the mode is looked at, so the entry stays even if nothing can be applied
    // afterwards. Key "A1" with short description "Paint" gives "A1 - Paint".
    const bool removed = notes.add_recent(Archi_frame::to_narrow(note.key + u" - " + note.short_description));
    if (!task.get_independent_labels())
    {
        add_note_to_selected_elements(task, note);
        return removed;
    }
    host_toolbox_item tool{};
    tool.type_id = label_type;
    if (host().host_interface_request(host_fourcc("STOL"), &tool, nullptr) != NoError)
        return removed;
    const std::int32_t part = label_part_index();
    if (part == 0)
    {
        the_application().alert(-2, text(22),
                                load_localised_string(static_cast<std::int16_t>(texts_id + language_offset),
                                                      23,
                                                      Archi_frame::to_narrow(attach_notes::label_part_name)),
                                "OK", "", "");
        return removed;
    }
    // This label only carries the settings: it starts from the tool's defaults and is stored back
    // as defaults at the end, so nothing is placed in the drawing.
    std::unique_ptr<Archi_label> label(Archi_label::new_from_defaults(HOST_LABEL_SYMBOL, part));
    if (label == nullptr)
        return removed;
    label->ensure_loaded();
    raise_text_size(*label);
    label_settings::mark_applied(label->label_record());
    // Whole half turns are taken off the angle: 270 degrees becomes 90. The sign is kept, so -270
    // becomes -90.
    label->set_symbol_angle(std::fmod(label->get_pointer_angle(), pi));
    label->resize_parameter("Keys", 1, 1);
    label->resize_parameter("Guids", 1, 1);
    label->resize_parameter("key_on", 1, 1);
    // The note travels in the own_ parameters set below; Keys and Guids shrink to one empty entry,
    // so that keys from earlier defaults do not show beside it.
    label->set_string("Keys", u"", 0, 0);
    label->set_string("Guids", u"", 0, 0);
    label->set_integer("own_ncat", 1);
    label->set_string("own_cat", note.category, 0, 0);
    label->set_integer("own_nkeys", 1, 0, 0);
    label->set_string("own_keys", note.key, 0, 0);
    label->set_string("own_guids", note.guid, 0, 0);
    label->set_string("own_short_desc", note.short_description, 0, 0);
    static const char* const pieces[] = {"own_long_desc_1", "own_long_desc_2", "own_long_desc_3",
                                         "own_long_desc_4"};
    // The pieces start at 0, 250, 500 and 750, so text from position 1000 on is not stored in the
    // label.
    for (std::size_t k = 0; k < 4; ++k)
        label->set_string(pieces[k], safe_substring(note.long_description, 250 * k, 250), 0, 0);
    label->set_string("own_spec_ref", note.specification_ref, 0, 0);
    label->store_as_default(plan());
    // The part's parameter script runs on the change and its results become the defaults.
    (void)set_default_label_update_notes(part);
    return removed;
}

void add_note_to_selected_elements(select_key& task, note_record note)
{
    Archi_frame::Archi_plan* drawing = plan();
    if (drawing->element_list_size() == 0)
        return;
    // The elements are gathered into a separate selection and the host's list is closed before the
    // first element is changed.
    Archi_frame::Archi_select selection(drawing, drawing->element_list_size());
    drawing->for_each_element(selection);
    drawing->end_element_list();
    Archi_frame::undo_scope undo(text(32));
    if (selection.get_count() == 0)
    {
        Archi_frame::Archi_message("Information").show(text(67));
        return;
    }
    notes_context& notes = *task.get_notes();
    for (std::int32_t i = 0; i < selection.get_count(); ++i)
    {
        Archi_element* selected = selection.pick_at(i)->element();
        if (selected == nullptr)
            continue;
        std::unique_ptr<Archi_element> parent_element;
        Archi_element* target = selected;
        bool switched = false;
        if (selected->get_type_id() == section_element_type)
        {
            host_guid parent{};
            std::int32_t parent_type = 0;
            if (!section_parent(*selected, parent, parent_type))
                continue;
            // The switch must come before the parent's wrapper is made, because the parent belongs
            // to the floor plan and not to the section. The result tells whether there is a
            // database to go back to.
            switched = drawing->switch_to_plan_database();
            parent_element.reset(drawing->make_element_by_guid(parent, parent_type));
            target = parent_element.get();
        }
        else if (!carries_notes(selected->get_type_id()))
            continue;
        // The floor plan stays current only while the model element's data are written.
        struct restore
        {
            Archi_frame::Archi_plan* drawing;
            bool active;
            // Covers the early exits below, both the skipped element and the failed write, which
            // would otherwise leave the floor plan current.
            ~restore()
            {
                if (active)
                    drawing->restore_database();
            }
        } back{drawing, switched};
        if (target == nullptr)
            continue;
        std::unique_ptr<notes_list> project = notes.get_notes(0);
        std::unique_ptr<notes_list> list = element_notes::notes_of_element(*target, 1, project.get());
        list->add(note);
        // A failed write ends the whole run, not just this element: elements already done keep the
        // note and the remaining ones are not tried.
        if (list->count() > 0)
        {
            // Entries are written at their fixed width: long keys are cut, never written past.
            if (attached_notes::write_to_element(target->get_head(), *list) != NoError)
                return;
        }
        // Disarmed before the restore by hand, or the destructor would restore a second time at
        // the end of the pass. The restore cannot wait until then, because the labels are
        // collected from the selected element in its own database.
        back.active = false;
        if (switched)
            drawing->restore_database();
        // The labels of the selected element (for a section element, those its model element owns).
        std::vector<std::unique_ptr<Archi_label>> labels;
        attach_notes::collect_element_labels(*selected, labels);
        // The update takes ownership of the list it is given, so each label gets a list of its
        // own, made from the one just written.
        for (const std::unique_ptr<Archi_label>& label : labels)
            label_parameters::update_label_parameters(&notes, label.get(),
                                                      std::make_unique<notes_list>(*list, 1));
    }
}
