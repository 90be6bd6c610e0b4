/*
 * Writes the specification references found in the project's schedules to a text file the user
 * picks. A menu command starts one straight pass: the notes of all layouts are collected, their
 * non-empty references go into an ordered set, and the set becomes lines of text. Without
 * references the user gets a message and no file dialog.
 */
#include "addon/labels/export_spec_refs.h"

#include "addon/labels/schedule_notes.h"

#include <algorithm>
#include <cstring>

#include "DG/file_dialog.h"
#include "IO/location.h"
#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "addon/notes/resource_strings.h"
#include "addon/notes/string_helpers.h"
#include "framework/app/addon_application.h"
#include "framework/core/archi_error.h"
#include "framework/core/archi_notify.h"
#include "framework/core/task_event.h"
#include "framework/io/archi_file.h"

namespace
{
constexpr std::uint32_t text_type_code = four_char_code("TEXT");
constexpr std::uint32_t references_creator_code = four_char_code("VQMG");
constexpr const char* references_manager_name = "Specification References";
constexpr const char* text_files = "Text Files";
constexpr const char* no_references = "No Specification References were found in this project.";

// Puts no condition on a file's content; the filter needs some check function.
bool accepts_every_file(GS::IChannel&, std::intptr_t)
{
    return true;
}
} // namespace

bool export_spec_refs::unsigned_bytes_less::operator()(const std::string& a, const std::string& b) const
{
    // Only the shared length is compared, so the shorter string is not overrun. A tie is settled
    // by length: "03" comes before "0310". Bytes count as unsigned, so a UTF-8 letter starting
    // with 0xC3 sorts after "z" (0x7A).
    const std::size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common); // compares as unsigned char
    return order != 0 ? order < 0 : a.size() < b.size();
}

bool export_spec_refs::on_menu_command(Archi_frame::menu_event& event)
{
    // The menu id carries the language offset, so both the menu and the item must match before the
    // command is claimed.
    if (event.get_menu_id() != static_cast<std::int16_t>(32401 + language_offset) ||
        event.get_item_index() != menu_item)
        return false;
    export_references();
    return true;
}

export_spec_refs::reference_set export_spec_refs::collect_references(notes_list& notes)
{
    reference_set references;
    // The walk starts at the first note wherever an earlier reader left the cursor.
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
        // Every line is closed, the last one too: "A" and "B" give six bytes.
        text += "\r\n";
    }
    return text;
}

void export_spec_refs::export_references()
{
    notes_list notes(1);
    // Every layout in turn; the last one stays in front.
    if (schedules != nullptr)
        schedules->collect_all_layouts(notes, true);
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
    const file_type_record record{text_files, "txt", text_type_code, 0};
    FTM::TypeID type_id = 0;
    add_file_type(registry, type_id, record, group, &accepts_every_file);
    dialog.AddFilter(type_id, 0);
    // Cancelling answers false like a failed save, but shows no error.
    if (!dialog.Invoke())
        return false;
    GS::UniString path;
    dialog.GetSelectedFile(0).ToPath(&path);
    Archi_frame::Archi_file file(path.ToU16());
    // Written through a file beside it: a failed export leaves the former file whole.
    if (file.save_whole(text_type_code, ".txt", references_text(references)))
        return true;
    // Reached only when the save failed; the message names the chosen path.
    Archi_frame::Archi_error(Archi_frame::the_application().get_addon_name())
        .show(load_localised_string(static_cast<std::int16_t>(alert_texts::list_id + language_offset),
                                    alert_texts::export_not_written, to_std_string(path.ToU16())));
    return false;
}
