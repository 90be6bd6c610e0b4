/*
 * Brings a placed notes label in line with a list of notes. The old rows are read first,
 * refresh_label_rows works out from them which rows are on, and then the arrays are resized and
 * filled or the label is removed. The row writer is also used for labels rewritten elsewhere, so
 * the column order is settled in one place for both.
 */
#include "addon/labels/label_parameters.h"

#include <algorithm>

#include "addon/labels/libpart_lookup.h"
#include "addon/labels/long_description.h"
#include "addon/notes/label_note_rows.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/elements/archi_label.h"
#include "framework/library/archi_library.h"

namespace label_parameters
{
// Row `r` must already exist: the callers resize the arrays first.
void write_note_row(Archi_frame::Archi_parameter_memo& label, std::int32_t r, const note_record& note,
                    bool on)
{
    label.set_string("Keys", note.key, r, 0);
    label.set_string("Guids", note.guid, r, 0);
    const auto pieces = long_description_pieces(note.long_description);
    // Column 0 is the short description, 1 to 4 the long one's pieces, 5 the reference and 6 the
    // category.
    const std::u16string cells[description_columns] = {
        note.short_description, pieces[0],     pieces[1], pieces[2], pieces[3],
        note.specification_ref, note.category,
    };
    for (std::int32_t c = 0; c < description_columns; ++c)
        label.set_string("Descriptions", cells[c], r, c);
    label.set_boolean("key_on", on, r, 0);
}

void raise_text_size(Archi_frame::Archi_label& label)
{
    // The label record keeps its text size at offset 368.
    double& size = label.label_record().style_368;
    // `size` is a reference into the label's record, so the assignment changes the label itself. A
    // size of exactly 0.2 stays.
    if (size < smallest_text_size)
        size = raised_text_size;
}

bool is_notes_label(const Archi_frame::Archi_label* label)
{
    if (label == nullptr || label->get_kind() != HOST_LABEL_SYMBOL)
        return false;
    Archi_frame::project_context* project = Archi_frame::the_application().get_project(0);
    const std::int32_t part =
        project != nullptr ? project->get_library()->search_libpart(label_libpart_name, 0) : 0;
    // The test for 0 matters: when the part is not found, a label whose own index is 0 would
    // otherwise match.
    return part != 0 && label->get_library_index() == part;
}

bool update_label_parameters(notes_context* context, Archi_frame::Archi_label* label,
                             std::unique_ptr<notes_list> notes)
{
    if (!is_notes_label(label) || !label->ensure_loaded())
        return false;
    raise_text_size(*label);
    std::unique_ptr<notes_list> project = context != nullptr ? context->get_notes(0) : nullptr;
    if (notes == nullptr)
        notes = std::make_unique<notes_list>(1);
    const std::u16string view_type = label->get_string("viewType", 0, 0);

    // Copied before the arrays are resized, because the choice of shown rows is carried over from
    // these old values.
    label_note_rows old_rows;
    for (std::int32_t r = 0; r < label->get_dim1("Keys"); ++r)
    {
        old_rows.keys.push_back(label->get_string("Keys", r, 0));
        old_rows.guids.push_back(label->get_string("Guids", r, 0));
        old_rows.key_on.push_back(label->get_boolean("key_on", r, 0));
    }
    label_refresh refresh = refresh_label_rows(view_type, old_rows, project.get(), *notes);
    const std::int32_t n = notes->count();
    // "All Keys" shows every note, whatever the old rows showed.
    if (n > 0 && refresh_mode(view_type, project != nullptr) == label_refresh_mode::all_keys)
    {
        // `remove` is cleared as well, since with all rows on there is something to show.
        std::fill(refresh.rows.key_on.begin(), refresh.rows.key_on.end(), true);
        refresh.remove = false;
    }
    const std::int32_t rows = std::max<std::int32_t>(n, 1);
    label->resize_parameter("Keys", rows, 1);
    label->resize_parameter("Guids", rows, 1);
    label->resize_parameter("key_on", rows, 1);
    label->resize_parameter("Descriptions", rows, description_columns);
    // A label that would show nothing does not stay.
    if (n == 0 || refresh.remove)
    {
        // Answers false here even if the rows did change; the caller must not take that for an
        // untouched label.
        label->remove();
        return false;
    }
    notes->reset_cursor();
    note_record note;
    // Bounded by `n` as well as by the list, because `r` also indexes the refreshed `key_on`
    // values.
    for (std::int32_t r = 0; r < n && notes->get_next(note); ++r)
        write_note_row(*label, r, note, refresh.rows.key_on[static_cast<std::size_t>(r)]);
    label->set_symbol_angle(label->get_pointer_angle());
    // The store's result is not passed on: the answer tells whether the rows changed, not whether
    // the host took them.
    label->store(nullptr, nullptr);
    return refresh.changed;
}
} // namespace label_parameters
