#include "addon/notes/note_record.h"

#include "addon/notes/wide_text.h"

bool note_record::matches(const note_record& a, const note_record& b)
{
    return a.key == b.key && a.short_description == b.short_description &&
           a.long_description == b.long_description && a.specification_ref == b.specification_ref &&
           a.category == b.category && (a.guid == b.guid || a.guid.empty() || b.guid.empty());
}

bool note_less(const note_record& a, const note_record& b)
{
    if (a.sort_flag != 0)
    {
        if (const std::int32_t c = natural_compare(a.category, b.category, false, true); c != 0)
            return c < 0;
        if (const std::int32_t c = natural_compare(a.key, b.key, false, true); c != 0)
            return c < 0;
        if (a.guid.empty() && b.guid.empty())
            return false; // the keys were just found naturally equal
    }
    else if (a.guid.empty() && b.guid.empty())
        return natural_compare(a.key, b.key, false, true) < 0;
    return a.guid < b.guid; // code units; a prefix sorts first
}
