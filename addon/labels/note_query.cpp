/*
 * Lists the notes that the labels of a view show, both as the answering side of a command and as
 * the caller that asks another project file. `answer` turns the request into a view, checks its
 * area, walks the labels and appends six parameters per note to the list it was given.
 * `query_external_notes` builds such a request, sends it and reads what follows its own
 * parameters. The two sides agree by position, not by parameter name, so the order in `answer` and
 * `read_answer` must change together. Notes from either side pass through `merge_note`, which
 * keeps one entry per key.
 */
#include "addon/labels/note_query.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "addon/labels/libpart_lookup.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/string_helpers.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"
#include "host/api_elements.h"

using Archi_frame::command_parameter;
using Archi_frame::command_parameter_list;

namespace note_query
{
namespace
{
// What the host's element filter lets through for a query: shown layers, the current story.
constexpr std::uint32_t view_filter = HOST_FILTER_VISIBLE | HOST_FILTER_CURRENT_STORY;

std::string narrow(const std::u16string& text)
{
    std::string out;
    assign_narrow(out, text);
    return out;
}

std::u16string wide(const std::string& text)
{
    std::u16string out;
    assign_wide(out, text.c_str());
    return out;
}

// Takes a coordinate whichever way the sender typed it: an integer parameter holding 5 gives 5.0.
double number_of(const command_parameter& p)
{
    return p.get_type() == command_parameter::integer_type ? p.get_integer() : p.get_number();
}

std::string guid_text(const GS::Guid& guid)
{
    // A GUID in braces takes 38 characters and a terminator, so it fits the 40.
    char text[40] = {};
    guid.ConvertToString(text);
    return text;
}

std::string numbered(const char* name, std::int32_t i)
{
    return name + std::to_string(i);
}

// The collection goes on without the drawing; the report window keeps why its notes are missing.
void report_failed_query(const GS::UniString& file_path, GSErrCode error)
{
    char code[16] = {};
    // The cast gives %X the unsigned value it requires, so a negative code such as -1 prints as
    // 0xFFFFFFFF. Ten characters and the terminator fit the 16.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error));
    std::string path;
    assign_narrow(path, file_path.ToU16());
    const std::string line =
        "Quillmarks: Failed in method drawing_data::query_external_notes() during a call to "
        "'GTNT' in \"" +
        path + "\" (error " + code + "): the drawing's notes are not listed.";
    Archi_frame::host().host_report_write(line.c_str(), 0);
}
} // namespace

note_query_view read_request(const command_parameter_list& list)
{
    note_query_view view;
    const std::int32_t count = list.count();
    view.view_guid = GS::Guid(list.get(1).get_text().c_str());
    // A lone GUID asks for the whole view. One more parameter is enough to turn the area on, so a
    // boundary in use has at least one vertex.
    view.use_boundary = count > 1;
    if (view.use_boundary)
        read_boundary_parameters(list, view.boundary);
    return view;
}

void read_boundary_parameters(const command_parameter_list& list, Archi_frame::Archi_polygon& boundary)
{
    const std::int32_t count = list.count();
    // Parameters count from 1 and the GUID is the first. A triangle therefore fills 2 to 7: p runs
    // through 2, 4 and 6 and adds three points.
    for (std::int32_t p = 2; p <= count; p += 2)
        boundary.add_point(Archi_frame::Archi_point(number_of(list.get(p)), number_of(list.get(p + 1)), 0));
}

void merge_note(notes_list& notes, const note_record& note)
{
    note_record stored;
    stored.key = note.key;
    // Only the key is set before the search; `find` brings the other fields of the entry, which
    // the comparison below needs.
    if (!notes.find(stored))
    {
        notes.add(note);
        return;
    }
    if (note_record::matches(stored, note))
        return;
    // The contents met first stay, marked; the key is removed as a key, however long it is.
    stored.source = 1;
    // The mark was set on a copy, so the entry is replaced by removing and adding it. Key A1 met
    // with contents X and then with Y leaves one entry that holds X and has source 1.
    notes.remove_key(stored.key);
    notes.add(stored);
}

void read_label_notes(Archi_frame::Archi_label& label, notes_list& notes)
{
    const auto categories = static_cast<std::int32_t>(label.get_integer("all_ncat"));
    if (categories < 1)
        return;
    const std::int32_t rows = label.get_dim1("all_key");
    const std::int32_t columns = label.get_dim2("all_key");
    // Both the script's own count and the real size of the array limit the loop: a count of 5 over
    // an array of 3 rows reads rows 0 to 2.
    for (std::int32_t c = 0; c < categories && c < rows; ++c)
    {
        const auto keys = static_cast<std::int32_t>(label.get_integer("all_nkey", c, 0));
        // Through the narrow text and back, as the answer travels.
        const std::u16string category = wide(narrow(label.get_string("all_cat", c, 0)));
        for (std::int32_t k = 0; k < keys && k < columns; ++k)
        {
            note_record note;
            note.key = label.get_string("all_key", c, k);
            // An empty slot is passed over rather than taken as the end, since later columns may
            // still hold keys.
            if (note.key.empty())
                continue;
            note.guid = label.get_string("all_guid", c, k);
            note.short_description = label.get_string("all_short", c, k);
            // The pieces are joined with nothing between them. A text of 600 units kept in pieces
            // of 250 comes as 250, 250, 100 and an empty one.
            note.long_description = label.get_string("all_long1", c, k) +
                                    label.get_string("all_long2", c, k) +
                                    label.get_string("all_long3", c, k) + label.get_string("all_long4", c, k);
            note.specification_ref = label.get_string("all_ref", c, k);
            note.category = category;
            merge_note(notes, note);
        }
    }
}

bool collect_view_notes(const note_query_view& view, std::int32_t label_index, notes_list& notes)
{
    const host_function_table& api = Archi_frame::host();
    std::string text = guid_text(view.view_guid);
    // The view has to be reached before the labels are listed, because the filter below judges
    // them by the current story and the shown layers.
    if (api.host_environment_request(host_fourcc("GOVW"), text.data(), nullptr) != NoError)
        return false;
    host_guid_list labels;
    // A list that cannot be had counts as a view without labels: the view was reached, so the
    // answer is still true.
    if (api.host_element_get_list(HOST_TYPE_LABEL, &labels) != NoError)
        return true;
    Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
    for (const host_guid& guid : labels.guids)
    {
        // The filter needs only the GUID, so labels out of view are dropped before a wrapper is
        // made for them.
        if (label_index == 0 || !api.host_element_filter(&guid, view_filter, 0))
            continue;
        // `element` owns the wrapper for this pass of the loop only; `label` points to the same
        // object and must not be kept beyond it.
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan->make_element_by_guid(guid, HOST_TYPE_LABEL));
        Archi_frame::Archi_label* label = Archi_frame::Archi_label::from_element(element.get());
        if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL ||
            label->get_library_index() != label_index)
            continue;
        // This test may throw Geometry_err for an area it cannot work with; `answer` turns that
        // into an error code.
        if (view.use_boundary && !view.boundary.contains(label->get_pointer_start()))
            continue;
        if (label->ensure_loaded())
            read_label_notes(*label, notes);
    }
    return true;
}

