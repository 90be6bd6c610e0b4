/*
 * Defines two built-in library parts, keeps them in the model's library, and computes one part's
 * grouped output parameters. The two factory functions build fresh parts with default parameters,
 * and loading adds whichever of them the library does not yet hold by name. Unloading blanks their
 * slots. Label evaluation works on a parameter list alone, without the library: it reads the rows
 * of four input arrays, groups them by category and overwrites the matching "all_" parameters in
 * place.
 */
#include "host/quillmark_parts.h"

#include <algorithm>
#include <map>
#include <string>

#include "host/project.h"

namespace vqhost
{
namespace
{
stored_parameter boolean(const std::string& name, bool value)
{
    return stored_parameter::number(name, HOST_PARAM_TYPE_BOOLEAN, value ? 1.0 : 0.0);
}
stored_parameter integer(const std::string& name, double value)
{
    return stored_parameter::number(name, HOST_PARAM_TYPE_INTEGER, value);
}
stored_parameter length(const std::string& name, double value)
{
    return stored_parameter::number(name, HOST_PARAM_TYPE_LENGTH, value);
}
stored_parameter texts(const std::string& name, std::int32_t rows, std::int32_t columns)
{
    return stored_parameter::text_array(name, rows, columns, {});
}
stored_parameter booleans(const std::string& name, std::int32_t rows, std::int32_t columns)
{
    return stored_parameter::number_array(name, HOST_PARAM_TYPE_BOOLEAN, rows, columns, {});
}
stored_parameter integers(const std::string& name, std::int32_t rows, std::int32_t columns)
{
    return stored_parameter::number_array(name, HOST_PARAM_TYPE_INTEGER, rows, columns, {});
}

// Linear search in which the first match wins. The result points into the vector, so it holds only
// while the vector is not resized; null means no parameter has that name.
stored_parameter* find(std::vector<stored_parameter>& parameters, const std::string& name)
{
    for (stored_parameter& p : parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Both parts are recognised by name alone, so any library part carrying one of these names counts
// as one of them.
bool is_quillmark_part(const library_part& part)
{
    return part.name == quillmark_schedule_name || part.name == quillmark_label_name;
}
} // namespace

library_part quillmark_schedule_part()
{
    library_part part;
    part.type = HOST_LIBPART_OBJECT;
    part.name = quillmark_schedule_name;
    part.file_name = u"Vantrel Quillmark Schedule.gsm";
    part.own_id = "{5A1E7C30-6B2D-4F4E-9C11-0D5E3A7B9C01}-{00000000-0000-0000-0000-000000000001}";
    part.a = 1.0;
    part.b = 0.5;
    part.parameters = {
        boolean("data_from_labels", false),
        boolean("update_schedule", false),
        boolean("hide", false),
        texts("all_keys_desc", 1, 8),
        booleans("all_keys_duplicate", 1, 1),
        texts("all_keys_guid", 1, 1),
    };
    return part;
}

// Descriptions starts with seven columns because evaluate_quillmark_label reads columns 0 to 6 of
// each row. The "all_" entries must be declared here even though they start out blank, since the
// evaluation replaces existing parameters and does not add new ones.
library_part quillmark_label_part()
{
    library_part part;
    part.type = HOST_LIBPART_LABEL;
    part.name = quillmark_label_name;
    part.file_name = u"Vantrel Quillmark Label.gsm";
    part.own_id = "{5A1E7C30-6B2D-4F4E-9C11-0D5E3A7B9C02}-{00000000-0000-0000-0000-000000000001}";
    part.parameters = {
        stored_parameter::text("viewType", u"All Keys"),
        texts("Keys", 1, 1),
        texts("Guids", 1, 1),
        texts("Descriptions", 1, 7),
        booleans("key_on", 1, 1),
        integer("own_ncat", 0),
        texts("own_cat", 1, 1),
        integers("own_nkeys", 1, 1),
        texts("own_keys", 1, 1),
        texts("own_guids", 1, 1),
        texts("own_short_desc", 1, 1),
        texts("own_long_desc_1", 1, 1),
        texts("own_long_desc_2", 1, 1),
        texts("own_long_desc_3", 1, 1),
        texts("own_long_desc_4", 1, 1),
        texts("own_spec_ref", 1, 1),
        boolean("updateNotes", false),
        integer("all_ncat", 0),
        texts("all_cat", 1, 1),
        integers("all_nkey", 1, 1),
        texts("all_key", 1, 1),
        texts("all_guid", 1, 1),
        texts("all_short", 1, 1),
        texts("all_long1", 1, 1),
        texts("all_long2", 1, 1),
        texts("all_long3", 1, 1),
        texts("all_long4", 1, 1),
        texts("all_ref", 1, 1),
        boolean("horiz", true),
        boolean("verti", false),
        boolean("ref_on_new_line", false),
        length("label_width", 2.0),
        length("cell_pad", 0.1),
        length("tab_width", 0.5),
        length("label_width_real", 0.02),
        length("cell_pad_real", 0.001),
        length("tab_width_real", 0.005),
        stored_parameter::number("mask_pen", HOST_PARAM_TYPE_PEN, 19),
        stored_parameter::number("framePen", HOST_PARAM_TYPE_PEN, 1),
        integer("boxShape", 0),
        booleans("show", 5, 4),
    };
    return part;
}

// Returns the library index of the schedule part, counted from 1. Calling it again while the parts
// are loaded adds nothing, because each part is first looked up by name.
std::int32_t load_quillmark_parts()
{
    library_model& library = model().library;
    std::int32_t schedule = 0;
    // The schedule part has to stay first in this list: the first index obtained is the one
    // returned.
    for (library_part make : {quillmark_schedule_part(), quillmark_label_part()})
    {
        std::int32_t index = 0;
        // Index 0 stands for "not found", so a part at position 4 gives 5. The loop runs to the
        // end, and with duplicate names the last one counts.
        for (std::size_t i = 0; i < library.parts.size(); ++i)
            if (library.parts[i].name == make.name)
                index = static_cast<std::int32_t>(i) + 1;
        if (index == 0)
            index = library.add(std::move(make));
        if (schedule == 0)
            schedule = index;
    }
    return schedule;
}

// Slots are overwritten rather than erased, so the indices of the parts behind them do not shift.
// A later load no longer matches by name and adds the parts again.
void unload_quillmark_parts()
{
    for (library_part& part : model().library.parts)
        if (is_quillmark_part(part))
            part = library_part{}; // an empty slot: nothing is found by that name any more
}

// Collects the switched-on rows into notes, groups them by category, then builds rectangular
// arrays with one row per category and one column per note.
void evaluate_quillmark_label(std::vector<stored_parameter>& parameters)
{
    const stored_parameter* keys = find(parameters, "Keys");
    const stored_parameter* guids = find(parameters, "Guids");
    const stored_parameter* descriptions = find(parameters, "Descriptions");
    const stored_parameter* key_on = find(parameters, "key_on");
    // If one of the four inputs is missing, the parameters stay exactly as they were.
    if (keys == nullptr || guids == nullptr || descriptions == nullptr || key_on == nullptr)
        return;
    struct note
    {
        std::u16string key, guid, short_text, long_text[4], ref;
    };
    // The map sorts by category text, so this separate list keeps the order in which categories
    // first appear; that order decides the output rows.
    std::vector<std::u16string> categories;
    std::map<std::u16string, std::vector<note>> shown;
    // A negative column count becomes 0, and cell() then yields an empty text for each column.
    const std::size_t columns = static_cast<std::size_t>(std::max(descriptions->dim2, 0));
    for (std::int32_t r = 0; r < keys->dim1; ++r)
    {
        const auto row = static_cast<std::size_t>(r);
        // Rows that are switched off, or that lie beyond the end of key_on or Keys, are left out.
        // Short Guids or Descriptions arrays only produce empty texts.
        if (row >= key_on->numbers.size() || key_on->numbers[row] == 0.0 || row >= keys->strings.size())
            continue;
        auto cell = [&](std::size_t column)
        {
            // Descriptions is stored row by row: with 7 columns, row 2, column 6 is element 2 * 7
            // + 6 = 20.
            const std::size_t at = row * columns + column;
            return column < columns && at < descriptions->strings.size() ? descriptions->strings[at] : u"";
        };
        note n;
        n.key = keys->strings[row];
        n.guid = row < guids->strings.size() ? guids->strings[row] : u"";
        n.short_text = cell(0);
        for (std::size_t piece = 0; piece < 4; ++piece)
            n.long_text[piece] = cell(1 + piece);
        n.ref = cell(5);
        const std::u16string category = cell(6);
        if (shown.find(category) == shown.end())
            categories.push_back(category);
        shown[category].push_back(n);
    }
    // Starts at 1, as the row count does below, so that with no note shown the arrays still have
    // one cell instead of a zero dimension.
    std::int32_t widest = 1;
    for (const auto& [category, notes] : shown)
        widest = std::max(widest, static_cast<std::int32_t>(notes.size()));
    const auto rows = std::max<std::int32_t>(1, static_cast<std::int32_t>(categories.size()));
    // Builds one array from one field of each note. All grids share rows and widest, so the same
    // cell in each of them belongs to the same note.
    auto grid = [&](const std::string& name, auto field)
    {
        stored_parameter p = texts(name, rows, widest);
        for (std::size_t c = 0; c < categories.size(); ++c)
        {
            const std::vector<note>& notes = shown[categories[c]];
            // With widest 3, note 2 of category 1 lands in element 1 * 3 + 2 = 5. Cells behind a
            // shorter category's last note keep what texts() gave them.
            for (std::size_t k = 0; k < notes.size(); ++k)
                p.strings[c * static_cast<std::size_t>(widest) + k] = field(notes[k]);
        }
        return p;
    };
    std::vector<stored_parameter> made = {
        integer("all_ncat", static_cast<double>(categories.size())),
        [&]
        {
            stored_parameter p = texts("all_cat", rows, 1);
            for (std::size_t c = 0; c < categories.size(); ++c)
                p.strings[c] = categories[c];
            return p;
        }(),
        [&]
        {
            stored_parameter p = integers("all_nkey", rows, 1);
            for (std::size_t c = 0; c < categories.size(); ++c)
                p.numbers[c] = static_cast<double>(shown[categories[c]].size());
            return p;
        }(),
        grid("all_key", [](const note& n) { return n.key; }),
        grid("all_guid", [](const note& n) { return n.guid; }),
        grid("all_short", [](const note& n) { return n.short_text; }),
        grid("all_long1", [](const note& n) { return n.long_text[0]; }),
        grid("all_long2", [](const note& n) { return n.long_text[1]; }),
        grid("all_long3", [](const note& n) { return n.long_text[2]; }),
        grid("all_long4", [](const note& n) { return n.long_text[3]; }),
        grid("all_ref", [](const note& n) { return n.ref; }),
    };
    // Replaces the whole parameter, dimensions included. Results whose name is not in the list are
    // dropped, and the list itself does not grow.
    for (stored_parameter& p : made)
        if (stored_parameter* target = find(parameters, p.name))
            *target = std::move(p);
}
} // namespace vqhost
