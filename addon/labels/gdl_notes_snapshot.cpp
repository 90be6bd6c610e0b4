#include "addon/labels/gdl_notes_snapshot.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "addon/labels/gdl_request_handler.h"
#include "addon/notes/notes_context.h"
#include "addon/notes/notes_list.h"

namespace
{

note_order_key order_key_of(const gdl_notes_snapshot& s, gdl_notes_snapshot::note_ref note)
{
    return {s.text(note, gdl_notes_snapshot::category_field), s.text(note, gdl_notes_snapshot::key_field),
            s.text(note, gdl_notes_snapshot::guid_field)};
}
} // namespace

std::uint32_t gdl_notes_snapshot::text_index::hash_of(std::u16string_view text)
{
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(text));
}

void gdl_notes_snapshot::text_index::size_for(std::size_t count)
{
    std::size_t size = 16;
    while (size < count * 2)
        size *= 2;
    slots.assign(size, slot{0, none});
}

template <typename Prefer>
void gdl_notes_snapshot::text_index::insert(const gdl_notes_snapshot& owner, field f, note_ref note,
                                            std::uint32_t hash, Prefer replace)
{
    const std::u16string_view text = owner.text(note, f);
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

gdl_notes_snapshot::note_ref gdl_notes_snapshot::text_index::find(const gdl_notes_snapshot& owner, field f,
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
    auto made = std::make_shared<gdl_notes_snapshot>();
    const auto copy_in = [&made](const notes_list::note_view& v)
    {
        const std::u16string_view fields[field_count] = {
            v.guid, v.key, v.short_description, v.long_description, v.specification_ref, v.category};
        std::u16string& texts = made->texts;
        const std::size_t start = texts.size();
        made->sorted.push_back(static_cast<note_ref>(start));
        texts.append(header_units, u'\0');
        std::size_t at = header_units;
        for (int f = 0; f <= field_count; ++f)
        {
            texts[start + 2 * f] = static_cast<char16_t>(at & 0xffffu);
            texts[start + 2 * f + 1] = static_cast<char16_t>(at >> 16);
            if (f < field_count)
                at += fields[f].size() + 1;
        }
        for (const std::u16string_view text : fields)
        {
            texts.append(text);
            texts.push_back(u'\0');
        }
    };
    const std::size_t count = static_cast<std::size_t>(list.count());
    made->sorted.reserve(count);
    made->texts.reserve(list.text_units() + count * header_units);
    if (list.get_sort_flag() == 1)
        list.for_each_note(copy_in); // already in the order the requests answer in
    else
        for (const notes_list::note_view& v : list.sorted_views())
            copy_in(v);
    // A note's offsets count in 32 bits; a snapshot over four thousand million code units is
    // refused as a text of more than max_size would be.
    if (made->texts.size() > none)
        throw std::length_error("notes too long for one snapshot");

    // The first note in the GUID order of the unsorted notes (the notes without GUID first, by key)
    // wins a shared key or GUID.
    const gdl_notes_snapshot& s = *made;
    const auto ahead_in_guid_order = [&s](note_ref candidate, note_ref kept)
    { return note_less(0, order_key_of(s, candidate), order_key_of(s, kept)); };
    made->by_guid.size_for(made->sorted.size());
    made->by_key.size_for(made->sorted.size());

    // The hashes first, from the texts in order; the inserts then ask for their slots a few notes
    // ahead, so the tables' misses overlap instead of following one another.
    std::vector<std::uint32_t> key_hashes, guid_hashes;
    key_hashes.reserve(made->sorted.size());
    guid_hashes.reserve(made->sorted.size());
    for (const note_ref note : made->sorted)
    {
        key_hashes.push_back(text_index::hash_of(made->text(note, key_field)));
        guid_hashes.push_back(text_index::hash_of(made->text(note, guid_field)));
    }
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < made->sorted.size(); ++i)
    {
        if (i + ahead < made->sorted.size())
        {
            made->by_key.prefetch(key_hashes[i + ahead]);
            made->by_guid.prefetch(guid_hashes[i + ahead]);
        }
        const note_ref note = made->sorted[i];
        if (!made->text(note, guid_field).empty())
            made->by_guid.insert(s, guid_field, note, guid_hashes[i], ahead_in_guid_order);
        made->by_key.insert(s, key_field, note, key_hashes[i], ahead_in_guid_order);
    }

    std::vector<note_ref>* members = nullptr;
    std::u16string_view members_category;
    for (const note_ref note : made->sorted)
    {
        const std::u16string_view category = made->text(note, category_field);
        // Neighbours mostly share their category's spelling: each spelling is upper-cased once.
        if (members == nullptr || category != members_category)
        {
            // One rule for listing and answering: a category is its upper-cased text, so "Doors"
            // and "doors" are one group and "Level 1" and "Level 01" two, which the sort may
            // interleave. Each group is listed once, where its first note stands; a note without
            // category starts no group.
            members = &made->by_category[to_upper_copy_wide(std::u16string(category))];
            members_category = category;
            if (members->empty() && !category.empty())
                made->categories.emplace_back(category);
        }
        members->push_back(note);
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
