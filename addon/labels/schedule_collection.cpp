// Which notes a layout shows: the labels placed on the layout itself and those inside the views its
// placed drawings show, read from the arrays the label part's script keeps, merged into one list.
#include <cstring>
#include <memory>

#include "GS/memory.h"
#include "addon/labels/note_query.h"
#include "addon/labels/schedule_notes.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "addon/ui/progress_bar_dlg.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/elements/archi_label.h"
#include "framework/elements/archi_placed_drawing.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_layer.h"
#include "framework/model/archi_select.h"
#include "framework/model/archi_specification.h"
#include "host/api_attributes.h"
#include "host/api_labels.h"

using Archi_frame::Archi_label;
using Archi_frame::Archi_select;
using Archi_frame::host;
using Archi_frame::the_application;

namespace
{
constexpr std::int16_t texts_id = 32430;
constexpr std::int32_t label_type = 16;
constexpr std::int32_t placed_drawing_type = 30;

std::string text(std::int16_t item)
{
    // The sum is an int and resource ids are 16 bits wide, so the language offset must keep it at
    // or below 32767.
    return load_localised_string(static_cast<std::int16_t>(texts_id + language_offset), item);
}

// Asked for anew on each use instead of being stored; the project keeps the plan, and callers must
// not delete it.
Archi_frame::Archi_plan* plan()
{
    return the_application().get_project(0)->get_plan(0, false);
}

// Every element of the type in the current database, as wrappers the list owns.
void list_elements(Archi_select& into, std::int32_t type)
{
    Archi_frame::Archi_plan* drawing = plan();
    // A listing that is still open is ended first, so that the new filter starts from the
    // beginning. When the filter cannot be set, `into` stays as it was.
    drawing->end_element_list();
    if (drawing->set_filter(0, type, nullptr, 0))
        drawing->for_each_element(into);
}

bool navigator_item(const host_guid& view, host_navigator_item& item)
{
    // The request takes a pointer it could write through, so it gets a copy and the caller's GUID
    // stays const.
    host_guid copy = view;
    return host().host_database_request(host_fourcc("GNIT"), &copy, &item, nullptr) == NoError;
}
} // namespace

// Copies what later steps need out of the element, so the link no longer depends on the wrapper.
// Another kind of element gives false and leaves `link` untouched.
bool read_placed_drawing(Archi_frame::Archi_element& element, placed_drawing_link& link)
{
    auto* drawing = dynamic_cast<Archi_frame::Archi_placed_drawing*>(&element);
    if (drawing == nullptr)
        return false;
    link.link_type = drawing->get_link_type();
    link.view_kind = drawing->get_link_value();
    link.link_flag = drawing->get_link_flag();
    link.use_boundary = drawing->has_boundary();
    if (link.use_boundary)
        link.boundary = drawing->get_boundary_polygon();
    link.view_guid = drawing->get_link_guid();
    link.file_path = drawing->get_link_path();
    return true;
}

void write_report(const std::string& line, std::int32_t level)
{
    // Each level indents by three spaces, so level 2 gives six. The sign is tested before the
    // cast, because a negative level would otherwise become a huge unsigned length.
    const std::string indented = std::string(static_cast<std::size_t>(level > 0 ? level : 0) * 3, ' ') + line;
    host().host_report_write(indented.c_str(), 0);
}

// ---- drawing_data

schedule_notes::drawing_data::drawing_data()
{
    // The record without a link takes its layers from the project's layer attributes, where a
    // record with a link takes them from the settings of its view.
    record_model_layers();
}

// Link type 2 makes the record external, and view kind 1 makes it compare stories as well as
// layers. The boundary is copied only when the drawing has one, and `shows_label` looks at it only
// then.
schedule_notes::drawing_data::drawing_data(const placed_drawing_link& link)
    : is_external(link.link_type == 2), view_kind(link.view_kind), use_boundary(link.use_boundary),
      match_story(link.view_kind == 1), view_guid(link.view_guid), file_path(link.file_path)
{
    if (use_boundary)
        boundary = link.boundary;
    record_view_setting(view_guid);
}

void schedule_notes::drawing_data::record_model_layers()
{
    std::int16_t count = 0;
    if (host().host_attribute_get_count(HOST_ATTR_LAYER, &count) != NoError)
        return;
    // Attribute indexes start at 1. An index that cannot be read is skipped, and a layer counts as
    // visible only when none of its flags is set.
    for (std::int16_t index = 1; index <= count; ++index)
    {
        host_attribute_record layer{};
        layer.head.type_id = HOST_ATTR_LAYER;
        layer.head.index = index;
        if (host().host_attribute_get(&layer) == NoError && layer.head.flags == 0)
            visible_layers.insert(index);
    }
}

