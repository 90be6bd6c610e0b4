/*
 * Renders the labels and schedules of the current database as lines of text. Two predicates pick
 * the entries by type and library part, the stored parameters are unpacked from the entry's memo,
 * and gdl_request supplies the project's notes. Drawing a label also writes its recomputed all_
 * arrays back into the entry, while drawing a schedule leaves the entry alone. The array helpers
 * return empty or zero for a missing parameter, a wrong type or a cell out of range, so the
 * drawing code chains them without checks.
 */
#include "host/quillmark_drawing.h"

#include <algorithm>

#include "host/gdl_extensions.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/quillmark_parts.h"

namespace vqhost
{
namespace
{
// Counted in UTF-16 units of the short text, before the "..." is added.
constexpr std::size_t text_limit = 40;

// One-based, as the elements' library_index is compared with it; 0 means that no part has the
// name. The first match wins.
std::int32_t part_index(const char16_t* name)
{
    const library_model& library = model().library;
    for (std::size_t i = 0; i < library.parts.size(); ++i)
        if (library.parts[i].name == name)
            return static_cast<std::int32_t>(i) + 1;
    return 0;
}

// Type and index, so an element of type 27 with index 4 reads "27:4".
std::string element_ref(const element_entry& entry)
{
    return std::to_string(entry.record.head.type_id) + ":" + std::to_string(entry.record.head.index);
}

// Unpacks the parameter slot into temporary handles, reads it and frees them. An entry without
// parameters and one whose memo cannot be unpacked both give an empty list.
std::vector<stored_parameter> parameters_of(const element_entry& entry)
{
    if (entry.memo.slot_size(HOST_MEMO_PARAMS) <= 0)
        return {};
    host_element_memo handles{};
    if (fill_memo(entry.memo, handles, 1u << HOST_MEMO_PARAMS) != NoError)
        return {};
    std::vector<stored_parameter> params = read_parameter_handle(handles.handles[HOST_MEMO_PARAMS]);
    // The handles must be freed after the read above, which takes its data from them.
    dispose_memo(handles);
    return params;
}

// The way back from parameters_of. If no handle can be made, the entry keeps the parameters it
// had.
void store_parameters(element_entry& entry, const std::vector<stored_parameter>& params)
{
    host_element_memo handles{};
    handles.handles[HOST_MEMO_PARAMS] = make_parameter_handle(params);
    if (handles.handles[HOST_MEMO_PARAMS] == nullptr)
        return;
    stored_memo stored = store_memo(handles, 1u << HOST_MEMO_PARAMS);
    dispose_memo(handles);
    // The parameter slot and its arrays are replaced together because they come from the same
    // store_memo call. The entry's other memo slots stay as they are.
    entry.memo.slots[HOST_MEMO_PARAMS] = std::move(stored.slots[HOST_MEMO_PARAMS]);
    entry.memo.param_arrays = std::move(stored.param_arrays);
}

// Ignores the case of the names and returns the first match, or null. The result points into
// `params` and does not outlive a change of that vector's size.
const stored_parameter* find(const std::vector<stored_parameter>& params, const std::string& name)
{
    // The sizes are compared first because std::equal is given no end for `name` and would read
    // past a shorter one.
    for (const stored_parameter& p : params)
        if (p.name.size() == name.size() &&
            std::equal(p.name.begin(), p.name.end(), name.begin(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }))
            return &p;
    return nullptr;
}

// Row and column count from 0 and the cells lie row by row: with 7 columns, row 2 column 5 is cell
// 2 * 7 + 5 = 19.
std::u16string text_at(const stored_parameter* p, std::size_t row, std::size_t column)
{
    if (p == nullptr || !p->is_string())
        return {};
    // A dim2 of 0 counts as one column.
    const std::size_t columns = static_cast<std::size_t>(std::max(p->dim2, 1));
    // Both dimensions 0 mean a single value, which answers for row 0, column 0 alone.
    if (p->dim1 == 0 && p->dim2 == 0)
        return row == 0 && column == 0 && !p->strings.empty() ? p->strings[0] : std::u16string();
    const std::size_t at = row * columns + column;
    // Without the column test, a column too far would read the next row: with 3 columns, row 0
    // column 3 would give the cell of row 1 column 0.
    return column < columns && at < p->strings.size() ? p->strings[at] : std::u16string();
}

// Laid out as in text_at. A single value needs no case of its own, since row 0 column 0 is cell 0
// anyway.
double number_at(const stored_parameter* p, std::size_t row, std::size_t column)
{
    if (p == nullptr || p->is_string())
        return 0;
    const std::size_t columns = static_cast<std::size_t>(std::max(p->dim2, 1));
    const std::size_t at = row * columns + column;
    return column < columns && at < p->numbers.size() ? p->numbers[at] : 0;
}

// A single value has dim1 0 and therefore no rows, even though text_at can read it.
std::size_t rows_of(const stored_parameter* p)
{
    return p == nullptr ? 0 : static_cast<std::size_t>(std::max(p->dim1, 0));
}

// A note as a script holds it after asking for it.
struct shown_note
{
    std::u16string guid, key, short_text, long_text[4], ref, category;
    bool current = true; // the project answered for it
};

std::u16string value_text(const gdl_answer& answer, std::size_t at)
{
    return at < answer.values.size() ? answer.values[at].text.ToU16() : std::u16string();
}

// "GUID DESCRIPTION" or "KEY DESCRIPTION": 9 values, or none.
bool describe(const char* request, const std::u16string& parameter, shown_note& note)
{
    const gdl_answer answer =
        gdl_request(quillmark_keyword, GS::UniString(request), GS::UniString(parameter), 0);
    // Returns before touching `note`, so ask_for can pass the same one to a second try.
    if (answer.code != NoError || answer.count < 9)
        return false;
    note.guid = value_text(answer, 0);
    note.key = value_text(answer, 1);
    note.short_text = value_text(answer, 2);
    // Values 3 to 6 are the four pieces of the long text, which puts the reference at 7 and the
    // category at 8.
    for (std::size_t piece = 0; piece < 4; ++piece)
        note.long_text[piece] = value_text(answer, 3 + piece);
    note.ref = value_text(answer, 7);
    note.category = value_text(answer, 8);
    note.current = true;
    return true;
}

// Asks by GUID first, then by key. A note found by its GUID is shown with the key the project now
// has, even if the stored key differs. If neither is answered, the stored copy is returned, marked
// as not current.
shown_note ask_for(const std::u16string& guid, const std::u16string& key, shown_note stored)
{
    shown_note note;
    if ((!guid.empty() && describe("GUID DESCRIPTION", guid, note)) || describe("KEY DESCRIPTION", key, note))
        return note;
    stored.current = false;
    return stored;
}

// Key "A1", text "Seal joint" and category "Walls" give "A1  Seal joint  [Walls]"; an empty
// category leaves out the brackets.
std::string note_line(const shown_note& note)
{
    std::string line = to_utf8(GS::UniString(note.key)) + "  " + shortened(note.short_text, text_limit);
    if (!note.category.empty())
        line += "  [" + to_utf8(GS::UniString(note.category)) + "]";
    if (!note.current)
        line += "  (not in the project's notes)";
    return line;
}

// The all_ arrays the label's script keeps, from the notes it drew (grouped by category in order).
void keep_drawn_notes(std::vector<stored_parameter>& params, const std::vector<shown_note>& notes)
{
    // The arrays start with no rows and grow by one row a note. Their names and column counts are
    // those that draw_quillmark_label reads.
    std::vector<stored_parameter> rows = {
        stored_parameter::text_array("Keys", 0, 1, {}),
        stored_parameter::text_array("Guids", 0, 1, {}),
        stored_parameter::text_array("Descriptions", 0, 7, {}),
        stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, 0, 1, {}),
    };
    for (const shown_note& n : notes)
    {
        rows[0].strings.push_back(n.key);
        rows[1].strings.push_back(n.guid);
        // Seven cells, as the array has 7 columns: the short text in 0, the long text in 1 to 4,
        // the reference in 5 and the category in 6. One cell more or less would shift all later
        // rows.
        for (const std::u16string& cell : {n.short_text, n.long_text[0], n.long_text[1], n.long_text[2],
                                           n.long_text[3], n.ref, n.category})
            rows[2].strings.push_back(cell);
        rows[3].numbers.push_back(1);
        // dim1 has to grow along with the cells, because rows_of goes by dim1 and not by the
        // number of cells.
        for (stored_parameter& r : rows)
            ++r.dim1;
    }
    // The evaluation runs on a copy, so the rows put in for it do not overwrite the label's own
    // Keys, Guids, Descriptions and key_on.
    std::vector<stored_parameter> scratch = params;
    // Replaces parameters the label already has and adds none. Names must match exactly here,
    // unlike in find.
    for (stored_parameter& r : rows)
        for (stored_parameter& p : scratch)
            if (p.name == r.name)
                p = r;
    evaluate_quillmark_label(scratch);
    // rfind with position 0 tests for the prefix. Only the all_ results go back to `params`; other
    // changes to the copy are dropped.
    for (const stored_parameter& made : scratch)
        if (made.name.rfind("all_", 0) == 0)
            for (stored_parameter& p : params)
                if (p.name == made.name)
                    p = made;
}
} // namespace

