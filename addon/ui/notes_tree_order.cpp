#include "addon/ui/notes_tree_order.h"

#include <algorithm>
#include <unordered_map>

#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"

namespace
{
struct category_group
{
    std::u16string_view category;
    std::vector<std::size_t> members; // indexes of the notes in the list's order
};

bool category_less(std::u16string_view a, std::u16string_view b)
{
    return note_less(1, {a, u"", u""}, {b, u"", u""});
}
} // namespace

notes_in_tree_order::notes_in_tree_order(const notes_list& list)
{
    std::vector<notes_list::note_view> entries;
    entries.reserve(static_cast<std::size_t>(list.count()));
    list.for_each_note([&entries](const notes_list::note_view& note) { entries.push_back(note); });

    std::vector<category_group> groups;
    std::unordered_map<std::u16string_view, std::size_t> by_text;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const auto [found, added] = by_text.try_emplace(entries[i].category, groups.size());
        if (added)
            groups.push_back({entries[i].category, {}});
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
        // The texts of a view are each followed by a NUL, where the natural comparison stops.
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b)
                         {
                             const notes_list::note_view& x = entries[a];
                             const notes_list::note_view& y = entries[b];
                             return note_less(1, {one_text ? u"" : x.category, x.key, x.guid},
                                              {one_text ? u"" : y.category, y.key, y.guid});
                         });
        for (std::size_t i : members)
            ordered.push_back(entries[i]);
        g = end;
    }
}

std::unique_ptr<notes_list> notes_in_tree_order::sorted_copy(const notes_list& list) const
{
    auto copy = std::make_unique<notes_list>(1);
    copy->set_extra_byte(list.has_extra_byte());
    // One record reused for every note: its texts keep their room from one note to the next.
    note_record note;
    for (const notes_list::note_view& v : ordered)
    {
        note.guid.assign(v.guid);
        note.key.assign(v.key);
        note.category.assign(v.category);
        note.short_description.assign(v.short_description);
        note.long_description.assign(v.long_description);
        note.specification_ref.assign(v.specification_ref);
        note.source = v.source;
        copy->add(note);
    }
    copy->reset_cursor();
    return copy;
}
