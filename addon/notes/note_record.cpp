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

bool note_less(const note_record& a, const note_record& b)
{
    return note_less(a.sort_flag, {a.category, a.key, a.guid}, {b.category, b.key, b.guid});
}

void note_record::read(note_record& record, Archi_frame::memory_stream& stream, std::int32_t version)
{
    auto next = [&stream, version]() -> std::u16string
    {
        if (version >= 12)
        {
            std::u16string text;
            stream.read_wide_string(text);
            return text;
        }
        std::string text;
        stream.read_string(text);
        return Archi_frame::convert_to_wide(text);
    };
    record.guid = version >= 11 ? next() : std::u16string();
    std::u16string key = trim(next(), false);
    key.erase(std::remove(key.begin(), key.end(), space_char()), key.end());
    record.key = std::move(key);
    record.short_description = trim(next(), false);
    record.long_description = trim(next(), false);
    record.specification_ref = trim(next(), false);
    record.category = trim(next(), false);
    record.sort_flag = 0;
    record.source = source_element;
}
