#include "addon/labels/gdl_notes_snapshot.h"

#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"

namespace
{
// A note ahead of another in the GUID order of the unsorted notes (the notes without GUID first,
// by key): the first one of that order wins a shared key or GUID.
bool ahead_in_guid_order(const note_record& a, const note_record& b)
{
    note_record first = a;
    first.sort_flag = 0;
    note_record second = b;
    second.sort_flag = 0;
    return note_less(first, second);
}

template <typename Map>
void index_first(Map& map, const std::u16string& text, std::uint32_t at,
                 const std::vector<note_record>& notes)
{
    const auto [it, added] = map.try_emplace(text, at);
    if (!added && ahead_in_guid_order(notes[at], notes[it->second]))
        it->second = at;
}

struct cached_snapshot
{
    const notes_context* owner = nullptr;
    std::uint64_t revision = 0;
    std::shared_ptr<const gdl_notes_snapshot> snapshot;
};

cached_snapshot& cache()
{
    static cached_snapshot kept;
    return kept;
}
} // namespace

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::build(notes_list& list)
{
    auto made = std::make_shared<gdl_notes_snapshot>();
    made->sorted.reserve(static_cast<std::size_t>(list.count()));
    list.reset_cursor();
    note_record note;
    while (list.get_next(note))
        made->sorted.push_back(note);

    for (std::uint32_t i = 0; i < made->sorted.size(); ++i)
    {
        const note_record& n = made->sorted[i];
        // One rule for listing and answering: a category is its upper-cased text, so "Doors" and
        // "doors" are one group and "Level 1" and "Level 01" two, which the sort may interleave.
        // Each group is listed once, where its first note stands; a note without category starts
        // no group.
        std::vector<std::uint32_t>& group = made->by_category[to_upper_copy_wide(n.category)];
        if (group.empty() && !n.category.empty())
            made->categories.push_back(n.category);
        group.push_back(i);
        if (!n.guid.empty())
            index_first(made->by_guid, n.guid, i, made->sorted);
        index_first(made->by_key, n.key, i, made->sorted);
    }
    return made;
}

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::of(notes_context& notes)
{
    if (!notes.is_loaded() && notes.is_project_open())
        notes.load_notes();
    if (!notes.has_notes())
        return nullptr;
    cached_snapshot& kept = cache();
    if (kept.snapshot != nullptr && kept.owner == &notes && kept.revision == notes.get_revision())
        return kept.snapshot;
    std::unique_ptr<notes_list> copy = notes.get_notes(1);
    if (copy == nullptr)
        return nullptr;
    auto made = build(*copy);
    kept = cached_snapshot{&notes, notes.get_revision(), made};
    return made;
}
