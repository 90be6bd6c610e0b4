#include "addon/notes/note_record.h"

#include <algorithm>

#include "addon/notes/wide_text.h"
#include "framework/core/memory_stream.h"
#include "framework/core/string_utils.h"

bool note_record::matches(const note_record& a, const note_record& b)
{
    return a.key == b.key && a.short_description == b.short_description &&
           a.long_description == b.long_description && a.specification_ref == b.specification_ref &&
           a.category == b.category && (a.guid == b.guid || a.guid.empty() || b.guid.empty());
}

bool note_less(std::int32_t sort_flag, const note_order_key& a, const note_order_key& b)
{
    const auto natural = [](std::u16string_view x, std::u16string_view y)
    { return natural_compare(x.data(), y.data(), false, true); };
    if (sort_flag != 0)
    {
        if (const std::int32_t c = natural(a.category, b.category); c != 0)
            return c < 0;
        if (const std::int32_t c = natural(a.key, b.key); c != 0)
            return c < 0;
        if (a.guid.empty() && b.guid.empty())
            return false; // the keys were just found naturally equal
    }
    else if (a.guid.empty() && b.guid.empty())
        return natural(a.key, b.key) < 0;
    return a.guid < b.guid; // code units; a prefix sorts first
}

bool same_category(const std::u16string& a, const std::u16string& b)
{
    return natural_compare(a, b, false, true) == 0;
}

bool note_less(const note_record& a, const note_record& b)
{
    return note_less(a.sort_flag, {a.category, a.key, a.guid}, {b.category, b.key, b.guid});
}

namespace
{
bool trimmed_unit(char16_t c)
{
    return c == space_char() || c == tab_char() || c == 0 || c == carriage_return_char();
}
} // namespace

// Each text is read into one scratch text and only its trimmed part copied into the record: a note
// costs an allocation for each text that needs one, not three. The scratch is local, not
// thread_local: a module the host unloads must leave no thread storage behind.
void note_record::read(note_record& record, Archi_frame::memory_stream& stream, std::int32_t version)
{
    std::u16string scratch;
    const auto next = [&stream, &scratch, version](std::u16string& into, bool trimmed)
    {
        if (version >= 12)
            stream.read_wide_string(scratch);
        else
        {
            std::string text;
            stream.read_string(text);
            scratch = Archi_frame::convert_to_wide(text);
        }
        std::size_t first = 0;
        std::size_t last = scratch.size();
        if (trimmed)
        {
            while (first < last && trimmed_unit(scratch[first]))
                ++first;
            while (last > first && trimmed_unit(scratch[last - 1]))
                --last;
        }
        into.assign(scratch, first, last - first);
    };
    if (version >= 11)
        next(record.guid, false);
    else
        record.guid.clear();
    next(record.key, true);
    record.key.erase(std::remove(record.key.begin(), record.key.end(), space_char()), record.key.end());
    next(record.short_description, true);
    next(record.long_description, true);
    next(record.specification_ref, true);
    next(record.category, true);
    record.sort_flag = 0;
    record.source = source_element;
}