// The limit counts UTF-16 units and leaves out the "...": with limit 5, "abcdefgh" becomes
// "abcde...". Each line break character turns into a space, so "\r\n" gives two.
std::string shortened(const std::u16string& text, std::size_t limit)
{
    std::u16string flat = text;
    std::replace(flat.begin(), flat.end(), u'\n', u' ');
    std::replace(flat.begin(), flat.end(), u'\r', u' ');
    if (flat.size() <= limit)
        return to_utf8(GS::UniString(flat));
    std::size_t cut = limit;
    // With limit 3 and a text of "ab" and one surrogate pair, unit 2 is the pair's first half, so
    // the cut moves back to 2 and the result is "ab...".
    if (cut > 0 && flat[cut - 1] >= 0xD800 && flat[cut - 1] <= 0xDBFF)
        --cut; // never half a surrogate pair
    return to_utf8(GS::UniString(flat.substr(0, cut))) + "...";
}

// The label fields are read only after the type test has passed, as the record is a label just for
// that type. The index != 0 test keeps a label with library_index 0 from matching when the part is
// not in the library.
bool is_quillmark_label(const element_entry& entry)
{
    const auto& label = reinterpret_cast<const host_label_record&>(entry.record);
    const std::int32_t index = part_index(quillmark_label_name);
    return !entry.deleted && entry.record.head.type_id == HOST_TYPE_LABEL &&
           label.kind == HOST_LABEL_SYMBOL && index != 0 && label.library_index == index;
}

