// The calling side of the note query command: the notes that the labels of a view of another
// project file show, asked of this add-on running in that file.
#include <cstring>

#include "GS/guid.h"
#include "addon/labels/schedule_notes.h"
#include "addon/notes/notes_list.h"
#include "framework/core/addon_command.h"
#include "framework/core/string_utils.h"
#include "framework/geometry/archi_path_point.h"

namespace
{
constexpr std::uint32_t command_gtnt = 0x47544E54; // 'GTNT'
constexpr std::int32_t command_version = 2;
constexpr std::int32_t answer_block = 6; // guid, key, short, long, spec, cat
// The add-on's own module identifiers, under which it registers its command.
constexpr host_module_id own_module{0xC281668B, 0xC281668B};

std::string guid_text(const host_guid& guid)
{
    GS::Guid g;
    std::memcpy(&g, &guid, sizeof g);
    char buffer[40] = {};
    g.ConvertToString(buffer);
    return buffer;
}
} // namespace

std::int32_t
schedule_notes::drawing_data::add_boundary_parameters(Archi_frame::command_parameter_list& list) const
{
    // The outer contour once: a receiver tests its labels against exactly that polygon.
    const std::int32_t vertices = boundary.vertex_count(0);
    for (std::int32_t i = 1; i <= vertices; ++i)
    {
        const Archi_frame::Archi_path_point& p = boundary.vertex(i - 1);
        list.add(Archi_frame::command_parameter("x" + std::to_string(i), p.get_x()));
        list.add(Archi_frame::command_parameter("y" + std::to_string(i), p.get_y()));
    }
    return list.count();
}

bool schedule_notes::drawing_data::query_external_notes(notes_list& notes)
{
    Archi_frame::command_parameter_list list;
    if (list.get_handle() == nullptr)
        return false;
    list.add(Archi_frame::command_parameter("Drawing Guid", guid_text(view_guid)));
    const std::int32_t request = use_boundary ? add_boundary_parameters(list) : 1;
    const GS::UniString location(file_path.c_str());
    if (!Archi_frame::call_addon_command_in_project(own_module, location, command_gtnt, command_version,
                                                    &list, true, nullptr))
        return false;
    const std::int32_t count = list.count();
    // Whole blocks only: a cut-off last block would add a note without a key.
    for (std::int32_t at = request; at + answer_block <= count; at += answer_block)
    {
        note_record note;
        note.guid = Archi_frame::to_wide(list.get(at + 1).get_text());
        note.key = Archi_frame::to_wide(list.get(at + 2).get_text());
        note.short_description = Archi_frame::to_wide(list.get(at + 3).get_text());
        note.long_description = Archi_frame::to_wide(list.get(at + 4).get_text());
        note.specification_ref = Archi_frame::to_wide(list.get(at + 5).get_text());
        note.category = Archi_frame::to_wide(list.get(at + 6).get_text());
        if (!note.key.empty())
            merge_collected_note(notes, note);
    }
    return false;
}
