#include "addon/labels/export_spec_refs.h"

#include "addon/labels/schedule_notes.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "DG/file_dialog.h"
#include "IO/location.h"
#include "addon/labels/libpart_lookup.h"
#include "addon/labels/note_query.h"
#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/core/archi_error.h"
#include "framework/core/archi_notify.h"
#include "framework/core/host_binding.h"
#include "framework/core/task_event.h"
#include "framework/elements/archi_label.h"
#include "framework/io/archi_file.h"
#include "framework/model/archi_drawing.h"
#include "host/api_attributes.h"
#include "host/api_elements.h"
#include "host/api_views.h"

namespace
{
constexpr std::uint32_t text_type_code = four_char_code("TEXT");
constexpr std::uint32_t references_creator_code = four_char_code("VQMG");
constexpr const char* references_manager_name = "Specification References";
constexpr const char* text_files = "Text Files";
constexpr const char* no_references = "No Specification References were found in this project.";

bool accepts_every_file(GS::IChannel&, std::intptr_t)
{
    return true;
}

// The layer flags word of a layer index; a layer that cannot be read counts as not shown.
std::uint16_t layer_flags(std::int16_t index)
{
    host_attribute_record record{};
    record.head.type_id = HOST_ATTR_LAYER;
    record.head.index = index;
    if (Archi_frame::host().host_attribute_get(&record) != NoError)
        return 0xFFFF;
    return record.head.flags;
}
} // namespace

bool export_spec_refs::unsigned_bytes_less::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common); // compares as unsigned char
    return order != 0 ? order < 0 : a.size() < b.size();
}

export_spec_refs::export_spec_refs(schedule_notes* schedules, note_collector collector)
    : schedules(schedules), collector(std::move(collector))
{
    // The schedule task's collection reads the labels inside the layouts' drawings as well.
    if (!this->collector && schedules != nullptr)
        this->collector = [schedules](notes_list& notes)
        { return schedules->collect_all_layouts(notes, true); };
    if (!this->collector)
        this->collector = &collect_layout_labels;
}

bool export_spec_refs::on_menu_command(Archi_frame::menu_event& event)
{
    if (event.get_menu_id() != static_cast<std::int16_t>(32401 + language_offset) ||
        event.get_item_index() != menu_item)
        return false;
    export_references();
    return true;
}

export_spec_refs::reference_set export_spec_refs::collect_references(notes_list& notes)
{
    reference_set references;
    notes.reset_cursor();
    note_record note;
    while (notes.get_next(note))
        if (!note.specification_ref.empty())
            references.insert(to_std_string(note.specification_ref));
    return references;
}

std::string export_spec_refs::references_text(const reference_set& references)
{
    std::string text;
    for (const std::string& reference : references)
    {
        text += reference;
        text += "\r\n";
    }
    return text;
}

bool export_spec_refs::collect_layout_labels(notes_list& notes)
{
    Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
    std::vector<host_database_id> layouts;
    if (!plan->list_layout_databases(layouts))
        return false;
    const host_function_table& api = Archi_frame::host();
    bool reached = false;
    for (const host_database_id& id : layouts)
    {
        if (!plan->set_current_window_by_id(HOST_DB_LAYOUT, id))
            continue;
        reached = true;
        const std::int32_t label_index = find_libpart_index(label_libpart_name);
        host_guid_list labels;
        if (label_index == 0 || api.host_element_get_list(HOST_TYPE_LABEL, &labels) != NoError)
            continue;
        for (const host_guid& guid : labels.guids)
        {
            std::unique_ptr<Archi_frame::Archi_element> element(
                plan->make_element_by_guid(guid, HOST_TYPE_LABEL));
            Archi_frame::Archi_label* label = Archi_frame::Archi_label::from_element(element.get());
            if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL ||
                label->get_library_index() != label_index ||
                layer_flags(label->get_label_record().head.layer) != 0)
                continue;
            if (label->ensure_loaded())
                note_query::read_label_notes(*label, notes);
        }
    }
    return reached;
}

void export_spec_refs::export_references()
{
    notes_list notes(1);
    collector(notes);
    const reference_set references = collect_references(notes);
    if (references.empty())
    {
        Archi_frame::Archi_message("Information").show(no_references);
        return;
    }
    write_references_file(references);
}

bool export_spec_refs::write_references_file(const reference_set& references)
{
    DG::FileDialog dialog(DG::FileDialog::Save);
    file_type_registry registry(references_creator_code, references_manager_name);
    const FTM::GroupID group = add_file_type_group(registry, text_files, FTM::RootGroup);
    const FTM::FileType type(text_files, "txt", registry.creator_code, text_type_code, 0, &accepts_every_file,
                             nullptr, true);
    const FTM::TypeID type_id = registry.manager.AddType(type, group);
    dialog.AddFilter(type_id, 0);
    if (!dialog.Invoke())
        return false;
    GS::UniString path;
    dialog.GetSelectedFile(0).ToPath(&path);
    Archi_frame::Archi_file file(path.ToU16());
    // Written through a file beside it: a failed export leaves the former file whole.
    if (file.save_whole(text_type_code, ".txt", references_text(references)))
        return true;
    Archi_frame::Archi_error(Archi_frame::the_application().get_addon_name())
        .show(load_localised_string(static_cast<std::int16_t>(alert_texts::list_id + language_offset),
                                    alert_texts::export_not_written, to_std_string(path.ToU16())));
    return false;
}
