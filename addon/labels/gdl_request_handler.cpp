/*
 * Answers GDL requests about the project's notes out of a shared, immutable snapshot. The
 * dispatcher matches the upper-cased name and passes the request to one of three answering
 * methods; two of them serve two names each, told apart by a flag. Those methods take the snapshot
 * first, look up what was asked and append rows to the caller's table without clearing it. The
 * texts are views into the snapshot, so its shared pointer must be held until the rows are filled.
 * A look-up that finds nothing still returns the understood code and adds no row.
 */
#include "addon/labels/gdl_request_handler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "GS/chars.h"
#include "addon/labels/gdl_notes_snapshot.h"
#include "addon/labels/long_description.h"
#include "addon/notes/notes_context.h"
#include "framework/core/string_utils.h"

namespace
{
GS::UniString cell(std::u16string_view text)
{
    return GS::UniString(text.data(), text.size());
}

// The four pieces of the long description, cut from the text in place.
void append_long_pieces(std::vector<GS::UniString>& row, std::u16string_view text)
{
    // Four cells are added whatever the length, so the cells after them keep their column. A text
    // shorter than one piece gives one filled cell and three empty ones.
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::size_t at = i * long_description_piece;
        // The test also guards substr, which throws when its start lies past the end of the text.
        row.push_back(at < text.size() ? cell(text.substr(at, long_description_piece)) : GS::UniString());
    }
}

// The parameter as the host converts narrow text, read up to its first NUL as a C string is, in
// one string of its own: the general conversion copies it twice more on the way.
std::u16string parameter_text(const gdl_request& request)
{
    const char* narrow = request.parameter.c_str();
    const std::size_t length = std::strlen(narrow);
    std::u16string text(length, u'\0');
    // The size passed is one more than the text's length because the string's own terminator slot
    // can take a closing NUL.
    const std::int32_t written = CHANSI2Unicode(narrow, static_cast<std::int32_t>(length), text.data(),
                                                static_cast<std::int32_t>(length + 1), CC_Default, nullptr);
    // The clamp keeps a negative count, or one that includes the NUL, from resizing the text
    // outside 0 to length.
    text.resize(
        static_cast<std::size_t>(std::clamp<std::int32_t>(written, 0, static_cast<std::int32_t>(length))));
    // A unit of zero ends the text as it ends a C string.
    if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return text;
}

// The request's name upper-cased with the host's upper-casing, in place in a buffer on the stack:
// names are short, and a longer one is upper-cased the general way.
template <typename Match> std::int16_t upper_cased_name(const char* name, Match match)
{
    // A null name is treated as the empty text, which matches no request.
    const char* given = name != nullptr ? name : "";
    char buffer[64];
    const std::size_t length = std::strlen(given);
    // A name of 63 characters and its NUL just fill the 64 bytes; from 64 characters on, the
    // buffer is too small. On either path the pointer given to match is valid only during that
    // call.
    if (length >= sizeof buffer)
        return match(Archi_frame::to_upper_copy(given).c_str());
    std::memcpy(buffer, given, length + 1);
    CHtoUpper(buffer, CC_Default, -1);
    return match(buffer);
}
} // namespace

// Null when there is no notes holder or it holds no notes. The first call may load the notes and
// build the copy. Holding the result also keeps a later build from taking over its memory.
std::shared_ptr<const gdl_notes_snapshot> gdl_request_handler::snapshot()
{
    return notes != nullptr ? gdl_notes_snapshot::of(*notes) : nullptr;
}

std::int16_t gdl_request_handler::dispatch(const char* name, const gdl_request& request,
                                           gdl_result_table* result)
{
    if (result == nullptr)
        return unknown_request;
    return upper_cased_name(name,
                            [&](const char* upper) -> std::int16_t
                            {
                                const std::string_view wanted(upper);
                                if (wanted == gdl_protocol::categories)
                                    return list_categories(result);
                                if (wanted == gdl_protocol::category_notes)
                                    return list_category_notes(request, false, result);
                                if (wanted == gdl_protocol::category_notes_full)
                                    return list_category_notes(request, true, result);
                                if (wanted == gdl_protocol::guid_description)
                                    return describe_note(request, true, result);
                                if (wanted == gdl_protocol::key_description)
                                    return describe_note(request, false, result);
                                return unknown_request;
                            });
}

// Answers with a single row, one cell per category spelling. The group of notes without category
// is skipped, so notes that all lack one give an empty row, while a missing snapshot gives no row.
std::int16_t gdl_request_handler::list_categories(gdl_result_table* result)
{
    const auto notes_now = snapshot();
    if (notes_now == nullptr)
        return gdl_protocol::understood;
    std::vector<GS::UniString> row;
    row.reserve(notes_now->groups.size());
    for (const gdl_notes_snapshot::category_group& group : notes_now->groups)
        if (const std::u16string_view category = notes_now->spelling(group); !category.empty())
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
    // Groups are found by exact compare with their upper-cased text, so the parameter is
    // upper-cased first. An empty parameter finds the notes without category. The span points into
    // the snapshot, not into the temporary text.
    const std::span<const gdl_notes_snapshot::note_ref> found =
        notes_now->category_notes(Archi_frame::to_upper_copy_wide(parameter_text(request)));
    if (found.empty())
        return gdl_protocol::understood;
    result->reserve(result->size() + found.size());
    for (const gdl_notes_snapshot::note_ref at : found)
    {
        std::vector<GS::UniString> row;
        // Three cells are GUID, key and short description; the full form adds four long pieces and
        // the reference, making eight.
        row.reserve(full ? 8 : 3);
        row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::guid_field)));
        row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::key_field)));
        row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::short_field)));
        if (full)
        {
            append_long_pieces(row, notes_now->text(at, gdl_notes_snapshot::long_field));
            row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::reference_field)));
        }
        result->push_back(std::move(row));
    }
    return gdl_protocol::understood;
}

// Adds at most one row. The key must match exactly, case included, unlike a category. Where notes
// share a key or GUID, the index has already settled which one answers.
std::int16_t gdl_request_handler::describe_note(const gdl_request& request, bool by_guid,
                                                gdl_result_table* result)
{
    const auto notes_now = snapshot();
    if (notes_now == nullptr)
        return gdl_protocol::understood;
    const std::u16string wanted = parameter_text(request);
    // A query whose GUID is empty carries no GUID: like a key query, it looks for the empty key.
    const bool guid_query = by_guid && !wanted.empty();
    // Index and field must be switched together, since find compares the wanted text with that
    // field of each candidate. The GUID index leaves out notes without GUID, so an empty text
    // could never be found there.
    const gdl_notes_snapshot::note_ref at =
        (guid_query ? notes_now->by_guid : notes_now->by_key)
            .find(*notes_now, guid_query ? gdl_notes_snapshot::guid_field : gdl_notes_snapshot::key_field,
                  wanted);
    if (at == gdl_notes_snapshot::none)
        return gdl_protocol::understood;
    std::vector<GS::UniString> row;
    // Nine cells: the eight of a full category row, then the category, which the asker does not
    // know beforehand here.
    row.reserve(9);
    row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::guid_field)));
    row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::key_field)));
    row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::short_field)));
    append_long_pieces(row, notes_now->text(at, gdl_notes_snapshot::long_field));
    row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::reference_field)));
    row.push_back(cell(notes_now->text(at, gdl_notes_snapshot::category_field)));
    result->push_back(std::move(row));
    return gdl_protocol::understood;
}
