#include "addon/labels/gdl_request_handler.h"

#include <string>

#include "addon/labels/gdl_notes_snapshot.h"
#include "addon/labels/long_description.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/string_helpers.h"
#include "addon/notes/wide_text.h"
#include "framework/core/string_utils.h"

namespace
{
GS::UniString cell(const std::u16string& text)
{
    return GS::UniString(text.data(), text.size());
}

void append_long_pieces(std::vector<GS::UniString>& row, const std::u16string& text)
{
    for (const std::u16string& piece : long_description_pieces(text))
        row.push_back(cell(piece));
}

std::u16string parameter_text(const gdl_request& request)
{
    std::u16string text;
    assign_wide(text, request.parameter.c_str());
    return text;
}
} // namespace

std::shared_ptr<const gdl_notes_snapshot> gdl_request_handler::snapshot()
{
    return notes != nullptr ? gdl_notes_snapshot::of(*notes) : nullptr;
}

std::int16_t gdl_request_handler::dispatch(const char* name, gdl_request request, gdl_result_table* result)
{
    if (result == nullptr)
        return unknown_request;
    const std::string upper = to_upper_copy(name != nullptr ? name : "");
    if (upper == gdl_protocol::categories)
        return list_categories(result);
    if (upper == gdl_protocol::category_notes)
        return list_category_notes(request, false, result);
    if (upper == gdl_protocol::category_notes_full)
        return list_category_notes(request, true, result);
    if (upper == gdl_protocol::guid_description)
        return describe_note(request, true, result);
    if (upper == gdl_protocol::key_description)
        return describe_note(request, false, result);
    return unknown_request;
}

std::int16_t gdl_request_handler::list_categories(gdl_result_table* result)
{
    const auto notes_now = snapshot();
    if (notes_now == nullptr)
        return gdl_protocol::understood;
    std::vector<GS::UniString> row;
    row.reserve(notes_now->categories.size());
    for (const std::u16string& category : notes_now->categories)
        row.push_back(cell(category));
    result->push_back(std::move(row));
    return gdl_protocol::understood;
}

std::int16_t gdl_request_handler::list_category_notes(const gdl_request& request, bool full,
                                                      gdl_result_table* result)
{
    const auto notes_now = snapshot();
    if (notes_now == nullptr)
        return gdl_protocol::understood;
    const auto found = notes_now->by_category.find(to_upper_copy_wide(parameter_text(request)));
    if (found == notes_now->by_category.end())
        return gdl_protocol::understood;
    result->reserve(result->size() + found->second.size());
    for (const std::uint32_t at : found->second)
    {
        const note_record& note = notes_now->sorted[at];
        std::vector<GS::UniString> row;
        row.reserve(full ? 8 : 3);
        row.push_back(cell(note.guid));
        row.push_back(cell(note.key));
        row.push_back(cell(note.short_description));
        if (full)
        {
            append_long_pieces(row, note.long_description);
            row.push_back(cell(note.specification_ref));
        }
        result->push_back(std::move(row));
    }
    return gdl_protocol::understood;
}

std::int16_t gdl_request_handler::describe_note(const gdl_request& request, bool by_guid,
                                                gdl_result_table* result)
{
    const auto notes_now = snapshot();
    if (notes_now == nullptr)
        return gdl_protocol::understood;
    const std::u16string wanted = parameter_text(request);
    // A query whose GUID is empty carries no GUID: like a key query, it looks for the empty key.
    const auto& index = by_guid && !wanted.empty() ? notes_now->by_guid : notes_now->by_key;
    const auto found = index.find(wanted);
    if (found == index.end())
        return gdl_protocol::understood;
    const note_record& note = notes_now->sorted[found->second];
    std::vector<GS::UniString> row;
    row.reserve(9);
    row.push_back(cell(note.guid));
    row.push_back(cell(note.key));
    row.push_back(cell(note.short_description));
    append_long_pieces(row, note.long_description);
    row.push_back(cell(note.specification_ref));
    row.push_back(cell(note.category));
    result->push_back(std::move(row));
    return gdl_protocol::understood;
}
