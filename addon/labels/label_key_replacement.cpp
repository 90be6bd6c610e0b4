/*
 * Works out a label's new notes in a working list and writes them back in the form they were read
 * from. The old entries are resolved against the project notes into `kept` without the find note,
 * the replacements are added, and the matching writer fills the label's arrays. In the key form,
 * `note_record::source` carries a row's on/off state through the list, from the reader and the
 * replacement step to `key_on`. The form is decided before the writing starts, since the writers
 * change the cells that decide it.
 */
#include "addon/labels/label_key_replacement.h"

#include <algorithm>
#include <memory>

#include "GS/exceptions.h"
#include "addon/labels/label_parameters.h"
#include "addon/labels/long_description.h"
#include "addon/notes/attached_notes_writer.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_label.h"

using Archi_frame::Archi_label;

namespace label_key_replacement
{
namespace
{
// The own-form cells of one note, in the order a note is written.
constexpr const char* own_note_cells[] = {
    "own_keys",        "own_guids",       "own_short_desc",  "own_long_desc_1",
    "own_long_desc_2", "own_long_desc_3", "own_long_desc_4", "own_spec_ref",
};

// A label keeps its notes in its own arrays when `Keys` is one empty row.
bool in_own_form(Archi_label& label)
{
    // Both conditions count: a label with two rows is in key form even when its first key is
    // empty.
    return label.get_dim1("Keys") == 1 && label.get_string("Keys", 0, 0).empty();
}

// The narrowing gives the count the same type as the array dimensions, which `std::min` needs.
std::int32_t count_at(Archi_label& label, const char* name, std::int32_t row)
{
    return static_cast<std::int32_t>(label.get_integer(name, row, 0));
}

// The project's note that a label entry names, into `out`; false when the project has none.
bool look_up(notes_list& project, const std::u16string& key, const std::u16string& guid, note_record& out)
{
    // The search gets a record of its own, so a miss leaves `out` as the caller had it.
    note_record query;
    query.key = key;
    query.guid = guid;
    if (!project.find(query))
        return false;
    out = query;
    return true;
}

// Resolves each row to the project's note, so `kept` gets the current texts and not those stored
// in the label; a row the project cannot resolve is dropped. It also reports what the replacements
// need for their own on/off state: the category on show and whether the find note was on.
void read_key_form(Archi_label& label, const note_record& find_note, notes_list& project, notes_list& kept,
                   std::u16string& shown_category, bool& find_shown)
{
    for (std::int32_t r = 0; r < label.get_dim1("Keys"); ++r)
    {
        const std::u16string key = label.get_string("Keys", r, 0);
        const std::u16string guid = label.get_string("Guids", r, 0);
        const bool on = label.get_boolean("key_on", r, 0);
        note_record note;
        if (!look_up(project, key, guid, note))
            continue;
        // Taken before the find note is filtered out, so its category counts too. When several
        // rows are on, the last one read decides.
        if (on)
            shown_category = note.category;
        if (key.empty() && guid.empty())
            continue;
        // Compared by the row's own key and GUID, not by those of the resolved note.
        if (entry_names(key, guid, find_note))
        {
            // The find note may stand in more than one row; one row that is on is enough.
            find_shown = find_shown || on;
            continue;
        }
        // `source` serves as the on/off flag here; write_key_form turns it back into `key_on`.
        note.source = on ? 1 : 0;
        kept.add(note);
    }
}

// Collects the notes category by category. There is no on/off state in this form, so only the
// notes themselves are handed back.
void read_own_form(Archi_label& label, const note_record& find_note, notes_list& project, notes_list& kept)
{
    // The counts are the label's word, the arrays its data: a count past the arrays' rows and
    // columns names cells that are not there.
    const std::int32_t categories = std::min({count_at(label, "own_ncat", 0), label.get_dim1("own_cat"),
                                              label.get_dim1("own_nkeys"), label.get_dim1("own_keys")});
    // With a count of 5 but only 3 rows in `own_cat`, the loop stops after row 2.
    for (std::int32_t c = 0; c < categories; ++c)
    {
        // An empty category name ends the list even when the count goes further; write_own_form
        // marks a label without notes that way.
        if (label.get_string("own_cat", c, 0).empty())
            break;
        const std::int32_t keys = std::min(count_at(label, "own_nkeys", c), label.get_dim2("own_keys"));
        for (std::int32_t k = 0; k < keys; ++k)
        {
            const std::u16string key = label.get_string("own_keys", c, k);
            const std::u16string guid = label.get_string("own_guids", c, k);
            // Without a GUID the key decides, as in entry_names, but an entry with neither ends
            // the category: that is the empty entry write_own_form puts behind a category's last
            // note.
            if (guid.empty())
            {
                if (key == find_note.key)
                    continue;
                if (key.empty())
                    break;
            }
            else if (guid == find_note.guid)
                continue;
            note_record note;
            if (look_up(project, key, guid, note))
                kept.add(note);
        }
    }
}

// Sizes the four row arrays alike before filling them, then passes the same notes on to the linked
// elements.
void write_key_form(Archi_label& label, notes_list& kept)
{
    const std::int32_t n = kept.count();
    // Three notes give three rows; no notes still give one, the row that in_own_form looks for.
    const std::int32_t rows = std::max<std::int32_t>(n, 1);
    label.resize_parameter("Keys", rows, 1);
    label.resize_parameter("Guids", rows, 1);
    label.resize_parameter("Descriptions", rows, label_parameters::description_columns);
    label.resize_parameter("key_on", rows, 1);
    if (n == 0)
    {
        // One empty row: from now on the label is read in its own form.
        label.set_string("Keys", u"", 0, 0);
        label.set_string("Guids", u"", 0, 0);
    }
    kept.reset_cursor();
    note_record note;
    for (std::int32_t r = 0; kept.get_next(note); ++r)
        label_parameters::write_note_row(label, r, note, note.source != 0);
    // The elements get a separate list with the same order. This happens before replace_in_label
    // stores the label, so it does not wait for the outcome of that store; an empty list is passed
    // on too.
    notes_list linked(kept, kept.get_sort_flag());
    write_notes_to_linked_elements(label, linked);
}

// Writes the note's cells at [c][k] of the own arrays that hold that cell; `note` null: empty cells.
void write_own_cells(Archi_label& label, std::int32_t c, std::int32_t k, const note_record* note)
{
    // The slots follow the order of `own_note_cells`, because the loop at the end pairs the two by
    // index. The four pieces fill slots 3 to 6, which leaves 7 for the reference.
    std::u16string texts[std::size(own_note_cells)];
    if (note != nullptr)
    {
        const auto pieces = long_description_pieces(note->long_description);
        texts[0] = note->key;
        texts[1] = note->guid;
        texts[2] = note->short_description;
        std::copy(pieces.begin(), pieces.end(), texts + 3);
        texts[7] = note->specification_ref;
    }
    for (std::size_t i = 0; i < std::size(own_note_cells); ++i)
        label.set_string(own_note_cells[i], texts[i], c, k);
}

// Starts a new category whenever the category differs from the previous note's, so the list must
// keep notes of one category together. Two notes of A and one of B give `own_nkeys` 2 for row 0,
// an empty entry at [0][2], then `own_nkeys` 1 for row 1 and `own_ncat` 2.
void write_own_form(Archi_label& label, notes_list& kept)
{
    std::u16string previous;
    std::int32_t c = -1;
    std::int32_t k = 0;
    kept.reset_cursor();
    note_record note;
    while (kept.get_next(note))
    {
        // The test for -1 is needed for a first note with an empty category: it equals the initial
        // `previous` and would otherwise be written at row -1.
        if (c == -1 || note.category != previous)
        {
            // The finished category must get its count before `c` and `k` move on to the next one.
            if (c >= 0)
            {
                label.set_integer("own_nkeys", k, c, 0, true);
                write_own_cells(label, c, k, nullptr); // the empty entry after the category's last note
            }
            previous = note.category;
            ++c;
            label.set_string("own_cat", note.category, c, 0);
            k = 0;
        }
        write_own_cells(label, c, k, &note);
        ++k;
    }
    // The loop closes a category only when another begins, so the last one gets its count here.
    // `c` is an index, hence the 1 added for the number of categories.
    if (c >= 0)
    {
        label.set_integer("own_nkeys", k, c, 0, true);
        label.set_integer("own_ncat", c + 1);
        label.resize_parameter("own_cat", c + 1, 1);
        return;
    }
    // No note is left: the empty name in the first category row makes read_own_form stop at once.
    write_own_cells(label, 0, 0, nullptr);
    label.set_string("own_cat", u"", 0, 0);
}
} // namespace

view_mode mode_of(const std::u16string& view_type)
{
    // The texts are compared exactly, so another spelling or letter case ends up as `all_keys`.
    if (view_type == u"Single Key")
        return view_mode::single_key;
    if (view_type == u"Single Category")
        return view_mode::single_category;
    return view_mode::all_keys;
}

bool entry_names(const std::u16string& key, const std::u16string& guid, const note_record& note)
{
    // An entry with a GUID never falls back to its key: the same key under a different GUID is a
    // different note.
    return guid.empty() ? key == note.key : guid == note.guid;
}

// A null label is turned down by is_notes_label before it is used, and the parameters are loaded
// before the form is read.
bool label_has_note(Archi_label* label, const note_record& note)
{
    if (!label_parameters::is_notes_label(label) || !label->ensure_loaded())
        return false;
    if (in_own_form(*label))
    {
        // The counts bound the search: cells past them belong to removed categories and notes.
        const std::int32_t categories =
            std::min(count_at(*label, "own_ncat", 0), label->get_dim1("own_keys"));
        for (std::int32_t c = 0; c < categories; ++c)
        {
            const std::int32_t keys = std::min(count_at(*label, "own_nkeys", c), label->get_dim2("own_keys"));
            for (std::int32_t k = 0; k < keys; ++k)
                if (entry_names(label->get_string("own_keys", c, k), label->get_string("own_guids", c, k),
                                note))
                    return true;
        }
        return false;
    }
    // In key form the array size is the row count, so no separate count is needed.
    for (std::int32_t r = 0; r < label->get_dim1("Keys"); ++r)
        if (entry_names(label->get_string("Keys", r, 0), label->get_string("Guids", r, 0), note))
            return true;
    return false;
}

// Reads, merges and writes in that order; the readers finish with the label's arrays before a
// writer resizes or overwrites them.
bool replace_in_label(Archi_label& label, const note_record& find_note, notes_list* replacements,
                      notes_context* notes)
{
    // Without the project notes no entry could be resolved, and the label would lose them all.
    std::unique_ptr<notes_list> project = notes != nullptr ? notes->get_notes(0) : nullptr;
    if (project == nullptr || !label.ensure_loaded())
        return false;
    notes_list kept(1);
    std::u16string shown_category;
    bool find_shown = false;
    const bool own = in_own_form(label);
    // `viewType` is read only for a key-form label, as the own form has no shown and hidden rows.
    const view_mode mode = own ? view_mode::own_form : mode_of(label.get_string("viewType", 0, 0));
    if (own)
        read_own_form(label, find_note, *project, kept);
    else
        read_key_form(label, find_note, *project, kept, shown_category, find_shown);

    // Without replacements the find note is simply taken out.
    if (replacements != nullptr)
    {
        replacements->reset_cursor();
        note_record note;
        while (replacements->get_next(note))
        {
            switch (mode)
            {
            // A replacement is shown only if the note it replaces was shown.
            case view_mode::single_key:
                note.source = find_shown ? 1 : 0;
                break;
            // A replacement is shown when it belongs to the category that was on show, which may
            // be the find note's own.
            case view_mode::single_category:
                note.source = note.category == shown_category ? 1 : 0;
                break;
            case view_mode::all_keys:
                note.source = 1;
                break;
            // write_own_form does not read `source`, so it stays as it came.
            case view_mode::own_form:
                break;
            }
            kept.add(note); // a note the label keeps already stays as the label had it
        }
    }

    if (own)
        write_own_form(label, kept);
    else
        write_key_form(label, kept);
    // Set before the store, so that the angle is part of what is stored.
    label.set_symbol_angle(label.get_pointer_angle());
    return label.store(nullptr, nullptr);
}

// The links are asked for by the label's GUID; when the host reports an error, no element is
// written.
void write_notes_to_linked_elements(const Archi_label& label, notes_list& list)
{
    host_guid_list links;
    const host_guid guid = label.get_guid();
    if (Archi_frame::host().host_element_get_links(&guid, &links) != NoError)
        return;
    Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
    for (const host_guid& linked : links.guids)
    {
        std::unique_ptr<Archi_frame::Archi_element> element(plan->make_element_by_guid(linked, 0));
        if (element == nullptr)
            continue;
        // The result for one element is ignored on purpose, so that a failed write does not keep
        // the others from their notes; only running out of memory ends the loop.
        try
        {
            (void)attached_notes::write_to_element(element->get_head(), list);
        }
        catch (const GS::OutOfMemoryException&)
        {
            return; // the remaining elements keep their records
        }
    }
}
} // namespace label_key_replacement