bool usable_area(const Archi_frame::Archi_polygon& boundary)
{
    // A request's area is one outer contour: read_request makes no holes.
    const std::int32_t vertices = boundary.has_vertices() ? boundary.vertex_count(0) : 0;
    for (std::int32_t i = 0; i < vertices; ++i)
    {
        const Archi_frame::Archi_path_point& v = boundary.vertex(i);
        // The finite test is needed beside the limit: a NaN compares false with everything, so the
        // limit alone would let it through.
        for (const double c : {v.x, v.y})
            if (!std::isfinite(c) || std::fabs(c) >= coordinate_limit)
                return false;
    }
    return true;
}

GSErrCode answer(command_parameter_list& list, bool silent)
{
    if (list.count() == 0)
        return NoError;
    const note_query_view view = read_request(list);
    // Checked before the library part is looked up, so a bad area is refused without the alert
    // about a part that is not found.
    if (view.use_boundary && !usable_area(view.boundary))
        return HOST_ERR_BADPARS;
    const std::int32_t label_index = find_libpart_index(label_libpart_name, !silent);
    if (label_index == 0)
        return HOST_ERR_LIBPART_NOT_FOUND;
    // The notes gather in a list of their own. The caller's list is added to only after the
    // collection has succeeded, which is why a refusal appends nothing.
    notes_list notes(1);
    try
    {
        if (!collect_view_notes(view, label_index, notes))
            return HOST_ERR_BADPARS;
    }
    catch (const Archi_frame::Geometry_err&)
    {
        // The plan tests could not place a label against this area.
        return HOST_ERR_BADPARS;
    }
    notes.reset_cursor();
    note_record note;
    for (std::int32_t i = 1; notes.get_next(note); ++i)
    {
        // This order is the one `read_answer` takes from at + 1 to at + 6. The number in the names
        // only tells the notes apart.
        list.add(command_parameter(numbered("guid", i), narrow(note.guid)));
        list.add(command_parameter(numbered("key", i), narrow(note.key)));
        list.add(command_parameter(numbered("short", i), narrow(note.short_description)));
        list.add(command_parameter(numbered("long", i), narrow(note.long_description)));
        list.add(command_parameter(numbered("spec", i), narrow(note.specification_ref)));
        list.add(command_parameter(numbered("cat", i), narrow(note.category)));
    }
    return NoError;
}

