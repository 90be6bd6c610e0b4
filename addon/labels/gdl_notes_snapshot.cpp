#include "addon/labels/gdl_notes_snapshot.h"

#include <algorithm>
#include <functional>

#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/wide_text.h"

namespace
{
std::uint32_t hash_of(std::u16string_view text)
{
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(text));
}

note_order_key order_key_of(const gdl_notes_snapshot& s, std::uint32_t note)
{
    return {s.text(note, gdl_notes_snapshot::category_field), s.text(note, gdl_notes_snapshot::key_field),
            s.text(note, gdl_notes_snapshot::guid_field)};
}
} // namespace

void gdl_notes_snapshot::text_index::size_for(std::size_t count)
{
    std::size_t size = 16;
    while (size < count * 2)
        size *= 2;
    slots.assign(size, slot{0, none});
}

template <typename Prefer>
void gdl_notes_snapshot::text_index::insert(const gdl_notes_snapshot& owner, field f, std::uint32_t note,
                                            Prefer replace)
{
    const std::u16string_view text = owner.text(note, f);
    const std::uint32_t hash = hash_of(text);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    for (; slots[i].note != none; i = (i + 1) & mask)
        if (slots[i].hash == hash && owner.text(slots[i].note, f) == text)
        {
            if (replace(note, slots[i].note))
                slots[i].note = note;
            return;
        }
    slots[i] = slot{hash, note};
}

std::uint32_t gdl_notes_snapshot::text_index::find(const gdl_notes_snapshot& owner, field f,
                                                   std::u16string_view text) const
{
    if (slots.empty())
        return none;
    const std::uint32_t hash = hash_of(text);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask; slots[i].note != none; i = (i + 1) & mask)
        if (slots[i].hash == hash && owner.text(slots[i].note, f) == text)
            return slots[i].note;
    return none;
}

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::build(const notes_list& list)
{
    std::vector<notes_list::note_view> views = list.sorted_views();
    auto made = std::make_shared<gdl_notes_snapshot>();
    std::size_t units = 0;
    for (const notes_list::note_view& v : views)
        units += v.guid.size() + v.key.size() + v.short_description.size() + v.long_description.size() +
                 v.specification_ref.size() + v.category.size() + field_count;
    made->texts.reserve(units);
    made->sorted.reserve(views.size());
    for (const notes_list::note_view& v : views)
    {
        note_entry entry{};
        const std::u16string_view fields[field_count] = {
            v.guid, v.key, v.short_description, v.long_description, v.specification_ref, v.category};
        for (int f = 0; f < field_count; ++f)
        {
            entry.begin[f] = static_cast<std::uint32_t>(made->texts.size());
            made->texts.append(fields[f]);
            made->texts.push_back(u'\0');
        }
        entry.begin[field_count] = static_cast<std::uint32_t>(made->texts.size());
        made->sorted.push_back(entry);
    }
    views = {};

    // The first note in the GUID order of the unsorted notes (the notes without GUID first, by key)
    // wins a shared key or GUID.
    const gdl_notes_snapshot& s = *made;
    const auto ahead_in_guid_order = [&s](std::uint32_t candidate, std::uint32_t kept)
    { return note_less(0, order_key_of(s, candidate), order_key_of(s, kept)); };
    made->by_guid.size_for(made->sorted.size());
    made->by_key.size_for(made->sorted.size());

    const char16_t* group = u""; // a note without category starts no group
    std::vector<std::uint32_t>* members = nullptr;
    std::u16string_view members_category;
    for (std::uint32_t i = 0; i < made->count(); ++i)
    {
        const std::u16string_view category = made->text(i, category_field);
        // The sort groups categories by natural order without regard to case: a group ends where
        // that order tells two neighbours apart, not where their spelling differs.
        if (natural_compare(category.data(), group, false, true) != 0)
        {
            made->categories.emplace_back(category);
            group = category.data();
        }
        // Neighbours mostly share their category's spelling: each spelling is upper-cased once.
        if (members == nullptr || category != members_category)
        {
            members = &made->by_category[to_upper_copy_wide(std::u16string(category))];
            members_category = category;
        }
        members->push_back(i);
        if (!made->text(i, guid_field).empty())
            made->by_guid.insert(s, guid_field, i, ahead_in_guid_order);
        made->by_key.insert(s, key_field, i, ahead_in_guid_order);
    }
    return made;
}

std::shared_ptr<const gdl_notes_snapshot> gdl_notes_snapshot::of(notes_context& notes)
{
    if (!notes.is_loaded() && notes.is_project_open())
        notes.load_notes();
    const notes_list* held = notes.held_notes();
    if (held == nullptr)
        return nullptr;
    if (std::shared_ptr<const void> kept = notes.shared_view())
        return std::static_pointer_cast<const gdl_notes_snapshot>(kept);
    std::shared_ptr<const gdl_notes_snapshot> made = build(*held);
    notes.keep_shared_view(made);
    return made;
}