// Works in two steps: the GUID leads to the navigator item, and the item leads to the view's
// settings. If either step fails, the reason is reported and no layer is recorded, so
// `shows_label` then turns down every label of this record.
void schedule_notes::drawing_data::record_view_setting(const host_guid& view)
{
    const std::string failed = "Quillmarks: Failed in method schedule_notes::";
    const std::string where = "drawing_data::record_view_setting() during a call ";
    host_navigator_item item{};
    if (!navigator_item(view, item))
    {
        write_report(failed + where + "to 'APIEnv_GetNavigatorItemID'.", 0);
        return;
    }
    host_navigator_view settings{};
    if (host().host_database_request(host_fourcc("GNVI"), &item, &settings, nullptr) != NoError)
    {
        write_report(failed + where + "to 'APIEnv_GetNavigatorViewID'.", 0);
        return;
    }
    if (settings.stores_layers != 0)
        record_view_layers(settings);
    // The settings come with a layer handle that this method has to free, whether or not the
    // layers were used. It must stay below `record_view_layers`, which still reads from the
    // handle.
    if (settings.layers != nullptr)
        BMKillHandle(&settings.layers);
    story = item.story;
}

void schedule_notes::drawing_data::record_view_layers(const host_navigator_view& view)
{
    // A named layer combination takes precedence over the view's own layer list. If the name is
    // not found or its layers do not load, no layer is recorded, and the list is not tried
    // instead.
    if (view.layer_combination[0] != '\0')
    {
        Archi_frame::Archi_specification* specification =
            the_application().get_project(0)->get_specification();
        host_attribute_record found{};
        if (!specification->find_by_name(view.layer_combination, HOST_ATTR_LAYER_COMBINATION, found))
            return;
        std::unique_ptr<Archi_frame::Archi_attribute> made(
            specification->make_attribute(found.head.index, HOST_ATTR_LAYER_COMBINATION));
        // `made` keeps ownership; `combination` is the same object seen as its real type, or null
        // when the attribute is of another kind.
        auto* combination = dynamic_cast<Archi_frame::Archi_layer_combo*>(made.get());
        if (combination == nullptr || !combination->load_layers())
            return;
        for (std::size_t i = 0; i < combination->loaded_count(); ++i)
        {
            const Archi_frame::Archi_layer_state& state = combination->layer(static_cast<std::int32_t>(i));
            if (!state.is_hidden())
                visible_layers.insert(state.get_layer_index());
        }
        return;
    }
    if (view.layers == nullptr)
        return;
    // The handle carries no count, so the number of entries follows from its size in bytes; a
    // remainder smaller than one entry is ignored.
    const auto count = static_cast<std::size_t>(BMGetHandleSize(view.layers)) / sizeof(host_layer_entry);
    for (std::size_t i = 0; i < count; ++i)
    {
        host_layer_entry entry{};
        // The handle is plain bytes, so each entry is copied into a real structure instead of
        // being read through a cast pointer.
        std::memcpy(&entry, *view.layers + i * sizeof entry, sizeof entry);
        if ((entry.flags & HOST_LAYER_HIDDEN) == 0)
            visible_layers.insert(entry.layer_index);
    }
}

// Makes the database behind the view current and does not go back. Whoever starts the collection
// has to restore the earlier one.
bool schedule_notes::drawing_data::switch_to_source_view()
{
    host_navigator_item item{};
    if (!navigator_item(view_guid, item))
    {
        write_report("Quillmarks: Failed in method drawing_data::switch_to_source_view() during a call to "
                     "'APIEnv_GetNavigatorItemID'.",
                     0);
        return false;
    }
    return plan()->set_current_database(item.database);
}

// All conditions must hold: a symbol label of the wanted library part, the right story where
// stories matter, a visible layer and a pointer start inside the area. The polygon test comes
// last, so it runs only for labels that passed the rest.
bool schedule_notes::drawing_data::shows_label(std::int32_t label_index, Archi_label& label) const
{
    if (label.get_kind() != HOST_LABEL_SYMBOL || label.get_library_index() != label_index)
        return false;
    if (match_story && label.get_floor_index() != story)
        return false;
    if (visible_layers.count(label.get_layer()) == 0)
        return false;
    return !use_boundary || boundary.contains(label.get_pointer_start());
}

