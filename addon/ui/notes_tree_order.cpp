#include "addon/ui/notes_tree_order.h"

#include <algorithm>
#include <unordered_map>

#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"

namespace
{
// A note as its group is sorted: its key seen in a block of the keys alone, one after another
// (the comparisons read them from one run of memory, not from every note's own place).
struct sort_entry
{
    std::u16string_view key, guid, category;
    std::size_t index; // in the list's order
};

struct category_group
{
    std::u16string_view category;
    std::vector<sort_entry> members;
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
    arrange(entries);
}

// Two notes of the list are never equal under the tree's order (they would be equal under the
// list's own order too, and one of them would not be there): the order comes out the same from
// any order of the notes.
notes_in_tree_order::notes_in_tree_order(const notes_list& list, std::vector<notes_list::note_view> notes)
{
    if (notes.size() != static_cast<std::size_t>(list.count()))
    {
        // Not the list's notes: they are taken from the list.
        notes.clear();
        notes.reserve(static_cast<std::size_t>(list.count()));
        list.for_each_note([&notes](const notes_list::note_view& note) { notes.push_back(note); });
    }
    arrange(notes);
}

void notes_in_tree_order::arrange(const std::vector<notes_list::note_view>& entries)
{
    // Every key followed by a NUL, where the natural comparison stops; sized once, so views
    // into it stay valid.
    std::size_t key_units = 0;
    for (const notes_list::note_view& e : entries)
        key_units += e.key.size() + 1;
    std::u16string keys;
    keys.reserve(key_units);

    std::vector<category_group> groups;
    std::unordered_map<std::u16string_view, std::size_t> by_text;
    std::size_t group = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // The notes are read where their list keeps them: each is asked for a few turns ahead.
        constexpr std::size_t ahead = 8;
        if (i + ahead < entries.size())
        {
            __builtin_prefetch(entries[i + ahead].category.data());
            __builtin_prefetch(entries[i + ahead].key.data());
        }
        const notes_list::note_view& e = entries[i];
        // Notes of one category mostly come one after another: the group of the last note is
        // tried before the look-up.
        if (groups.empty() || groups[group].category != e.category)
        {
            const auto [found, added] = by_text.try_emplace(e.category, groups.size());
            if (added)
                groups.push_back({e.category, {}});
            group = found->second;
        }
        const std::size_t at = keys.size();
        keys += e.key;
        keys.push_back(u'\0');
        groups[group].members.push_back(
            {std::u16string_view(keys).substr(at, e.key.size()), e.guid, e.category, i});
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
        std::vector<sort_entry> members = std::move(groups[g].members);
        for (std::size_t other = g + 1; other < end; ++other)
            members.insert(members.end(), groups[other].members.begin(), groups[other].members.end());
        // A group already in order (the notes came sorted) costs one comparison a note.
        const auto sort_by = [&members](const auto& less)
        {
            if (!std::is_sorted(members.begin(), members.end(), less))
                std::stable_sort(members.begin(), members.end(), less);
        };
        if (end == g + 1)
            sort_by(
                [](const sort_entry& x, const sort_entry& y) {
                    return note_less(1, {u"", x.key, x.guid}, {u"", y.key, y.guid});
                });
        else
            sort_by(
                [](const sort_entry& x, const sort_entry& y) {
                    return note_less(1, {x.category, x.key, x.guid}, {y.category, y.key, y.guid});
                });
        for (const sort_entry& m : members)
            ordered.push_back(entries[m.index]);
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
        v.copy_to(note);
        copy->add(note);
    }
    copy->reset_cursor();
    return copy;
}