// Same order of tests as for labels: the type first, then the object's own field.
bool is_quillmark_schedule(const element_entry& entry)
{
    const auto& object = reinterpret_cast<const host_object_record&>(entry.record);
    const std::int32_t index = part_index(quillmark_schedule_name);
    return !entry.deleted && entry.record.head.type_id == HOST_TYPE_OBJECT && index != 0 &&
           object.library_index == index;
}

// Collects the notes, asks the project for each one's present text, and stores the all_ arrays
// made from them. The entry is changed, so a caller must not hold on to its earlier parameters.
drawn_object draw_quillmark_label(element_entry& entry)
{
    std::vector<stored_parameter> params = parameters_of(entry);
    const stored_parameter* view_type = find(params, "viewType");
    drawn_object drawn;
    drawn.element = entry.record.head.guid;
    drawn.title =
        "label " + element_ref(entry) + " " +
        to_utf8(GS::UniString(view_type != nullptr && view_type->is_string() && !view_type->strings.empty()
                                  ? view_type->strings[0]
                                  : std::u16string()));
    const stored_parameter* keys = find(params, "Keys");
    const stored_parameter* guids = find(params, "Guids");
    const stored_parameter* descriptions = find(params, "Descriptions");
    const stored_parameter* key_on = find(params, "key_on");
    std::vector<shown_note> notes;
    // A single row with an empty key means that the label uses its own_ arrays. With no rows at
    // all the other branch runs and finds nothing.
    if (rows_of(keys) == 1 && text_at(keys, 0, 0).empty())
    {
        // The label's own notes, by category.
        const auto categories =
            static_cast<std::size_t>(std::max(0.0, number_at(find(params, "own_ncat"), 0, 0)));
        // Bounded by the stored count and by the rows of own_keys, whichever is smaller.
        for (std::size_t c = 0; c < categories && c < rows_of(find(params, "own_keys")); ++c)
        {
            // Negative counts are raised to 0 before the cast, because converting a negative
            // double to an unsigned type is undefined.
            const auto count =
                static_cast<std::size_t>(std::max(0.0, number_at(find(params, "own_nkeys"), c, 0)));
            for (std::size_t k = 0; k < count; ++k)
            {
                shown_note stored;
                stored.key = text_at(find(params, "own_keys"), c, k);
                stored.guid = text_at(find(params, "own_guids"), c, k);
                stored.short_text = text_at(find(params, "own_short_desc"), c, k);
                stored.category = text_at(find(params, "own_cat"), c, 0);
                // Also covers a count larger than the array is wide: text_at gives empty keys
                // beyond the last column, and those are skipped.
                if (!stored.key.empty())
                    notes.push_back(ask_for(stored.guid, stored.key, stored));
            }
        }
    }
    else
        for (std::size_t r = 0; r < rows_of(keys); ++r)
        {
            // A missing key_on reads as 0, so such a label shows none of its rows.
            if (number_at(key_on, r, 0) == 0)
                continue;
            shown_note stored;
            stored.key = text_at(keys, r, 0);
            stored.guid = text_at(guids, r, 0);
            stored.short_text = text_at(descriptions, r, 0);
            // Column 0 is the short text, so the long text's pieces start at column 1, the layout
            // keep_drawn_notes writes.
            for (std::size_t piece = 0; piece < 4; ++piece)
                stored.long_text[piece] = text_at(descriptions, r, 1 + piece);
            stored.ref = text_at(descriptions, r, 5);
            stored.category = text_at(descriptions, r, 6);
            notes.push_back(ask_for(stored.guid, stored.key, stored));
        }
    for (const shown_note& n : notes)
        drawn.lines.push_back(note_line(n));
    // This line is for display alone. `notes` stays empty, so the arrays are still recomputed,
    // from no notes.
    if (drawn.lines.empty())
        drawn.lines.push_back("(nothing)");
    // An empty list means there was nothing to read or it could not be unpacked; storing then
    // would put an empty set in place of the entry's data.
    if (!params.empty())
    {
        keep_drawn_notes(params, notes);
        store_parameters(entry, params);
    }
    return drawn;
}