// Returns whether the current database was changed, not whether notes were found. View kind 0
// reads the database that is current already, so it adds its notes and still returns false.
bool schedule_notes::drawing_data::collect_notes(std::int32_t label_index, notes_list& notes)
{
    if (view_kind != 0 && !switch_to_source_view())
        return false;
    Archi_select labels(plan(), 20);
    list_elements(labels, label_type);
    for (std::int32_t i = 0; i < labels.get_count(); ++i)
        if (Archi_label* label = Archi_label::from_element(labels.pick_at(i)->element()))
            if (shows_label(label_index, *label))
                note_query::read_label_notes(*label, notes);
    return view_kind != 0;
}

bool schedule_notes::drawing_data::query_external_notes(notes_list& notes) const
{
    note_query_view view;
    // The two GUID types are separate structures, so the value is carried over field by field.
    view.view_guid.data1 = view_guid.data1;
    view.view_guid.data2 = view_guid.data2;
    view.view_guid.data3 = view_guid.data3;
    std::memcpy(view.view_guid.data4, view_guid.data4, sizeof view.view_guid.data4);
    view.use_boundary = use_boundary;
    if (use_boundary)
        view.boundary = boundary;
    return note_query::query_external_notes(GS::UniString(file_path.c_str()), view, notes);
}

// ---- the runs over layouts

void schedule_notes::show_drawing_progress(const drawing_data& drawing, progress_bar_dlg& dialog,
                                           std::int32_t k, std::int32_t n)
{
    dialog.set_phase_text(
        load_localised_string(static_cast<std::int16_t>(texts_id + language_offset), 15, k, n));
    // Whole percent, rounded down: drawing 1 of 3 shows 33, drawing 2 shows 66 and the last one
    // 100. The test keeps n = 0 from dividing by zero.
    dialog.set_progress(n > 0 ? k * 100 / n : 0);
    std::int16_t item = drawing.is_external ? 20 : 19;
    // Kinds 1 to 3 have texts of their own, items 16 to 18, and these replace the external or
    // internal text chosen above.
    if (drawing.view_kind >= 1 && drawing.view_kind <= 3)
        item = static_cast<std::int16_t>(15 + drawing.view_kind);
    dialog.set_function_text(text(item));
}

// True as soon as one layout became the current window, which tells the caller to bring the
// earlier window back. A layout that cannot be opened is skipped and the run goes on.
bool schedule_notes::collect_all_layouts(notes_list& notes, bool check_external)
{
    std::vector<host_database_id> layouts;
    if (!plan()->list_layout_databases(layouts))
        return false;
    bool reached = false;
    for (const host_database_id& id : layouts)
        if (plan()->set_current_window_by_id(HOST_DB_LAYOUT, id))
        {
            collect_layout(notes, check_external);
            reached = true;
        }
    return reached;
}

bool schedule_notes::collect_layout(notes_list& notes, bool check_external)
{
    // Looked up before any drawing is read, since `shows_label` compares each label with this
    // index.
    label_libpart_index = find_libpart_index(label_part_name);
    Archi_select drawings(plan(), 20);
    list_elements(drawings, placed_drawing_type);

    // A run over all layouts shows its own window; a single layout opens one for itself.
    std::unique_ptr<progress_bar_dlg> own;
    if (progress == nullptr)
    {
        own = std::make_unique<progress_bar_dlg>(text(49), text(50), "");
        own->open();
    }
    // `own` was filled exactly when there was no shared window, so one of the two can be
    // dereferenced here.
    progress_bar_dlg& shown = progress != nullptr ? *progress : *own;

    // The first record is the layout itself and has to stay first: it is read while the layout is
    // still current, and later records may switch to the databases of their views. For the same
    // reason the drawings are all turned into records before any notes are collected.
    std::vector<drawing_data> records(1);
    for (std::int32_t i = 0; i < drawings.get_count(); ++i)
    {
        placed_drawing_link link;
        Archi_frame::Archi_element* element = drawings.pick_at(i)->element();
        if (element == nullptr || !read_placed_drawing(*element, link))
            continue;
        // Only link types 1 and 2 are followed, and only while the link flag is clear.
        if ((link.link_type != 1 && link.link_type != 2) || link.link_flag)
            continue;
        records.emplace_back(link);
    }
    bool switched = false;
    const auto n = static_cast<std::int32_t>(records.size());
    for (std::int32_t k = 1; k <= n; ++k)
    {
        drawing_data& record = records[static_cast<std::size_t>(k - 1)];
        show_drawing_progress(record, shown, k, n);
        if (record.is_external)
        {
            // An external drawing still takes its step in the progress when it is not asked. Its
            // query never switches the database, so its result does not count towards `switched`.
            if (check_external)
                record.query_external_notes(notes);
        }
        else if (record.collect_notes(label_libpart_index, notes))
            switched = true;
    }
    // Only a window opened here is closed; a shared one is left to the run that opened it.
    if (own != nullptr)
        own->close_modeless();
    return switched;
}