std::int32_t add_boundary_parameters(command_parameter_list& list, const Archi_frame::Archi_polygon& boundary)
{
    // The outer contour once: the holes' vertices are not part of the area's outline.
    const std::int32_t vertices = boundary.has_vertices() ? boundary.vertex_count(0) : 0;
    // Names count from 1 and vertices from 0. After the GUID, a triangle brings the list to 7
    // parameters.
    for (std::int32_t i = 1; i <= vertices; ++i)
    {
        const Archi_frame::Archi_path_point& v = boundary.vertex(i - 1);
        list.add(command_parameter(numbered("x", i), v.x));
        list.add(command_parameter(numbered("y", i), v.y));
    }
    return list.count();
}

void read_answer(const command_parameter_list& list, std::int32_t request_count, notes_list& notes)
{
    const std::int32_t count = list.count();
    // `at` is the number of parameters already passed. With a request of 7 the first note lies in
    // 8 to 13, and the next pass starts with `at` at 13.
    for (std::int32_t at = request_count; at < count; at += answer_block)
    {
        note_record note;
        note.guid = wide(list.get(at + 1).get_text());
        note.key = wide(list.get(at + 2).get_text());
        note.short_description = wide(list.get(at + 3).get_text());
        note.long_description = wide(list.get(at + 4).get_text());
        note.specification_ref = wide(list.get(at + 5).get_text());
        note.category = wide(list.get(at + 6).get_text());
        if (!note.key.empty())
            merge_note(notes, note);
    }
}

bool query_external_notes(const GS::UniString& file_path, const note_query_view& view, notes_list& notes)
{
    command_parameter_list list;
    if (list.get_handle() == nullptr)
        return false;
    list.add(command_parameter("Drawing Guid", guid_text(view.view_guid)));
    // The answer comes back in the same list, behind the request, so the length before the call
    // marks where the notes begin: 1 when only the GUID was sent.
    const std::int32_t request_count = view.use_boundary ? add_boundary_parameters(list, view.boundary) : 1;
    const Archi_frame::addon_identifier addon{addon_developer_id, addon_local_id};
    GSErrCode error = NoError;
    if (Archi_frame::call_addon_command_in_project(addon, file_path, command_id, command_version, &list, true,
                                                   nullptr, &error))
        read_answer(list, request_count, notes);
    else
        report_failed_query(file_path, error);
    // The current database was never switched: the caller has nothing to restore.
    return false;
}
} // namespace note_query