// Works from the schedule's stored all_ arrays or from the project's notes, depending on
// data_from_labels. A missing flag reads as 0 and selects the project.
drawn_object draw_quillmark_schedule(const element_entry& entry)
{
    const std::vector<stored_parameter> params = parameters_of(entry);
    drawn_object drawn;
    drawn.element = entry.record.head.guid;
    const bool from_labels = number_at(find(params, "data_from_labels"), 0, 0) != 0;
    drawn.title =
        "schedule " + element_ref(entry) + (from_labels ? " from labels" : " of the project's notes");
    if (from_labels)
    {
        const stored_parameter* desc = find(params, "all_keys_desc");
        const stored_parameter* duplicate = find(params, "all_keys_duplicate");
        // The key stands in column 0 here, so the short text is in 1 and the category in 7, one
        // further than in a label's Descriptions. The project is not asked, so no line is marked
        // as missing from it.
        for (std::size_t r = 0; r < rows_of(desc); ++r)
        {
            shown_note n;
            n.key = text_at(desc, r, 0);
            if (n.key.empty())
                continue;
            n.short_text = text_at(desc, r, 1);
            n.category = text_at(desc, r, 7);
            drawn.lines.push_back(note_line(n) + (number_at(duplicate, r, 0) != 0 ? "  (duplicate)" : ""));
        }
    }
    else
    {
        const gdl_answer categories =
            gdl_request(quillmark_keyword, GS::UniString("CATEGORIES"), GS::UniString(), 0);
        // The code is tested in the loop condition, so a failed request yields no categories and
        // the "(nothing)" line below.
        for (std::int32_t c = 0; categories.code == NoError && c < categories.count; ++c)
        {
            const std::u16string category = value_text(categories, static_cast<std::size_t>(c));
            drawn.lines.push_back(to_utf8(GS::UniString(category)) + ":");
            const gdl_answer notes = gdl_request(quillmark_keyword, GS::UniString("CATEGORY NOTES FULL"),
                                                 GS::UniString(category), 0);
            // The heading is already out by now, so a category whose notes cannot be had still
            // appears, with nothing under it.
            if (notes.code != NoError || notes.count < 2 || notes.values.size() < 2)
                continue;
            // The answer starts with its row and column counts, and the cells follow from value 2,
            // row by row. With 3 columns, row 1 has its key at 2 + 3 + 1 = 6 and its text at 7.
            const auto rows = static_cast<std::size_t>(std::max(notes.values[0].number, 0));
            const auto columns = static_cast<std::size_t>(std::max(notes.values[1].number, 0));
            // Columns 1 and 2 are read, so fewer than 3 columns would take cells from the next
            // row.
            for (std::size_t r = 0; r < rows && columns >= 3; ++r)
            {
                shown_note n;
                n.key = value_text(notes, 2 + r * columns + 1);
                n.short_text = value_text(notes, 2 + r * columns + 2);
                // The category is left unset, as the heading above already names it.
                drawn.lines.push_back("  " + note_line(n));
            }
        }
    }
    if (drawn.lines.empty())
        drawn.lines.push_back("(nothing)");
    return drawn;
}

// Covers the current database only. Entries are taken by reference and not as const because
// drawing a label stores parameters in them; no entries are added or removed on the way, so the
// iteration stays valid.
std::vector<drawn_object> draw_quillmark_objects()
{
    std::vector<drawn_object> drawn;
    for (auto& [type, entries] : elements().current().types)
        for (element_entry& entry : entries)
        {
            if (is_quillmark_label(entry))
                drawn.push_back(draw_quillmark_label(entry));
            else if (is_quillmark_schedule(entry))
                drawn.push_back(draw_quillmark_schedule(entry));
        }
    return drawn;
}
} // namespace vqhost
