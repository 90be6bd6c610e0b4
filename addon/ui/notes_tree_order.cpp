#include "addon/ui/notes_tree_order.h"

#include <algorithm>
#include <unordered_map>

#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"

namespace
{
struct stored
{
    // Offsets into the text block: category, key, short description, GUID, and the block's end.
    std::size_t at[5];
};

struct category_group
{
    std::u16string_view category;
    std::vector<std::size_t> members; // indexes of `stored`
};

bool category_less(std::u16string_view a, std::u16string_view b)
{
    return note_less(1, {a, u"", u""}, {b, u"", u""});
}
} // namespace

notes_in_tree_order::notes_in_tree_order(notes_list& list)
{
    std::vector<stored> entries;
    entries.reserve(static_cast<std::size_t>(list.count()));
    list.reset_cursor();
    note_record note;
    while (list.get_next(note))
    {
        stored e{};
        for (int field = 0; field < 4; ++field)
        {
            e.at[field] = texts.size();
            const std::u16string& text = field == 0   ? note.category
                                         : field == 1 ? note.key
                                         : field == 2 ? note.short_description
                                                      : note.guid;
            texts += text;
            texts.push_back(u'\0');
        }
        e.at[4] = texts.size();
        entries.push_back(e);
    }
    // The block is complete: views into it stay valid from here on.
    const auto view = [this](const stored& e, int field)
    { return std::u16string_view(texts).substr(e.at[field], e.at[field + 1] - e.at[field] - 1); };

    std::vector<category_group> groups;
    std::unordered_map<std::u16string_view, std::size_t> by_text;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::u16string_view category = view(entries[i], 0);
        const auto [found, added] = by_text.try_emplace(category, groups.size());
        if (added)
            groups.push_back({category, {}});
        groups[found->second].members.push_back(i);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const category_group& a, const category_group& b)
                     { return category_less(a.category, b.category); });

    ordered.reserve(entries.size());
    for (std::size_t g = 0; g < groups.size();)
    {
        // Categories that differ only where the order does not look (letter case) sort as one.
        std::size_t end = g + 1;
        while (end < groups.size() && !category_less(groups[g].category, groups[end].category))
            ++end;
        std::vector<std::size_t> members = std::move(groups[g].members);
        for (std::size_t other = g + 1; other < end; ++other)
            members.insert(members.end(), groups[other].members.begin(), groups[other].members.end());
        const bool one_text = end == g + 1;
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b)
                         {
                             const stored& x = entries[a];
                             const stored& y = entries[b];
                             return note_less(1, {one_text ? u"" : view(x, 0), view(x, 1), view(x, 3)},
                                              {one_text ? u"" : view(y, 0), view(y, 1), view(y, 3)});
                         });
        for (std::size_t i : members)
            ordered.push_back({view(entries[i], 0), view(entries[i], 1), view(entries[i], 2)});
        g = end;
    }
}
