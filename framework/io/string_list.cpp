/*
 * Wraps a vector of strings behind signed 32-bit indexes, so that -1 can stand for no match and
 * bad indexes are absorbed instead of reaching the vector.
 */
#include "framework/io/string_list.h"

#include <algorithm>

namespace Archi_frame
{
void string_list::add(const std::string& text, bool unique)
{
    // The search is linear, so each unique add costs a pass over the whole list.
    if (unique && find(text) >= 0)
        return;
    items.push_back(text);
}

std::int32_t string_list::find(const std::string& text) const
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<std::int32_t>(it - items.begin());
}

std::int32_t string_list::count() const
{
    return static_cast<std::int32_t>(items.size());
}

std::string string_list::get_item(std::int32_t index) const
{
    if (index < 0 || index >= count())
        return {};
    return items[static_cast<std::size_t>(index)];
}

void string_list::set_item(const std::string& text, std::int32_t index)
{
    if (index < 0 || index >= count())
        return;
    items[static_cast<std::size_t>(index)] = text;
}

void string_list::insert(const std::string& text, std::int32_t index)
{
    // With three elements, index -5 inserts at 0 and index 9 becomes 3, which appends. The
    // iterator therefore stays within begin and end.
    const std::int32_t at = std::clamp<std::int32_t>(index, 0, count());
    items.insert(items.begin() + at, text);
}

std::string string_list::join_lines() const
{
    std::string text;
    for (const std::string& item : items)
    {
        text += item;
        text += "\r\n";
    }
    return text;
}
} // namespace Archi_frame
